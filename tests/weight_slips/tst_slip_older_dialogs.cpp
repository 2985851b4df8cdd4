// The page-format, continuous and estimate dialogs driven as the operator
// drives them: the challans of both tables listed and printed to the "PDF"
// printer (each marked only then), the copy box brought down to four, the
// continuous slips four to a job, a dialog keyed by its document code that
// keeps a settings row of its own, a slip that cannot be read, and typed
// numbers that stay values.
#include "ListReadStatements.h"
#include "QueryPlans.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/preview/frmWinPreview.h"
#include "tst_slip_driver.h"
#include "tst_slip_fixture.h"
#include "tst_slip_session.h"
#include "weight_slips/SlipPrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace slips;
using slipfix::onModals;
using slipfix::openDialog;
using slipfix::pdfText;
using slipfix::request;
using slipfix::textOf;

namespace {

// The older masters, in supervisor mode.
const slipfix::SessionOptions kOlder{.olderMasters = true, .supervisor = true};

} // namespace

// A data column travels in a QVariant, so the pointer type is declared to the metatype system
// here, for the profile column of captionsHiddenWithTheirBoxes. The macro has to stand outside any
// namespace and ahead of that use.
Q_DECLARE_METATYPE(const slips::SlipProfile*)

class tst_slip_older_dialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and pairs a slot with its rows by name: the function
    // with _data added is called first and fills the table. Rename the two together, or the test
    // loses its rows.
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
    void selectedBillPrintsTheTicked_data();
    void selectedBillPrintsTheTicked();
    void estimateGridAndFromSlipLabel();
    void listsServedByIndexes_data();
    void listsServedByIndexes();
    void captionsHiddenWithTheirBoxes_data();
    void captionsHiddenWithTheirBoxes();
};

void tst_slip_older_dialogs::pageFormatPrintsBothTables_data()
{
    // The rows must bring an int column named engine, which the test fetches and casts back to
    // qotest::Engine.
    slipfix::engineRows();
}

void tst_slip_older_dialogs::pageFormatPrintsBothTables()
{
    QFETCH(int, engine);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine), kOlder);
    // Listed in the numbers' order across both tables: the older table's
    // pass 17, then the weighing 000018.
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("17")));
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000018"}));
    Ui::ScriptedUi ui;
    int previews = 0;
    // A window that is not a preview casts to null and adds 0, so the counter counts previews
    // alone, whatever other modal window comes up. The 0 returned is the handler's answer to the
    // window.
    onModals(ui, [&](QWidget* w) {
        previews += qobject_cast<frmWinPreview*>(w) != nullptr;
        return 0;
    });
    auto d = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("17")));
    QCOMPARE(d->cmbFromBill->count(), 2);
    // The two numbers tell the orders apart: as text 000018 would come before 17, by value it
    // comes after. Seeing 17 first shows that the list is not sorted as plain text.
    QCOMPARE(d->cmbFromBill->itemText(0), QStringLiteral("17"));
    QCOMPARE(d->cmbFromBill->itemText(1), QStringLiteral("000018"));
    QCOMPARE(textOf(d.get(), "opt2"), QStringLiteral("1"));
    // The request names pass 17. Moving To up to 000018 widens the range over both tables, hence
    // the two previews below.
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", QStringLiteral("000018")));

    // A preview marks nothing; one preview a slip.
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QCOMPARE(previews, 2);
    // The printed mark is looked up by the row's Id, not by its number: 5 is the Id pass 17 was
    // inserted with, 1 that of weighing 000018.
    QCOMPARE(slipfix::royalPrinted(CnYear(), 5), 0);
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 0);

    // Printed: each marked in its own table; the weighing's challan is the
    // last job, so the PDF holds it.
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    // The message list is compared whole, so a warning raised since the dialog was opened, by the
    // preview as well as by the print, fails here.
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(slipfix::royalPrinted(CnYear(), 5), 1);
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 1);
    const QString text = pdfText(s.pdf);
    for (const char* seen : {"SALES DELIVERY CHALLAN", "000018", "GJ05XY4321", "SHREE BUILDERS", "RAMESH",
                             "GST No : 24AAAAA0000A1Z5"})
        QVERIFY2(text.contains(QLatin1String(seen)), seen);

    // The format chosen is kept for the next opening, per dialog.
    QVERIFY(qotest::WindowDriver(d.get()).press("opt1"));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdCancel"));
    auto again = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("17")));
    // The first dialog is still held in d, so the choice has to come from what was stored and not
    // from the window it was made in.
    QCOMPARE(textOf(again.get(), "opt1"), QStringLiteral("1"));
    // The other page-format dialog still opens on opt2, which shows that the choice made above is
    // not shared between the two.
    auto other = openDialog(frmWtPrintFormat3Profile(), request("Royal7", "Royal5", "RCHL", QStringLiteral("17")));
    QCOMPARE(textOf(other.get(), "opt2"), QStringLiteral("1"));
}

void tst_slip_older_dialogs::sixCopiesGiveFour()
{
    SLIP_SETUP(s, qotest::Engine::SQLite, kOlder);
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17")));
    Ui::ScriptedUi ui;
    int pages = 0;
    // The handler overwrites the page count and does not add to it, so after a press it holds the
    // count of the last preview shown.
    onModals(ui, [&](QWidget* w) {
        if (auto* p = qobject_cast<frmWinPreview*>(w))
            pages = p->pageCount();
        return 0;
    });
    auto d = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
    QVERIFY(qotest::WindowDriver(d.get()).press("opt1"));
    // The size is set before the copies, and the test relies on this small challan: at 8 by 5 four
    // of them share a sheet, which gives the single page expected below.
    QVERIFY(qotest::WindowDriver(d.get()).set("txtWidth", QStringLiteral("8")));
    QVERIFY(qotest::WindowDriver(d.get()).set("txtHeight", QStringLiteral("5")));
    QVERIFY(qotest::WindowDriver(d.get()).set("txtCopy", QStringLiteral("6")));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    // The lowered number is read back from the box itself: the clerk sees 4 there, not the 6
    // typed.
    QCOMPARE(textOf(d.get(), "txtCopy"), QStringLiteral("4"));
    QCOMPARE(pages, 1); // four small challans two by two on one sheet
    // The quarter-page format takes the copies as typed.
    QVERIFY(qotest::WindowDriver(d.get()).press("opt2"));
    // The box was left at 4 by the preview above, so 6 has to be typed again for this format.
    QVERIFY(qotest::WindowDriver(d.get()).set("txtCopy", QStringLiteral("6")));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QCOMPARE(textOf(d.get(), "txtCopy"), QStringLiteral("6"));
    // One slip in six copies gives six pages, one copy to a page, against four copies to a page in
    // the other format.
    QCOMPARE(pages, 6);
}

void tst_slip_older_dialogs::ordinaryUserPrintsTheShownSlip()
{
    SLIP_SETUP(s, qotest::Engine::SQLite, kOlder);
    // The session was set up in supervisor mode, so the right is taken away before a dialog is
    // opened.
    ls().SuperSupervisorMode = false;
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17")));
    // A second slip of the same code makes the check mean something: with R17 alone in the table,
    // a range of one slip would prove nothing.
    QVERIFY(slipfix::insertRoyal(CnYear(), 6, QStringLiteral("R18")));
    Ui::ScriptedUi ui;
    for (const SlipProfile* p : {&frmWtPrintFormat2Profile(), &frmWtPrintTharmelProfile()}) {
        auto d = openDialog(*p, request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
        QVERIFY(!d->cmbFromBill->isEnabled());
        QVERIFY(!d->cmbToBill->isEnabled());
        QVERIFY(!d->chkSelect->isEnabled());
        // Besides the locked boxes, the range the dialog works out is checked: it holds the slip
        // the request named and leaves R18 out.
        QCOMPARE(d->range(), QStringList{QStringLiteral("R17")});
    }
}

void tst_slip_older_dialogs::continuousSlipsFourToAJob_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("slips");
    // Both counts pass four without filling a second job: 6 splits into 4 and 2, 5 into 4 and 1.
    // Either way two jobs are expected.
    QTest::newRow("six printed") << "cmdPrint" << 6;
    QTest::newRow("five previewed") << "cmdPreview" << 5;
}

void tst_slip_older_dialogs::continuousSlipsFourToAJob()
{
    QFETCH(QString, button);
    QFETCH(int, slips);
    SLIP_SETUP(s, qotest::Engine::SQLite, kOlder);
    // The passes get Ids 1 to the count and the numbers P1, P2 and so on. Staying below ten keeps
    // the text searches below exact, since P10 would also match a search for P1.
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
    // The filter spans the year from April 2024 to March 2025. The passes above are inserted
    // without a date, and the fixture's own date, 2 May 2024, falls inside it.
    r.strFltr = {.dbc = QStringLiteral("ROYL"), .yearId = QStringLiteral("2425"), .from = QDate(2024, 4, 1),
                 .to = QDate(2025, 3, 31)};
    AppEnv::forceInternet(false); // the continuous dialog prints without the check
    auto d = openDialog(frmWtPrintCountiProfile(), r);
    // From stays at the requested P1, so setting To to the last pass puts the whole set in the
    // range.
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", QStringLiteral("P%1").arg(slips)));
    QVERIFY(qotest::WindowDriver(d.get()).press(qPrintable(button)));
    QCOMPARE(ui.messages(), QStringList());
    if (button == QLatin1String("cmdPreview")) {
        // Two previews of one page each: P1 to P4 fill the first, P5 stands alone in the second.
        QCOMPARE(previewPages, (QList<int>{1, 1}));
        // Nothing was printed in this row, so there is no PDF text to go on with.
        return;
    }
    // Two jobs: the PDF holds the last, with the fifth and sixth slips.
    const QString text = pdfText(s.pdf);
    QVERIFY(text.contains(QStringLiteral("P5")));
    QVERIFY(text.contains(QStringLiteral("P6")));
    QVERIFY(!text.contains(QStringLiteral("P1")) && !text.contains(QStringLiteral("P4")));
    // The heading is printed once for a slip, so finding it twice shows that the last job holds
    // two slips and no blank forms filling it up to four.
    QCOMPARE(text.count(QStringLiteral("TEST STONE CRUSHER")), 2);
    QCOMPARE(slipfix::royalPrinted(CnYear(), 1), 0); // the continuous slips mark nothing
}

void tst_slip_older_dialogs::codeKeyedDialogKeepsItsOwnRow()
{
    SLIP_SETUP(s, qotest::Engine::SQLite, kOlder);
    // The row under the name Royal2 stands in the table beforehand with a left margin of 1. The
    // dialogs below save 2.5, so a save that went to this row would show. Left and Top are quoted
    // because they are also words of SQL.
    QVERIFY(CnMain().exec("INSERT INTO DefaultSetting (dbc, Name, PrintingName, \"Left\", \"Top\", FontName) VALUES "
                          "('ROYL', 'Royal2', 'Royal2', 1, 0.5, 'Arial')"));
    Ui::ScriptedUi ui;
    // Both dialogs are opened with the same request and the same document code. What tells their
    // rows apart is the profile's dialog name, which the query below looks up.
    for (const SlipProfile* p : {&frmWtPrintCountiProfile(), &frmWtPrintChProfile()}) {
        auto d = openDialog(*p, request("Royal3", "Royal3", "ROYL", QString()));
        QVERIFY(qotest::WindowDriver(d.get()).set("txtLMargin", QStringLiteral("2.5")));
        // Cancel is the one button pressed, so the margin is expected to be kept without a print
        // or a preview.
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdCancel"));
        QCOMPARE(CnMain().scalar("SELECT \"Left\" FROM DefaultSetting WHERE dbc = 'ROYL' AND Name = ?",
                                 {QLatin1String(p->dialog)}).toDouble(),
                 2.5);
    }
    // The older row must come through both saves unchanged, in its margin and in its PrintingName.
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
    slipfix::engineRows();
}

void tst_slip_older_dialogs::unreadableSlipSaysWhy()
{
    QFETCH(int, engine);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine), kOlder);
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17")));
    Ui::ScriptedUi ui;
    auto d = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
    // The table is dropped after the dialog has opened, so the lists are filled as usual and the
    // failure falls on the read that Print makes. Dropped earlier, it would test the opening
    // instead.
    QVERIFY(CnYear().exec(QStringLiteral("DROP TABLE pmast")));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QCOMPARE(ui.messages().size(), 1);
    // The opening sentence alone is compared, so the text that follows it may differ between the
    // engines of the data rows.
    QVERIFY2(ui.messages().first().startsWith(QStringLiteral("Slip R17 could not be read.")),
             qPrintable(ui.messages().first()));
    // A failed read must leave nothing behind: no printed mark, no PDF file, and the dialog still
    // open for another try.
    QCOMPARE(slipfix::royalPrinted(CnYear(), 5), 0);
    QVERIFY(!QFile::exists(s.pdf));
    QVERIFY(d->isVisible());
}

void tst_slip_older_dialogs::typedNumberIsAValue()
{
    SLIP_SETUP(s, qotest::Engine::SQLite, kOlder);
    QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17"), QStringLiteral("ROYL")));
    Ui::ScriptedUi ui;
    int previews = 0;
    onModals(ui, [&](QWidget* w) {
        previews += qobject_cast<frmWinPreview*>(w) != nullptr;
        return 0;
    });
    SlipPrintRequest r = request("Royal", "ROYAL", "ROYL", QStringLiteral("R17"));
    // The request carries no filter at all here, and the list must still find the one pass.
    r.strFltr = {};
    auto d = openDialog(frmWtPrintChProfile(), r);
    QCOMPARE(d->options().fontSize, 8.0); // an empty size box prints at the dialog's 8 points
    QCOMPARE(d->cmbFromBill->count(), 1);
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QCOMPARE(previews, 1);
    // A typed number is compared as a value: nothing matches, and the clerk
    // is told why nothing was printed.
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", QStringLiteral("R17' OR '1'='1")));
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", QStringLiteral("R17' OR '1'='1")));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QCOMPARE(previews, 1);
    // Both boxes hold the unknown number, yet one message is expected, and it names the From box.
    QCOMPARE(ui.messages(),
             QStringList{QStringLiteral("Slip R17' OR '1'='1 in From Slip is not in its list. Nothing was printed.")});
}

void tst_slip_older_dialogs::selectedBillPrintsTheTicked_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("billType");
    QTest::addColumn<QStringList>("listed"); // the grid's numbers
    QTest::addColumn<QList<int>>("ticks");   // the grid rows ticked
    QTest::addColumn<int>("previews");
    const QStringList passes{"000001", "R17"}; // the numbers' order across both tables
    // Ticks are grid row numbers, and row 0 is the heading. So 2 here means the second number
    // listed, R17, and one preview follows.
    QTest::newRow("page format") << "frmWtPrintFormat2" << "Royal5" << passes << QList<int>{2} << 1;
    // Same slips with a bill type for which ticked rows bring no preview. The test then expects no
    // message either, since that is kept for a list without ticks.
    QTest::newRow("page format, Royal2") << "frmWtPrintFormat3" << "Royal2" << passes << QList<int>{1, 2} << 0;
    QTest::newRow("loader, Loader5") << "frmWtPrintFormat4" << "Loader5" << QStringList{"L1", "L2", "L3"}
                                     << QList<int>{1, 3} << 2;
    QTest::newRow("loader, Loader2") << "frmWtPrintFormat4" << "Loader2" << QStringList{"L1", "L2", "L3"}
                                     << QList<int>{1} << 0;
    QTest::newRow("estimate") << "frmWtPrintCh" << "ROYAL" << QStringList{"P1", "P2", "P3"} << QList<int>{1, 3} << 2;
    QTest::newRow("estimate, Royal") << "frmWtPrintCh" << "Royal" << QStringList{"P1", "P2", "P3"} << QList<int>{1}
                                     << 0;
    // In the two rows with an empty grid there is nothing to tick, so the preview must answer with
    // the message that no slip is ticked.
    QTest::newRow("roll printer: empty grid") << "frmWtPrintTharmel" << "Royal" << QStringList{} << QList<int>{} << 0;
    QTest::newRow("continuous: empty grid") << "frmWtPrintCounti" << "Royal2" << QStringList{} << QList<int>{} << 0;
}

void tst_slip_older_dialogs::selectedBillPrintsTheTicked()
{
    QFETCH(QString, dialog);
    QFETCH(QString, billType);
    QFETCH(QStringList, listed);
    QFETCH(QList<int>, ticks);
    QFETCH(int, previews);
    SLIP_SETUP(s, qotest::Engine::SQLite, kOlder);
    const std::map<QString, const SlipProfile*> profiles = {
        {"frmWtPrintFormat2", &frmWtPrintFormat2Profile()}, {"frmWtPrintFormat3", &frmWtPrintFormat3Profile()},
        {"frmWtPrintFormat4", &frmWtPrintFormat4Profile()}, {"frmWtPrintCh", &frmWtPrintChProfile()},
        {"frmWtPrintTharmel", &frmWtPrintTharmelProfile()}, {"frmWtPrintCounti", &frmWtPrintCountiProfile()}};
    // The lookup with at throws on a name that is not in the map, so a new dialog in the data rows
    // needs its entry above.
    const SlipProfile& profile = *profiles.at(dialog);
    SlipPrintRequest r = request("Royal5", "Royal5", "RCHL", QString());
    if (dialog == QLatin1String("frmWtPrintFormat4")) {
        for (int i = 1; i <= 3; ++i)
            QVERIFY(slipfix::insertLoader(CnYear(), i, QStringLiteral("L%1").arg(i)));
        r = request("Loader5", "Loader5", "LDR", QString());
    } else if (dialog == QLatin1String("frmWtPrintCh") || dialog == QLatin1String("frmWtPrintCounti")) {
        for (int i = 1; i <= 3; ++i)
            QVERIFY(slipfix::insertRoyal(CnYear(), i, QStringLiteral("P%1").arg(i), QStringLiteral("ROYL")));
        r = request("Royal3", "Royal3", "ROYL", QString());
    } else {
        // The roll printer dialog also comes through this branch, and the continuous one through
        // the branch above, so slips do exist in both cases. Their empty grid is the dialog's own
        // doing and not an empty table.
        QVERIFY(slipfix::insertRoyal(CnYear(), 5, QStringLiteral("R17")));
        QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000001"}));
    }
    // Set after the branches because two of them replace the whole request, which would discard a
    // bill type set earlier.
    r.BillType = billType;
    Ui::ScriptedUi ui;
    int shown = 0;
    onModals(ui, [&](QWidget* w) {
        shown += qobject_cast<frmWinPreview*>(w) != nullptr;
        return 0;
    }, 24);
    auto d = openDialog(profile, r);
    Grid* g = d->grdBill;
    QVERIFY(!g->isVisible());
    QVERIFY(qotest::WindowDriver(d.get()).press("chkSelect"));
    QVERIFY(g->isVisible());
    QCOMPARE(g->pos(), QPoint(0, 0));
    // The grid lies over the settings, not over the box and the buttons.
    for (const char* kept : {"chkSelect", "cmdPrint", "cmdPreview", "cmdCancel"})
        QVERIFY2(!g->geometry().intersects(slipfix::control(d.get(), kept)->geometry()), kept);
    QStringList numbers;
    // Counting starts at 1 to pass over the heading row; column 1 holds the slip's number.
    for (int row = 1; row < g->rows(); ++row)
        numbers << g->textMatrix(row, 1);
    QCOMPARE(numbers, listed);
    for (int row : ticks)
        slipfix::tick(g, row);
    // Whatever the From and To boxes say, the ticked rows are printed.
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QCOMPARE(shown, previews);
    QCOMPARE(ui.messages(), ticks.isEmpty()
                                ? QStringList{QStringLiteral("No slip is ticked in the list. Nothing was printed.")}
                                : QStringList());
    // Unticked, the grid goes and the range is back.
    QVERIFY(qotest::WindowDriver(d.get()).press("chkSelect"));
    QVERIFY(!g->isVisible());
    // Bill types that gave no preview for ticked rows are left out here. For the others the
    // counter is set back first, so that it counts the range's preview alone.
    if (previews > 0) {
        shown = 0;
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
        QCOMPARE(shown, 1); // the last listed, preselected in From and To
    }
}

void tst_slip_older_dialogs::estimateGridAndFromSlipLabel()
{
    SLIP_SETUP(s, qotest::Engine::SQLite, kOlder);
    ls().SuperSupervisorMode = false; // the estimate dialog has no supervisor gate
    // P1 is dated 3 June, later than the 2 May of the others. Sorted by date it would come last,
    // so finding it first shows that the number decides.
    QVERIFY(slipfix::insertRoyal(CnYear(), 1, QStringLiteral("P1"), QStringLiteral("ROYL"), QDate(2024, 6, 3)));
    QVERIFY(slipfix::insertRoyal(CnYear(), 2, QStringLiteral("P2"), QStringLiteral("ROYL")));
    QVERIFY(slipfix::insertRoyal(CnYear(), 3, QStringLiteral("P3"), QStringLiteral("ROYL")));
    // Pass P2 gets a party code that has no row in pmast. It stays in the From and To lists but
    // drops out of the grid, and its label shows no party.
    QVERIFY(CnYear().exec("UPDATE royal SET Pcode = 99 WHERE Id = 2")); // a party without a pmast row
    QVERIFY(slipfix::insertRoyal(CnYear(), 4, QStringLiteral("C9"))); // another document code
    Ui::ScriptedUi ui;
    int shown = 0;
    // Unlike the handlers that look for previews, this one counts any modal window, so the totals
    // below also show that nothing else came up.
    onModals(ui, [&](QWidget*) {
        ++shown;
        return 0;
    }, 24);
    auto d = openDialog(frmWtPrintChProfile(), request("Royal", "ROYAL", "ROYL", QStringLiteral("P1")));
    // The lists hold the code's passes in the numbers' order, whatever
    // their dates; the grid those with a party row, in the same order.
    QCOMPARE(d->cmbFromBill->count(), 3);
    QCOMPARE(d->cmbFromBill->itemText(0), QStringLiteral("P1"));
    QCOMPARE(d->cmbFromBill->itemText(2), QStringLiteral("P3"));
    Grid* g = d->grdBill;
    QVERIFY(qotest::WindowDriver(d.get()).press("chkSelect"));
    // The heading row is counted too: one heading plus P1 and P3 make three.
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("P1"));
    QCOMPARE(g->textMatrix(1, 2), QStringLiteral("03-06-2024"));
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(g->textMatrix(2, 1), QStringLiteral("P3"));
    QCOMPARE(g->textMatrix(2, 2), QStringLiteral("02-05-2024"));
    QVERIFY(g->isColumnHidden(1) == false && !g->colEditable(1));
    // The heading ticks every row, and a second click unticks them.
    slipfix::clickTickHeading(g);
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QCOMPARE(shown, 2);
    slipfix::clickTickHeading(g);
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QCOMPARE(shown, 2);
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("No slip is ticked in the list. Nothing was printed.")});
    // Emptied so that the last check on messages covers the label steps alone.
    ui.clear();
    QVERIFY(qotest::WindowDriver(d.get()).press("chkSelect"));

    // A click in From or To shows the From slip's date and party.
    QCOMPARE(d->LBLNAME->text(), QStringLiteral("Label1"));
    const QString blanks(13, QLatin1Char(' '));
    // To is the box being changed, yet the label is expected to describe P1, the slip in From.
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", QStringLiteral("P3")));
    QCOMPARE(d->LBLNAME->text(), QStringLiteral("Date : ") + FormatDate(QDate(2024, 6, 3)) + blanks +
                                     QStringLiteral("SHREE BUILDERS"));
    // Right after From is set to P2 the label is still expected to show the date and party of P1.
    // The click that follows brings it up to date.
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", QStringLiteral("P2")));
    QCOMPARE(d->LBLNAME->text(), QStringLiteral("Date : ") + FormatDate(QDate(2024, 6, 3)) + blanks +
                                     QStringLiteral("SHREE BUILDERS"));
    // The boxes take typed text, so the click goes to the line edit inside the combo box.
    QTest::mouseClick(d->cmbToBill->lineEdit(), Qt::LeftButton);
    // The label now follows P2: its date is 2 May, and after the thirteen blanks there is no name,
    // because its party code has no pmast row.
    QCOMPARE(d->LBLNAME->text(), QStringLiteral("Date : ") + FormatDate(QDate(2024, 5, 2)) + blanks);
    QCOMPARE(ui.messages(), QStringList());
    // The other members have no such label.
    auto other = openDialog(frmWtPrintCountiProfile(), request("Royal3", "Royal3", "ROYL", QString()));
    QVERIFY(!other->findChild<QLabel*>(QStringLiteral("LBLNAME")));
}

void tst_slip_older_dialogs::listsServedByIndexes_data()
{
    slipfix::engineRows();
}

// The lists, the grid and the From slip's label read the older tables
// through their indexes (the newest of a code by date, a pass by number).
void tst_slip_older_dialogs::listsServedByIndexes()
{
    QFETCH(int, engine);
    SLIP_SETUP(s, static_cast<qotest::Engine>(engine), kOlder);
    QVERIFY(slipfix::insertRoyal(CnYear(), 1, QStringLiteral("P1"), QStringLiteral("ROYL")));
    QVERIFY(slipfix::insertRoyal(CnYear(), 2, QStringLiteral("R17")));
    QVERIFY(slipfix::insertLoader(CnYear(), 3, QStringLiteral("L1")));
    // Keyed by the statement's text, so a statement run several times is checked once, with the
    // values it was first seen with.
    std::map<QString, std::pair<QString, QVariantList>> reads;
    // The table an older table's read reads; empty for any other statement.
    const auto tableOf = [](const QString& sql) {
        for (const char* table : {"royal", "Loader"})
            if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(QStringLiteral(" FROM %1 ").arg(QLatin1String(table))))
                return QString::fromLatin1(table);
        return QString();
    };
    // The From slip's label reads on the station's connection, the lists on
    // the read's own.
    CnYear().setStatementObserver([&](const QString& sql, const QVariantList& values) {
        if (const QString table = tableOf(sql); !table.isEmpty())
            reads.emplace(sql, std::pair{table, values});
    });
    // Set up before a dialog is opened, so that the first fill of the lists is caught as well.
    const qotest::ListReadStatements listed([&](const QString& sql) { return !tableOf(sql).isEmpty(); });
    Ui::ScriptedUi ui;
    {
        auto d = openDialog(frmWtPrintChProfile(), request("Royal", "ROYAL", "ROYL", QStringLiteral("P1")));
        QTest::mouseClick(d->cmbFromBill->lineEdit(), Qt::LeftButton);
        // Text in the label shows that its read has run, so that the statement is among those
        // gathered.
        QVERIFY(d->LBLNAME->text().contains(QStringLiteral("SHREE BUILDERS")));
    }
    auto sheet = openDialog(frmWtPrintFormat2Profile(), request("Royal5", "Royal5", "RCHL", QStringLiteral("R17")));
    SlipPrintRequest loader = request("Loader5", "Loader5", "LDR", QStringLiteral("L1"));
    loader.strFltr.yearId.reset();
    auto loaders = openDialog(frmWtPrintFormat4Profile(), loader);
    // The lists are read on a connection of their own, so their statements are collected once that
    // work has ended; earlier, some could be absent from the check.
    QVERIFY(qotest::WindowDriver::worksEnded());
    // The observer is taken off before the plans are asked for on this same connection. Left on,
    // it could add to the map while the loop below walks through it.
    CnYear().setStatementObserver({});
    for (const auto& [sql, values] : listed.statements())
        reads.emplace(sql, std::pair{tableOf(sql), values});
    // Guards the loop below, which would pass without checking anything if no statement had been
    // caught.
    QVERIFY(reads.size() >= 4);
    for (const auto& [sql, read] : reads) {
        const QString problem = qotest::planProblem(CnYear(), read.first, sql, read.second);
        QVERIFY2(problem.isEmpty(), qPrintable(sql + QStringLiteral(": ") + problem));
    }
}

void tst_slip_older_dialogs::captionsHiddenWithTheirBoxes_data()
{
    QTest::addColumn<const SlipProfile*>("profile");
    QTest::addColumn<QString>("billType");
    // The address is taken to match the column's pointer type exactly; Qt Test stops on a value
    // whose type differs from its column's.
    QTest::newRow("laser sheet") << &frmWtPrintFormat2Profile() << QStringLiteral("Royal5");
    QTest::newRow("thermal sheet") << &frmWtPrintFormat3Profile() << QStringLiteral("Royal5");
    QTest::newRow("loader") << &frmWtPrintFormat4Profile() << QStringLiteral("Loader5");
    QTest::newRow("roll") << &frmWtPrintTharmelProfile() << QStringLiteral("Royal");
    QTest::newRow("continuous") << &frmWtPrintCountiProfile() << QStringLiteral("Royal2");
    QTest::newRow("estimate") << &frmWtPrintChProfile() << QStringLiteral("ROYAL");
}

// Opened as the operator sees it, a dialog shows no caption without its box:
// the format list is hidden and so is "Bill Format  :"; every shown box
// keeps its caption.
void tst_slip_older_dialogs::captionsHiddenWithTheirBoxes()
{
    QFETCH(const SlipProfile*, profile);
    QFETCH(QString, billType);
    SLIP_SETUP(s, qotest::Engine::SQLite, kOlder);
    Ui::ScriptedUi ui;
    SlipPrintRequest r = request("Royal5", "Royal5", "RCHL", QString());
    r.BillType = billType;
    auto d = openDialog(*profile, r);
    auto* format = d->findChild<QComboBox*>(QStringLiteral("cmbFormat"));
    QVERIFY(format);
    QVERIFY(!format->isVisible());
    int captions = 0;
    for (const QLabel* label : d->findChildren<QLabel*>()) {
        // A caption is known by its buddy, the box it belongs to. Labels without one are passed
        // over.
        if (!label->buddy())
            continue;
        ++captions;
        // A child reports itself visible only while its window is shown. The dialog must therefore
        // be open here, or hidden would match hidden for all pairs.
        QVERIFY2(label->isVisible() == label->buddy()->isVisible(), qPrintable(label->text()));
        if (label->text().contains(QLatin1String("Bill Format")))
            QVERIFY(!label->isVisible());
    }
    // A lower bound, so that the comparison cannot pass for want of captions to compare.
    QVERIFY(captions > 4);
    bool formatCaption = false;
    // The loop above says nothing if the Bill Format caption is absent or has no buddy. This pass
    // takes in all labels and demands that a hidden one with that text exists.
    for (const QLabel* label : d->findChildren<QLabel*>())
        formatCaption = formatCaption || (label->text().contains(QLatin1String("Bill Format")) && !label->isVisible());
    QVERIFY(formatCaption);
}

// Supplies main with the application object the widgets need. The class is declared in a source
// file, so the moc output has to be included after it.
QTEST_MAIN(tst_slip_older_dialogs)
#include "tst_slip_older_dialogs.moc"
