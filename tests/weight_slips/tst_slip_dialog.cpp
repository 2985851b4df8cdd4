// The weighbridge slip dialogs driven as the operator drives them: the checks
// of a run in their order, the settings kept per dialog and key, printing to
// the "PDF" printer (the weighing marked printed only then), the preview, a
// failing printer, the offline dialog, the slip range, and a run cancelled
// between its slips.
#include "HoldWork.h"
#include "ListReadFailure.h"
#include "ListReadStatements.h"
#include "QueryPlans.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/GridFeed.h"
#include "platform/print/Printers.h"
#include "report_output/preview/frmWinPreview.h"
#include "tst_slip_driver.h"
#include "tst_slip_fixture.h"
#include "tst_slip_session.h"
#include "weight_slips/SlipPrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <map>

using namespace slips;
using slipfix::openDialog;
using slipfix::pdfText;
using slipfix::textOf;

namespace {

SlipPrintRequest challanRequest(const QString& shown = QStringLiteral("000001"))
{
    SlipPrintRequest r;
    r.PrintingName = r.BillType = QStringLiteral("Royal");
    r.FileName = QStringLiteral("RoyaltyPass");
    r.xDbc = QStringLiteral("RCHL");
    r.strFltr = {.dbc = QStringLiteral("RCHL"), .yearId = QStringLiteral("2425"), .from = QDate(2024, 4, 29),
                 .to = QDate(2024, 5, 2)};
    r.InvString = shown;
    return r;
}

int settingsRows(Connection& c)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM DefaultSetting")).toInt();
}

QVariant setting(Connection& c, const char* dbc, const char* name, const QString& column)
{
    return c.scalar(QStringLiteral("SELECT %1 FROM DefaultSetting WHERE dbc = ? AND Name = ?").arg(c.dialect().ident(column)),
                    {QLatin1String(dbc), QLatin1String(name)});
}

} // namespace

class tst_slip_dialog : public QObject {
    Q_OBJECT
private slots:
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void settingsKeptPerDialogAndKey();
    void printedMarkOnlyAfterPrinting_data();
    void printedMarkOnlyAfterPrinting();
    void rangeAndPreselection();
    void runCancelled_data() { QO_ENGINE_DATA(); }
    void runCancelled();
    void listedWhileTheDialogAnswers_data() { QO_ENGINE_DATA(); }
    void listedWhileTheDialogAnswers();
    void printsNothingOnListsNotRead_data();
    void printsNothingOnListsNotRead();
    void rangeOutsideTheListTold_data();
    void rangeOutsideTheListTold();
    void typedNumbers_data();
    void typedNumbers();
    void offlineListServedByIndex();
};

void tst_slip_dialog::checksInTheirOrder_data()
{
    QTest::addColumn<QStringList>("typed"); // box=text, or a check box's name to click
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QString copies = QStringLiteral("Print Copy Should Be Grater then equal 2 And Less then  equal to 3");
    QTest::newRow("one challan copy") << QStringList{"txtPNos=1"} << copies << Ui::programTitle() << QString();
    QTest::newRow("four, with the challan unticked") << QStringList{"txtPNos=4", "chkLR"} << copies
                                                     << Ui::programTitle() << QString();
    QTest::newRow("a letter, before a small A5")
        << QStringList{"txtPNos=x", "cmbPaper=A5", "txtWidth=.5"} << copies << Ui::programTitle() << QString();
    QTest::newRow("A5 narrower than 1 cm") << QStringList{"cmbPaper=A5", "txtWidth=.5", "cmbPrinter=Nowhere"}
                                           << "Enter valid width" << "Quarry Office" << "txtWidth";
    QTest::newRow("A5 with no height") << QStringList{"cmbPaper=A5", "txtHeight=0"} << "Enter valid Height"
                                       << "Quarry Office" << "txtHeight";
    QTest::newRow("a printer not listed") << QStringList{"cmbPrinter=Nowhere"} << "No Printers are Installed"
                                          << "Quarry Office" << QString();
}

void tst_slip_dialog::checksInTheirOrder()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    SLIP_SETUP(s);
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000001"}));
    Ui::ScriptedUi ui;
    auto d = openDialog(frmWtPrintProfile(), challanRequest());
    for (const QString& step : typed) {
        const QStringList kv = step.split(QLatin1Char('='));
        if (kv.size() == 2)
            QVERIFY2(qotest::WindowDriver(d.get()).set(kv[0].toLatin1().constData(), kv[1]), qPrintable(step));
        else
            QVERIFY(qotest::WindowDriver(d.get()).press(kv[0].toLatin1().constData()));
    }
    // Print and Preview alike.
    for (const char* button : {"cmdPreview", "cmdPrint"}) {
        ui.clear();
        QVERIFY(qotest::WindowDriver(d.get()).press(button));
        QCOMPARE(ui.messages(), QStringList{message});
        QCOMPARE(ui.last()->title, title);
        if (!focus.isEmpty())
            QCOMPARE(qotest::focusName(), focus);
    }
    QCOMPARE(settingsRows(CnMain()), 0); // nothing saved
    QVERIFY(!QFile::exists(s.pdf));      // nothing printed
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 0);
}

void tst_slip_dialog::settingsKeptPerDialogAndKey()
{
    SLIP_SETUP(s);
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000001"}));
    Ui::ScriptedUi ui;
    {
        auto d = openDialog(frmWtPrintProfile(), challanRequest());
        // A first opening: the design's values, the first paper and the print size.
        QCOMPARE(textOf(d.get(), "txtLMargin"), QStringLiteral("1"));
        QCOMPARE(textOf(d.get(), "txtWidth"), QStringLiteral("18"));
        QCOMPARE(textOf(d.get(), "cmbFontSize"), QStringLiteral("9"));
        QCOMPARE(textOf(d.get(), "cmbPaper"), QStringLiteral("A4, 210 x 297 mm"));
        QCOMPARE(textOf(d.get(), "cmbFontName"), QStringLiteral("Arial"));
        QVERIFY(qotest::WindowDriver(d.get()).set("txtLMargin", "2.5"));
        QVERIFY(qotest::WindowDriver(d.get()).set("cmbFontSize", "12"));
        QVERIFY(qotest::WindowDriver(d.get()).press("chkLR"));
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdCancel"));
        QVERIFY(!d->isVisible());
    }
    Connection& m = CnMain();
    QCOMPARE(settingsRows(m), 1);
    QCOMPARE(setting(m, "RCHL", "Royal", "Left").toDouble(), 2.5);
    QCOMPARE(setting(m, "RCHL", "Royal", "FontSize").toDouble(), 12.0);
    QCOMPARE(setting(m, "RCHL", "Royal", "PrintLR").toInt(), 0);
    QCOMPARE(setting(m, "RCHL", "Royal", "PrintWTB").toInt(), 1);
    QCOMPARE(setting(m, "RCHL", "Royal", "PrintingName").toString(), QString());
    QCOMPARE(setting(m, "RCHL", "Royal", "printerName").toString(), Printers::pdfName());

    // Opened again: restored; the heading option starts ticked whatever was kept.
    {
        auto d = openDialog(frmWtPrintProfile(), challanRequest());
        QCOMPARE(textOf(d.get(), "txtLMargin"), QStringLiteral("2.5"));
        QCOMPARE(textOf(d.get(), "cmbFontSize"), QStringLiteral("12"));
        QCOMPARE(textOf(d.get(), "chkLR"), QStringLiteral("0"));
        QCOMPARE(textOf(d.get(), "chkPrintHeading"), QStringLiteral("1"));
        // A run saves the boxes, the options and the settings key.
        QVERIFY(qotest::WindowDriver(d.get()).set("txtTmargin", "1.5"));
        QVERIFY(qotest::WindowDriver(d.get()).press("chkWtSlip"));
        ui.onModal([](QWidget*) { return 0; });
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
        QCOMPARE(setting(m, "RCHL", "Royal", "Top").toDouble(), 1.5);
        QCOMPARE(setting(m, "RCHL", "Royal", "PrintingName").toString(), QStringLiteral("Royal"));
        QCOMPARE(setting(m, "RCHL", "Royal", "PrintWTB").toInt(), 0);
        // Closing the window keeps them all.
        d->close();
    }
    QCOMPARE(setting(m, "RCHL", "Royal", "PrintWTB").toInt(), 0);
    QCOMPARE(setting(m, "RCHL", "Royal", "PrintingName").toString(), QString());
    QCOMPARE(settingsRows(m), 1);

    // The inward window's key has a row of its own.
    {
        SlipPrintRequest inward = challanRequest();
        inward.PrintingName = inward.BillType = QStringLiteral("Royal2");
        inward.xDbc = inward.strFltr.dbc = QStringLiteral("ROYL");
        auto d = openDialog(frmWtPrintProfile(), inward);
        QCOMPARE(textOf(d.get(), "txtLMargin"), QStringLiteral("1"));
        QCOMPARE(textOf(d.get(), "chkLR"), QStringLiteral("1"));
        d->close();
    }
    QCOMPARE(settingsRows(m), 2);
    QCOMPARE(setting(m, "ROYL", "Royal2", "Left").toDouble(), 1.0);

    // The offline dialog keeps its row in Master.db; a row that asks for the
    // challan still opens with it unticked and out of sight.
    Connection& l = CnLocal();
    QVERIFY(l.exec("INSERT INTO DefaultSetting (dbc, Name, PrintLR, PrintWTB, Width) VALUES ('RCHL', 'Royal', 1, 0, 16)"));
    {
        auto d = openDialog(frmWtPrintLocalProfile(), challanRequest());
        QCOMPARE(textOf(d.get(), "txtWidth"), QStringLiteral("16"));
        QCOMPARE(textOf(d.get(), "chkLR"), QStringLiteral("0"));
        QVERIFY(!slipfix::control(d.get(), "chkLR")->isVisible());
        QCOMPARE(textOf(d.get(), "chkWtSlip"), QStringLiteral("1"));
        QCOMPARE(textOf(d.get(), "txtPNos"), QStringLiteral("0"));
        QVERIFY(qotest::WindowDriver(d.get()).set("txtWidth", "17"));
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdCancel"));
    }
    QCOMPARE(setting(l, "RCHL", "Royal", "Width").toDouble(), 17.0);
    QCOMPARE(setting(l, "RCHL", "Royal", "PrintLR").toInt(), 0);
    QCOMPARE(settingsRows(l), 1);
    QCOMPARE(setting(m, "RCHL", "Royal", "Width").toDouble(), 18.0);
}

void tst_slip_dialog::printedMarkOnlyAfterPrinting_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("marked");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("message");
    const QList<std::pair<const char*, int>> engines = {{"sqlite", int(qotest::Engine::SQLite)},
                                                        {"postgresql", int(qotest::Engine::PostgreSQL)}};
    for (const auto& [name, engine] : engines) {
        if (engine == int(qotest::Engine::PostgreSQL) && !qotest::pgAvailable())
            continue;
        auto row = [&](const char* tag) -> QTestData& { return QTest::addRow("%s %s", tag, name) << engine; };
        row("printed") << "print" << 1 << true << QString();
        row("previewed") << "preview" << 0 << false << QString();
        row("failing printer") << "fail" << 0 << false << "The slip could not be printed.";
        row("nothing ticked") << "nothing" << 0 << false << QString();
        row("no internet connection") << "offline" << 0 << false
                                      << "Your Internet Connection Not Abaliable ...\r\nPlease Check Your Internet "
                                         "Connection..";
        row("offline dialog, no connection") << "local" << 0 << true << QString();
        // A slip whose names cannot be read is neither printed with blanks nor marked.
        row("names not read") << "names" << 0 << false << "Slip 000001 could not be read.";
    }
}

void tst_slip_dialog::printedMarkOnlyAfterPrinting()
{
    QFETCH(int, engine);
    QFETCH(QString, how);
    QFETCH(int, marked);
    QFETCH(bool, pdf);
    QFETCH(QString, message);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    const bool local = how == QLatin1String("local");
    Connection& docs = local ? CnLocal() : CnYear();
    QVERIFY(slipfix::insertWeighing(docs, {1, "000001"}));
    Ui::ScriptedUi ui;
    int previewPages = 0;
    ui.onModal([&](QWidget* w) {
        if (auto* p = qobject_cast<frmWinPreview*>(w))
            previewPages = p->pageCount();
        return 0;
    });
    if (how == QLatin1String("fail"))
        Printers::setPdfOutputFile(s.db.home().file(QStringLiteral("no-such-folder/slip.pdf")));
    if (how == QLatin1String("offline") || local)
        AppEnv::forceInternet(false);
    auto d = openDialog(local ? frmWtPrintLocalProfile() : frmWtPrintProfile(), challanRequest());
    if (how == QLatin1String("names"))
        QVERIFY(CnLocal().exec(QStringLiteral("ALTER TABLE ItemMaster RENAME TO ItemMasterGone")));
    if (how == QLatin1String("nothing")) {
        QVERIFY(qotest::WindowDriver(d.get()).press("chkWtSlip"));
        QVERIFY(qotest::WindowDriver(d.get()).press("chkLR"));
    }
    QVERIFY(qotest::WindowDriver(d.get()).press(how == QLatin1String("preview") ? "cmdPreview" : "cmdPrint"));
    QCOMPARE(slipfix::printStatus(docs, 1), marked);
    QCOMPARE(QFile::exists(s.pdf), pdf);
    QCOMPARE(ui.messages().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(ui.messages().first().startsWith(message), qPrintable(ui.messages().first()));
    if (how == QLatin1String("preview"))
        QCOMPARE(previewPages, 2);
    if (how == QLatin1String("offline"))
        QCOMPARE(settingsRows(CnMain()), 0); // nothing saved either
    if (pdf) {
        const QString text = pdfText(s.pdf);
        for (const char* seen : {"WEIGHBRIDGE RECIEPT", "GJ05XY4321", "30120", "9000", "21120", "SHREE BUILDERS",
                                 "Operator Sign :"})
            QVERIFY2(text.contains(QLatin1String(seen)), seen);
        QCOMPARE(text.contains(QLatin1String("DELIVERY CHALLAN")), !local);
    }
}

void tst_slip_dialog::rangeAndPreselection()
{
    SLIP_SETUP(s);
    // Listed in the numbers' order (12, 13, 120), whatever the order they
    // were entered in; 000009 is outside the date window.
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "120"}) && slipfix::insertWeighing(CnYear(), {2, "12"}) &&
            slipfix::insertWeighing(CnYear(), {3, "13"}) &&
            slipfix::insertWeighing(CnYear(), {4, "000009", QDate(2024, 4, 1)}));
    Ui::ScriptedUi ui;
    Printers::setPdfOutputFile(QString()); // a file of its own for every job
    const QDir home(s.db.home().path());
    auto jobs = [&] { return home.entryList({QStringLiteral("Print-*.pdf")}).size(); };
    {
        auto d = openDialog(frmWtPrintProfile(), challanRequest(QStringLiteral("12")));
        QCOMPARE(textOf(d.get(), "cmbFromBill"), QStringLiteral("12"));
        QCOMPARE(textOf(d.get(), "cmbToBill"), QStringLiteral("12"));
        QCOMPARE(d->range(), QStringList{"12"});
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
        QCOMPARE(jobs(), 1);
        // From 12 to 120: two more jobs, each slip its own.
        QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "120"));
        QCOMPARE(d->range(), (QStringList{"12", "13", "120"}));
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
        QCOMPARE(jobs(), 4);
        QCOMPARE(CnYear().scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE PrintStatus = 1").toInt(), 3);
    }
    {
        // No number shown: the last listed. A To before From, or one not
        // listed, runs to the end of the list.
        auto d = openDialog(frmWtPrintProfile(), challanRequest(QString()));
        QCOMPARE(textOf(d.get(), "cmbFromBill"), QStringLiteral("120"));
        QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", "1"));
        QCOMPARE(textOf(d.get(), "cmbFromBill"), QStringLiteral("12")); // completed as typed
        QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "99"));
        QCOMPARE(d->range(), (QStringList{"12", "13", "120"}));
        QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", "13"));
        QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "12"));
        QCOMPARE(d->range(), (QStringList{"13", "120"}));
    }
    {
        // Other bill types save the settings and print nothing.
        SlipPrintRequest r = challanRequest();
        r.BillType = QStringLiteral("Royal5");
        auto d = openDialog(frmWtPrintProfile(), r);
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
        QCOMPARE(jobs(), 4);
        QCOMPARE(settingsRows(CnMain()), 1);
    }
    // Every job said where its file went, and nothing else was said.
    const QStringList told = ui.messages();
    QCOMPARE(told.size(), jobs());
    for (const QString& m : told)
        QVERIFY2(m.startsWith(QStringLiteral("The pages were written to the PDF file:\n") + home.path()), qPrintable(m));
}

// A run of three slips, each its own job: held before the second, the
// dialog names the slip and how far the run has come, Print is disabled,
// and Cancel stops the run there. The first slip stays printed and marked;
// the others are neither.
void tst_slip_dialog::runCancelled()
{
    QFETCH(int, engine);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "12"}) && slipfix::insertWeighing(CnYear(), {2, "13"}) &&
            slipfix::insertWeighing(CnYear(), {3, "120"}));
    Ui::ScriptedUi ui;
    Printers::setPdfOutputFile(QString()); // a file of its own for every job
    const QDir home(s.db.home().path());
    auto d = openDialog(frmWtPrintProfile(), challanRequest(QStringLiteral("12")));
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "120"));
    QString step;
    {
        const qotest::HoldWork hold([](const QString&, qint64 done) { return done == 1; },
                                    [&] {
                                        step = d->findChild<QLabel*>("lblProgress")->text();
                                        QVERIFY(d->findChild<QProgressBar*>("pb")->isVisible());
                                        QVERIFY(!slipfix::control(d.get(), "cmdPrint")->isEnabled());
                                        QVERIFY(qotest::WindowDriver(d.get()).press("cmdCancel"));
                                    });
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
        QVERIFY(hold.acted());
    }
    QCOMPARE(step, QStringLiteral("Slip 13 (2 of 3)"));
    QCOMPARE(home.entryList({QStringLiteral("Print-*.pdf")}).size(), 1);
    QCOMPARE(ui.messages().last(), QStringLiteral("Printing Cancelled after 1 of 3 slips."));
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 1);
    QCOMPARE(slipfix::printStatus(CnYear(), 2), 0);
    QCOMPARE(slipfix::printStatus(CnYear(), 3), 0);
    QVERIFY(d->isVisible());
    QVERIFY(slipfix::control(d.get(), "cmdPrint")->isEnabled());
}

// The slips are listed while the dialog answers: opened with the read held
// after its first row, From and To are empty and take a number typed
// meanwhile; Print then waits for the list, saying so. Once it is in, the
// numbers typed stay (not the opener's), completed against the list, and
// the run prints them.
void tst_slip_dialog::listedWhileTheDialogAnswers()
{
    QFETCH(int, engine);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "12"}) && slipfix::insertWeighing(CnYear(), {2, "13"}) &&
            slipfix::insertWeighing(CnYear(), {3, "120"}));
    AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
    Ui::ScriptedUi ui;
    Printers::setPdfOutputFile(QString()); // a file of its own for every job
    const QDir home(s.db.home().path());
    GridFeed::holdReadsAfter(1);
    const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
    auto d = openDialog(frmWtPrintProfile(), challanRequest(QStringLiteral("12")));
    QCOMPARE(d->cmbFromBill->count(), 0);
    QCOMPARE(textOf(d.get(), "cmbFromBill"), QString());
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", "13"));
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "120"));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    auto* step = d->findChild<QLabel*>("lblProgress");
    QVERIFY(step->isVisible());
    QCOMPARE(step->text(), QStringLiteral("Reading the lists"));
    QCOMPARE(home.entryList({QStringLiteral("Print-*.pdf")}).size(), 0);

    GridFeed::holdReadsAfter(0);
    QVERIFY(qotest::WindowDriver::worksEnded());
    QCOMPARE(d->cmbFromBill->count(), 3);
    QCOMPARE(textOf(d.get(), "cmbFromBill"), QStringLiteral("13"));
    QCOMPARE(textOf(d.get(), "cmbToBill"), QStringLiteral("120"));
    QCOMPARE(home.entryList({QStringLiteral("Print-*.pdf")}).size(), 2);
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 0);
    QCOMPARE(slipfix::printStatus(CnYear(), 2), 1);
    QCOMPARE(slipfix::printStatus(CnYear(), 3), 1);
    // Nothing told but where each slip's pages went.
    QCOMPARE(ui.messages().size(), 2);
    for (const QString& m : ui.messages())
        QVERIFY2(m.startsWith(QStringLiteral("The pages were written to the PDF file:\n")), qPrintable(m));

    // Cancel while Print waits for the list leaves the dialog: the read
    // stops and nothing is printed.
    ui.clear();
    GridFeed::holdReadsAfter(1);
    auto again = openDialog(frmWtPrintProfile(), challanRequest(QStringLiteral("12")));
    QVERIFY(qotest::WindowDriver(again.get()).set("cmbFromBill", "12"));
    QVERIFY(qotest::WindowDriver(again.get()).set("cmbToBill", "12"));
    QVERIFY(qotest::WindowDriver(again.get()).press("cmdPrint"));
    QCOMPARE(again->findChild<QLabel*>("lblProgress")->text(), QStringLiteral("Reading the lists"));
    QVERIFY(qotest::WindowDriver(again.get()).press("cmdCancel"));
    QVERIFY(!again->isVisible());
    QCOMPARE(GridFeed::readsUnderWay(), 0);
    GridFeed::holdReadsAfter(0);
    QVERIFY(qotest::WindowDriver::worksEnded());
    QCOMPARE(home.entryList({QStringLiteral("Print-*.pdf")}).size(), 2);
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 0);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

void tst_slip_dialog::printsNothingOnListsNotRead_data()
{
    // On a server: the slip sources open a file's connection again
    // themselves, so a file's refused connection does not reach them.
    qotest::addListFailureRows("Print", true);
}

// The slips' list that could not be read (as the dialog opened, or while
// Print waits for it) prints nothing: the operator is told so, nothing is
// marked printed, and the numbers typed stay. Print pressed again with the
// server answering reads the list again and prints the slips typed alone.
void tst_slip_dialog::printsNothingOnListsNotRead()
{
    QFETCH(int, engine);
    QFETCH(bool, waiting);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "12"}) && slipfix::insertWeighing(CnYear(), {2, "13"}) &&
            slipfix::insertWeighing(CnYear(), {3, "120"}));
    Ui::ScriptedUi ui;
    Printers::setPdfOutputFile(QString()); // a file of its own for every job
    const QDir home(s.db.home().path());
    auto jobs = [&] { return home.entryList({QStringLiteral("Print-*.pdf")}).size(); };
    qotest::ListReadFailure failing(waiting ? qotest::ListReadFailure::Start::Held
                                            : qotest::ListReadFailure::Start::Failing);
    auto d = openDialog(frmWtPrintProfile(), challanRequest(QStringLiteral("12")));
    qotest::WindowDriver drive(d.get());
    QVERIFY(drive.set("cmbFromBill", "13"));
    QVERIFY(drive.set("cmbToBill", "120"));
    auto* step = d->findChild<QLabel*>("lblProgress");
    if (waiting) {
        QVERIFY(drive.press("cmdPrint"));
        QVERIFY(step->isVisible());
        QCOMPARE(step->text(), QStringLiteral("Reading the lists"));
        failing.letGo();
        QVERIFY(qotest::WindowDriver::worksEnded());
        QVERIFY2(ui.messages().size() == 1, qPrintable(ui.messages().join('\n')));
        QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The lists could not be read, so nothing was run.")),
                 qPrintable(ui.messages().join('\n')));
    } else {
        QVERIFY(qotest::WindowDriver::worksEnded());
        QVERIFY2(ui.messages().size() == 1, qPrintable(ui.messages().join('\n')));
        QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The list could not be read.")),
                 qPrintable(ui.messages().join('\n')));
    }
    QVERIFY(!step->isVisible());
    QCOMPARE(jobs(), 0);
    QCOMPARE(CnYear().scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE PrintStatus = 1").toInt(), 0);
    QCOMPARE(textOf(d.get(), "cmbFromBill"), QStringLiteral("13"));
    QCOMPARE(textOf(d.get(), "cmbToBill"), QStringLiteral("120"));

    failing.back();
    ui.clear();
    QVERIFY(drive.press("cmdPrint"));
    QVERIFY(qotest::WindowDriver::worksEnded());
    QCOMPARE(d->cmbFromBill->count(), 3);
    QCOMPARE(jobs(), 2);
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 0);
    QCOMPARE(slipfix::printStatus(CnYear(), 2), 1);
    QCOMPARE(slipfix::printStatus(CnYear(), 3), 1);
    QCOMPARE(ui.messages().size(), 2);
    for (const QString& m : ui.messages())
        QVERIFY2(m.startsWith(QStringLiteral("The pages were written to the PDF file:\n")), qPrintable(m));
}

void tst_slip_dialog::rangeOutsideTheListTold_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("told");
    const QString notListed = QStringLiteral("Slip 999 in From Slip is not in its list. Nothing was printed.");
    const QString empty = QStringLiteral("From Slip is empty. Nothing was printed.");
    QTest::newRow("not listed, Print") << "999" << "cmdPrint" << notListed;
    QTest::newRow("not listed, PreView") << "999" << "cmdPreview" << notListed;
    QTest::newRow("empty, Print") << "" << "cmdPrint" << empty;
}

// From typed to a number its list does not hold (or left empty): Print and
// PreView print nothing, and say why.
void tst_slip_dialog::rangeOutsideTheListTold()
{
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, told);
    SLIP_SETUP(s);
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "12"}) && slipfix::insertWeighing(CnYear(), {2, "13"}));
    Ui::ScriptedUi ui;
    int previews = 0;
    ui.onModal([&](QWidget* w) {
        previews += qobject_cast<frmWinPreview*>(w) ? 1 : 0;
        return 0;
    });
    Printers::setPdfOutputFile(QString());
    const QDir home(s.db.home().path());
    auto d = openDialog(frmWtPrintProfile(), challanRequest(QStringLiteral("12")));
    qotest::WindowDriver drive(d.get());
    QVERIFY(drive.set("cmbFromBill", from));
    QVERIFY(drive.set("cmbToBill", "13"));
    QVERIFY(d->range().isEmpty());
    QVERIFY(drive.press(button.toLatin1().constData()));
    QVERIFY(qotest::WindowDriver::worksEnded());
    QCOMPARE(ui.messages(), QStringList{told});
    QCOMPARE(home.entryList({QStringLiteral("Print-*.pdf")}).size(), 0);
    QCOMPARE(previews, 0);
    QCOMPARE(CnYear().scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE PrintStatus = 1").toInt(), 0);
    QCOMPARE(textOf(d.get(), "cmbFromBill"), from);
}

// The operator types the slips of a run fast into From and To as he reads
// them off the slips: without their zeros, or with more, a right-to-left
// mark slipped in. The slips are found by their serials and printed (and
// marked printed), each a job, whatever the length of their serials (a
// site numbering its challans by date: 2405110001); a number the list does
// not hold, however long, prints nothing, as before.
void tst_slip_dialog::typedNumbers_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QString>("message");
    const QStringList serials{"000001", "000002", "000003"};
    const QStringList dated{"2405110001", "2405110002", "2405110003"};
    for (const auto& [name, engine] : slipfix::engines()) {
        const auto row = [&](const char* tag) -> QTestData& { return QTest::addRow("%s %s", tag, name) << engine; };
        row("without zeros") << serials << "\u200F2"
                             << "3\u200F" << QStringList{"000002", "000003"} << QString();
        row("with more zeros") << serials << "0000001"
                               << "0\u200B2" << QStringList{"000001", "000002"} << QString();
        // A From its list does not hold prints nothing, and says why.
        row("not listed") << serials << "7"
                          << "3" << QStringList{}
                          << QStringLiteral("Slip 7 in From Slip is not in its list. Nothing was printed.");
        row("a long number not listed") << serials << QString(30, u'1') << "3" << QStringList{}
                                        << QStringLiteral("Slip %1 in From Slip is not in its list. Nothing was printed.")
                                               .arg(QString(30, u'1'));
        row("ten digits by date") << dated << "2405110002"
                                  << "\u200F002405110003" << dated.mid(1) << QString();
        // Entered out of their order (an offline weighing copied later):
        // the list and the range follow the numbers.
        row("across a digit, entered out of order") << QStringList{"100000", "99999", "100001", "9999"} << "99999"
                                                    << "100001" << QStringList{"99999", "100000", "100001"} << QString();
    }
}

void tst_slip_dialog::typedNumbers()
{
    QFETCH(int, engine);
    QFETCH(QStringList, stored);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, printed);
    QFETCH(QString, message);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    for (int i = 1; i <= stored.size(); ++i)
        QVERIFY(slipfix::insertWeighing(CnYear(), {i, stored.at(i - 1)}));
    Ui::ScriptedUi ui;
    Printers::setPdfOutputFile(QString()); // a file of its own for every job
    auto d = openDialog(frmWtPrintProfile(), challanRequest());
    for (QComboBox* box : {d->cmbFromBill, d->cmbToBill}) {
        QVERIFY(qotest::WindowDriver::clickInto(box));
        qotest::WindowDriver::retype(box == d->cmbFromBill ? from : to);
    }
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QStringList told = ui.messages(), files;
    for (const QString& m : ui.messages())
        if (m.startsWith(QLatin1String("The pages were written to the PDF file:\n"))) {
            told.removeOne(m);
            files << m.section(u'\n', 1);
        }
    QCOMPARE(told, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(files.size(), printed.size());
    QStringList marked;
    CnYear().forEachRow(QStringLiteral("SELECT srno FROM RoyaltyPass WHERE PrintStatus = 1 ORDER BY ")
                            + CnYear().dialect().numberOrder(QStringLiteral("srno")),
                        {},
                        [&](const QSqlQuery& q) {
                            marked << q.value(0).toString();
                            return true;
                        });
    QCOMPARE(marked, printed);
    for (const QString& file : files)
        QVERIFY2(pdfText(file).contains(QLatin1String("GJ05XY4321")), qPrintable(file));
}

// The offline dialog lists the year's challans of the local file newest
// first from an index alone (a year of the file's rows is not read), also in
// a file an older version made without it: opening the offline window brings
// the file's indexes up to date.
void tst_slip_dialog::offlineListServedByIndex()
{
    SLIP_SETUP(s);
    Connection& l = CnLocal();
    for (int i = 1; i <= 3; ++i)
        QVERIFY(slipfix::insertWeighing(l, {i, QStringLiteral("00000%1").arg(i), QDate(2024, 5, i)}));
    const schema::Table* table = schema::find(schema::Db::Local, QStringLiteral("RoyaltyPass"));
    QVERIFY(table);
    QString byDate;
    for (const schema::Index& ix : table->indexes)
        if (ix.cols.size() >= 4 && QLatin1String(ix.cols[1].col) == QLatin1String("YearId")
            && QLatin1String(ix.cols[2].col) == QLatin1String("Date"))
            byDate = schema::indexName(l.dialect(), *table, ix);
    QVERIFY(!byDate.isEmpty());
    QVERIFY(l.exec(QStringLiteral("DROP INDEX ") + byDate));

    SlipPrintRequest r = challanRequest(QStringLiteral("000003"));
    r.strFltr = {.dbc = QStringLiteral("RCHL"), .yearId = QStringLiteral("2425")};
    const auto listed = [&] {
        // The dialog lists its numbers on a connection of the read's own.
        const qotest::ListReadStatements reads([](const QString& sql) {
            return sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("RoyaltyPass"));
        });
        Ui::ScriptedUi ui;
        auto d = openDialog(frmWtPrintLocalProfile(), r);
        QStringList problems;
        for (const auto& [sql, values] : reads.statements()) {
            if (const QString p = qotest::planProblem(l, QStringLiteral("RoyaltyPass"), sql, values); !p.isEmpty())
                problems << sql + QStringLiteral(": ") + p;
            // The list of the numbers reads the index and nothing else.
            const QString plan = qotest::queryPlan(l, sql, values).join(u'\n');
            if (sql.startsWith(QLatin1String("SELECT srno FROM")) && !plan.contains(QLatin1String("COVERING INDEX")))
                problems << sql + QStringLiteral(": not from the index alone:\n") + plan;
        }
        return std::pair{d->cmbFromBill->count(), problems};
    };
    const auto before = listed();
    QCOMPARE(before.first, 3);
    QVERIFY(!before.second.isEmpty()); // the list sorts without the index

    QString error;
    QVERIFY2(CreateLocalSchema(l, &error), qPrintable(error));
    const auto after = listed();
    QCOMPARE(after.first, 3);
    QVERIFY2(after.second.isEmpty(), qPrintable(after.second.join(u'\n')));
}

QTEST_MAIN(tst_slip_dialog)
#include "tst_slip_dialog.moc"
