// The two sales statements' party list and heading lines, driven as their
// users drive them: the parties ticked in the list become the party box's
// entries when the list is left; the list follows the period; the vertical
// statement's workbook is titled with its party line; the horizontal one has
// a single heading line, its party going to paper and workbook as a line of
// its own. And the windows that are maximised again when activated.
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "report_output/ReportOutputWindows.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportWindow.h"
#include "shell/mainwindow/frmMain.h"
#include "tst_report_typing.h"
#include "tst_reports_fixture.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using qotest::child;
using qotest::WindowDriver;
using reports::ReportWindow;

namespace {

void typePeriod(ReportWindow* w, const QString& from, const QString& to)
{
    QVERIFY(WindowDriver::fill(child<QLineEdit>(w, "txtFDate"), from));
    QVERIFY(WindowDriver::fill(child<QLineEdit>(w, "txtTDate"), to));
}

// May typed, SHREE BUILDERS ticked in the party list.
void mayOfShree(ReportWindow* w)
{
    typePeriod(w, QStringLiteral("01052024"), QStringLiteral("31052024"));
    qotest::pickParties(w, {QStringLiteral("SHREE BUILDERS")});
}

void click(QWidget* box) { qotest::WindowDriver::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }

// The names the party list shows, top to bottom.
QStringList listed(const Grid& g)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, 1);
    return out;
}

QStringList entries(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The statement's pass numbers (column 2 of the weighings' rows).
QStringList passNumbers(const Grid& g)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.gridModel()->hasRowData(r))
            out << g.textMatrix(r, 2);
    return out;
}

void clickHeading(Grid* g)
{
    QHeaderView* h = g->horizontalHeader();
    qotest::WindowDriver::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 4, h->height() / 2));
}

int ticked(const Grid& g)
{
    int n = 0;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        n += g.gridModel()->checkState(r, 0) == Qt::Checked;
    return n;
}

} // namespace

class tst_statement_parties : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerReportOutputWindows();
        registerReportWindows();
        AppEnv::forceInternet(true);
    }
    void cleanup()
    {
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    void partiesTickedIntoThePartyBox_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("siteCleared");
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e) + QStringLiteral(": ");
            QTest::newRow(qPrintable(n + "vertical")) << int(e) << "rptSalesStatement" << true;
            QTest::newRow(qPrintable(n + "horizontal")) << int(e) << "rptSalesStatementHorizantal" << false;
        }
    }
    // "Select Party" shows the parties of the period's weighings (both
    // books) by name; the heading of the tick column ticks and clears them
    // all; two ticked with the mouse and the keys go into the party box when
    // the list is left, the list hiding and its box clearing; Detail then
    // shows the first. A new period lists its own parties.
    void partiesTickedIntoThePartyBox()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, window);
        QFETCH(bool, siteCleared);
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(window);
        auto* party = child<QComboBox>(w.get(), "cmbParty");
        QCOMPARE(party->count(), 0); // the party box lists only what the list hands it
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        QVERIFY(WindowDriver::fill(child<QComboBox>(w.get(), "cmbPlace"), QStringLiteral("SITE ONE")));
        QCOMPARE(party->count(), 0);
        auto* box = child<QCheckBox>(w.get(), "chkParty");
        QCOMPARE(box->text(), QStringLiteral("Select Party"));
        click(box);
        auto* list = child<Grid>(w.get(), "grdParty");
        QVERIFY(list->isVisible());
        QCOMPARE(listed(*list), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE((QStringList{list->textMatrix(0, 0), list->textMatrix(0, 1)}), (QStringList{"Sel", "Party Name"}));
        QVERIFY(!list->colHidden(1) && list->colHidden(2) && list->colHidden(3) && list->colHidden(4));
        QCOMPARE(list->textMatrix(1, 3), QStringLiteral("12"));

        clickHeading(list);
        QCOMPARE(ticked(*list), 2);
        clickHeading(list);
        QCOMPARE(ticked(*list), 0);
        QVERIFY(WindowDriver::clickCell(list, 1, 1));
        WindowDriver::key(Qt::Key_Space);
        WindowDriver::key(Qt::Key_Down);
        WindowDriver::key(Qt::Key_Space);
        QCOMPARE(ticked(*list), 2);

        // Leaving the list.
        qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
        QCOMPARE(entries(party), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE(party->currentText(), QStringLiteral("RAM TRADERS"));
        QVERIFY(!list->isVisible());
        QVERIFY(!box->isChecked());
        QCOMPARE(child<QComboBox>(w.get(), "cmbPlace")->currentText(), siteCleared ? QString() : QStringLiteral("SITE ONE"));
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        // RAM TRADERS' passes (the challan of SITE TWO where the site was kept out).
        QCOMPARE(passNumbers(*w->grid()), (siteCleared ? QStringList{"00126", "00300"} : QStringList{"00300"}));

        // June: SHREE BUILDERS alone in the list; the party box keeps what
        // the list handed it.
        typePeriod(w.get(), QStringLiteral("01062024"), QStringLiteral("30062024"));
        click(box);
        QCOMPARE(listed(*list), QStringList{"SHREE BUILDERS"});
        QCOMPARE(entries(party), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // The party list is read while the window answers. Held after its
    // first party: the heading's tick ticks it and the parties still to
    // come; the list left meanwhile hands the party box what it has, and
    // the whole once every party has come. Detail pressed while the list is
    // read waits for it (saying so), then shows the first party's passes.
    void partiesTickedWhileTheListIsRead_data() { QO_ENGINE_DATA(); }
    void partiesTickedWhileTheListIsRead()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
        Ui::ScriptedUi ui;
        GridFeed::holdReadsAfter(1);
        const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
        auto w = qotest::openReport(QStringLiteral("rptSalesStatement"));
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        auto* box = child<QCheckBox>(w.get(), "chkParty");
        click(box);
        auto* list = child<Grid>(w.get(), "grdParty");
        QVERIFY(list->isVisible());
        QTRY_COMPARE(listed(*list), QStringList{"RAM TRADERS"});
        clickHeading(list);
        QCOMPARE(ticked(*list), 1);
        qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
        QVERIFY(!list->isVisible());
        auto* party = child<QComboBox>(w.get(), "cmbParty");
        QCOMPARE(entries(party), QStringList{"RAM TRADERS"});

        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        auto* progress = child<QLabel>(w.get(), "lblProgress");
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->text(), QStringLiteral("Reading the lists"));
        QCOMPARE(w->grid()->rows(), w->grid()->fixedRows());

        GridFeed::holdReadsAfter(0);
        QVERIFY(WindowDriver::worksEnded());
        QTRY_VERIFY(!progress->isVisible());
        QCOMPARE(listed(*list), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE(ticked(*list), 2);
        QCOMPARE(entries(party), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE(party->currentText(), QStringLiteral("RAM TRADERS"));
        QCOMPARE(passNumbers(*w->grid()), (QStringList{"00126", "00300"}));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    void workbookHeadingLines_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("lines"); // from row 5 of the sheet on, the first text of each row
        QTest::newRow("vertical") << "rptSalesStatement"
                                  << QStringList{"Party : SHREE BUILDERS", "Sales Statement from 01-05-2024 to 31-05-2024"};
        QTest::newRow("horizontal") << "rptSalesStatementHorizantal"
                                    << QStringList{"Sales Statement from 01-05-2024 to 31-05-2024", "",
                                                   "Party Name SHREE BUILDERS"};
    }
    // The vertical statement's workbook is titled with the party line and
    // has the period under it; the horizontal one keeps the period as the
    // title and names the party on a line further down.
    void workbookHeadingLines()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, lines);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(window);
        mayOfShree(w.get());
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const qotest::SheetXml s = qotest::exportedSheet(w.get(), ui);
        QVERIFY(s.ok);
        QStringList shown;
        for (int r = 5; r < 5 + lines.size(); ++r) {
            QString first;
            for (const QString& v : s.rowValues(r))
                if (first.isEmpty())
                    first = v;
            shown << first;
        }
        QCOMPARE(shown, lines);
    }

    // The horizontal statement shows one heading line, the period; on paper
    // the party follows the title as "Party :" and its name.
    void horizontalHasOneHeadingLine()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(QStringLiteral("rptSalesStatementHorizantal"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Sales Statement Horizantal"));
        mayOfShree(w.get());
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY(child<QLabel>(w.get(), "lblHead")->isVisible());
        QVERIFY(!child<QLabel>(w.get(), "lblName")->isVisible());
        const QString pdf = db.home().file(QStringLiteral("horizontal.pdf"));
        qotest::printToPdf(w.get(), ui, pdf);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const QString text = qotest::pdfText(pdf);
        QVERIFY(text.contains(QLatin1String("Sales Statement from 01-05-2024 to 31-05-2024")));
        QVERIFY(text.contains(QLatin1String("Party :SHREE BUILDERS")));
        QVERIFY(!text.contains(QLatin1String("Party : SHREE BUILDERS")));
    }

    void typedMaterialOfNoName_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("vertical") << "rptSalesStatement";
        QTest::newRow("horizontal") << "rptSalesStatementHorizantal";
    }
    // A material typed that no material is called lists nothing (it does
    // not fall back to every material); a listed one lists its weighings.
    void typedMaterialOfNoName()
    {
        QFETCH(QString, window);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(window);
        mayOfShree(w.get());
        auto* item = child<QComboBox>(w.get(), "cmbItem");
        QVERIFY(WindowDriver::fill(item, QStringLiteral("GRAVEL")));
        QCOMPARE(item->currentText(), QStringLiteral("GRAVEL"));
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(passNumbers(*w->grid()), QStringList{});
        QVERIFY(WindowDriver::fill(item, QStringLiteral("20 MM")));
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QVERIFY(!passNumbers(*w->grid()).isEmpty());
    }

    void typedMaterialNotRead_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("window");
        QList<std::pair<const char*, qotest::Engine>> engines{{"sqlite", qotest::Engine::SQLite}};
        if (qotest::pgAvailable())
            engines.append({"postgresql", qotest::Engine::PostgreSQL});
        for (const auto& [name, engine] : engines)
            for (const char* window : {"rptSalesStatement", "rptSalesStatementHorizantal"})
                QTest::addRow("%s/%s", name, window) << int(engine) << QString::fromLatin1(window);
    }
    // A material typed that is no entry of the list, which cannot be looked
    // for (the materials' table is gone as Detail is pressed): the clerk is
    // told and nothing is read, the statement shown before staying, never a
    // statement of no weighings in its place.
    void typedMaterialNotRead()
    {
        QFETCH(QString, window);
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(window);
        mayOfShree(w.get());
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const QStringList shown = passNumbers(*w->grid());
        QVERIFY(!shown.isEmpty());

        auto* item = child<QComboBox>(w.get(), "cmbItem");
        QVERIFY(WindowDriver::fill(item, QStringLiteral("GRAVEL")));
        Connection& cn = CnYear();
        QVERIFY(cn.exec("ALTER TABLE ItemMaster RENAME TO ItemMaster_gone"));
        auto back = qScopeGuard([&] { cn.exec("ALTER TABLE ItemMaster_gone RENAME TO ItemMaster"); });
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith("The party and material typed could not be read.\n")
                     && ui.messages().first().contains("itemmaster", Qt::CaseInsensitive),
                 qPrintable(ui.messages().first()));
        QCOMPARE(passNumbers(*w->grid()), shown);

        back.dismiss();
        QVERIFY(cn.exec("ALTER TABLE ItemMaster_gone RENAME TO ItemMaster"));
        ui.clear();
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(passNumbers(*w->grid()), QStringList{});
    }

    void partyRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("focusOnParty");
        QTest::addColumn<QStringList>("headings"); // lblHead and lblName after the refusal
        const QString june = QStringLiteral("Sales Statement from 01-06-2024 to 30-06-2024");
        const QString may = QStringLiteral("Sales Statement from 01-05-2024 to 31-05-2024");
        const int critical = int(Ui::Icon::Critical), exclamation = int(Ui::Icon::Exclamation);
        const QString program = QStringLiteral("Quarry Office"); // a message without a title of its own
        QTest::newRow("vertical, no party") << "rptSalesStatement" << "" << "Select Valid Party" << critical << program
                                            << true << QStringList{june, "Party : "};
        QTest::newRow("vertical, unknown name") << "rptSalesStatement" << "NOBODY" << "Select Valid Party" << critical
                                                << program << false << QStringList{june, "Party : NOBODY"};
        QTest::newRow("horizontal, no party") << "rptSalesStatementHorizantal" << "" << "Select Valid Party" << critical
                                              << program << true << QStringList{may, ""};
        QTest::newRow("horizontal, not listed") << "rptSalesStatementHorizantal" << "NOBODY" << "Select valid Party"
                                                << exclamation << "Validate" << true << QStringList{may, ""};
    }
    // Detail without a party, or with a name the statement cannot take,
    // tells so and reads nothing: the statement shown before stays. The
    // vertical statement has already put the new period and party into its
    // headings; the horizontal one keeps the headings of the statement shown.
    void partyRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, party);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(bool, focusOnParty);
        QFETCH(QStringList, headings);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(window);
        mayOfShree(w.get());
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const int shown = w->grid()->rows();
        QVERIFY(shown > w->grid()->fixedRows());

        typePeriod(w.get(), QStringLiteral("01062024"), QStringLiteral("30062024"));
        auto* box = child<QComboBox>(w.get(), "cmbParty");
        QVERIFY(WindowDriver::fill(box, party));
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QCOMPARE(ui.messages(), QStringList{message});
        QCOMPARE(int(ui.last()->icon), icon);
        QCOMPARE(ui.last()->title, title);
        QCOMPARE(w->grid()->rows(), shown);
        QCOMPARE((QStringList{child<QLabel>(w.get(), "lblHead")->text(), child<QLabel>(w.get(), "lblName")->text()}),
                 headings);
        QCOMPARE(box->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == box, focusOnParty);
    }

    void partyBoxLeft_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("from"); // typed after the lists were filled for May
        QTest::addColumn<QString>("party");
        QTest::addColumn<QStringList>("sites"); // the site list once the party box is left
        const QStringList may{"SITE ONE", "SITE TWO"};
        QTest::newRow("vertical, a party") << "rptSalesStatement" << "01052024" << "SHREE BUILDERS"
                                           << QStringList{"SITE ONE"};
        QTest::newRow("vertical, a name of none") << "rptSalesStatement" << "01052024" << "NOBODY" << QStringList{};
        QTest::newRow("vertical, no party") << "rptSalesStatement" << "01052024" << "" << may;
        QTest::newRow("horizontal") << "rptSalesStatementHorizantal" << "02052024" << "SHREE BUILDERS" << may;
        QTest::newRow("party, material and rate") << "rptPartyItemWiseSumm" << "02052024" << "SHREE BUILDERS" << may;
    }
    // Leaving the party box, offline and with a first day typed but not yet
    // taken, asks nothing: the vertical statement narrows its material and
    // site lists to the weighings of the party named, the site typed staying
    // as it is; the horizontal statement and the party, material and rate
    // summary leave their lists as they are.
    void partyBoxLeft()
    {
        QFETCH(QString, window);
        QFETCH(QString, from);
        QFETCH(QString, party);
        QFETCH(QStringList, sites);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(window);
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        auto* site = child<QComboBox>(w.get(), "cmbPlace");
        QVERIFY(WindowDriver::fill(site, QStringLiteral("SITE TWO")));
        QCOMPARE(entries(site), (QStringList{"SITE ONE", "SITE TWO"}));
        AppEnv::forceInternet(false);
        QVERIFY(WindowDriver::fill(child<QLineEdit>(w.get(), "txtFDate"), from));
        QVERIFY(WindowDriver::fill(child<QComboBox>(w.get(), "cmbParty"), party));
        WindowDriver::key(Qt::Key_Tab);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(entries(site), sites);
        QCOMPARE(site->currentText(), QStringLiteral("SITE TWO"));
    }

    void periodLeft_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message"); // how the one message shown begins; empty: none
        QTest::addColumn<QStringList>("sites");
        const QStringList may{"SITE ONE", "SITE TWO"};
        const QString offline = QStringLiteral("Your Internet Connection Not Abaliable");
        QTest::newRow("vertical, June") << "rptSalesStatement" << true << "01062024" << "30062024" << ""
                                        << QStringList{"SITE ONE"};
        QTest::newRow("vertical, offline") << "rptSalesStatement" << false << "01062024" << "30062024" << offline << may;
        QTest::newRow("vertical, first day out of the year")
            << "rptSalesStatement" << true << "01062025" << "30062024" << "" << QStringList{};
        QTest::newRow("vertical, last day out of the year")
            << "rptSalesStatement" << true << "01062024" << "30062030" << "Date should between" << may;
        QTest::newRow("horizontal, offline, first day out of the year")
            << "rptSalesStatementHorizantal" << false << "01062025" << "30062024" << "" << QStringList{};
    }
    // Leaving the last day refills the lists for the new period: the
    // vertical statement after testing the connection and the last day
    // alone, the horizontal one without testing anything.
    void periodLeft()
    {
        QFETCH(QString, window);
        QFETCH(bool, online);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QStringList, sites);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(window);
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        AppEnv::forceInternet(online);
        typePeriod(w.get(), from, to);
        WindowDriver::key(Qt::Key_Tab);
        QCOMPARE(ui.messages().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(ui.messages().first().startsWith(message), qPrintable(ui.messages().first()));
        QCOMPARE(entries(child<QComboBox>(w.get(), "cmbPlace")), sites);
    }

    // The vertical statement is named in its title bar; its Detail button
    // stands apart from the output buttons under its own caption; the
    // rate's caption cell is yellow.
    void verticalStatementLooks()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(QStringLiteral("rptSalesStatement"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Sales Statement (Vartical)")); // never an empty title bar
        auto* detail = child<QPushButton>(w.get(), "cmdDetail");
        QCOMPARE(detail->text(), QStringLiteral("&Get Statement Detail"));
        QVERIFY(!child<QWidget>(w.get(), "fraControls")->isAncestorOf(detail));
        const GridModel* m = w->grid()->gridModel();
        QCOMPARE(m->headerData(7, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
        QVERIFY(!m->headerData(8, Qt::Horizontal, Qt::BackgroundRole).isValid());
    }

    void maximisedWhenActivated_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("party x material") << "mnuMMenu_0" << "rptPartyAndItemWiseSummary" << true;
        QTest::newRow("daily sales") << "mnuAc_2" << "rptDailySalesWithTax" << true;
        QTest::newRow("party, material and rate") << "mnuMMenu_2" << "rptPartyItemWiseSumm" << false;
    }
    // A window restored to its normal size comes back maximised when it is
    // activated again (another window before it closed), where it asks so.
    void maximisedWhenActivated()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(bool, maximised);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmMain main;
        main.quitOnExit = false;
        QVERIFY(qotest::showActive(&main));
        auto* area = main.findChild<QMdiArea*>(QStringLiteral("MDIForm"));
        main.findChild<QAction*>(entry)->trigger();
        QCOMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow* first = area->subWindowList().first();
        QCOMPARE(first->widget()->objectName(), window);
        QTRY_VERIFY(first->isMaximized());
        first->showNormal(); // the user restores it
        main.findChild<QAction*>(QStringLiteral("mnuSalesStat_1"))->trigger();
        QCOMPARE(area->subWindowList().size(), 2);
        QMdiSubWindow* second = area->activeSubWindow();
        QVERIFY(second && second != first);
        second->showNormal();
        QVERIFY(!first->isMaximized());
        QVERIFY(WindowDriver(second->widget()).press("cmdExit"));
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QTRY_COMPARE(area->activeSubWindow(), first);
        QCOMPARE(first->isMaximized(), maximised);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }
};

QTEST_MAIN(tst_statement_parties)
#include "tst_statement_parties.moc"
