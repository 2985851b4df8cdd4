// The grid export: the full and the plain sheet read back from the workbook
// (cells, caption fonts, widths and lines), the column letters and heading
// column, the file name box, the empty-name message and the question before
// an existing workbook is replaced; a text longer than a cell holds is cut,
// and the closing message says where.
#include "TestDb.h"
#include "WindowDriver.h"
#include "XlsxRead.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/GridOutput.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "report_output/ReportOutputWindows.h"
#include "report_output/export/GridExport.h"
#include "report_output/export/frmExport.h"
#include "HoldWork.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QDir>
#include <QTest>
#include <map>
#include <memory>

using report_output::GridExport;
using qotest::Cell;
using qotest::SheetXml;
using qotest::Style;
using qotest::readSheet;

namespace {

// Spreadsheets store a date as a count of days, and counting from 30 December 1899 matches that
// count for dates from 1 March 1900 on. 5 January 2024 becomes 45296, the value fullSheet expects
// in A9.
QString excelSerial(const QDate& d) { return QString::number(QDate(1899, 12, 30).daysTo(d)); }

// Date | Party | Key (hidden) | Amount; two rows, the second a total row
// marked "Line".
std::unique_ptr<Grid> fixtureGrid()
{
    // The caller owns the grid, while the export window gets a plain pointer to it. The tests
    // declare the grid before the window so that the window is destroyed first.
    auto g = std::make_unique<Grid>();
    g->setCols(4);
    g->setRows(3);
    // Row 0 is the caption row. Grid rows 1 and 2 are the data and land on the two sheet rows
    // below the captions.
    g->setFixedRows(1);
    const QStringList heads{"Date", "Party", "Key", "Amount"};
    for (int c = 0; c < 4; ++c)
        g->setTextMatrix(0, c, heads[c]);
    // The date is written day first, so it has to come back as 5 January and not as 1 May.
    const QStringList r1{"05-01-2024", "Alpha Stone", "k1", "100.50"};
    // Both texts are traps for the detection of dates: "Total 1999" ends like a year but must stay
    // a text, and "1850" must stay the number 1850.
    const QStringList r2{"", "Total 1999", "k2", "1850"};
    for (int c = 0; c < 4; ++c) {
        g->setTextMatrix(1, c, r1[c]);
        g->setTextMatrix(2, c, r2[c]);
    }
    // The mark sits in the data of column 0, apart from the cell's text, which stays empty.
    // fullSheet expects the whole row to be ruled because of it, not just this cell.
    g->gridModel()->setCellData(2, 0, QStringLiteral("Line"));
    // The hidden column still counts when the heading column is worked out (4 columns give column
    // B), but it takes no column in the sheet, so Amount moves from D to C.
    g->setColHidden(2, true);
    // Columns 3 and 1 get an alignment of their own and column 0 keeps its default. The captions
    // are then expected right, centred and left, so a mix-up of columns would show.
    g->gridModel()->setAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    g->gridModel()->setAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    g->gridModel()->setForeColor(0, 1, QColor(Qt::red));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    f.setBold(true);
    // The captions must take over this font, its size 9 and its bold. The data rows must not
    // become bold with it.
    g->setFont(f);
    // The three visible columns get different widths, so fullSheet would notice if the hidden
    // column's width were handed to its neighbour.
    g->setColWidthTwips(0, 1500);
    g->setColWidthTwips(1, 3000);
    g->setColWidthTwips(3, 1200);
    return g;
}

// True means that the file opened and took the full number of bytes. The QFile closes itself on
// return, so the content is on disk before the export looks for it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty. The tests compare with a non-empty text, so a
// missing file fails the comparison as a changed one does.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Finds a child by type and object name, and gives null when either does not match. Most callers
// use the result at once, so a renamed control crashes the test instead of failing a check.
template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

} // namespace

// Most tests build a grid, open the window on it, put a ScriptedUi in place, click Export and read
// the workbook back with readSheet. A few call GridExport directly, where just the sheet's layout
// matters. Each test starts from the home, company and opening hook that init sets up.
class tst_Export : public QObject {
    Q_OBJECT

    std::unique_ptr<qotest::TestHome> m_home;
    // The paths handed to the hook that opens workbooks, in order. An empty list after a click
    // shows that the export did not get as far as opening a file.
    QStringList m_opened;

    // The export window over a grid, as a report window opens it.
    std::unique_ptr<QDialog> openWindow(Grid* g, contracts::GridOutputRequest r = {})
    {
        // Done for each window because cleanup empties the registry, and contracts::create looks
        // the window up by its name.
        registerReportOutputWindows();
        // The request is a copy, so a test can fill in parameters or dbc beforehand. The grid,
        // report and title are set here whatever it held.
        r.grid = g;
        r.report = QStringLiteral("rptSaleRegister");
        r.title = QStringLiteral("Sale Register");
        // No parent is passed, so the unique_ptr is the one owner. If nothing is created, or the
        // window is no QDialog, the cast gives null and the caller gets an empty pointer.
        std::unique_ptr<QDialog> w(
            qobject_cast<QDialog*>(contracts::create(QStringLiteral("frmExport"), r, nullptr)));
        if (w)
            w->show();
        return w;
    }

    // The ending is .xlsx whichever file type is chosen. The file name box shows the same path
    // without the ending and with the platform's separators.
    QString defaultPath() const { return m_home->file(QStringLiteral("rptSaleRegister.xlsx")); }

private slots:
    // Qt Test runs this before every test function and again before every data row, with cleanup
    // after each, so rows do not see one another's files or opened paths.
    void init()
    {
        // Several tests click Export with no answer scripted for the replace question, so they
        // count on finding no workbook at the default path.
        m_home = std::make_unique<qotest::TestHome>();
        ls().CompanyName = QStringLiteral("Test Stone Crusher");
        // The three address parts are expected on one heading line, joined by single spaces: "Plot
        // 4 GIDC Rajkot".
        ls().CompanyAdd1 = QStringLiteral("Plot 4");
        ls().CompanyAdd2 = QStringLiteral("GIDC");
        ls().CompanyAdd3 = QStringLiteral("Rajkot");
        m_opened.clear();
        // The hook is shared by all windows and returned by reference, so it is assigned anew
        // here. That also undoes the failing hook workbookNoProgramOpens leaves behind. Returning
        // true stands for a program having taken the file.
        frmExport::openWorkbook() = [this](const QString& p) { m_opened << p; return true; };
    }
    void cleanup()
    {
        // The window classes registered by openWindow are dropped again, so no registration
        // carries over into the next row.
        WindowRegistry::clear();
        m_home.reset();
    }

    // The letters are defined for 1 to 52 and are empty outside that range. 26 is the last single
    // letter, 30 is 26 + 4 and gives AD, and 52 is 26 + 26 and gives AZ.
    void columnLetters_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("letters");
        QTest::newRow("1") << 1 << "A";
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("30") << 30 << "AD";
        QTest::newRow("52") << 52 << "AZ";
        QTest::newRow("53") << 53 << "";
        QTest::newRow("0") << 0 << "";
    }
    void columnLetters()
    {
        QFETCH(int, n);
        QFETCH(QString, letters);
        QCOMPARE(GridExport::columnLetters(n), letters);
    }

    // The column is half the number of columns, with halves rounded to the even neighbour, and at
    // least 1. So 5 gives 2.5 and then 2, 7 gives 3.5 and then 4, and 1 gives 0.5, which would
    // round to 0, a column that does not exist.
    void headingColumn_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("column");
        QTest::newRow("single column: A, not lost") << 1 << 1;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("4") << 4 << 2;
        QTest::newRow("5: 2.5 to even") << 5 << 2;
        QTest::newRow("7: 3.5 to even") << 7 << 4;
    }
    void headingColumn()
    {
        QFETCH(int, cols);
        QFETCH(int, column);
        QCOMPARE(GridExport::headingColumn(cols), column);
    }

    // The ending is taken off because the export adds its own. An empty answer, as from a
    // cancelled dialog, and a name as short as "a.b" keep the name that was there before.
    void fileNameFromDialog_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("result");
        QTest::newRow("report.xls") << "/data/out/report.xls" << "/data/out/report";
        QTest::newRow("report.xlsx") << "/data/out/report.xlsx" << "/data/out/report";
        QTest::newRow("cancelled") << "" << "/old/name";
        QTest::newRow("too short") << "a.b" << "/old/name";
    }
    void fileNameFromDialog()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, result);
        QCOMPARE(report_output::fileNameFromDialog(chosen, QStringLiteral("/old/name")), result);
    }

    // Checks the state before the first click: name box, format, file type and the hidden progress
    // bar.
    void windowLoads()
    {
        auto g = fixtureGrid();
        auto w = openWindow(g.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Export"));
        QCOMPARE(child<QLineEdit>(w.get(), "txtFileName")->text(),
                 QDir::toNativeSeparators(m_home->file(QStringLiteral("rptSaleRegister"))));
        // Users change the name through Browse. The tests can still call setText and clear on the
        // box, since read-only blocks just the typing.
        QVERIFY(child<QLineEdit>(w.get(), "txtFileName")->isReadOnly());
        QCOMPARE(child<QComboBox>(w.get(), "cmbFormat")->currentText(), QStringLiteral("Spreadsheet (.xlsx) Format"));
        // The type offered first reads "xls", although the file written ends in .xlsx.
        QCOMPARE(child<QComboBox>(w.get(), "cmbFileType")->currentText(), QStringLiteral("xls"));
        QVERIFY(!child<QProgressBar>(w.get(), "pb")->isVisible());
        for (const char* name : {"cmdBrowse", "cmdExport", "cmdCancel"})
            QVERIFY2(child<QPushButton>(w.get(), name), name);
    }

    void fileTypeKeysAndEscape()
    {
        auto g = fixtureGrid();
        auto w = openWindow(g.get());
        // Focus follows the active window; without this, setFocus would not take effect and
        // focusWidget would not name the button.
        QApplication::setActiveWindow(w.get());
        auto* type = child<QComboBox>(w.get(), "cmbFileType");
        type->setFocus();
        // The box has to be empty so that the single key C decides the text. The list then
        // completes it to "csv".
        type->lineEdit()->clear();
        QTest::keyClick(type, Qt::Key_C);
        QCOMPARE(type->currentText(), QStringLiteral("csv"));
        // Return moves on to the Export button without pressing it; the last check, that no file
        // exists, covers this too.
        QTest::keyClick(type, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w.get(), "cmdExport"));
        // The key goes to the window itself, which closes as if cancelled.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(defaultPath()));
    }

    void fullSheet()
    {
        auto g = fixtureGrid();
        contracts::GridOutputRequest r;
        // One parameter line is given, so the captions move down to row 8. Without parameters they
        // stand on row 7, as fileTypes expects.
        r.parameters = QStringList{QStringLiteral("From 01-04-2024 To 31-03-2025")};
        auto w = openWindow(g.get(), r);
        // Must exist before the click, because it takes the messages that the export shows while
        // the click is still being handled.
        Ui::ScriptedUi ui;
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        // Where the file went is said.
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("The grid is exported to ")
                                            + QDir::toNativeSeparators(defaultPath())});
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The hook receives the full path with its ending and forward slashes, while the message
        // shows the platform's separators.
        QCOMPARE(m_opened, QStringList{defaultPath()});

        const SheetXml s = readSheet(defaultPath());
        QVERIFY(s.ok);
        // Heading in column B (four grid columns, hidden one counted).
        QCOMPARE(s.value("B1"), QStringLiteral("Test Stone Crusher"));
        QCOMPARE(s.at("B1").style.size, 12.0);
        // Font, size, underline, bold and centring belong to the heading itself. The grid's own
        // font, DejaVu Sans 9, is checked on the captions further down.
        QVERIFY(s.at("B1").style.underline && s.at("B1").style.bold);
        QCOMPARE(s.at("B1").style.font, QStringLiteral("Arial"));
        QCOMPARE(s.at("B1").style.align, QStringLiteral("center"));
        QCOMPARE(s.value("B2"), QStringLiteral("Plot 4 GIDC Rajkot"));
        // The address takes one row, so rows 3 and 4 hold no cell at all and the title follows on
        // row 5.
        QVERIFY(!s.has("B3") && !s.has("B4"));
        QCOMPARE(s.value("B5"), QStringLiteral("Sale Register"));
        // Parameter empty: row 6 stays empty, Parameter1 on row 7.
        QCOMPARE(s.value("A6"), QString());
        QCOMPARE(s.value("A7"), QStringLiteral("From 01-04-2024 To 31-03-2025"));
        QCOMPARE(s.at("A7").style.align, QStringLiteral("left"));

        // Captions on row 8; the hidden column leaves no gap.
        QCOMPARE(s.value("A8"), QStringLiteral("Date"));
        QCOMPARE(s.value("B8"), QStringLiteral("Party"));
        QCOMPARE(s.value("C8"), QStringLiteral("Amount"));
        // Three visible columns end at C. A caption in D would mean that the hidden column had
        // been counted.
        QVERIFY(!s.has("D8"));
        QCOMPARE(s.at("A8").style.font, QStringLiteral("DejaVu Sans"));
        QCOMPARE(s.at("A8").style.size, 9.0);
        QVERIFY(s.at("A8").style.bold);
        QCOMPARE(s.at("A8").style.align, QStringLiteral("left"));
        QCOMPARE(s.at("B8").style.align, QStringLiteral("center"));
        QCOMPARE(s.at("C8").style.align, QStringLiteral("right"));
        // The file stores the width with the spreadsheet's cell padding added.
        const int gridCols[] = {0, 1, 3};
        for (int k = 1; k <= 3; ++k) {
            // A column of 1500 twips asks for a width of 15.0, and the file may then hold anything
            // from 15 up to but not including 16. The width is read back from the grid, not
            // repeated from the fixture, in case the grid adjusts it.
            const double want = g->colWidthTwips(gridCols[k - 1]) / 100.0;
            QVERIFY2(s.widths.at(k) >= want && s.widths.at(k) < want + 1, qPrintable(QString::number(k)));
        }

        // Data: a date, a text ending in a year, a number below 1900.
        QCOMPARE(s.value("A9"), excelSerial(QDate(2024, 1, 5)));
        QCOMPARE(s.value("B9"), QStringLiteral("Alpha Stone"));
        // The grid's "100.50" comes back as 100.5 because it is stored as a number, which keeps no
        // trailing zero.
        QCOMPARE(s.value("C9"), QStringLiteral("100.5"));
        QCOMPARE(s.value("B10"), QStringLiteral("Total 1999"));
        QCOMPARE(s.value("C10"), QStringLiteral("1850"));
        // The grid's font is bold, but that is carried over to the captions and not to the data.
        QVERIFY(!s.at("B9").style.bold);

        // Frame, rule under the captions, rules between columns, the total
        // row ruled above and below.
        for (const char* ref : {"A8", "B8", "C8"}) {
            QVERIFY2(s.at(ref).style.top && s.at(ref).style.bottom, ref);
            QVERIFY2(s.at(ref).style.left && s.at(ref).style.right, ref);
        }
        // An ordinary data row has the rules between the columns but no line above it. That is
        // what sets it apart from the marked row below.
        QVERIFY(s.at("B9").style.left && s.at("B9").style.right);
        QVERIFY(!s.at("B9").style.top);
        for (const char* ref : {"A10", "B10", "C10"})
            QVERIFY2(s.at(ref).style.top && s.at(ref).style.bottom, ref);
        // The lines must end with the last visible column, and a line drawn one column too far
        // would create a cell here.
        QVERIFY(!s.has("D10"));
    }

    // The plain sheet has a report name in A1 and its captions on row 2, without lines. The full
    // sheet leaves A1 empty, since its heading stands in column B, and has its captions on row 7.
    void fileTypes_data()
    {
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("xDbc");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<int>("captionRow");
        QTest::addColumn<bool>("lines");
        QTest::newRow("csv") << "csv" << "" << "Purchase Report" << 2 << false;
        // The dbc value decides the name in A1: "SALE" gives "Sales Report", an empty one
        // "Purchase Report".
        QTest::newRow("csv SALE") << "csv" << "SALE" << "Sales Report" << 2 << false;
        // The choice of the plain sheet depends on the case of the letters: "CSV" is not taken for
        // "csv" and gives the full sheet.
        QTest::newRow("CSV in capitals: full sheet") << "CSV" << "" << "" << 7 << true;
        QTest::newRow("xls") << "xls" << "" << "" << 7 << true;
    }
    void fileTypes()
    {
        QFETCH(QString, fileType);
        QFETCH(QString, xDbc);
        QFETCH(QString, a1);
        QFETCH(int, captionRow);
        QFETCH(bool, lines);
        auto g = fixtureGrid();
        contracts::GridOutputRequest r;
        r.dbc = xDbc;
        auto w = openWindow(g.get(), r);
        Ui::ScriptedUi ui;
        // Set directly instead of typed, so that the box's completion cannot turn "CSV" into the
        // list's "csv".
        child<QComboBox>(w.get(), "cmbFileType")->setEditText(fileType);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // Choosing "csv" changes the layout and not the kind of file: the result is still a
        // workbook ending in .xlsx.
        QVERIFY(!QFileInfo::exists(m_home->file(QStringLiteral("rptSaleRegister.csv"))));
        const SheetXml s = readSheet(defaultPath());
        QVERIFY(s.ok);
        QCOMPARE(s.value("A1"), a1);
        if (!a1.isEmpty())
            QCOMPARE(s.at("A1").style.font, QStringLiteral("Arial"));
        // With captions on row 2 the checks read A2, B3 and C4; with captions on row 7 they read
        // A7, B8 and C9.
        const QString cap = QString::number(captionRow);
        const QString first = QString::number(captionRow + 1);
        const QString second = QString::number(captionRow + 2);
        QCOMPARE(s.value("A" + cap), QStringLiteral("Date"));
        QCOMPARE(s.value("C" + cap), QStringLiteral("Amount"));
        QCOMPARE(s.value("B" + first), QStringLiteral("Alpha Stone"));
        QCOMPARE(s.value("C" + second), QStringLiteral("1850"));
        // The same flag covers three kinds of line: between columns, under the captions and above
        // the marked row. The plain sheet must have none of them.
        QCOMPARE(s.at("B" + first).style.left, lines);
        QCOMPARE(s.at("A" + cap).style.bottom, lines);
        QCOMPARE(s.at("B" + second).style.top, lines);
    }

    // The "csv" sheet opened by a spreadsheet: a text that looks like a
    // formula is a text cell with no formula, a signed amount a number.
    void formulaTextsStayTexts()
    {
        // The texts begin with =, @, - and +, the characters a spreadsheet may take as the start
        // of a formula. The Amount column has signed numbers and a lone "-" beside them.
        Grid g;
        g.setCols(2);
        g.setRows(5);
        g.setFixedRows(1);
        const QList<QStringList> rows{{"Party", "Amount"},
                                      {"=HYPERLINK(\"http://evil.example\",\"Click\")", "-12.50"},
                                      {"@SUM(1+1)", "1850"},
                                      {"-2+3", "+5"},
                                      {"+91 98765 43210", "-"}};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 2; ++c)
                g.setTextMatrix(r, c, rows[r][c]);
        auto w = openWindow(&g);
        QApplication::setActiveWindow(w.get());
        child<QComboBox>(w.get(), "cmbFileType")->setFocus();
        // The old text is selected first so that typing replaces it, as a user would do it,
        // instead of adding "csv" to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("csv"));
        Ui::ScriptedUi ui;
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        const SheetXml s = readSheet(defaultPath());
        QVERIFY(s.ok);
        QCOMPARE(s.value("A1"), QStringLiteral("Purchase Report"));
        for (int r = 1; r < rows.size(); ++r) {
            // Row 1 holds the report name and row 2 the captions, so grid row 1 is found in A3 and
            // grid row 4 in A6.
            const QString ref = "A" + QString::number(r + 2);
            QCOMPARE(s.value(ref), rows[r][0]);
            // The type "s" marks a shared string in the sheet's XML, so a spreadsheet shows the
            // text as it stands.
            QCOMPARE(s.at(ref).type, QStringLiteral("s"));
            QCOMPARE(s.at(ref).formula, QString());
        }
        // A cell without a type is a number by the format's default. "-12.50" therefore has to
        // come back as -12.5.
        QCOMPARE(s.at("B3").type, QString());
        QCOMPARE(s.number("B3"), -12.5);
        QCOMPARE(s.number("B4"), 1850.0);
        // For "+5" and "-" the test asks just that no formula is made of them; whether they are
        // stored as number or text is left open.
        QCOMPARE(s.at("B5").formula, QString());
        QCOMPARE(s.at("B6").formula, QString());
    }

    // A text longer than a cell holds does not make the export fail: the
    // cell keeps its first 32767 characters, the rest of the sheet is
    // written, and the closing message says which cell was cut.
    void overlongTextIsCut()
    {
        auto g = fixtureGrid();
        // 40000 characters are 7233 more than the 32767 a cell holds, so the cut is certain to
        // happen.
        const QString remark = QString(40000, QLatin1Char('r'));
        g->setTextMatrix(1, 1, remark);
        auto w = openWindow(g.get());
        Ui::ScriptedUi ui;
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The notice about the cut is part of the closing message and not a second box.
        QCOMPARE(ui.messages().size(), 1);
        const QString message = ui.messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("The grid is exported to ") + QDir::toNativeSeparators(defaultPath())
                                    + QStringLiteral("\n1 text(s) were longer than the 32767 characters a cell holds")),
                 qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("(40000 characters)")), qPrintable(message));
        const SheetXml s = readSheet(defaultPath());
        QVERIFY(s.ok);
        int row = 0;
        // The row is searched for instead of fixed, so the test does not depend on the height of
        // the heading. The loop ends at the first match because row is then no longer 0.
        for (int r = 1; r <= s.lastRow() && row == 0; ++r)
            if (s.value("B" + QString::number(r)).startsWith(QLatin1String("rrr")))
                row = r;
        QVERIFY(row > 0);
        QCOMPARE(s.value("B" + QString::number(row)), remark.left(32767));
        // The space after the number matters: without it, a message naming B80 would also satisfy
        // a search for B8.
        QVERIFY2(message.contains(QStringLiteral("cell B%1 ").arg(row)), qPrintable(message));
        // The next row shows that the writing went on after the cut.
        QCOMPARE(s.value("B" + QString::number(row + 1)), QStringLiteral("Total 1999"));
    }

    // A desktop where no program takes the workbook: the export says so and
    // where the file is, and the file is there.
    void workbookNoProgramOpens()
    {
        auto g = fixtureGrid();
        auto w = openWindow(g.get());
        // Replaced after the window is open and before the click, so the export must ask the hook
        // when it runs and not keep an earlier copy.
        frmExport::openWorkbook() = [this](const QString& p) {
            m_opened << p;
            return false;
        };
        Ui::ScriptedUi ui;
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        const QString shown = QDir::toNativeSeparators(defaultPath());
        // Two messages in this order: the export itself succeeded, and then the opening failed.
        // The window still closes as accepted.
        QCOMPARE(ui.messages(), (QStringList{QStringLiteral("The grid is exported to ") + shown,
                                             QStringLiteral("No program on this computer opened the workbook. "
                                                            "It is saved at ")
                                                 + shown}));
        QCOMPARE(m_opened, QStringList{defaultPath()});
        QVERIFY(readSheet(defaultPath()).ok);
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    void onlyCaptionRowIsFramed()
    {
        Grid g;
        g.setCols(2);
        g.setRows(1);
        g.setFixedRows(1);
        g.setTextMatrix(0, 0, QStringLiteral("Name"));
        g.setTextMatrix(0, 1, QStringLiteral("Qty"));
        // The writer is used without the window. It works on a snapshot of the grid, and the empty
        // third argument means that no progress is reported.
        GridExport e;
        const QString path = m_home->file(QStringLiteral("one.xlsx"));
        QString error;
        QVERIFY2(e.write(GridSnapshot::of(g), path, {}, &error), qPrintable(error));
        const SheetXml s = readSheet(path);
        QCOMPARE(s.value("A6"), QString());
        // With no data rows the caption row is both the first and the last row of the frame, so
        // both cells need their top and bottom lines and their sides.
        for (const char* ref : {"A7", "B7"}) {
            const Style& st = s.at(ref).style;
            QVERIFY2(st.top && st.bottom && st.left && st.right, ref);
        }
        QVERIFY(!s.has("A8"));
    }

    // Covers columns with two letters: the 30th column is 26 + 4, which is AD, and the frame has
    // to reach it.
    void linesAcrossThirtyColumns()
    {
        Grid g;
        g.setCols(30);
        g.setRows(3);
        g.setFixedRows(1);
        for (int c = 0; c < 30; ++c) {
            g.setTextMatrix(0, c, QStringLiteral("C%1").arg(c));
            g.setTextMatrix(1, c, QStringLiteral("x"));
            g.setTextMatrix(2, c, QStringLiteral("y"));
        }
        g.gridModel()->setCellData(2, 0, QStringLiteral("Line"));
        int progressed = 0;
        GridExport e;
        const QString path = m_home->file(QStringLiteral("wide.xlsx"));
        QVERIFY(e.write(GridSnapshot::of(g), path, [&](const QString& step, qint64 n, qint64) {
            // Keeps the latest count of this one step. Ending at 30 shows that each column was
            // counted.
            if (step == QLatin1String("Laying out the columns"))
                progressed = int(n);
            return true;
        }));
        QCOMPARE(progressed, 30);
        const SheetXml s = readSheet(path);
        // Captions stand on row 7 and the data on rows 8 and 9, so AD9 is the last cell of the
        // marked row and the bottom right corner of the frame.
        QVERIFY(s.at("AD9").style.top && s.at("AD9").style.bottom && s.at("AD9").style.right);
        QVERIFY(s.at("AD8").style.bottom); // above the total row
        QVERIFY(!s.has("AE7"));
    }

    void noLinesPastFiftyTwoColumns()
    {
        Grid g;
        // One column more than columnLetters can name.
        g.setCols(53);
        g.setRows(2);
        g.setFixedRows(1);
        for (int c = 0; c < 53; ++c) {
            g.setTextMatrix(0, c, QStringLiteral("C%1").arg(c));
            g.setTextMatrix(1, c, QString::number(c));
        }
        GridExport e;
        const QString path = m_home->file(QStringLiteral("wider.xlsx"));
        QVERIFY(e.write(GridSnapshot::of(g), path));
        const SheetXml s = readSheet(path);
        // BA is 2 x 26 + 1 = 53, the last column, and its text is the grid's column index 52.
        QCOMPARE(s.value("BA8"), QStringLiteral("52")); // the data is complete
        // Past the limit the lines are left out from column A on, not just behind column 52, while
        // the values are still written.
        QVERIFY(!s.at("A7").style.top && !s.at("A8").style.left);
    }

    void emptyFileName()
    {
        auto g = fixtureGrid();
        auto w = openWindow(g.get());
        Ui::ScriptedUi ui;
        // Clears the name directly, since the box does not accept typing.
        child<QLineEdit>(w.get(), "txtFileName")->clear();
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        QCOMPARE(ui.messages(), QStringList{"Enter Valid File Name"});
        QCOMPARE(ui.last()->title, QStringLiteral("Error"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        // The window stays open so that a name can be chosen, and nothing is handed on to be
        // opened.
        QVERIFY(w->isVisible());
        QVERIFY(m_opened.isEmpty());
    }

    void browseSetsTheFileName()
    {
        auto g = fixtureGrid();
        auto w = openWindow(g.get());
        Ui::ScriptedUi ui;
        const QString chosen = m_home->file(QStringLiteral("report.xls"));
        // Prepares the answer for one file dialog. The second click on Browse finds none left and
        // counts as cancelled.
        ui.file(chosen);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdBrowse"), Qt::LeftButton);
        QCOMPARE(ui.last()->kind, Ui::Shown::FileSave);
        QCOMPARE(ui.last()->text, QStringLiteral("Export To"));
        QCOMPARE(child<QLineEdit>(w.get(), "txtFileName")->text(),
                 QDir::toNativeSeparators(m_home->file(QStringLiteral("report"))));
        // Cancelled: the box keeps its name.
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdBrowse"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w.get(), "txtFileName")->text(),
                 QDir::toNativeSeparators(m_home->file(QStringLiteral("report"))));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        // The name went from "report.xls" to "report" in the box and then to "report.xlsx" on
        // disk.
        QVERIFY(QFileInfo::exists(m_home->file(QStringLiteral("report.xlsx"))));
    }

    void replacesOnlyAfterYes()
    {
        // The content is not a workbook, so an untouched file and a replaced one cannot be
        // confused.
        QVERIFY(writeFile(defaultPath(), "old workbook"));

        auto g = fixtureGrid();
        auto w = openWindow(g.get());
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::No);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        // The question is the one box shown. After No there is no closing message.
        QCOMPARE(ui.shown().size(), size_t(1));
        QVERIFY(ui.last()->text.contains(QStringLiteral("already exists")));
        QCOMPARE(ui.last()->buttons, Ui::Buttons::YesNo);
        QVERIFY(w->isVisible());
        QCOMPARE(fileBytes(defaultPath()), QByteArray("old workbook"));
        QVERIFY(m_opened.isEmpty());

        // The same window is used again, which shows that the refusal left it ready for another
        // export.
        ui.answer(Ui::Answer::Yes);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The file can now be read as a sheet, with its captions on row 7 because no parameter was
        // given.
        QCOMPARE(readSheet(defaultPath()).value("A7"), QStringLiteral("Date"));
    }

    // The grid is read a part at a time, the window answering, and the
    // workbook written on a thread of its own: held as it reads the grid or
    // as it begins to write, the window names the step, Export is disabled
    // and Cancel stops it. No file is written and the one it was to replace
    // is as it was; the window stays for another try.
    void exportCancelled_data()
    {
        // The text serves twice: it tells HoldWork at which step to stop, and it is what the
        // progress label must show at that moment.
        QTest::addColumn<QString>("at");
        QTest::newRow("reading the grid") << QStringLiteral("Reading the grid");
        QTest::newRow("writing the workbook") << QStringLiteral("Writing the workbook");
    }
    void exportCancelled()
    {
        QFETCH(QString, at);
        QVERIFY(writeFile(defaultPath(), "old workbook"));

        auto g = fixtureGrid();
        auto w = openWindow(g.get());
        Ui::ScriptedUi ui;
        // Answers the replace question of the first export. The second export further down asks
        // again and needs an answer of its own.
        ui.answer(Ui::Answer::Yes);
        QString step;
        {
            // The hold ends with this block, so the export that follows runs through without being
            // stopped.
            const qotest::HoldWork hold([&](const QString& s, qint64) { return s == at; },
                                        [&] {
                                            step = child<QLabel>(w.get(), "lblProgress")->text();
                                            // A QVERIFY that fails in here leaves just the lambda:
                                            // the test is marked as failed, but the code after the
                                            // click still runs.
                                            QVERIFY(child<QProgressBar>(w.get(), "pb")->isVisible());
                                            QVERIFY(!child<QPushButton>(w.get(), "cmdExport")->isEnabled());
                                            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdCancel"), Qt::LeftButton);
                                        });
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
            // Without this check the test could pass over a step that never came and a Cancel that
            // was never clicked.
            QVERIFY(hold.acted());
        }
        QCOMPARE(step, at);
        QCOMPARE(ui.messages().last(), QStringLiteral("Export Cancelled. No file was written."));
        QVERIFY(w->isVisible());
        QVERIFY(child<QPushButton>(w.get(), "cmdExport")->isEnabled());
        QCOMPARE(fileBytes(defaultPath()), QByteArray("old workbook"));
        // The pattern also matches names that go on after .xlsx, and hidden files are listed too,
        // so a partly written file left beside the old one would show.
        QCOMPARE(QDir(m_home->path()).entryList({QStringLiteral("*.xlsx*")}, QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("rptSaleRegister.xlsx")}));
        QVERIFY(m_opened.isEmpty());

        // Exported again to the end, it replaces the old file.
        ui.answer(Ui::Answer::Yes);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(readSheet(defaultPath()).value("A7"), QStringLiteral("Date"));
    }

    void failedWriteIsReported()
    {
        auto g = fixtureGrid();
        auto w = openWindow(g.get());
        Ui::ScriptedUi ui;
        // The folder does not exist, and the export is expected to fail instead of creating it.
        child<QLineEdit>(w.get(), "txtFileName")->setText(m_home->file(QStringLiteral("no/such/folder/x")));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"), Qt::LeftButton);
        // One box in all: the failure is reported and no message of success goes with it.
        QCOMPARE(ui.shown().size(), size_t(1));
        QVERIFY(ui.last()->text.startsWith(QStringLiteral("The grid could not be exported.")));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QVERIFY(w->isVisible());
        QVERIFY(m_opened.isEmpty());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(tst_Export)
#include "tst_export.moc"
