// The older summary windows as the user runs them: the period typed, a
// party typed or chosen, Detail pressed; a party chosen in the horizontal
// sales runs it at once; a typed party that is no entry is refused; the
// monthly summaries open on their first quarry or party and say nothing
// while the box is empty; the date summary checks a date as its box is left; the horizontal sales printed on the "PDF"
// printer and read back.
#include "../reports/tst_report_typing.h"
#include "Keys.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "olderB_fixture.h"
#include "older_reports/summaries/OlderSummaryWindows.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"
#include "reports/framework/ReportWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using reports::ReportWindow;

namespace {

// The cast gives null when the registry's result is no ReportWindow, so each caller checks the
// pointer before using it. The unique_ptr owns the window: it is destroyed as the test function
// returns, before cleanup() takes the scripted UI and the database away.
std::unique_ptr<ReportWindow> openOlder(const char* name)
{
    return std::unique_ptr<ReportWindow>(qobject_cast<ReportWindow*>(WindowRegistry::create(QLatin1String(name), nullptr)));
}

// Dates are typed as eight digits, day, month, year, without separators: "01052024" shows in the
// headings as 01-05-2024. If the first box can't be filled, the second is left untouched and the
// result is false.
bool period(qotest::WindowDriver& d, const char* from, const char* to)
{
    return d.set("txtFDate", QLatin1String(from)) && d.set("txtTDate", QLatin1String(to));
}

// Reads the rows as texts from below the fixed rows, so index 0 is the first row of data and the
// column headings are not included. Total rows are, which is why the sizes expected below are
// larger than the number of trips.
QList<QStringList> gridRows(ReportWindow& w)
{
    QList<QStringList> out;
    const GridModel& m = *w.grid()->gridModel();
    for (int r = m.fixedRows(); r < m.rows(); ++r)
        out << m.rowTexts(r);
    return out;
}

// Text read back from a PDF may hold compatibility characters and odd spacing. KC normalization
// folds the former into plain letters and spaces; simplified() trims the ends and turns each run
// of white space, line breaks included, into one space. The grid's "5  Trips" is therefore looked
// for on paper as "5 Trips".
QString flat(const QString& s) { return s.normalized(QString::NormalizationForm_KC).simplified(); }

} // namespace

// Each test gets its own seeded database, window registry and scripted UI from init(), then opens
// a window by its registered name and works it through a WindowDriver. Results are read from the
// grid, from the labels and from the messages that m_ui has collected.
class tst_olderB_windows : public QObject {
    Q_OBJECT

    std::unique_ptr<qotest::TestDb> m_db;
    // Collects the messages that the windows show. They pile up until clear(), so a test that
    // provokes one must clear it before it can expect an empty list again.
    std::unique_ptr<Ui::ScriptedUi> m_ui;

private slots:
    // Qt Test runs this before each test function, and before each data row of
    // headingsOfTheRunShown. The registry is emptied first so that just the two groups registered
    // here are in it.
    void init()
    {
        m_db = std::make_unique<qotest::TestDb>();
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        QVERIFY(qotest::seedOlderSummaries(CnYear()));
        WindowRegistry::clear();
        registerReportOutputWindows();
        registerOlderSummaryWindows();
        m_ui = std::make_unique<Ui::ScriptedUi>();
    }
    // Runs after a failed test too. The PDF path is held by Printers, not by the test, so it would
    // otherwise carry over into the next one. The database goes last, after what was set up on top
    // of it.
    void cleanup()
    {
        Printers::setPdfOutputFile(QString());
        m_ui.reset();
        WindowRegistry::clear();
        m_db.reset();
    }

    void horizontalSalesByParty();
    void horizontalSalesOnPaper();
    void monthlyQuarry();
    void supervisorAndCartingControls();
    void monthlyPartyRefusals();
    void datePartyMaterial();
    void headingsOfTheRunShown_data();
    void headingsOfTheRunShown();
};

void tst_olderB_windows::horizontalSalesByParty()
{
    auto w = openOlder("rptSalesItemHori");
    QVERIFY(w);
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    QCOMPARE(w->windowTitle(), QStringLiteral("Sales Date & Item Wise  Horizontal Report"));
    // The uplak box is the supervisor's; the carting box a carting company's.
    QVERIFY(!d.find<QWidget>("chkUplak")->isVisible());
    QVERIFY(!d.find<QWidget>("chkTrdCrting")->isVisible());
    QVERIFY(period(d, "01052024", "31052024"));
    // Adds the last column, the sum across the materials: 6.000 + 14.000 = 20.000 in the first row
    // below.
    QVERIFY(d.set("chkRowTotal", QStringLiteral("1")));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    QCOMPARE(d.read("lblHead"), QStringLiteral("Sales Statement from 01-05-2024 to 31-05-2024"));
    QList<QStringList> rows = gridRows(*w);
    // Five trips and the total row.
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.first(), (QStringList{"1", "02-05-2024", "101", "GJ05TR1", "SHREE BUILDERS", "6.000", "14.000", "20.000"}));
    QCOMPARE(rows.last(), (QStringList{"5  Trips", "", "Total : ", "", "", "18.000", "24.000", "42.000"}));

    // A typed name that is no party: refused, the grid kept.
    QVERIFY(d.set("cmbParty", QStringLiteral("NOBODY")));
    QVERIFY(d.press("cmdDetail"));
    // Nothing was said before this, so the list holds exactly the one refusal. It is not cleared
    // afterwards, and the rest of the test does not look at the messages again.
    QCOMPARE(m_ui->messages(), QStringList{"Select valid party"});
    QCOMPARE(m_ui->last()->title, QStringLiteral("Validation"));
    QCOMPARE(gridRows(*w).size(), 6);

    // Choosing a party in the list runs the report at once.
    auto* party = d.find<QComboBox>("cmbParty");
    // The box is emptied first, then Alt+Down opens its list as a user would. The popup shows and
    // hides through the event loop, hence the waiting checks around the click.
    QVERIFY(d.set("cmbParty", QString()));
    qotest::WindowDriver::key(Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = party->view();
    QTRY_VERIFY(list->isVisible());
    // The row is looked up by its text, so the test does not depend on the order of the list.
    const int ram = party->findText(QStringLiteral("RAM TRADERS"));
    QVERIFY(ram >= 0);
    const QRect at = list->visualRect(list->model()->index(ram, 0));
    qotest::WindowDriver::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(party->currentText(), QStringLiteral("RAM TRADERS"));
    rows = gridRows(*w);
    // Three trips and the total, without Detail being pressed. The rows now have seven cells
    // instead of eight: one material column is left, and its 12.000 equals the row total.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.last(), (QStringList{"3  Trips", "", "Total : ", "", "", "12.000", "12.000"}));
}

void tst_olderB_windows::horizontalSalesOnPaper()
{
    // Written into the test database's own folder.
    const QString pdf = m_db->home().file(QStringLiteral("horizontal.pdf"));
    QVERIFY(Printers::select(Printers::pdfName()));
    Printers::setPdfOutputFile(pdf);
    auto w = openOlder("rptSalesItemHori");
    QVERIFY(w);
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    QVERIFY(period(d, "01052024", "31052024"));
    QVERIFY(d.set("chkRowTotal", QStringLiteral("1")));
    QVERIFY(d.press("cmdDetail"));
    // Must be set before cmdPrint is pressed, because the dialog runs inside that press and this
    // handler works it. What the handler returns stands as the dialog's result.
    m_ui->onModal([](QWidget* dlg) {
        if (!qotest::showActive(dlg))
            return int(QDialog::Rejected);
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        auto* printer = qotest::child<QComboBox>(dlg, "cmbPrinter");
        // The printer's name is typed only when the box shows another one, and only once the focus
        // has reached the box.
        if (printer->currentText() != Printers::pdfName() && qotest::tabTo("cmbPrinter"))
            QTest::keyClicks(QApplication::focusWidget(), Printers::pdfName());
        qotest::WindowDriver::mouseClick(qotest::child<QRadioButton>(dlg, "optPotrait"), Qt::LeftButton);
        qotest::WindowDriver::mouseClick(qotest::child<QPushButton>(dlg, "cmdPrint"), Qt::LeftButton);
        return static_cast<QDialog*>(dlg)->result();
    });
    QVERIFY(d.press("cmdPrint"));
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    const QString paper = flat(qotest::pdfText(pdf));
    QVERIFY2(!paper.isEmpty(), "nothing printed");
    for (const char* text : {"Sales Statement from 01-05-2024 to 31-05-2024", "Sr.No", "R.P. No", "Truck No", "Party Name",
                             "DUST", "20MM", "Total", "SHREE BUILDERS", "GJ05TR10", "5 Trips", "Total :", "18.000",
                             "24.000", "42.000"})
        QVERIFY2(paper.contains(QLatin1String(text)), qPrintable(QStringLiteral("not on paper: ") + text + '\n' + paper));
}

void tst_olderB_windows::monthlyQuarry()
{
    auto w = openOlder("rptMonthlyItemSummary");
    QVERIFY(w);
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    // The first quarry is there at once; the quantity options are the supervisor's.
    QCOMPARE(d.read("cmbMcode"), QStringLiteral("SHIV QUARRY"));
    QVERIFY(!d.find<QWidget>("fraQty")->isVisible());
    // A whole financial year, April to March.
    QVERIFY(period(d, "01042024", "31032025"));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    QCOMPARE(d.read("lblHead"), QStringLiteral("Monthly Material Summary From 01-04-2024 to 31-03-2025"));
    const QList<QStringList> rows = gridRows(*w);
    QCOMPARE(rows.size(), 6);
    // The total comes after three other rows, and the pass line is the last of the six.
    QCOMPARE(rows[3].first(), QStringLiteral("Total "));
    QCOMPARE(rows[3].last(), QStringLiteral("82.00"));
    // From 99 to 107 there are nine numbers counting both ends, but the line is expected to show
    // 8.
    QCOMPARE(rows[5].first(), QStringLiteral("From Pass No 99 To 107=8"));
    // Row 0 holds the headings: Particulars, then April, so May stands in column 2.
    QCOMPARE(w->grid()->textMatrix(0, 2), QStringLiteral("May"));
}

// The supervisor sees the quantity options and the uplak box; a carting
// company the carting box.
void tst_olderB_windows::supervisorAndCartingControls()
{
    // Both settings are shared by the whole program and are made before the windows are created.
    ls().SuperSupervisorMode = true;
    ls().CompanyBusinessType = QStringLiteral("B");
    auto w = openOlder("rptMonthlyItemSummary");
    auto h = openOlder("rptSalesItemHori");
    QVERIFY(w && h);
    qotest::WindowDriver hd(h.get());
    QVERIFY(hd.show());
    // Kept in a variable, like the results below, and checked only after the settings are put
    // back: a failed QVERIFY leaves the function at once and would skip the resetting.
    const bool both = hd.find<QWidget>("chkUplak")->isVisible() && hd.find<QWidget>("chkTrdCrting")->isVisible();
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    QVERIFY(period(d, "01042024", "31032025"));
    const bool chose = d.set("optUplack", QStringLiteral("1")) && d.press("cmdDetail");
    const QList<QStringList> rows = gridRows(*w);
    ls().SuperSupervisorMode = false;
    ls().CompanyBusinessType.clear();
    QVERIFY(both);
    QVERIFY(chose);
    QCOMPARE(rows.first().first(), QStringLiteral("20 MM"));
    QCOMPARE(rows.first().last(), QStringLiteral("2.00"));
}

void tst_olderB_windows::monthlyPartyRefusals()
{
    auto w = openOlder("rptPMonthlyItemSummary");
    QVERIFY(w);
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    QCOMPARE(w->windowTitle(), QStringLiteral("Party Wise Monthly Sales Summary"));
    QVERIFY(period(d, "01052024", "30062024"));
    // An empty box: Detail does nothing.
    QVERIFY(d.set("cmbPcode", QString()));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY(m_ui->messages().isEmpty());
    // Not even a total row, so the press ran no report.
    QCOMPARE(gridRows(*w).size(), 0);
    QVERIFY(d.set("cmbPcode", QStringLiteral("NOBODY")));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(m_ui->messages(), QStringList{"Select valid Party Name"});
    QCOMPARE(m_ui->last()->title, QStringLiteral("Invalid Party Name"));
    // Without this the refusal would still be in the list when the next run is checked for
    // silence.
    m_ui->clear();
    QVERIFY(d.set("cmbPcode", QStringLiteral("RAM TRADERS")));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    // May and June, then their sum: 17.00 + 20.00 = 37.00.
    QCOMPARE(gridRows(*w).last(), (QStringList{"Total ", "17.00", "20.00", "37.00"}));
}

// The columns these windows make from the period (months, materials) are
// headed as the period's own after a shorter period's Detail: Detail
// applies no saved column design.
void tst_olderB_windows::headingsOfTheRunShown_data()
{
    // Each row gives a window, the end of a first shorter period, the start shared by both
    // periods, the end of the second, and the headings expected after the second.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("firstTo");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("headings");
    // The first run covers May alone and the second May and June, so the grid has to gain a June
    // column between May and Total.
    QTest::newRow("quarry months") << "rptMonthlyItemSummary" << "31052024" << "01052024" << "30062024"
                                   << QStringList{"Particulars", "May", "June", "Total"};
    QTest::newRow("party months") << "rptPMonthlyItemSummary" << "31052024" << "01052024" << "30062024"
                                  << QStringList{"Particulars", "May", "June", "Total"};
    // Here the materials make the columns: a single day first, then the rest of May. The row total
    // is not ticked, so no Total heading follows 20MM.
    QTest::newRow("materials") << "rptSalesItemHori" << "05052024" << "05052024" << "31052024"
                               << QStringList{"Sr.No", "Date", "R.P. No", "Truck No", "Party Name", "DUST", "20MM"};
}

void tst_olderB_windows::headingsOfTheRunShown()
{
    QFETCH(QString, window);
    QFETCH(QString, firstTo);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, headings);
    auto w = openOlder(qPrintable(window));
    QVERIFY(w);
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    // Both runs use the same window, so whatever the first leaves in the grid is there when the
    // second starts.
    for (const QString& last : {firstTo, to}) {
        QVERIFY(period(d, qPrintable(from), qPrintable(last)));
        QVERIFY(d.press("cmdDetail"));
    }
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    QStringList shown;
    // All columns are read, so one left over or missing fails the comparison as surely as a wrong
    // heading.
    for (int c = 0; c < w->grid()->cols(); ++c)
        shown << w->grid()->textMatrix(0, c);
    QCOMPARE(shown, headings);
}

void tst_olderB_windows::datePartyMaterial()
{
    auto w = openOlder("rptDatePartyMaterialSum");
    QVERIFY(w);
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    // Leaving a period box with a date outside the year: told, and kept there.
    QVERIFY(d.enter("txtFDate", QStringLiteral("01042023")));
    QVERIFY2(m_ui->messages().size() == 1, qPrintable(m_ui->messages().join(QLatin1String(" / "))));
    QVERIFY(m_ui->messages().first().startsWith(QLatin1String("Date should between current financial year.")));
    QCOMPARE(qotest::focusName(), QStringLiteral("txtFDate"));
    m_ui->clear();
    // A period of one day is accepted, with the same date in both boxes.
    QVERIFY(period(d, "02062024", "02062024"));
    QVERIFY(d.set("cmbParty", QStringLiteral("SHREE BUILDERS")));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    QCOMPARE(d.read("lblHead"), QStringLiteral("Date,Party and Material Wise Summary from Date 02-06-2024 to 02-06-2024"));
    const QList<QStringList> rows = gridRows(*w);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[1], (QStringList{"SHREE BUILDERS", "DUST", "", "20.000", "", "5.000", "5.000"}));
    // Enter on a row opens nothing.
    w->grid()->setFocus();
    // The grid was given the focus just before, so that Return reaches it and not the button
    // pressed last.
    qotest::WindowDriver::key(Qt::Key_Return);
    QVERIFY(m_ui->messages().isEmpty());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_olderB_windows)
#include "tst_olderB_windows.moc"
