// The quarry and plant registers as the user runs them: the royalty register
// of May (opening from April, production kept out of stock, split passes
// left out of the range, the difference ton and the total) and its Missing
// List, which finds the gap among the production passes of that range even
// where an outward pass carries the number; the plant stock statement with
// the plant's opening, each day's ranges as numbers and the total; the
// outward J-Form register and its workbook read back.
#include "../reports/tst_reports_fixture.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "HoldWork.h"
#include "XlsxRead.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/DirectionMarks.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/print/Printers.h"
#include "shell/mainwindow/frmMain.h"
#include "statutory/registers/StockBook.h"
#include "statutory/sheets/SheetWindows.h"
#include "tst_statutory_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QPrintDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <algorithm>

namespace {

std::unique_ptr<QWidget> open(const char* name)
{
    return std::unique_ptr<QWidget>(WindowRegistry::create(QLatin1String(name), nullptr));
}

bool mayDetail(qotest::WindowDriver& d)
{
    return d.set("txtFDate", QStringLiteral("01-05-2024")) && d.set("txtTDate", QStringLiteral("31-05-2024"))
           && d.press("cmdDetail");
}

QList<QStringList> rowsOf(QWidget* w, const char* grid)
{
    return qotest::dataRows(*w->findChild<Grid*>(QLatin1String(grid))->gridModel());
}

// One column of the report grid's data rows.
QStringList columnOf(QWidget* w, int c)
{
    QStringList out;
    for (const QStringList& row : rowsOf(w, "grdReport"))
        out << row.value(c);
    return out;
}

QString lines(const qotest::Cell& c)
{
    const qotest::Borders& b = c.style.border;
    return QString(b.left.isEmpty() ? '-' : 'L') + (b.right.isEmpty() ? '-' : 'R') + (b.top.isEmpty() ? '-' : 'T')
           + (b.bottom.isEmpty() ? '-' : 'B');
}

} // namespace

class tst_statutory_registers : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerStatutorySheetWindows();
    }
    void cleanup() { WindowRegistry::clear(); }

    void menusOpenTheRegisters_data();
    void menusOpenTheRegisters();
    void royaltyRegisterAndMissingList_data() { QO_ENGINE_DATA(); }
    void royaltyRegisterAndMissingList();
    void royaltyRegisterDrillDown_data() { QO_ENGINE_DATA(); }
    void royaltyRegisterDrillDown();
    void royaltyRegisterReadsPassNumbersAlike_data() { QO_ENGINE_DATA(); }
    void royaltyRegisterReadsPassNumbersAlike();
    void jFormFormControls_data();
    void jFormFormControls();
    void plantStockStatement_data() { QO_ENGINE_DATA(); }
    void plantStockStatement();
    void inwardJForm();
    void jFormWorkbook_data() { QO_ENGINE_DATA(); }
    void jFormWorkbook();
    void jFormNamesItsPeriod_data();
    void jFormNamesItsPeriod();
    void emptyNameNoted_data();
    void emptyNameNoted();
    void pKeyPrintsTheGrid();
    void outwardJFormColumnsBySupervisorMode();
    void quarryNameMadeAFileName();
};

void tst_statutory_registers::menusOpenTheRegisters_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Quarry: J-Form avak") << "mnuQuarryMenu_4" << "rptOutwardProduction" << "Khaniz Avak Patrak-Production";
    QTest::newRow("D.C.: J-Form javak") << "mnuDCMenu_9" << "rptOutwardChallan" << "Form J Javak Patrak";
    QTest::newRow("D.C.: plant stock") << "mnuDCMenu_10" << "rptPlantStockStatement" << "Royalti Patrak";
}

void tst_statutory_registers::menusOpenTheRegisters()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Ui::ScriptedUi ui;
    frmMain m;
    m.quitOnExit = false;
    auto* action = m.findChild<QAction*>(entry);
    QVERIFY(action);
    action->trigger();
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    auto* area = m.findChild<QMdiArea*>(QStringLiteral("MDIForm"));
    QVERIFY(area);
    QCOMPARE(area->subWindowList().size(), 1);
    QCOMPARE(area->subWindowList().first()->widget()->objectName(), window);
    QCOMPARE(area->subWindowList().first()->widget()->windowTitle(), caption);
}

void tst_statutory_registers::royaltyRegisterAndMissingList()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReturns());
    Connection& y = CnYear();
    using qotest::insertRoyal;
    QVERIFY(insertRoyal(y, 30, "PROD", QDate(2024, 5, 2), 1, 10, QStringLiteral("201"))
            && insertRoyal(y, 31, "PROD", QDate(2024, 5, 2), 1, 5, QStringLiteral("202"), 11, 21, true)
            && insertRoyal(y, 32, "PROD", QDate(2024, 5, 3), 1, 4, QStringLiteral("204"))
            && insertRoyal(y, 33, "PROD", QDate(2024, 5, 3), 1, 3, QStringLiteral("205/1"))
            && insertRoyal(y, 34, "ROYL", QDate(2024, 5, 3), 1, 6, QStringLiteral("203"))
            && insertRoyal(y, 35, "PROD", QDate(2024, 5, 3), 2, 9, QStringLiteral("203")));
    Ui::ScriptedUi ui;
    auto w = open("rptRoyaltiPatrak");
    QVERIFY(w);
    qotest::WindowDriver d(w.get());
    QVERIFY(d.set("cmbMcode", QStringLiteral("SHIV QUARRY")));
    QVERIFY(mayDetail(d));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    // April left 100 - 1 (no April production carries a pass).
    const QList<QStringList> expected{
        {"02-05-2024", "99.000", "10.000", "109.000", "15.000", "94.000", "201 To 202=  2"},
        {"03-05-2024", "94.000", "7.000", "101.000", "7.000", "94.000", "204 To 204=  1"},
        {"31-05-2024", "94.000", "0.000", "94.000", "1.500", "92.500", " Differance Ton"},
        {"Total", "", "17.000", "", "23.500", "", "3"}};
    QCOMPARE(rowsOf(w.get(), "grdReport"), expected);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblHead"))->text(),
             QStringLiteral("Royalti Patrak of SHIV QUARRY From 01-05-2024 To 31-05-2024"));

    // 203 went out under a pass and another quarry produced under it, but
    // this quarry has no production row of that number.
    QVERIFY(d.press("cmdMiss"));
    QCOMPARE(rowsOf(w.get(), "grdMiss"), (QList<QStringList>{{"203"}}));
    // The list's heading is whole.
    auto* miss = w->findChild<Grid*>(QStringLiteral("grdMiss"));
    const QHeaderView* head = miss->horizontalHeader();
    const int needs = head->fontMetrics().horizontalAdvance(QStringLiteral("Missing RP No"))
                      + 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    QVERIFY2(head->sectionSize(0) + 1 >= needs, qPrintable(QStringLiteral("%1 < %2").arg(head->sectionSize(0)).arg(needs)));

    // a quarry typed that is not in the list: refused, the register stays
    QVERIFY(d.set("cmbMcode", QStringLiteral("NO SUCH QUARRY")));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(ui.messages(), QStringList{"Select valid party"});
    QCOMPARE(rowsOf(w.get(), "grdReport"), expected);

    QVERIFY(insertRoyal(y, 36, "PROD", QDate(2024, 5, 3), 1, 1, QStringLiteral("203")));
    QVERIFY(d.press("cmdMiss"));
    QCOMPARE(rowsOf(w.get(), "grdMiss"), (QList<QStringList>{{"OK"}}));
}

// Pass numbers written with many zeros before them, or with more digits
// than a whole number holds, count on both engines alike: a day's passes,
// its tons and its range, as the number is read (the zeros not counted, a
// number past the greatest whole number read as that number).
void tst_statutory_registers::royaltyRegisterReadsPassNumbersAlike()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReturns());
    Connection& y = CnYear();
    using qotest::insertRoyal;
    QVERIFY(insertRoyal(y, 30, "PROD", QDate(2024, 5, 2), 1, 10.5, QStringLiteral("000000000000000000007"))
            && insertRoyal(y, 31, "PROD", QDate(2024, 5, 2), 1, 5, QStringLiteral("9"))
            && insertRoyal(y, 32, "PROD", QDate(2024, 5, 3), 1, 4, QStringLiteral("000012"))
            && insertRoyal(y, 33, "PROD", QDate(2024, 5, 3), 1, 3, QStringLiteral("1234567890123456789012")));
    reports::ReportTable out(7);
    QString error;
    QVERIFY2(statutory::buildStockBook(y, statutory::royaltyRegisterBook(y.dialect()),
                                       {QDate(2024, 5, 1), QDate(2024, 5, 31), 1, Decimal::fromInt(100)}, out, nullptr,
                                       &error),
             qPrintable(error));
    QList<QStringList> rows;
    for (int i = 0; i < out.size(); ++i)
        rows << out.at(i).texts();
    const QList<QStringList> expected{
        {"02-05-2024", "99.000", "15.500", "114.500", "15.500", "99.000", "7 To 9=  2"},
        {"03-05-2024", "99.000", "7.000", "106.000", "7.000", "99.000", "12 To 9223372036854775807=  2"},
        {"31-05-2024", "99.000", "0.000", "99.000", "1.500", "97.500", " Differance Ton"},
        {"Total", "", "22.500", "", "24.000", "", "4"}};
    QCOMPARE(rows, expected);
}

// Enter on a day's production in the royalty register: a day with a
// production entry of the quarry named in the box fills the register again
// (here with a production row another station has saved since), a day
// without one is told; other cells, the difference-ton and total rows and
// a double-click do nothing.
void tst_statutory_registers::royaltyRegisterDrillDown()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReturns());
    Connection& y = CnYear();
    using qotest::insertRoyal;
    QVERIFY(insertRoyal(y, 30, "PROD", QDate(2024, 5, 2), 1, 10, QStringLiteral("201"))
            && insertRoyal(y, 32, "PROD", QDate(2024, 5, 3), 1, 4, QStringLiteral("204"))
            && insertRoyal(y, 35, "PROD", QDate(2024, 5, 3), 2, 9, QStringLiteral("203")));
    Ui::ScriptedUi ui;
    auto w = open("rptRoyaltiPatrak");
    qotest::WindowDriver d(w.get());
    QVERIFY(d.set("cmbMcode", QStringLiteral("SHIV QUARRY")));
    QVERIFY(mayDetail(d));
    auto* g = w->findChild<Grid*>(QStringLiteral("grdReport"));
    const QStringList days{"02-05-2024", "03-05-2024", "31-05-2024", "Total"};
    QCOMPARE(columnOf(w.get(), 0), days);
    QCOMPARE(columnOf(w.get(), 2), (QStringList{"10.000", "4.000", "0.000", "14.000"}));

    std::unique_ptr<Connection> other = db.openSecond();
    QVERIFY(other && insertRoyal(*other, 36, "PROD", QDate(2024, 5, 3), 1, 2, QStringLiteral("206")));
    // Cells that open nothing: the date, the difference-ton and total rows'
    // production, and a double-click.
    for (const auto& [row, col] : {std::pair{1, 0}, std::pair{3, 2}, std::pair{4, 2}}) {
        QVERIFY(qotest::WindowDriver::clickCell(g, row, col));
        qotest::WindowDriver::key(Qt::Key_Return);
    }
    const QRect day = g->visualRect(g->model()->index(1, 2));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, day.center());
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(columnOf(w.get(), 2).at(1), QStringLiteral("4.000"));
    // The 2nd's production: its entry is there; the register is filled again.
    QVERIFY(qotest::WindowDriver::clickCell(g, 1, 2));
    qotest::WindowDriver::key(Qt::Key_Return);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(columnOf(w.get(), 2), (QStringList{"10.000", "6.000", "0.000", "16.000"}));

    // The other quarry typed into the box: it produced nothing on the 2nd.
    QVERIFY(d.set("cmbMcode", QStringLiteral("OTHER QUARRY")));
    QVERIFY(qotest::WindowDriver::clickCell(g, 1, 2));
    qotest::WindowDriver::key(Qt::Key_Return);
    QCOMPARE(ui.messages(), QStringList{"No Production Entry On 02-05-2024"});
    QCOMPARE(ui.last()->title, QStringLiteral("Quarry"));
    QCOMPARE(ui.last()->icon, Ui::Icon::None);
    QCOMPARE(ui.last()->buttons, Ui::Buttons::Ok);
    QCOMPARE(columnOf(w.get(), 0), days); // the register stays
}

void tst_statutory_registers::plantStockStatement()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReports());
    Connection& y = CnYear();
    qotest::Weighing in{20, QDate(2024, 5, 1), QStringLiteral("00400"), 11, 21, 30, 30, 0, QStringLiteral("ROYL")};
    qotest::Weighing april{21, QDate(2024, 4, 20), QStringLiteral("00390"), 11, 21, 12, 12, 0, QStringLiteral("ROYL")};
    QVERIFY(qotest::insertWeighing(y, in) && qotest::insertWeighing(y, april));
    QVERIFY(y.exec(QStringLiteral("INSERT INTO PlantOpStk (Id, PlantMid, YearId, OpeningStock) VALUES (1, 10, '2425', 50)")));
    Ui::ScriptedUi ui;
    auto w = open("rptPlantStockStatement");
    qotest::WindowDriver d(w.get());
    QVERIFY(d.set("cmbPcode", QStringLiteral("OWN PLANT")));
    QVERIFY(mayDetail(d));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const QList<QStringList> expected{
        {"01-05-2024", "62.000", "400 To 400", "1", "", "30.000", "92.000", "125 To 126", "2", "", "21.500", "70.500"},
        {"02-05-2024", "70.500", "", "0", "", "0.000", "70.500", "0 To 0", "2", "", "0.000", "70.500"},
        {"03-05-2024", "70.500", "", "0", "", "0.000", "70.500", "0 To 127", "2", "", "7.000", "63.500"},
        {"04-05-2024", "63.500", "", "0", "", "0.000", "63.500", "128 To 128", "1", "", "0.000", "63.500"},
        {"Total", "", "", "1", "", "30.000", "", "", "7", "", "28.500", ""}};
    QCOMPARE(rowsOf(w.get(), "grdReport"), expected);
    const GridModel& m = *w->findChild<Grid*>(QStringLiteral("grdReport"))->gridModel();
    QVERIFY(m.bold(4, 11)); // the last day's closing stock
    // the inward columns boxed in blue, the outward ones in red
    for (int c = 0; c < 12; ++c) {
        const QColor want = c >= 2 && c <= 5 ? QColor(0, 0, 255) : c >= 7 && c <= 10 ? QColor(255, 0, 0) : QColor();
        QVERIFY2(m.columnBox(c) == want, qPrintable(QString::number(c)));
    }
    // a period without movement has no boxes
    QVERIFY(d.set("txtFDate", QStringLiteral("06-05-2024")) && d.set("txtTDate", QStringLiteral("09-05-2024"))
            && d.press("cmdDetail"));
    QCOMPARE(m.rows(), m.fixedRows());
    QVERIFY(!m.columnBox(2).isValid() && !m.columnBox(7).isValid());
    QVERIFY(mayDetail(d));

    // a plant typed that is not in the list: refused, the statement stays
    QVERIFY(d.set("cmbPcode", QStringLiteral("NO SUCH PLANT")));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Plant"});
    QCOMPARE(ui.last()->title, QStringLiteral("Plant Name"));
    QCOMPARE(rowsOf(w.get(), "grdReport"), expected);
}

// The quarry's inward passes with the material named, and its workbook
// under the quarry's name.
void tst_statutory_registers::inwardJForm()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = open("rptOutwardProduction");
    qotest::WindowDriver d(w.get());
    QVERIFY(d.set("cmbMcode", QStringLiteral("QUARRY ONE")));
    QVERIFY(d.set("chkRate", QStringLiteral("1")));
    QVERIFY(mayDetail(d));
    QCOMPARE(rowsOf(w.get(), "grdReport"),
             (QList<QStringList>{{"01-May-2024", "RAM TRADERS", "20 MM", "00300", "GJ01AB1234", "14.000", "SITE ONE", "0.00", ""},
                                 {"", "", "", "", "", "14.000", "", "", ""}}));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblHead"))->text(), QStringLiteral("`Form J' PART - 2"));
    // The workbook is laid out and written on a thread of its own: the bar
    // shows, Exit is Cancel, and Cancel leaves no file.
    const QString path = db.home().file(QStringLiteral("QUARRY ONE-JFORM-May-24.xlsx"));
    {
        const qotest::HoldWork hold(
            [](const QString& step, qint64) { return step == QLatin1String("Laying out the workbook"); }, [&] {
                QVERIFY(w->findChild<QProgressBar*>(QStringLiteral("pb"))->isVisible());
                QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("cmdExport"))->isEnabled());
                QCOMPARE(d.read("cmdExit"), QStringLiteral("&Cancel"));
                QVERIFY(d.press("cmdExit"));
            });
        QVERIFY(d.press("cmdExport"));
        QVERIFY(hold.acted());
    }
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Export Cancelled. No file was written.")});
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(w->isVisible());
    ui.clear();
    QVERIFY(d.press("cmdExport"));
    const qotest::SheetXml s = qotest::readSheet(path);
    QVERIFY2(s.ok, qPrintable(ui.messages().join('\n')));
    QCOMPARE(s.value(QStringLiteral("A2")), QStringLiteral("Details of Dispatches QUARRY ONE"));
    QCOMPARE(s.rowValues(6).mid(0, 3), (QStringList{"01-May-2024", "RAM TRADERS", "20 MM"}));

    // A pass whose party and material the masters lack (deleted) is listed
    // with those names empty.
    QVERIFY(CnYear().exec(QStringLiteral("UPDATE RoyaltyPass SET PartyMid = 999, Imid = 999 WHERE dbc = 'ROYL'")));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(rowsOf(w.get(), "grdReport").value(0).mid(0, 6),
             (QStringList{"01-May-2024", "", "", "00300", "GJ01AB1234", "14.000"}));
}

void tst_statutory_registers::jFormFormControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("outward");
    QTest::newRow("javak (outward)") << "rptOutwardChallan" << true;
    QTest::newRow("avak (inward)") << "rptOutwardProduction" << false;
}

// The J-Form registers carry the form's own controls: the rate options
// (from the material master at first) and, in the outward register, the
// challan type and the DC application number with their lists. What the
// clerk chooses in them changes nothing of the register.
void tst_statutory_registers::jFormFormControls()
{
    QFETCH(QString, window);
    QFETCH(bool, outward);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = open(qPrintable(window));
    qotest::WindowDriver d(w.get());
    if (!outward)
        QVERIFY(d.set("cmbMcode", QStringLiteral("QUARRY ONE")));
    QVERIFY(mayDetail(d));
    const QList<QStringList> listed = rowsOf(w.get(), "grdReport");
    QVERIFY(!listed.isEmpty());
    QCOMPARE(d.read("optItem"), QStringLiteral("1"));
    QCOMPARE(d.read("optParty"), QStringLiteral("0"));
    QCOMPARE(d.find<QRadioButton>("optItem")->text(), QStringLiteral("Rate From Item Master"));
    QCOMPARE(d.find<QRadioButton>("optParty")->text(), QStringLiteral("Rate From Party Wise"));
    QVERIFY(d.press("optParty"));
    QCOMPARE(d.read("optItem"), QStringLiteral("0"));
    auto* type = w->findChild<QComboBox*>(QStringLiteral("cmbChlnType"));
    const auto* application = w->findChild<QComboBox*>(QStringLiteral("cmbDcAppNo"));
    QCOMPARE(type != nullptr, outward);
    QCOMPARE(application != nullptr, outward);
    if (outward) {
        QStringList captions;
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == type || l->buddy() == application)
                captions << l->text();
        QCOMPARE(captions, (QStringList{"Challan Type :", "DC Application No :"}));
        QStringList types;
        for (int i = 0; i < type->count(); ++i)
            types << type->itemText(i);
        QCOMPARE(types, (QStringList{"MANUAL CHALLAN", "ON LINE CHALLAN"}));
        QCOMPARE(application->count(), 34);
        QCOMPARE(application->itemText(23), QStringLiteral("OTHER"));
        // The challan type picked from its list with the arrow keys; the
        // district typed, completed from its list.
        QVERIFY(qotest::WindowDriver::clickInto(type));
        qotest::WindowDriver::key(Qt::Key_Down);
        qotest::WindowDriver::key(Qt::Key_Down);
        QCOMPARE(d.read("cmbChlnType"), QStringLiteral("ON LINE CHALLAN"));
        QVERIFY(d.set("cmbDcAppNo", QStringLiteral("RAJ")));
        QCOMPARE(d.read("cmbDcAppNo"), QStringLiteral("RAJKOT"));
    }
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(rowsOf(w.get(), "grdReport"), listed);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

void tst_statutory_registers::jFormWorkbook()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = open("rptOutwardChallan");
    qotest::WindowDriver d(w.get());
    QVERIFY(mayDetail(d));
    QVERIFY(d.press("cmdExport"));
    const QString path = db.home().file(QStringLiteral("Test Stone Crusher-JFORM-May-24.xlsx"));
    QCOMPARE(ui.messages(), QStringList{"The workbook has been written to " + QDir::toNativeSeparators(path)});

    const qotest::SheetXml s = qotest::readSheet(path);
    QVERIFY(s.ok);
    QVERIFY(s.merged(QStringLiteral("A1:K1")));
    QCOMPARE(s.value(QStringLiteral("A1")), QStringLiteral("`Form J' PART - 2"));
    QVERIFY(s.at(QStringLiteral("A1")).style.bold);
    QCOMPARE(s.value(QStringLiteral("A3")), QStringLiteral("Details of dispatches during the month May-24"));
    QCOMPARE(s.value(QStringLiteral("A4")), QStringLiteral("Date Wise Material Outward From 01-05-2024 To 31-05-2024"));
    QCOMPARE(s.rowValues(5).mid(0, 9), (QStringList{"Date", "Name of Consignee", "Crude Processed", "R.No.", "Vehicle No.",
                                                  "Quantity", "Destination", "Sales Price", "Remarks"}));
    QVERIFY(s.at(QStringLiteral("B5")).style.bold);
    QCOMPARE(s.rowValues(6).mid(0, 7), (QStringList{"45413", "SHREE BUILDERS", "Blacktrap", "00125", "GJ01AB1234", "9.5",
                                                  "SITE ONE"}));
    QCOMPARE(s.at(QStringLiteral("A6")).style.numberFormat, QStringLiteral("dd-mm-yyyy"));
    // the register reads the period whatever year a pass was booked in
    QCOMPARE(s.value(QStringLiteral("D8")), QStringLiteral("00999"));
    QCOMPARE(s.value(QStringLiteral("D9")), QStringLiteral("00127"));
    QCOMPARE(s.value(QStringLiteral("F10")), QStringLiteral("31.5"));
    // the form's block: captions and pass rows, the total below it
    const std::map<QString, QString> golden{{"A5", "LRTB"}, {"K5", "LRTB"}, {"A6", "LRT-"}, {"F7", "LR--"},
                                            {"K8", "LR--"}, {"K9", "LR-B"}, {"A10", "----"},
                                            {"F10", "----"}};
    for (const auto& [ref, want] : golden)
        QVERIFY2(lines(s.at(ref)) == want, qPrintable(ref + ": " + lines(s.at(ref))));
}

void tst_statutory_registers::jFormNamesItsPeriod_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("line");    // row 3 of the form
    QTest::addColumn<QString>("file");    // after the company's name
    QTest::addColumn<QString>("heading"); // the quarry register's period line on screen
    QTest::newRow("the whole year") << "01-04-2024" << "31-03-2025"
                                    << "Details of dispatches during the period 01-04-2024 to 31-03-2025"
                                    << "-JFORM-Apr-24 to Mar-25.xlsx"
                                    << "For the Period 01-04-2024 to 31-03-2025";
    QTest::newRow("two months") << "01-04-2024" << "31-05-2024"
                                << "Details of dispatches during the period 01-04-2024 to 31-05-2024"
                                << "-JFORM-Apr-24 to May-24.xlsx" << "For the Period 01-04-2024 to 31-05-2024";
    QTest::newRow("part of a month") << "10-05-2024" << "20-05-2024" << "Details of dispatches during the month May-24"
                                     << "-JFORM-May-24.xlsx" << "For the Month May";
}

// A register run over more than a month names its period on the form, in
// the workbook's name and on screen, not the last (or first) month alone.
void tst_statutory_registers::jFormNamesItsPeriod()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, line);
    QFETCH(QString, file);
    QFETCH(QString, heading);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = open("rptOutwardChallan");
    qotest::WindowDriver d(w.get());
    QVERIFY(d.set("txtFDate", from) && d.set("txtTDate", to) && d.press("cmdDetail"));
    QVERIFY(d.press("cmdExport"));
    const QString path = db.home().file(QStringLiteral("Test Stone Crusher") + file);
    QCOMPARE(ui.messages(), QStringList{"The workbook has been written to " + QDir::toNativeSeparators(path)});
    const qotest::SheetXml s = qotest::readSheet(path);
    QVERIFY(s.ok);
    QCOMPARE(s.value(QStringLiteral("A3")), line);

    auto quarry = open("rptOutwardProduction");
    qotest::WindowDriver q(quarry.get());
    QVERIFY(q.set("cmbMcode", QStringLiteral("QUARRY ONE")));
    QVERIFY(q.set("txtFDate", from) && q.set("txtTDate", to) && q.press("cmdDetail"));
    QCOMPARE(q.read("lblName"), heading);
}

void tst_statutory_registers::emptyNameNoted_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString quarry = QStringLiteral("Empty Quarry Name not Allowed !!!");
    QTest::newRow("J-Form avak") << "rptOutwardProduction" << "cmbMcode" << quarry << "Enter Quarry Name";
    QTest::newRow("royalty register") << "rptRoyaltiPatrak" << "cmbMcode" << quarry << "Enter Quarry Name";
    QTest::newRow("plant stock") << "rptPlantStockStatement" << "cmbPcode" << "Empty Party Name not Allowed !!!"
                                 << "Enter Name";
}

// Leaving the name box empty is answered with a message; the focus still
// leaves, and a name typed there is left without one.
void tst_statutory_registers::emptyNameNoted()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, title);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = open(window.toLatin1().constData());
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    const QByteArray name = box.toLatin1();
    QVERIFY(d.enter(name.constData(), QString()));
    QCOMPARE(ui.messages(), QStringList{text});
    QCOMPARE(ui.last()->title, title);
    QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
    auto* combo = w->findChild<QComboBox*>(box);
    QVERIFY(!combo->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != combo);
    ui.clear();
    QVERIFY(d.enter(name.constData(), QStringLiteral("ANY NAME")));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

// P on the stock statement's grid prints the grid itself after the printer
// dialog; so does P on the royalty register's.
void tst_statutory_registers::pKeyPrintsTheGrid()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    QVERIFY(qotest::seedReturns());
    Connection& y = CnYear();
    qotest::Weighing in{20, QDate(2024, 5, 1), QStringLiteral("00400"), 11, 21, 30, 30, 0, QStringLiteral("ROYL")};
    QVERIFY(qotest::insertWeighing(y, in));
    QVERIFY(qotest::insertRoyal(y, 30, "PROD", QDate(2024, 5, 2), 1, 10, QStringLiteral("201")));
    QVERIFY(Printers::select(QStringLiteral("PDF")));
    struct Case {
        const char* window;
        const char* box;
        QString name;
        QString seen; // a text of the report that must be on the paper
    };
    const QList<Case> cases{{"rptPlantStockStatement", "cmbPcode", QStringLiteral("OWN PLANT"), QStringLiteral("400 To 400")},
                            {"rptRoyaltiPatrak", "cmbMcode", QStringLiteral("SHIV QUARRY"), QStringLiteral("201 To 201=")}};
    for (const Case& c : cases) {
        const QString out = db.home().file(QString::fromLatin1(c.window) + QStringLiteral(".pdf"));
        Printers::setPdfOutputFile(out);
        Ui::ScriptedUi ui;
        ui.onModal([](QWidget* dlg) { return qobject_cast<QPrintDialog*>(dlg) ? int(QDialog::Accepted) : -1; });
        auto w = open(c.window);
        qotest::WindowDriver d(w.get());
        QVERIFY(d.show());
        QVERIFY(d.set(c.box, c.name));
        QVERIFY(mayDetail(d));
        auto* grid = w->findChild<Grid*>(QStringLiteral("grdReport"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(grid->model()->index(1, 0)).center());
        qotest::WindowDriver::key(Qt::Key_P);
        QVERIFY2(QFile::exists(out), c.window);
        QCOMPARE(ui.last()->kind, Ui::Shown::Modal);
        QCOMPARE(ui.last()->text, QStringLiteral("PrintDialog"));
        QVERIFY2(qotest::pdfText(out).contains(c.seen), qPrintable(qotest::pdfText(out)));
    }
    Printers::setPdfOutputFile(QString());
}

// The outward register takes two blank columns at the right, except in
// supervisor mode.
void tst_statutory_registers::outwardJFormColumnsBySupervisorMode()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    for (const bool supervisor : {false, true}) {
        ls().SuperSupervisorMode = supervisor;
        auto w = open("rptOutwardChallan");
        qotest::WindowDriver d(w.get());
        QVERIFY(mayDetail(d));
        const QList<QStringList> rows = rowsOf(w.get(), "grdReport");
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.first().size(), supervisor ? 9 : 11);
        QCOMPARE(rows.first().mid(0, 3), (QStringList{"01-May-2024", "SHREE BUILDERS", "Blacktrap"}));
    }
    ls().SuperSupervisorMode = false;
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

// A quarry named with a direction override, and at great length: its
// workbook is written under the name in the order it was typed, cut to what
// a file name holds, and the message names that file without the override.
void tst_statutory_registers::quarryNameMadeAFileName()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    const QString name = QString::fromUtf8("QUARRY \u202EENO ") + QString(300, QLatin1Char('X'));
    QVERIFY(CnYear().exec(QStringLiteral("UPDATE MinesMaster SET Name = ? WHERE Id = 31"), {name}));
    Ui::ScriptedUi ui;
    auto w = open("rptOutwardProduction");
    qotest::WindowDriver d(w.get());
    QVERIFY(d.set("cmbMcode", QStringLiteral("QUARRY")));
    QVERIFY(mayDetail(d));
    QVERIFY(d.press("cmdExport"));
    QCOMPARE(ui.messages().size(), 1);
    const QString message = ui.messages().first();
    const QString lead = QStringLiteral("The workbook has been written to ");
    QVERIFY2(message.startsWith(lead), qPrintable(message));
    QVERIFY(std::none_of(message.cbegin(), message.cend(), IsDirectionControl));
    const QFileInfo file(QDir::fromNativeSeparators(message.mid(lead.size())));
    QVERIFY2(file.exists(), qPrintable(file.filePath()));
    QCOMPARE(file.absolutePath(), QDir(db.home().path()).absolutePath());
    QVERIFY2(file.fileName().startsWith(QLatin1String("QUARRY ENO XXXX")), qPrintable(file.fileName()));
    QVERIFY(file.fileName().endsWith(QLatin1String(".xlsx")));
    QVERIFY(file.fileName().toUtf8().size() <= 200);
    QVERIFY(qotest::readSheet(file.filePath()).ok);
}

QTEST_MAIN(tst_statutory_registers)
#include "tst_statutory_registers.moc"
