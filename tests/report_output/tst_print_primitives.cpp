// PrintText on the recording target, the printer, font and paper lists, the
// settings read of the default printer and the draft text fields.
#include "platform/AppEnv.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/print/DraftText.h"
#include "report_output/print/PrintPrimitives.h"

#include <QComboBox>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

// Drives PrintText against a RecordingTarget, which keeps each printed text with its position,
// font and colour, so results are read back from texts() without a printer. With fixed metrics
// positions can be worked out by hand; one test measures the real font instead. The list fillers
// and padding functions are checked on plain widgets and strings, and the default printer is read
// from settings under a temporary home. The print colour is shared by the whole program and is
// reset after every test.
class tst_print_primitives : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this after each test function and each data row, even when a check has failed,
    // so an override set by printTextColours cannot leak into another test.
    void cleanup() { setPrintForeColor(0); }

    void printTextPlacement_data();
    void printTextPlacement();
    void printTextMeasuresInTheRealFont();
    void printTextKeepsOrSetsFont();
    void printTextColours();
    void printTextMovesToNextLine();

    void paperSizesAddWithoutEmptying();
    void fontSizesReplaceTheList();
    void printerComboSelectsDefault_data();
    void printerComboSelectsDefault();
    void regReadString();
    void findPrinterIndex_data();
    void findPrinterIndex();

    void padGridText_data();
    void padGridText();
    void padTextTrimsLeftFieldBothEnds();
    void padGridTextFormatsTheCallersText();
    void wrapText();
    void textBoxLines();

private:
    QTemporaryDir m_home;
};

void tst_print_primitives::initTestCase()
{
    QVERIFY(m_home.isValid());
    AppEnv::setHome(m_home.path());
}

// Every character 100 twips wide, every line 240 high.
static void fixed(RecordingTarget& t)
{
    t.setFixedMetrics(100, 240);
}

// Left is x + 100, whatever the width. Right is x + width - text width, without the 100: 500 +
// 2000 - 800 = 1700. Centre is x + (width - text width) / 2: 0 + (2000 - 400) / 2 = 800. Text
// wider than its box is not clamped and begins left of x: 1000 + (400 - 800) / 2 = 800 centred,
// 1000 + 300 - 500 = 800 right-aligned.
void tst_print_primitives::printTextPlacement_data()
{
    QTest::addColumn<int>("alignment");
    // Qt Test takes a value only in its column's exact type, hence the f on the numbers in the
    // rows.
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("x");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expectedX");
    QTest::newRow("left at 0 starts at 100") << 0 << 2000.f << 0.f << "ABCDEFGH" << 100.0;
    QTest::newRow("left ignores width") << 0 << 5000.f << 700.f << "AB" << 800.0;
    QTest::newRow("unknown alignment is left") << 7 << 2000.f << 300.f << "AB" << 400.0;
    QTest::newRow("right in box") << 1 << 2000.f << 500.f << "ABCDEFGH" << 1700.0;
    QTest::newRow("centre in box") << 2 << 2000.f << 0.f << "ABCD" << 800.0;
    QTest::newRow("centre wider than box") << 2 << 400.f << 1000.f << "ABCDEFGH" << 800.0;
    QTest::newRow("right wider than box") << 1 << 300.f << 1000.f << "ABCDE" << 800.0;
}

void tst_print_primitives::printTextPlacement()
{
    QFETCH(int, alignment);
    QFETCH(float, width);
    QFETCH(float, x);
    QFETCH(QString, text);
    QFETCH(double, expectedX);
    RecordingTarget t;
    fixed(t);
    PrintText(&t, text, alignment, width, x, 1500, QString(), 0, false, false, false, 0);
    QCOMPARE(t.texts().size(), 1);
    QCOMPARE(t.texts().at(0).text, text);
    QCOMPARE(t.texts().at(0).x, expectedX);
    QCOMPARE(t.texts().at(0).y, 1500.0);
}

void tst_print_primitives::printTextMeasuresInTheRealFont()
{
    // Right-aligned text ends exactly at the box's right edge, measured in the
    // font the call sets (bold widens it).
    RecordingTarget t;
    PrintText(&t, QStringLiteral("Weighbridge Receipt"), 1, 6000, 1000, 0, QStringLiteral("Arial"), 12, true, false,
              false, 0);
    const auto& r = t.texts().at(0);
    QVERIFY(r.x > 1000 && r.x < 7000);
    // The edge is x + width = 1000 + 6000. The width is asked for while the target still has the
    // font the call set, or the sum would not fit.
    QCOMPARE(qRound(r.x + t.textWidth(r.text)), 7000);
    const double boldWidth = t.textWidth(r.text);
    t.setFontBold(false);
    QVERIFY(t.textWidth(r.text) < boldWidth);
}

// An empty name and a size of 0 mean keep what the target has. Bold, italic and underline have no
// such value, so a caller must pass the ones it wants on every call.
void tst_print_primitives::printTextKeepsOrSetsFont()
{
    RecordingTarget t;
    fixed(t);
    t.setFontName(QStringLiteral("Times New Roman"));
    t.setFontSize(12);
    t.setFontItalic(true);
    PrintText(&t, QStringLiteral("kept"), 0, 0, 0, 0, QString(), 0, true, false, true, 0);
    auto r = t.texts().at(0);
    QCOMPARE(r.fontName, QStringLiteral("Times New Roman"));
    QCOMPARE(r.fontSize, 12.0);
    QVERIFY(r.bold);
    QVERIFY(!r.italic); // always set from the arguments
    QVERIFY(r.underline);

    PrintText(&t, QStringLiteral("set"), 0, 0, 0, 0, QStringLiteral("Courier New"), 16, false, true, false, 0);
    r = t.texts().at(1);
    QCOMPARE(r.fontName, QStringLiteral("Courier New"));
    QCOMPARE(r.fontSize, 16.0);
    QVERIFY(!r.bold && r.italic && !r.underline);
    // the target keeps what the call set
    QCOMPARE(t.fontName(), QStringLiteral("Courier New"));
    QCOMPARE(t.fontSize(), 16.0);
    QVERIFY(t.fontItalic());
}

// The text's colour is the print colour if that is not 0, else the colour argument, and if that is
// 0 too, the target's own. The target gets its old colour back afterwards, except for 0x80000007,
// which stays.
void tst_print_primitives::printTextColours()
{
    RecordingTarget t;
    fixed(t);
    t.setForeColor(0x00123456);
    PrintText(&t, QStringLiteral("a"), 0, 0, 0, 0, QString(), 0, false, false, false, 0);
    QCOMPARE(t.texts().at(0).color, 0x00123456u);
    QCOMPARE(t.foreColor(), 0x00123456u);

    // a real colour is used for the text and put back afterwards
    PrintText(&t, QStringLiteral("b"), 0, 0, 0, 0, QString(), 0, false, false, false, 0x000000FF);
    QCOMPARE(t.texts().at(1).color, 0x000000FFu);
    QCOMPARE(t.foreColor(), 0x00123456u);

    // print in black overrides the caller's colour and stays on the target
    setPrintForeColor(0x80000007);
    PrintText(&t, QStringLiteral("c"), 0, 0, 0, 0, QString(), 0, false, false, false, 0x000000FF);
    QCOMPARE(t.texts().at(2).color, 0x80000007u);
    QCOMPARE(t.foreColor(), 0x80000007u);
    // The print colour is still set here, so a colour argument of 0 gives the same result as a
    // real one.
    PrintText(&t, QStringLiteral("d"), 0, 0, 0, 0, QString(), 0, false, false, false, 0);
    QCOMPARE(t.texts().at(3).color, 0x80000007u);

    // a real override colour is put back like a caller's colour
    setPrintForeColor(0x0000FF00);
    // Gives the target a colour other than the override, so that the check at the end can tell
    // whether it was put back.
    t.setForeColor(0);
    PrintText(&t, QStringLiteral("e"), 0, 0, 0, 0, QString(), 0, false, false, false, 0x000000FF);
    QCOMPARE(t.texts().at(4).color, 0x0000FF00u);
    QCOMPARE(t.foreColor(), 0u);
}

void tst_print_primitives::printTextMovesToNextLine()
{
    RecordingTarget t;
    fixed(t);
    PrintText(&t, QStringLiteral("first"), 1, 3000, 2000, 1000, QString(), 0, false, false, false, 0);
    // After the text the position is the left edge, not the box's x, and one line further down:
    // 1000 + 240 = 1240. A plain print carries on from there and moves down by another 240.
    QCOMPARE(t.currentX(), 0.0);
    QCOMPARE(t.currentY(), 1240.0);
    t.print(QStringLiteral("second"));
    QCOMPARE(t.texts().at(1).x, 0.0);
    QCOMPARE(t.texts().at(1).y, 1240.0);
    QCOMPARE(t.currentY(), 1480.0);
}

// The filler only appends, so a caller that fills the same list again has to empty it first. Two
// calls give 2 x 6 = 12 entries, and i % 6 finds the code expected for each.
void tst_print_primitives::paperSizesAddWithoutEmptying()
{
    QComboBox combo;
    FillPaperSizes(&combo);
    FillPaperSizes(&combo);
    QCOMPARE(combo.count(), 12);
    const QList<int> codes{9, 11, 1, 5, 40, 41};
    for (int i = 0; i < 12; ++i)
        QCOMPARE(combo.itemData(i).toInt(), codes.at(i % 6));
    QCOMPARE(combo.itemText(0), QStringLiteral("A4, 210 x 297 mm"));
    QCOMPARE(combo.itemText(11), QStringLiteral("Fanfold, 8 1/2 x 13 in."));

    QListWidget list;
    FillPaperSizes(&list);
    QCOMPARE(list.count(), 6);
    QCOMPARE(list.item(3)->text(), QStringLiteral("Legal, 8 1/2 x 14 in."));
    // Both widgets keep the paper code under Qt::UserRole, which is also the role a combo's
    // itemData reads by default.
    QCOMPARE(list.item(3)->data(Qt::UserRole).toInt(), 5);
}

// Unlike the paper list, this one is emptied first: the old entry is gone and 7 stands at index 0.
// Steps of one would put 13 at index 6, but 14 is there, so an index cannot be turned into a size
// by adding 7.
void tst_print_primitives::fontSizesReplaceTheList()
{
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    FillFontSizes(&combo);
    QCOMPARE(combo.count(), 13);
    QCOMPARE(combo.itemText(0), QStringLiteral("7"));
    QCOMPARE(combo.itemText(6), QStringLiteral("14"));
    QCOMPARE(combo.itemText(12), QStringLiteral("26"));
}

// An editable combo takes the first printer whose name begins with the default, ignoring case, so
// HP finds hp LaserJet before HP Deskjet. A list-only combo needs the whole name, again ignoring
// case. Without a match or a default, both fall back to the first printer.
void tst_print_primitives::printerComboSelectsDefault_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed: first beginning with it") << true << "HP" << "hp LaserJet";
    QTest::newRow("typed: exact name") << true << "HP Deskjet" << "HP Deskjet";
    QTest::newRow("typed: no match") << true << "Zeta" << "Canon";
    QTest::newRow("typed: no default") << true << "" << "Canon";
    QTest::newRow("list-only: prefix is not enough") << false << "HP" << "Canon";
    QTest::newRow("list-only: equal ignoring case") << false << "hp deskjet" << "HP Deskjet";
    QTest::newRow("list-only: no default") << false << "" << "Canon";
}

void tst_print_primitives::printerComboSelectsDefault()
{
    QFETCH(bool, editable);
    QFETCH(QString, defaultName);
    QFETCH(QString, expected);
    QComboBox combo;
    combo.setEditable(editable);
    // An entry from an earlier filling, which must be gone afterwards for the count to be 3.
    combo.addItem(QStringLiteral("left over"));
    const QStringList printers{QStringLiteral("Canon"), QStringLiteral("hp LaserJet"), QStringLiteral("HP Deskjet")};
    FillPrinterCombo(&combo, printers, defaultName);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.currentText(), expected);
    QCOMPARE(combo.currentIndex(), printers.indexOf(expected));

    QComboBox empty;
    empty.setEditable(editable);
    FillPrinterCombo(&empty, {}, defaultName); // nothing to select, no failure
    QCOMPARE(empty.count(), 0);
}

// Two kinds of failure are told apart. A key that does not exist gives an empty string. A key that
// exists but has no usable text under the name gives the marker --Not String--, whether the value
// is missing, binary or 256 characters long.
void tst_print_primitives::regReadString()
{
    const QString root = QStringLiteral("HKEY_CURRENT_CONFIG");
    const QString key = QStringLiteral("System\\CurrentControlSet\\Control\\Print\\Printers");
    QCOMPARE(RegReadString(root, key, QStringLiteral("Default")), QString()); // no key yet
    {
        auto s = AppEnv::registry();
        // The same path as in key, with slashes in place of the backslashes: the root and key
        // become groups in the settings.
        s->setValue(QStringLiteral("HKEY_CURRENT_CONFIG/System/CurrentControlSet/Control/Print/Printers/Default"),
                    QStringLiteral("HP LaserJet"));
        s->setValue(QStringLiteral("HKEY_CURRENT_CONFIG/System/CurrentControlSet/Control/Print/Printers/Binary"),
                    QByteArray("\x01\x02", 2));
        s->setValue(QStringLiteral("HKEY_CURRENT_CONFIG/System/CurrentControlSet/Control/Print/Printers/Long"),
                    QString(256, QLatin1Char('x')));
    }
    QCOMPARE(RegReadString(root, key, QStringLiteral("Default")), QStringLiteral("HP LaserJet"));
    QCOMPARE(RegReadString(root, key, QStringLiteral("Binary")), QStringLiteral("--Not String--"));
    QCOMPARE(RegReadString(root, key, QStringLiteral("Long")), QStringLiteral("--Not String--"));
    QCOMPARE(RegReadString(root, key, QStringLiteral("Missing")), QStringLiteral("--Not String--"));
    QCOMPARE(RegReadString(root, QStringLiteral("Software\\None"), QStringLiteral("Default")), QString());
    // The default printer's name comes from the value stored above.
    QCOMPARE(GetDefaultPrinterName(), QStringLiteral("HP LaserJet"));
    // Removed so that no default printer is left behind for the tests that follow.
    AppEnv::registry()->remove(QStringLiteral("HKEY_CURRENT_CONFIG"));
}

// Patterns ignore case and give the index of the first match or -1: hp* fits entries 1 and 2 and
// returns 1. A star takes any run of characters, a question mark one character, # one digit, and
// brackets one from a list, or one not in it after an exclamation mark. In epson #x0 the # takes
// the 8, but the x then fails on the 5.
void tst_print_primitives::findPrinterIndex_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain, case ignored") << "CANON" << 0;
    QTest::newRow("star") << "hp*" << 1;
    QTest::newRow("star inside") << "*desk*" << 2;
    QTest::newRow("question mark") << "hp?laserjet" << 1;
    QTest::newRow("digit") << "epson ##0" << 3;
    QTest::newRow("digit does not match a letter") << "epson #x0" << -1;
    QTest::newRow("list") << "[abc]anon" << 0;
    QTest::newRow("not in list") << "[!c]*" << 1;
    QTest::newRow("dot is literal") << "c.non" << -1;
    QTest::newRow("no match") << "xerox*" << -1;
}

void tst_print_primitives::findPrinterIndex()
{
    QFETCH(QString, pattern);
    QFETCH(int, expected);
    const QStringList printers{QStringLiteral("Canon"), QStringLiteral("hp LaserJet"), QStringLiteral("HP Deskjet"),
                               QStringLiteral("Epson 850")};
    QCOMPARE(int(FindPrinterIndex(pattern, printers)), expected);
}

// The result is what to append to line: spaces up to column start, then the field. In the first
// row line has 8 characters and start is 12, so 4 spaces come first; (10 - 3) / 2 = 3.5 rounds to
// 4 more before ABC. Centred text gets no spaces behind it, while left fields are filled to the
// width.
void tst_print_primitives::padGridText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("centre, half rounds to even") << 4 << "ABC" << 12 << 10 << "12345678" << "    " "    ABC";
    QTest::newRow("centre, 2.5 rounds to 2") << 3 << "ABCDE" << 0 << 10 << "" << "  ABCDE";
    QTest::newRow("right cuts to width from start") << 7 << "ABCDEFG" << 0 << 5 << "" << "ABCDE";
    QTest::newRow("right pads in front") << 8 << " 12 " << 2 << 6 << "" << "      12";
    QTest::newRow("left keeps leading spaces") << 0 << "  AB  " << 0 << 6 << "" << "  AB  ";
    QTest::newRow("general is left") << 9 << "AB" << 0 << 4 << "" << "AB  ";
    // The line already has 6 characters and start is 3, so no gap is added and the field follows
    // directly.
    QTest::newRow("line past start column") << 2 << "AB" << 3 << 3 << "123456" << "AB ";
    QTest::newRow("unknown code gives only the spaces") << 12 << "AB" << 4 << 3 << "12" << "  ";
    // Cutting first leaves two spaces and ABC; trimming and padding to 5 then gives the same text
    // again. Trimming first would give ABCDE.
    QTest::newRow("long text with spaces cut before trimming") << 6 << "  ABCDEF" << 0 << 5 << "" << "  ABC";
}

void tst_print_primitives::padGridText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, width);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(PadGridText(code, text, start, width, line, QString()), expected);
}

// PadText has its own codes: 0 is left, 1 right and 2 centre, whereas PadGridText centres on 3 and
// 4. With code 4 only the gap up to start = 2 comes back. Its left field also drops leading
// spaces, which PadGridText keeps.
void tst_print_primitives::padTextTrimsLeftFieldBothEnds()
{
    QString text = QStringLiteral("  AB");
    QCOMPARE(PadText(0, text, 0, 5, QString(), QString()), QStringLiteral("AB   "));
    QCOMPARE(PadText(1, text, 0, 5, QString(), QString()), QStringLiteral("   AB"));
    QCOMPARE(PadText(2, text, 0, 6, QString(), QString()), QStringLiteral("  AB"));
    QCOMPARE(PadText(4, text, 2, 6, QString(), QString()), QStringLiteral("  "));
}

// The text is passed by reference and the formatted number is written back to it, so a caller that
// needs the raw value must copy it first. 1234.50 has 7 characters and gets 3 spaces in front to
// reach 10. Text that is not a number ignores the format.
void tst_print_primitives::padGridTextFormatsTheCallersText()
{
    QString text = QStringLiteral("1234.5");
    QCOMPARE(PadGridText(7, text, 0, 10, QString(), QStringLiteral("0.00")), QStringLiteral("   1234.50"));
    QCOMPARE(text, QStringLiteral("1234.50"));
    QString name = QStringLiteral("Gravel");
    QCOMPARE(PadGridText(0, name, 0, 8, QString(), QStringLiteral("0.00")), QStringLiteral("Gravel  "));
    QCOMPARE(name, QStringLiteral("Gravel"));
}

void tst_print_primitives::wrapText()
{
    QStringList lines;
    WrapText(QStringLiteral("aaaa bbbb cccc"), 6, lines);
    // A break falls after a space, and that space stays at the end of its line. After the last
    // piece comes one more, empty line, which callers have to expect.
    QCOMPARE(lines, (QStringList{QStringLiteral("aaaa "), QStringLiteral("bbbb "), QStringLiteral("cccc"), QString()}));

    // The list still holds the earlier result; abcd at index 0 shows that each call starts it
    // afresh.
    WrapText(QStringLiteral("abcdefghij"), 4, lines); // no space: cut at the width
    QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}));

    WrapText(QStringLiteral("   "), 4, lines);
    for (const QString& l : lines)
        QVERIFY(l.isEmpty());
}

void tst_print_primitives::textBoxLines()
{
    QTextEdit box;
    // Wrapping at 12 columns forces soft breaks in the second paragraph, which has 25 characters.
    box.setLineWrapMode(QTextEdit::FixedColumnWidth);
    box.setLineWrapColumnOrWidth(12);
    box.setPlainText(QStringLiteral("short\nthe quick brown fox jumps"));
    const QStringList plain = GetTextBoxLines(&box, false);
    QVERIFY(plain.size() >= 3);
    QCOMPARE(plain.first(), QStringLiteral("short"));
    // Where the breaks fall depends on the font, so the pieces are joined instead of compared one
    // by one. The join also shows that the spaces at soft breaks are not lost.
    QCOMPARE(plain.mid(1).join(QString()), QStringLiteral("the quick brown fox jumps"));

    // With true, each line that ends a paragraph gets a carriage return and line feed, the last
    // one included. The number of lines stays the same.
    const QStringList ended = GetTextBoxLines(&box, true);
    QCOMPARE(ended.size(), plain.size());
    QCOMPARE(ended.first(), QStringLiteral("short\r\n"));
    QVERIFY(ended.last().endsWith(QLatin1String("\r\n")));
    QVERIFY(!ended.at(1).endsWith(QLatin1String("\r\n"))); // a soft break gets no line end
}

QTEST_MAIN(tst_print_primitives)
#include "tst_print_primitives.moc"
