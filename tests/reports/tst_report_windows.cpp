// The register and statement windows driven as the user drives them: the
// menus and toolbar that open them, the period kept between openings, Detail
// (read on a thread of its own: the window answering meanwhile, Cancel
// leaving it as it was), a saved column design, the drill-down into the
// challan window with the user's own rights, and Grid Format showing its
// design at once.
#include "FreedRows.h"
#include "HoldWork.h"
#include "Keys.h"
#include "StandIns.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/ReportBook.h"
#include "core/entry/EntryWindow.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/ProgramIcon.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportDetail.h"
#include "reports/framework/ReportWindow.h"
#include "shell/mainwindow/frmMain.h"
#include "tst_report_typing.h"
#include "tst_reports_fixture.h"
#include "weighbridge/challan/ChallanWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using reports::ReportWindow;

namespace {

using qotest::openReport;
using qotest::WindowDriver;

template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The May period typed into the boxes, then Detail pressed.
void mayDetail(ReportWindow* w)
{
    QVERIFY(WindowDriver(w).set("txtFDate", QStringLiteral("01052024")));
    QVERIFY(WindowDriver(w).set("txtTDate", QStringLiteral("31052024")));
    qotest::WindowDriver::mouseClick(child<QPushButton>(w, "cmdDetail"), Qt::LeftButton);
}

QStringList keys(const Grid& g)
{
    QStringList out;
    const GridModel* m = g.gridModel();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << (m->hasRowData(r) ? QString::number(m->rowData(r)) : m->text(r, 5));
    return out;
}

// Every text the grid shows, row by row, with each row's record key.
QStringList shown(const Grid& g)
{
    QStringList out;
    const GridModel* m = g.gridModel();
    for (int r = 0; r < g.rows(); ++r)
        out << m->rowTexts(r).join(QLatin1Char('|'))
                   + (m->hasRowData(r) ? QStringLiteral("#%1").arg(m->rowData(r)) : QString());
    return out;
}

// The period typed into the boxes as a clerk types it.
void typePeriod(ReportWindow* w, const QString& from, const QString& to)
{
    QVERIFY(WindowDriver(w).set("txtFDate", from));
    QVERIFY(WindowDriver(w).set("txtTDate", to));
}

// A weighbridge statement of the challans, shown as its menu opens it.
std::unique_ptr<QWidget> challanStatement(const QString& key)
{
    std::unique_ptr<QWidget> made(WindowRegistry::create(key, nullptr));
    dynamic_cast<contracts::Takes<contracts::ReportBookRequest>*>(made.get())->take({QStringLiteral("RCHL")});
    return qotest::showActive(made.get()) ? std::move(made) : nullptr;
}

} // namespace

class tst_report_windows : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerReportWindows();
        AppEnv::forceInternet(true);
    }
    void cleanup()
    {
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    // Every menu item and toolbar entry naming a register opens it in the
    // main window's work area.
    void menusOpenTheRegisters_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("D.C. date-wise menu") << "mnuChallanReg_0" << "rptRpGeneralRegister";
        QTest::newRow("D.C. pass-number menu") << "mnuChallanReg_1" << "rptChlnRegDetail";
        QTest::newRow("Mines date-wise menu") << "mnuPurc_0" << "rptRpGeneralRegisterM";
        QTest::newRow("Mines pass-number menu") << "mnuPurc_1" << "rptChlnRegDetailM";
        QTest::newRow("Sales toolbar: date-wise") << "Toolbar1_2_4" << "rptRpGeneralRegister";
        QTest::newRow("Sales toolbar: pass number") << "Toolbar1_2_5" << "rptChlnRegDetail";
        QTest::newRow("Purchase toolbar button") << "Toolbar1_3" << "rptRpGeneralRegisterM";
        QTest::newRow("Purchase toolbar: date-wise") << "Toolbar1_3_1" << "rptRpGeneralRegisterM";
        QTest::newRow("Purchase toolbar: pass number") << "Toolbar1_3_2" << "rptChlnRegDetailM";
    }
    void menusOpenTheRegisters()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmMain m;
        m.quitOnExit = false;
        if (auto* button = m.findChild<QToolButton*>(entry))
            qotest::WindowDriver::mouseClick(button, Qt::LeftButton);
        else
            m.findChild<QAction*>(entry)->trigger();
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        auto* area = m.findChild<QMdiArea*>(QStringLiteral("MDIForm"));
        QVERIFY(area);
        QStringList open;
        for (QMdiSubWindow* sub : area->subWindowList())
            open << sub->widget()->objectName();
        QCOMPARE(open, QStringList{window});
        QCOMPARE(area->subWindowList().first()->widget()->windowTitle(), QStringLiteral("Royalti Pass General Register"));
    }

    // The Royalti Pass General Register lists a day's passes in the
    // numbers' order, whatever the count of their digits: 1, 2, 10, 99,
    // 100, 101, 1000, 1002 (the zeros before a serial counting for nothing).
    void passesOfADayInNumbersOrder_data() { QO_ENGINE_DATA(); }
    void passesOfADayInNumbersOrder()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        const QStringList stored{"1000", "1", "101", "10", "00003", "1002", "2", "100", "99"};
        for (int i = 0; i < stored.size(); ++i)
            QVERIFY(qotest::insertWeighing(CnYear(), {200 + i, QDate(2024, 5, 20), stored.at(i), 11, 21, 5.0, 5.0, 0.0}));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptRpGeneralRegister"));
        QVERIFY(w);
        typePeriod(w.get(), QStringLiteral("20052024"), QStringLiteral("20052024"));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QStringList passes;
        const GridModel* m = w->grid()->gridModel();
        for (int r = w->grid()->fixedRows(); r < w->grid()->rows(); ++r)
            if (m->hasRowData(r))
                passes << m->text(r, 3);
        QCOMPARE(passes, (QStringList{"1", "2", "00003", "10", "99", "100", "101", "1000", "1002"}));
    }

    // Detail pressed again: the rows shown before go off the window's thread.
    void rowsShownBeforeGoOffTheWindowsThread()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        for (int i = 0; i < 300; ++i)
            QVERIFY(qotest::insertWeighing(CnYear(), {400 + i, QDate(2024, 5, 21), QString::number(500 + i), 11, 21,
                                                      5.0, 5.0, 0.0}));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptRpGeneralRegister"));
        QVERIFY(w);
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        qotest::FreedRows freed;
        for (int run = 0; run < 2; ++run) {
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
            QVERIFY(qotest::WindowDriver::worksEnded());
        }
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QVERIFY(w->grid()->rows() > 300);
        QTRY_VERIFY(!freed.copies(300, false).isEmpty());
        QCOMPARE(freed.copies(300, true), QList<int>());
    }

    // The first opening shows the financial year; the period typed is kept
    // when the window closes and shown at the next opening.
    void periodKeptBetweenOpenings_data() { QO_ENGINE_DATA(); }
    void periodKeptBetweenOpenings()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptChlnRegDetail"));
        QVERIFY(w);
        QCOMPARE(child<QLineEdit>(w.get(), "txtFDate")->text(), QStringLiteral("01-04-2024"));
        QCOMPARE(child<QLineEdit>(w.get(), "txtTDate")->text(), QStringLiteral("31-03-2025"));
        QVERIFY(child<QWidget>(w.get(), "fraDiff")->isHidden()); // not in supervisor mode
        mayDetail(w.get());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        // "R.P Qty" applies: the weighings with a pass number, and the totals.
        QCOMPARE(keys(*w->grid()), (QStringList{"1", "2", "6", "10", "Grand Total", "", "", "", ""}));
        QCOMPARE(child<QLabel>(w.get(), "lblHead")->text(),
                 QStringLiteral("D.C. Challan Register form 01-05-2024 to 31-05-2024"));
        QVERIFY(w->close());
        w.reset();

        auto again = openReport(QStringLiteral("rptChlnRegDetail"));
        QCOMPARE(child<QLineEdit>(again.get(), "txtFDate")->text(), QStringLiteral("01-05-2024"));
        QCOMPARE(child<QLineEdit>(again.get(), "txtTDate")->text(), QStringLiteral("31-05-2024"));
        // Another report keeps its own period.
        auto other = openReport(QStringLiteral("rptRpGeneralRegister"));
        QCOMPARE(child<QLineEdit>(other.get(), "txtFDate")->text(), QStringLiteral("01-04-2024"));
    }

    // The filter lists hold the names of the period's weighings; a chosen
    // party narrows the report by its key, typed text that names no entry
    // is no filter.
    void partyChosenFromTheList_data() { QO_ENGINE_DATA(); }
    void partyChosenFromTheList()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptChlnRegDetail"));
        mayDetail(w.get());
        auto* party = child<QComboBox>(w.get(), "cmbParty");
        QCOMPARE(party->count(), 2);
        QVERIFY(WindowDriver::fill(party, QStringLiteral("RAM")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(party->currentText(), QStringLiteral("RAM TRADERS"));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QCOMPARE(keys(*w->grid()).mid(0, 3), (QStringList{"2", "10", "Grand Total"}));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // A saved column design renames and hides columns after Detail; Grid
    // Format's changes show at once on the rows already there.
    void savedColumnDesign_data() { QO_ENGINE_DATA(); }
    void savedColumnDesign()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Connection& y = CnYear();
        const QString show = y.dialect().ident(QStringLiteral("Show"));
        for (int c = 0; c < 12; ++c)
            QVERIFY(y.exec(QStringLiteral("INSERT INTO tbReportDesign (Report, srno, Field, Width, %1, colno) "
                                          "VALUES ('rptChlnRegDetail', ?, ?, 900, ?, ?)")
                               .arg(show),
                           {c, c == 3 ? QStringLiteral("Pass No.") : QStringLiteral("C%1").arg(c), c == 6 ? 0 : 1, c}));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptChlnRegDetail"));
        mayDetail(w.get());
        Grid* g = w->grid();
        QCOMPARE(g->textMatrix(0, 3), QStringLiteral("Pass No."));
        QVERIFY(g->colHidden(6));
        QVERIFY(!g->colHidden(5));
        QCOMPARE(g->textMatrix(1, 3), QStringLiteral("00125"));

        // Grid Format: a stand-in that changes the design as the window would.
        qotest::GridOutputStandIn::registerAs(QStringLiteral("frmGridFormat"));
        ui.onModal([&](QWidget*) {
            y.exec(QStringLiteral("UPDATE tbReportDesign SET %1 = 0 WHERE Report = 'rptChlnRegDetail' AND srno = 5").arg(show));
            return int(QDialog::Accepted);
        });
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdGrdFormat"), Qt::LeftButton);
        QCOMPARE(qotest::GridOutputStandIn::last().report, QStringLiteral("rptChlnRegDetail"));
        QCOMPARE(qotest::GridOutputStandIn::last().grid.data(), g);
        QVERIFY(g->colHidden(5));
    }

    // Enter on a data row opens the challan window on that challan with the
    // user's own rights; on a total row nothing opens.
    void drillDownOpensTheChallan_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("administrator") << 1 << true;
        QTest::newRow("clerk without rights") << 2 << false;
    }
    void drillDownOpensTheChallan()
    {
        QFETCH(int, user);
        QFETCH(bool, canEdit);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), db.home().file(QStringLiteral("no-port")));
        if (user != 1)
            QVERIFY(db.main().exec(
                QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, Password) VALUES (2, 'clerk', 'x')")));
        registerChallanWindows();
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptChlnRegDetail"));
        mayDetail(w.get());
        ls().LoginUserId = user;
        Grid* g = w->grid();
        QVERIFY(WindowDriver::clickCell(g, 3, 1)); // challan 6
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QPointer<QWidget> opened = topLevel(QStringLiteral("frmChallanEntryTerminal"));
        QVERIFY(opened);
        QVERIFY(WindowDriver::worksEnded()); // the opening's reads, as the clerk waits for them
        QCOMPARE(ls().ViewSelectedId, QStringLiteral("6"));
        auto* entry = qobject_cast<EntryWindow*>(opened.data());
        QVERIFY(entry);
        QCOMPARE(entry->lblID->text(), QStringLiteral("6"));
        QCOMPARE(entry->CanEdit, canEdit);
        QCOMPARE(entry->CanAdd, canEdit);
        QCOMPARE(entry->CanDelete, canEdit);
        delete opened.data();

        // The grand total has no record: the clerk back in the report.
        QVERIFY(qotest::showActive(w.get()));
        QVERIFY(WindowDriver::clickCell(g, 5, 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!topLevel(QStringLiteral("frmChallanEntryTerminal")));
    }

    // A report opened while an entry window is open over the main window is
    // the active window, in front with the focus: from the menu, and from
    // the entry window's own report button; the window a drill-down opens
    // from it comes in front of it in turn.
    void openedWindowsComeToTheFront()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), db.home().file(QStringLiteral("no-port")));
        registerChallanWindows();
        Ui::ScriptedUi ui;
        frmMain m;
        m.quitOnExit = false;
        QVERIFY(qotest::showActive(&m));
        auto active = [](const QWidget* w) {
            return QTest::qWaitFor([w] { return w && QApplication::activeWindow() == w->window(); }, 3000);
        };
        QPointer<QWidget> entry = m.OpenWindow(QStringLiteral("frmChallanEntryTerminal"), false);
        QVERIFY(entry);
        QVERIFY(active(entry));

        m.findChild<QAction*>(QStringLiteral("mnuChallanReg_0"))->trigger();
        QPointer<ReportWindow> report = m.findChild<ReportWindow*>(QStringLiteral("rptRpGeneralRegister"));
        QVERIFY(report);
        QVERIFY(active(report));
        QVERIFY(entry->isVisible());
        QVERIFY(report->isAncestorOf(QApplication::focusWidget()));
        // The program's icon, not the toolkit's.
        QCOMPARE(report->window()->windowIcon().pixmap(32).toImage(), ProgramIcon::icon().pixmap(32).toImage());

        // The drill-down's challan window comes in front of the report.
        mayDetail(report);
        QVERIFY(WindowDriver::clickCell(report->grid(), 2, 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QWidget* drilled = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmChallanEntryTerminal") && w != entry && w->isVisible())
                drilled = w;
        QVERIFY(drilled);
        QVERIFY(active(drilled));

        // Its own report button, with the first entry window still open:
        // the statement in front.
        qotest::WindowDriver::mouseClick(drilled->findChild<QAbstractButton*>(QStringLiteral("XPButton5")), Qt::LeftButton);
        QWidget* statement = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("rptWeightBridgeStatementLocal") && w->isVisible())
                    statement = w;
            return statement != nullptr;
        }, 3000));
        QVERIFY(entry->isVisible());
        QVERIFY(active(statement));
        delete report.data();
    }

    // The output buttons hand over the grid, the report key and the title.
    void outputButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("print") << "cmdPrint" << "frmPrintOption";
        QTest::newRow("export") << "cmdExport" << "frmExport";
    }
    void outputButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        qotest::GridOutputStandIn::registerAs(window);
        Ui::ScriptedUi ui;
        ui.onModal([](QWidget*) { return int(QDialog::Rejected); });
        auto w = openReport(QStringLiteral("rptRpGeneralRegisterM"));
        mayDetail(w.get());
        qotest::WindowDriver::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        const auto& r = qotest::GridOutputStandIn::last();
        QCOMPARE(r.grid.data(), w->grid());
        QCOMPARE(r.report, QStringLiteral("rptRpGeneralRegisterM"));
        QCOMPARE(r.title, QStringLiteral("Mines Register form 01-05-2024 to 31-05-2024"));
    }

    // The local statement for the challan book: lists the offline weighings
    // of the local database; the inward book hides the mines filter.
    void statementForItsBook()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedLocal());
        Ui::ScriptedUi ui;
        QWidget* made = WindowRegistry::create(QStringLiteral("rptWeightBridgeStatementLocal"), nullptr);
        std::unique_ptr<QWidget> w(made);
        auto* taker = dynamic_cast<contracts::Takes<contracts::ReportBookRequest>*>(made);
        QVERIFY(taker);
        taker->take({QStringLiteral("RCHL")});
        QVERIFY(qotest::showActive(made));
        QCOMPARE(made->windowTitle(), QStringLiteral("Daily Report"));
        auto* report = static_cast<ReportWindow*>(made);
        mayDetail(report);
        QCOMPARE(keys(*report->grid()), (QStringList{"101", "102", ""}));
        QCOMPARE(report->grid()->textMatrix(3, 0), QStringLiteral("2 Trip"));
        QCOMPARE(child<QLabel>(made, "lblName")->text(), QStringLiteral("Report Form 01-05-2024 to 31-05-2024"));
        QVERIFY(!child<QWidget>(made, "cmbMcode")->isHidden());

        std::unique_ptr<QWidget> inward(WindowRegistry::create(QStringLiteral("rptWeightBridgeStatementLocal"), nullptr));
        dynamic_cast<contracts::Takes<contracts::ReportBookRequest>*>(inward.get())->take({QStringLiteral("ROYL")});
        QVERIFY(qotest::showActive(inward.get()));
        QVERIFY(child<QWidget>(inward.get(), "cmbMcode")->isHidden());
        QVERIFY(child<QWidget>(inward.get(), "lblMcode")->isHidden());
    }

    // The summary boxes, made from the register's description, decide the
    // summaries as the user ticks them.
    void summaryBoxesDecideTheSummaries()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptChlnRegDetail"));
        auto* party = child<QCheckBox>(w.get(), "chkPSumm");
        auto* items = child<QCheckBox>(w.get(), "chkISumm");
        QVERIFY(party && !party->isChecked() && items && items->isChecked());
        qotest::WindowDriver::mouseClick(party, Qt::LeftButton, {}, QPoint(4, party->height() / 2));
        qotest::WindowDriver::mouseClick(items, Qt::LeftButton, {}, QPoint(4, items->height() / 2));
        mayDetail(w.get());
        const QStringList rows = keys(*w->grid());
        QVERIFY(rows.contains(QStringLiteral("RAM TRADERS")));
        QCOMPARE(w->grid()->textMatrix(w->grid()->rows() - 1, 5), QStringLiteral("Party Total"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // The truck list of the statement: ticking its box lists the period's
    // trucks; a click on the tick column's heading ticks them all, and the
    // run carries the ticked trucks; leaving the list hides it.
    void truckListTicks()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptWeightBridgeStatement"));
        QVERIFY(WindowDriver(w.get()).set("txtFDate", QStringLiteral("01052024")));
        QVERIFY(WindowDriver(w.get()).set("txtTDate", QStringLiteral("31052024")));
        auto* box = child<QCheckBox>(w.get(), "chkTruck");
        qotest::WindowDriver::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        auto* list = child<Grid>(w.get(), "grdTruck");
        QVERIFY(list->isVisible());
        QCOMPARE(list->rows(), 3);
        QCOMPARE(list->textMatrix(1, 1), QStringLiteral("GJ01AB1234"));
        QCOMPARE(list->textMatrix(2, 1), QStringLiteral("GJ05ZZ0001"));
        auto* header = list->horizontalHeader();
        qotest::WindowDriver::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 4, header->height() / 2));
        QCOMPARE(w->currentRun().ticked(QStringLiteral("chkTruck")), (QVariantList{"GJ01AB1234", "GJ05ZZ0001"}));
        qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
        QVERIFY(!list->isVisible());
        QVERIFY(!box->isChecked());
    }

    // A long run tells its progress: while the builder works (on a thread
    // of its own; held at a third of the period) the window's bar shows how
    // far it has come beside the step, and it is hidden when the rows are
    // there.
    void progressShowsOnTheBar()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        reports::ReportDescription d;
        d.key = QStringLiteral("rptProgressProbe");
        d.columns = {{QStringLiteral("Day"), 1000}};
        d.internetCheck = false;
        d.build = [](const reports::ReportRun& run, reports::ReportTable& out, QString*) {
            for (int day = 0; day < 3; ++day) {
                run.progressAt(run.from.addDays(day * 10));
                out.add().cells[0] = reports::Cell::counter(day + 1);
            }
            return true;
        };
        Ui::ScriptedUi ui;
        auto w = std::make_unique<ReportWindow>(d);
        ReportWindow* window = w.get();
        QVERIFY(qotest::showActive(window));
        QVERIFY(WindowDriver(window).set("txtFDate", QStringLiteral("01052024")));
        QVERIFY(WindowDriver(window).set("txtTDate", QStringLiteral("30052024")));
        std::pair<bool, int> seen{false, -1};
        QString step;
        {
            const qotest::HoldWork hold([](const QString&, qint64 done) { return done == 33; },
                                        [&] {
                                            auto* bar = child<QProgressBar>(window, "pb");
                                            seen = {bar->isVisible(), bar->value()};
                                            step = child<QLabel>(window, "lblProgress")->text();
                                        });
            qotest::WindowDriver::mouseClick(child<QPushButton>(window, "cmdDetail"), Qt::LeftButton);
            QVERIFY(hold.acted());
        }
        QCOMPARE(seen, (std::pair<bool, int>{true, 33}));
        QCOMPARE(step, reports::detailStep());
        QVERIFY(child<QProgressBar>(window, "pb")->isHidden());
        QCOMPARE(window->grid()->rows(), 4);
    }

    // Held at its first step, the Detail of the year leaves the window
    // answering: the step shown beside the bar, Cancel where Exit was, the
    // other controls waiting, the May rows still in the grid. Cancel brings
    // the window back as it was; the same Detail let run shows the year.
    void cancelledDetailKeepsTheWindow_data() { QO_ENGINE_DATA(); }
    void cancelledDetailKeepsTheWindow()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = qotest::openReport(QStringLiteral("rptChlnRegDetail"));
        QVERIFY(w);
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        const QStringList may = shown(*w->grid());
        auto* head = child<QLabel>(w.get(), "lblHead");
        const QString mayHead = head->text();
        QCOMPARE(mayHead, QStringLiteral("D.C. Challan Register form 01-05-2024 to 31-05-2024"));
        QVERIFY(may.join(QString()).contains(QStringLiteral("00125")));
        QVERIFY(!may.join(QString()).contains(QStringLiteral("00130"))); // the June challan

        auto* exit = child<QPushButton>(w.get(), "cmdExit");
        auto* step = child<QLabel>(w.get(), "lblProgress");
        typePeriod(w.get(), QStringLiteral("01042024"), QStringLiteral("31032025"));
        bool answered = false;
        {
            const qotest::HoldWork hold([](const QString& s, qint64) { return s == reports::detailStep(); },
                                        [&] {
                                            QTimer::singleShot(0, [&] { answered = true; });
                                            QTRY_VERIFY(answered); // the window's events go on
                                            QVERIFY(step->isVisible());
                                            QCOMPARE(step->text(), reports::detailStep());
                                            QVERIFY(child<QProgressBar>(w.get(), "pb")->isVisible());
                                            QCOMPARE(exit->text(), QStringLiteral("&Cancel"));
                                            QVERIFY(exit->isEnabled());
                                            QVERIFY(!child<QPushButton>(w.get(), "cmdDetail")->isEnabled());
                                            QVERIFY(!child<QLineEdit>(w.get(), "txtFDate")->isEnabled());
                                            QCOMPARE(shown(*w->grid()), may);
                                            QVERIFY(WindowDriver::click(exit));
                                        });
            QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
            QVERIFY(hold.acted());
        }
        QVERIFY(answered);
        QCOMPARE(shown(*w->grid()), may);
        QCOMPARE(head->text(), mayHead);
        QCOMPARE(exit->text(), QStringLiteral("E&xit"));
        QVERIFY(child<QPushButton>(w.get(), "cmdDetail")->isEnabled());
        QVERIFY(!step->isVisible());
        QVERIFY(!child<QProgressBar>(w.get(), "pb")->isVisible());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QVERIFY(w->isVisible());

        // Let run, the same Detail shows the year.
        QVERIFY(WindowDriver(w.get()).press("cmdDetail"));
        QVERIFY(shown(*w->grid()).join(QString()).contains(QStringLiteral("00130")));
        QCOMPARE(head->text(), QStringLiteral("D.C. Challan Register form 01-04-2024 to 31-03-2025"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // A long period's statement cancelled while its rows are being made
    // (held as it tells its first rows, the reading, the rows made and the
    // grid filled each on a thread of their own): the window answers and
    // comes back as it was, the grid still showing May; let run, the same
    // Detail shows every row, each day's in the numbers' order.
    void cancelWhileTheRowsAreMade_data() { QO_ENGINE_DATA(); }
    void cancelWhileTheRowsAreMade()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        Connection& y = CnYear();
        constexpr int kJune = 3000;
        QVERIFY(y.BeginTrans());
        for (int i = 0; i < kJune; ++i) {
            const qotest::Weighing june{
                1000 + i, QDate(2024, 6, 1 + i / 300), QString::number(9000 - i), 11 + i % 2, 21, 10.0, 10.0, 0.0};
            QVERIFY(qotest::insertWeighing(y, june));
        }
        QVERIFY(y.CommitTrans());
        Ui::ScriptedUi ui;
        const std::unique_ptr<QWidget> made = challanStatement(QStringLiteral("rptWeightBridgeStatement"));
        QVERIFY(made);
        auto* w = static_cast<ReportWindow*>(made.get());
        typePeriod(w, QStringLiteral("01052024"), QStringLiteral("31052024"));
        QVERIFY(WindowDriver(w).press("cmdDetail"));
        const QStringList may = shown(*w->grid());
        QVERIFY(may.join(QString()).contains(QStringLiteral("00125")));

        auto* exit = child<QPushButton>(w, "cmdExit");
        typePeriod(w, QStringLiteral("01042024"), QStringLiteral("31032025"));
        {
            const qotest::HoldWork hold(
                [](const QString& s, qint64) { return s.startsWith(reports::detailStep() + QLatin1Char(':')); },
                [&] { QVERIFY(WindowDriver::click(exit)); });
            QVERIFY(WindowDriver(w).press("cmdDetail"));
            QVERIFY(hold.acted());
        }
        QCOMPARE(shown(*w->grid()), may);
        QCOMPARE(exit->text(), QStringLiteral("E&xit"));
        QVERIFY(child<QPushButton>(w, "cmdDetail")->isEnabled());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

        QVERIFY(WindowDriver(w).press("cmdDetail"));
        const QStringList year = shown(*w->grid());
        // May's seven weighings and June's, and the trip row.
        QCOMPARE(year.size(), w->grid()->gridModel()->fixedRows() + 7 + kJune + 1);
        QVERIFY(year.last().contains(QStringLiteral("3007 Trip")));
        // The first day of June by its serials: the passes 9000 down to 8701.
        const int firstJune = int(year.indexOf(QRegularExpression(QStringLiteral(".*\\|9000\\|.*"))));
        QVERIFY(firstJune > 0);
        QVERIFY(year[firstJune + 299].contains(QStringLiteral("|8701|")));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // The local file's statement reads on a connection of the work's own:
    // Escape while its Detail runs cancels the Detail, and the window stays
    // as it was; closing the window cancels it too, and the window closes
    // once the Detail has stopped, its grid as it was.
    void closingCancelsALocalDetail()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedLocal());
        Ui::ScriptedUi ui;
        std::unique_ptr<QWidget> made(WindowRegistry::create(QStringLiteral("rptWeightBridgeStatementLocal"), nullptr));
        dynamic_cast<contracts::Takes<contracts::ReportBookRequest>*>(made.get())->take({QStringLiteral("RCHL")});
        QVERIFY(qotest::showActive(made.get()));
        auto* w = static_cast<ReportWindow*>(made.get());
        typePeriod(w, QStringLiteral("01052024"), QStringLiteral("31052024"));
        QVERIFY(WindowDriver(w).press("cmdDetail"));
        const QStringList may = shown(*w->grid());
        QVERIFY(may.join(QString()).contains(QStringLiteral("#101")));
        auto* name = child<QLabel>(w, "lblName");
        QCOMPARE(name->text(), QStringLiteral("Report Form 01-05-2024 to 31-05-2024"));
        for (const bool escape : {true, false}) {
            typePeriod(w, QStringLiteral("01042024"), QStringLiteral("31032025"));
            const qotest::HoldWork hold([](const QString& s, qint64) { return s == reports::detailStep(); },
                                        [&] {
                                            if (escape)
                                                QTest::keyClick(w, Qt::Key_Escape);
                                            else
                                                QVERIFY(!w->close());
                                        });
            QVERIFY(WindowDriver(w).press("cmdDetail"));
            QVERIFY(hold.acted());
            QCOMPARE(w->isVisible(), escape);
            QCOMPARE(shown(*w->grid()), may);
            QCOMPARE(name->text(), QStringLiteral("Report Form 01-05-2024 to 31-05-2024"));
            QVERIFY(child<QPushButton>(w, "cmdDetail")->isEnabled());
        }
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }
};

QTEST_MAIN(tst_report_windows)
#include "tst_report_windows.moc"
