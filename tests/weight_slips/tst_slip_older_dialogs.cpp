// The page-format, continuous and estimate dialogs driven as the operator
// drives them: the challans of both tables listed and printed to the "PDF"
// printer (each marked only then), the copy box brought down to four, the
// continuous slips four to a job, a dialog keyed by its document code that
// keeps a settings row of its own, a slip that cannot be read, and typed
// numbers that stay values.
#include "AppEnv.h"
#include "Connection.h"
#include "LoginState.h"
#include "SlipPrintDialog.h"
#include "TestDb.h"
#include "Ui.h"
#include "preview/frmWinPreview.h"
#include "print/Printers.h"
#include "tst_slip_driver.h"
#include "tst_slip_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace slips;
using slipfix::click;
using slipfix::textOf;
using slipfix::typeInto;

namespace {

SlipPrintRequest request(const char* key, const char* billType, const char* dbc, const QString& shown)
{
    SlipPrintRequest r;
    r.PrintingName = QLatin1String(key);
    r.BillType = QLatin1String(billType);
    r.FileName = QStringLiteral("RoyaltyPass");
    r.xDbc = QLatin1String(dbc);
    r.strFltr = {.dbc = QLatin1String(dbc), .yearId = QStringLiteral("2425"), .from = QDate(2024, 4, 29),
                 .to = QDate(2024, 5, 2)};
    r.InvString = shown;
    return r;
}

// The handler for each of the next modal windows.
void onModals(Ui::ScriptedUi& ui, const std::function<int(QWidget*)>& handler, int count = 12)
{
    for (int i = 0; i < count; ++i)
        ui.onModal(handler);
}

std::unique_ptr<SlipPrintDialog> openDialog(const SlipProfile& p, const SlipPrintRequest& r)
{
    auto d = std::make_unique<SlipPrintDialog>(p);
    d->setSlipPrint(r);
    if (!qotest::showActive(d.get()))
        qWarning("the dialog did not become active");
    return d;
}

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Setup {
    explicit Setup(qotest::Engine e = qotest::Engine::SQLite) : db(e)
    {
        seeded = db.ok() && slipfix::seedMasters() && slipfix::seedOlderMasters(CnYear());
        slipfix::setHeading();
        ls().SuperSupervisorMode = true;
        AppEnv::forceInternet(true);
        Printers::select(Printers::pdfName());
        Printers::setPaperCode(9);
        pdf = db.home().file(QStringLiteral("slip.pdf"));
        Printers::setPdfOutputFile(pdf);
    }
    ~Setup()
    {
        ls().SuperSupervisorMode = false;
        AppEnv::forceInternet(std::nullopt);
        Printers::setPdfOutputFile(QString());
    }
    qotest::TestDb db;
    bool seeded = false;
    QString pdf;
};

#define SLIP_SETUP(s, ...)                                                         \
    Setup s{__VA_ARGS__};                                                          \
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));                                 \
    QVERIFY(s.seeded)

QList<std::pair<const char*, int>> engines()
{
    QList<std::pair<const char*, int>> e = {{"sqlite", int(qotest::Engine::SQLite)}};
    if (qotest::pgAvailable())
        e.append({"postgresql", int(qotest::Engine::PostgreSQL)});
    return e;
}

} // namespace

class tst_slip_older_dialogs : public QObject {
    Q_OBJECT
private slots:
    void pageFormatPrintsBothTables_data();
    void pageFormatPrintsBothTables();
    void sixCopiesGiveFour();
    void ordinaryUserPrintsTheShownSlip();
    void continuousSlipsFourToAJob_data();
    void continuousSlipsFourToAJob();
    void codeKeyedDialogKeepsItsOwnRow();
    void unreadableSlipSaysWhy_data();
    void unreadableSlipSaysWhy();
    void typedNumberIsAValue();
};

void tst_slip_older_dialogs::pageFormatPrintsBothTables_data()
{
    QTest::addColumn<int>("engine");
    for (const auto& [name, engine] : engines())
        QTest::newRow(name) << engine;
}

void tst_slip_older_dialogs::pageFormatPrintsBothTables()
{
    QFETCH(int, engine);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17")));
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000001"}));
    Ui::ScriptedUi ui;
    int previews = 0;
    onModals(ui, [&](QWidget* w) {
        previews += qobject_cast<frmWinPreview*>(w) != nullptr;
        return 0;
    });
    auto d = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
    QCOMPARE(d->cmbFromBill->count(), 2);
    QCOMPARE(d->cmbFromBill->itemText(0), QStringLiteral("R17"));
    QCOMPARE(d->cmbFromBill->itemText(1), QStringLiteral("000001"));
    QCOMPARE(textOf(d.get(), "opt2"), QStringLiteral("1"));
    QVERIFY(typeInto(d.get(), "cmbToBill", QStringLiteral("000001")));

    // A preview marks nothing; one preview a slip.
    QVERIFY(click(d.get(), "cmdPreview"));
    QCOMPARE(previews, 2);
    QCOMPARE(slipfix::royalPrinted(CnYear(), 5), 0);
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 0);

    // Printed: each marked in its own table; the weighing's challan is the
    // last job, so the PDF holds it.
    QVERIFY(click(d.get(), "cmdPrint"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(slipfix::royalPrinted(CnYear(), 5), 1);
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 1);
    const QString text = pdfText(s.pdf);
    for (const char* seen : {"SALES DELIVERY CHALLAN", "000001", "GJ05XY4321", "SHREE BUILDERS", "RAMESH",
                             "GST No : 24AAAAA0000A1Z5"})
        QVERIFY2(text.contains(QLatin1String(seen)), seen);

    // The format chosen is kept for the next opening, per dialog.
    QVERIFY(click(d.get(), "opt1"));
    QVERIFY(click(d.get(), "cmdPreview"));
    QVERIFY(click(d.get(), "cmdCancel"));
    auto again = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
    QCOMPARE(textOf(again.get(), "opt1"), QStringLiteral("1"));
    auto other = openDialog(frmWtPrintFormat3Profile(), request("Royal7", "Royal5", "RCHL", QStringLiteral("R17")));
    QCOMPARE(textOf(other.get(), "opt2"), QStringLiteral("1"));
}

void tst_slip_older_dialogs::sixCopiesGiveFour()
{
    SLIP_SETUP(s);
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17")));
    Ui::ScriptedUi ui;
    int pages = 0;
    onModals(ui, [&](QWidget* w) {
        if (auto* p = qobject_cast<frmWinPreview*>(w))
            pages = p->pageCount();
        return 0;
    });
    auto d = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
    QVERIFY(click(d.get(), "opt1"));
    QVERIFY(typeInto(d.get(), "txtWidth", QStringLiteral("8")));
    QVERIFY(typeInto(d.get(), "txtHeight", QStringLiteral("5")));
    QVERIFY(typeInto(d.get(), "txtCopy", QStringLiteral("6")));
    QVERIFY(click(d.get(), "cmdPreview"));
    QCOMPARE(textOf(d.get(), "txtCopy"), QStringLiteral("4"));
    QCOMPARE(pages, 1); // four small challans two by two on one sheet
    // The quarter-page format takes the copies as typed.
    QVERIFY(click(d.get(), "opt2"));
    QVERIFY(typeInto(d.get(), "txtCopy", QStringLiteral("6")));
    QVERIFY(click(d.get(), "cmdPreview"));
    QCOMPARE(textOf(d.get(), "txtCopy"), QStringLiteral("6"));
    QCOMPARE(pages, 6);
}

void tst_slip_older_dialogs::ordinaryUserPrintsTheShownSlip()
{
    SLIP_SETUP(s);
    ls().SuperSupervisorMode = false;
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17")));
    QVERIFY(slipfix::insertRoyal(CnYear(), 6, QStringLiteral("R18")));
    Ui::ScriptedUi ui;
    for (const SlipProfile* p : {&frmWtPrintFormat2Profile(), &frmWtPrintTharmelProfile()}) {
        auto d = openDialog(*p, request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
        QVERIFY(!d->cmbFromBill->isEnabled());
        QVERIFY(!d->cmbToBill->isEnabled());
        QVERIFY(!d->chkSelect->isEnabled());
        QCOMPARE(d->range(), QStringList{QStringLiteral("R17")});
    }
}

void tst_slip_older_dialogs::continuousSlipsFourToAJob_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("slips");
    QTest::newRow("six printed") << "cmdPrint" << 6;
    QTest::newRow("five previewed") << "cmdPreview" << 5;
}

void tst_slip_older_dialogs::continuousSlipsFourToAJob()
{
    QFETCH(QString, button);
    QFETCH(int, slips);
    SLIP_SETUP(s);
    for (int i = 1; i <= slips; ++i)
        QVERIFY(slipfix::insertRoyal(CnYear(), i, QStringLiteral("P%1").arg(i), QStringLiteral("ROYL")));
    Ui::ScriptedUi ui;
    QList<int> previewPages;
    onModals(ui, [&](QWidget* w) {
        if (auto* p = qobject_cast<frmWinPreview*>(w))
            previewPages << p->pageCount();
        return 0;
    });
    SlipPrintRequest r = request("Royal3", "Royal3", "ROYL", QStringLiteral("P1"));
    r.strFltr = {.dbc = QStringLiteral("ROYL"), .yearId = QStringLiteral("2425"), .from = QDate(2024, 4, 1),
                 .to = QDate(2025, 3, 31)};
    AppEnv::forceInternet(false); // the continuous dialog prints without the check
    auto d = openDialog(frmWtPrintCountiProfile(), r);
    QVERIFY(typeInto(d.get(), "cmbToBill", QStringLiteral("P%1").arg(slips)));
    QVERIFY(click(d.get(), qPrintable(button)));
    QCOMPARE(ui.messages(), QStringList());
    if (button == QLatin1String("cmdPreview")) {
        QCOMPARE(previewPages, (QList<int>{1, 1}));
        return;
    }
    // Two jobs: the PDF holds the last, with the fifth and sixth slips.
    const QString text = pdfText(s.pdf);
    QVERIFY(text.contains(QStringLiteral("P5")));
    QVERIFY(text.contains(QStringLiteral("P6")));
    QVERIFY(!text.contains(QStringLiteral("P1")) && !text.contains(QStringLiteral("P4")));
    QCOMPARE(text.count(QStringLiteral("TEST STONE CRUSHER")), 2);
    QCOMPARE(slipfix::royalPrinted(CnYear(), 1), 0); // the continuous slips mark nothing
}

void tst_slip_older_dialogs::codeKeyedDialogKeepsItsOwnRow()
{
    SLIP_SETUP(s);
    QVERIFY(CnMain().exec("INSERT INTO DefaultSetting (dbc, Name, PrintingName, \"Left\", \"Top\", FontName) VALUES "
                          "('ROYL', 'Royal2', 'Royal2', 1, 0.5, 'Arial')"));
    Ui::ScriptedUi ui;
    for (const SlipProfile* p : {&frmWtPrintCountiProfile(), &frmWtPrintChProfile()}) {
        auto d = openDialog(*p, request("Royal3", "Royal3", "ROYL", QString()));
        QVERIFY(typeInto(d.get(), "txtLMargin", QStringLiteral("2.5")));
        QVERIFY(click(d.get(), "cmdCancel"));
        QCOMPARE(CnMain().scalar("SELECT \"Left\" FROM DefaultSetting WHERE dbc = 'ROYL' AND Name = ?",
                                 {QLatin1String(p->dialog)}).toDouble(),
                 2.5);
    }
    QCOMPARE(CnMain().scalar("SELECT \"Left\" FROM DefaultSetting WHERE dbc = 'ROYL' AND Name = 'Royal2'").toDouble(),
             1.0);
    QCOMPARE(CnMain().scalar("SELECT PrintingName FROM DefaultSetting WHERE dbc = 'ROYL' AND Name = 'Royal2'")
                 .toString(),
             QStringLiteral("Royal2"));
    // Reopened, each finds its own margins.
    auto d = openDialog(frmWtPrintCountiProfile(), request("Royal3", "Royal3", "ROYL", QString()));
    QCOMPARE(textOf(d.get(), "txtLMargin"), QStringLiteral("2.5"));
}

void tst_slip_older_dialogs::unreadableSlipSaysWhy_data()
{
    QTest::addColumn<int>("engine");
    for (const auto& [name, engine] : engines())
        QTest::newRow(name) << engine;
}

void tst_slip_older_dialogs::unreadableSlipSaysWhy()
{
    QFETCH(int, engine);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17")));
    Ui::ScriptedUi ui;
    auto d = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
    QVERIFY(CnYear().exec(QStringLiteral("DROP TABLE pmast")));
    QVERIFY(click(d.get(), "cmdPrint"));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().startsWith(QStringLiteral("Slip R17 could not be read.")),
             qPrintable(ui.messages().first()));
    QCOMPARE(slipfix::royalPrinted(CnYear(), 5), 0);
    QVERIFY(!QFile::exists(s.pdf));
    QVERIFY(d->isVisible());
}

void tst_slip_older_dialogs::typedNumberIsAValue()
{
    SLIP_SETUP(s);
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17"), QStringLiteral("ROYL")));
    Ui::ScriptedUi ui;
    int previews = 0;
    onModals(ui, [&](QWidget* w) {
        previews += qobject_cast<frmWinPreview*>(w) != nullptr;
        return 0;
    });
    SlipPrintRequest r = request("Royal", "ROYAL", "ROYL", QStringLiteral("R17"));
    r.strFltr = {};
    auto d = openDialog(frmWtPrintChProfile(), r);
    QCOMPARE(d->options().fontSize, 8.0); // an empty size box prints at the dialog's 8 points
    QCOMPARE(d->cmbFromBill->count(), 1);
    QVERIFY(click(d.get(), "cmdPreview"));
    QCOMPARE(previews, 1);
    // A typed number is compared as a value: nothing matches, nothing fails.
    QVERIFY(typeInto(d.get(), "cmbFromBill", QStringLiteral("R17' OR '1'='1")));
    QVERIFY(typeInto(d.get(), "cmbToBill", QStringLiteral("R17' OR '1'='1")));
    QVERIFY(click(d.get(), "cmdPreview"));
    QCOMPARE(previews, 1);
    QCOMPARE(ui.messages(), QStringList());
}

QTEST_MAIN(tst_slip_older_dialogs)
#include "tst_slip_older_dialogs.moc"
