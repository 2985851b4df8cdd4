// The heading font window: the five heading lines read from the report's
// settings row, changed through the pop-up menu and the font dialog, stored
// by Ok and left alone by Cancel, on each engine.
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "report_output/fontdesign/HeadingFonts.h"
#include "report_output/fontdesign/frmFontDesign.h"
#include "report_output/preview/frmWinPreview.h"
#include "report_output/settings/ReportSettings.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace report_output;

namespace {

// The key under which the settings row is saved and loaded throughout these tests.
const QString kReport = QStringLiteral("rptSaleRegister");

void setCompany()
{
    // The same code 4 is passed to saveHeadingFonts and expected back as coCode in the stored row.
    ls().CompanyCode = 4;
    ls().CompanyName = QStringLiteral("Test Stone Crusher");
    ls().CompanyAdd1 = QStringLiteral("Plot 4");
    // No third address part is set here, so the address box is expected to read "Plot 4 GIDC".
    ls().CompanyAdd2 = QStringLiteral("GIDC");
    ls().CurrentFinYear = QStringLiteral("2024-2025");
}

// One font for each heading line, in the order company, address, year, title, parameter. The three
// flags are bold, italic and underline. The first three lines have one of them each, so fonts that
// changed places or flags that were swapped would show in a comparison.
std::array<HeadingFont, kHeadingParts> stored()
{
    std::array<HeadingFont, kHeadingParts> f;
    f[0] = {QStringLiteral("Arial"), 14, true, false, false};
    f[1] = {QStringLiteral("Arial"), 10, false, true, false};
    f[2] = {QStringLiteral("Tahoma"), 9, false, false, true};
    f[3] = {QStringLiteral("Tahoma"), 12, false, false, false};
    f[4] = {QStringLiteral("Tahoma"), 8.25, false, false, false};
    return f;
}

// A QCOMPARE that fails here leaves just this helper. The test is marked as failed, but its
// remaining lines still run.
void compareFonts(const std::array<HeadingFont, kHeadingParts>& a, const std::array<HeadingFont, kHeadingParts>& b)
{
    for (int p = 0; p < kHeadingParts; ++p) {
        QCOMPARE(a[size_t(p)].font, b[size_t(p)].font);
        QCOMPARE(a[size_t(p)].size, b[size_t(p)].size);
        QCOMPARE(a[size_t(p)].bold, b[size_t(p)].bold);
        QCOMPARE(a[size_t(p)].italic, b[size_t(p)].italic);
        QCOMPARE(a[size_t(p)].underline, b[size_t(p)].underline);
    }
}

// Stores the sample fonts for the report and loads the window on them.
bool openOnStored(ReportSettingsStore& store, frmFontDesign& w)
{
    if (!store.saveHeadingFonts(kReport, 4, stored()))
        return false;
    w.Report = kReport;
    // Loading goes on in the background, so the boxes have their fonts only after worksEnded has
    // returned true. Tests must check the result before they look at a box.
    w.load();
    return qotest::WindowDriver::worksEnded(); // the fonts kept are in
}

// popupFor returns with the menu still open, so the tests close it themselves before they go on
// with the window.
void closeMenu(const frmFontDesign& w)
{
    w.findChild<QMenu*>(QStringLiteral("mnuFont"))->close();
}

// Gives null for an unknown name, and the callers use the result at once.
QAction* action(const frmFontDesign& w, const char* name)
{
    return w.findChild<QAction*>(QLatin1String(name));
}

} // namespace

// Tests with a _data partner run once for each engine. openedFromThePreview and keysAndFontDialog
// use one TestDb, and stackedTops needs no database.
class tst_fontdesign : public QObject {
    Q_OBJECT
private slots:
    void stackedTops()
    {
        // Each top is the one before plus that box's height: 8, 8 + 13 = 21, 21 + 20 = 41. The
        // last height places nothing.
        QCOMPARE(report_output::stackedTops(8, {13, 20, 13}), (QList<int>{8, 21, 41}));
    }

    // A row of the report-period routines: no font names, sizes 0. The boxes
    // show their texts in the standard font; Ok stores that font for all five.
    void rowWithoutFontsShowsStandardFont_data() { QO_ENGINE_DATA(); }
    void rowWithoutFontsShowsStandardFont()
    {
        QO_ENGINE_DB(db);
        setCompany();
        ReportSettingsStore store(db.main());
        // Saving a period makes a row for the report that has no fonts in it. That differs from
        // having no row, which okCreatesMissingRow covers.
        QVERIFY(store.savePeriod(kReport, QDate(2024, 4, 1), QDate(2025, 3, 31)));

        frmFontDesign w;
        // The texts are the report, its title and its parameter line. The company, address and
        // year lines come from the login state instead.
        w.take({kReport, QStringLiteral("Sale Register"), QStringLiteral("From 01-04-2024 To 31-03-2025")});
        w.load();
        QVERIFY(qotest::WindowDriver::worksEnded());
        QCOMPARE(w.windowTitle(), QStringLiteral("Format Font"));
        QCOMPARE(w.box(HeadingPart::Company)->text(), QStringLiteral("Test Stone Crusher"));
        QCOMPARE(w.box(HeadingPart::Address)->text(), QStringLiteral("Plot 4 GIDC"));
        QCOMPARE(w.box(HeadingPart::Year)->text(), QStringLiteral("2024-2025"));
        QCOMPARE(w.box(HeadingPart::Title)->text(), QStringLiteral("Sale Register"));
        QCOMPARE(w.box(HeadingPart::Parameter)->text(), QStringLiteral("From 01-04-2024 To 31-03-2025"));
        // Tests the one flag within the alignment, so a vertical alignment set beside it does not
        // matter.
        QVERIFY(w.box(HeadingPart::Company)->alignment() & Qt::AlignHCenter);
        QVERIFY(w.box(HeadingPart::Title)->alignment() & Qt::AlignLeft);

        // The height comes from the window's font and not from the font of a box, so the boxes
        // stay equally high whatever is chosen for them.
        const int lineHeight = QFontMetrics(w.font()).height();
        for (int p = 0; p < kHeadingParts; ++p) {
            QLineEdit* b = w.box(HeadingPart(p));
            QCOMPARE(b->font().family(), w.font().family());
            // A stored size of 0 cannot be shown, so the standard size of 8.25 takes its place.
            QCOMPARE(b->font().pointSizeF(), 8.25);
            QCOMPARE(b->height(), lineHeight);
            // The boxes stand directly below one another: each begins where the one above it ends.
            if (p > 0)
                QCOMPARE(b->y(), w.box(HeadingPart(p - 1))->y() + lineHeight);
        }

        w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Read through the store and not from the window, so the check covers what really reached
        // the database.
        const auto s = store.load(kReport);
        QVERIFY(s);
        for (const HeadingFont& f : s->heading) {
            QCOMPARE(f.font, w.font().family());
            QCOMPARE(f.size, 8.25);
            QVERIFY(!f.bold && !f.italic && !f.underline);
        }
        QCOMPARE(s->coCode, 4);
        QCOMPARE(s->fromDate, QDate(2024, 4, 1)); // the period stays
    }

    // With no row at all, Ok adds one.
    void okCreatesMissingRow_data() { QO_ENGINE_DATA(); }
    void okCreatesMissingRow()
    {
        QO_ENGINE_DB(db);
        setCompany();
        frmFontDesign w;
        // Nothing is saved beforehand, so the store has no row for this report when Ok is clicked.
        w.Report = kReport;
        w.load();
        QVERIFY(qotest::WindowDriver::worksEnded());
        w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        ReportSettingsStore store(db.main());
        const auto s = store.load(kReport);
        QVERIFY(s);
        QCOMPARE(s->coCode, 4);
        // The parameter line is the last of the five, so the new row is filled to its end.
        QCOMPARE(s->font(HeadingPart::Parameter).size, 8.25);
    }

    // Bold through the pop-up menu on the title; the others stay as shown.
    void titleBoldThroughMenu_data() { QO_ENGINE_DATA(); }
    void titleBoldThroughMenu()
    {
        QO_ENGINE_DB(db);
        setCompany();
        ReportSettingsStore store(db.main());
        frmFontDesign w;
        QVERIFY(openOnStored(store, w));
        QCOMPARE(w.box(HeadingPart::Company)->font().family(), QStringLiteral("Arial"));
        QCOMPARE(w.box(HeadingPart::Company)->font().pointSizeF(), 14.0);
        QVERIFY(w.box(HeadingPart::Company)->font().bold());
        // Boxes stay one line of the window's font high, whatever their font.
        QCOMPARE(w.box(HeadingPart::Company)->height(), QFontMetrics(w.font()).height());

        // The menu acts on the box it was opened for, given by its index; the position does not
        // matter here.
        w.popupFor(int(HeadingPart::Title), QPoint(0, 0));
        QVERIFY(!action(w, "mnuBold")->isChecked());
        // trigger does what a click on the entry does: it switches the tick and changes the font
        // of the box.
        action(w, "mnuBold")->trigger();
        closeMenu(w);
        QVERIFY(w.box(HeadingPart::Title)->font().bold());
        w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();

        auto expected = stored();
        // Index 3 is the title. The other four lines must come back as they were stored, so Ok may
        // not reset them.
        expected[3].bold = true;
        compareFonts(store.load(kReport)->heading, expected);
    }

    void italicTickedAndReversed_data() { QO_ENGINE_DATA(); }
    void italicTickedAndReversed()
    {
        QO_ENGINE_DB(db);
        setCompany();
        ReportSettingsStore store(db.main());
        frmFontDesign w;
        QVERIFY(openOnStored(store, w));

        // The address line is stored in italics alone, so of the three ticks just this one may be
        // set.
        w.popupFor(int(HeadingPart::Address), QPoint(0, 0));
        QVERIFY(action(w, "mnuItalic")->isChecked());
        QVERIFY(!action(w, "mnuBold")->isChecked());
        QVERIFY(!action(w, "mnuUnderline")->isChecked());
        action(w, "mnuItalic")->trigger();
        QVERIFY(!w.box(HeadingPart::Address)->font().italic());
        // Opened a second time to show that the ticks are taken from the box's present font and
        // not left from the last opening.
        w.popupFor(int(HeadingPart::Address), QPoint(0, 0));
        QVERIFY(!action(w, "mnuItalic")->isChecked());
        closeMenu(w);

        // The year box's underline shows ticked in its own menu.
        w.popupFor(int(HeadingPart::Year), QPoint(0, 0));
        QVERIFY(action(w, "mnuUnderline")->isChecked());
        QVERIFY(!action(w, "mnuItalic")->isChecked());
        closeMenu(w);
    }

    void cancelWritesNothing_data() { QO_ENGINE_DATA(); }
    void cancelWritesNothing()
    {
        QO_ENGINE_DB(db);
        setCompany();
        ReportSettingsStore store(db.main());
        frmFontDesign w;
        QVERIFY(openOnStored(store, w));
        w.popupFor(int(HeadingPart::Company), QPoint(0, 0));
        // Both entries work on the company box from a single opening of the menu. The changes
        // reach the box but must not reach the store.
        action(w, "mnuBold")->trigger();
        action(w, "mnuUnderline")->trigger();
        closeMenu(w);
        w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // The row has to equal the fonts saved at the start, although bold and underline were both
        // switched in the window.
        compareFonts(store.load(kReport)->heading, stored());
    }

    // The preview's "Format Font" opens the window on its report; Ok there
    // stores the fonts while the preview stays as it was.
    void openedFromThePreview()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        setCompany();
        WindowRegistry::clear();
        // The preview finds the window through the registry, so it has to be registered before the
        // button is clicked. The registry is emptied again at the end.
        WindowRegistry::add<frmFontDesign>("frmFontDesign");
        Ui::ScriptedUi ui;
        QString seenReport, seenTitle;
        // Runs in place of the modal window: it gets the widget, and the number it returns is the
        // result the caller sees.
        ui.onModal([&](QWidget* w) {
            auto* f = qobject_cast<frmFontDesign*>(w);
            // Some other window would be turned down, and seenReport would stay empty and fail the
            // comparison below.
            if (!f)
                return int(QDialog::Rejected);
            // The handler starts the loading itself and waits for it, so that the title box and
            // the fonts are filled before Ok is clicked.
            f->load();
            qotest::WindowDriver::worksEnded(); // the fonts kept are in
            seenReport = f->Report;
            seenTitle = f->box(HeadingPart::Title)->text();
            f->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
            return f->result();
        });
        frmWinPreview preview;
        preview.IsReport = true;
        preview.Report = kReport;
        preview.ReportTitle = QStringLiteral("Sale Register");
        preview.setSheetSize(QSizeF(11906, 16838));
        preview.PicPreview(0);
        preview.findChild<QPushButton*>(QStringLiteral("cmdFormatFont"))->click();
        QCOMPARE(seenReport, kReport);
        QCOMPARE(seenTitle, QStringLiteral("Sale Register"));
        QVERIFY(ReportSettingsStore(db.main()).load(kReport));
        // The page drawn before the click is still the one page there; storing the fonts neither
        // adds nor removes any.
        QCOMPARE(preview.pageCount(), 1);
        WindowRegistry::clear();
    }

    // Up and Down move between the boxes, not past the first and the last;
    // Ctrl+O opens the font dialog, whose choice the box takes.
    void keysAndFontDialog()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        setCompany();
        frmFontDesign w;
        w.Report = kReport;
        w.show();
        // Focus and key presses reach the boxes only in an active window, so the test waits for
        // that first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit* company = w.box(HeadingPart::Company);
        QLineEdit* address = w.box(HeadingPart::Address);
        QLineEdit* parameter = w.box(HeadingPart::Parameter);

        company->setFocus();
        QTRY_VERIFY(company->hasFocus());
        QTest::keyClick(company, Qt::Key_Up);
        // Up in the first box does nothing; the focus does not wrap round to the last one.
        QVERIFY(company->hasFocus());
        QTest::keyClick(company, Qt::Key_Down);
        // The focus may change only after pending events have run, so the check is repeated for a
        // while instead of being made once.
        QTRY_VERIFY(address->hasFocus());
        QCOMPARE(w.focusedBox(), int(HeadingPart::Address));
        // Coming to a box by key selects its whole text.
        QTRY_COMPARE(address->selectedText(), address->text());
        parameter->setFocus();
        QTRY_VERIFY(parameter->hasFocus());
        QTest::keyClick(parameter, Qt::Key_Down);
        QVERIFY(parameter->hasFocus());
        QTest::keyClick(parameter, Qt::Key_Up);
        QTRY_VERIFY(w.box(HeadingPart::Title)->hasFocus());

        // A cancelled dialog leaves the box as it was.
        Ui::ScriptedUi ui;
        const QFont before = address->font();
        ui.onModal([](QWidget*) { return int(QDialog::Rejected); });
        address->setFocus();
        QTRY_VERIFY(address->hasFocus());
        QTest::keyClick(address, Qt::Key_O, Qt::ControlModifier);
        // shown keeps counting through the rest of the test: this dialog is the first, the
        // accepted one the second, and the one opened from the menu makes three.
        QCOMPARE(ui.shown().size(), size_t(1));
        QCOMPARE(ui.last()->text, QStringLiteral("Cd"));
        QCOMPARE(address->font(), before);

        // Declared outside the handler because it is filled while the dialog runs and compared
        // after it.
        QFont chosen;
        ui.onModal([&chosen](QWidget* d) {
            auto* fd = qobject_cast<QFontDialog*>(d);
            if (!fd)
                return int(QDialog::Rejected);
            // Takes the first family installed, so the test does not depend on a particular font
            // being there.
            QFont f(QFontDatabase::families().value(0));
            f.setPointSizeF(16);
            f.setBold(true);
            fd->setCurrentFont(f);
            // Read back from the dialog, which may settle on a slightly different font from the
            // one it was given. The box must match what the dialog held.
            chosen = fd->currentFont();
            return int(QDialog::Accepted);
        });
        QTest::keyClick(address, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(address->font().family(), chosen.family());
        QCOMPARE(address->font().pointSizeF(), chosen.pointSizeF());
        QCOMPARE(address->font().bold(), chosen.bold());
        QCOMPARE(address->height(), QFontMetrics(w.font()).height());
        // Even with 16 points the address box keeps its height, so the year box below it does not
        // move.
        QCOMPARE(w.box(HeadingPart::Year)->y(), address->y() + address->height());

        // The menu's "Font" opens the dialog for the focused box.
        ui.onModal([](QWidget*) { return int(QDialog::Rejected); });
        w.popupFor(int(HeadingPart::Title), QPoint(0, 0));
        action(w, "mnuFontName")->trigger();
        closeMenu(w);
        QCOMPARE(ui.shown().size(), size_t(3));
        w.close();
    }
};

// Supplies main and the QApplication for the widgets; the moc file below belongs to the class
// declared in this .cpp.
QTEST_MAIN(tst_fontdesign)
#include "tst_fontdesign.moc"
