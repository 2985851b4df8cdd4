// The grid snapshot: what a grid shows, read once, with the cell extras kept
// only where a cell has them; the alignment codes; building one by hand.
#include "platform/Colors.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridSnapshot.h"

#include <QHeaderView>
#include <QTest>

// Checks that a GridSnapshot taken from a live Grid holds the grid's texts, column settings, cell
// styles and fonts, that one filled by hand or in parts reads back the same way, and that Qt
// alignments map to the codes 0 to 9. The two alignment tests get their cases from a _data
// function, which Qt Test runs first; the others set up their own grid or snapshot and read it
// back. Snapshot rows count the heading as row 0, so the first data row is row 1.
class tst_GridSnapshot : public QObject {
    Q_OBJECT

private slots:
    void alignmentCodes_data()
    {
        // Codes 0 to 8 are three times the horizontal place (left 0, centre 1, right 2) plus the
        // vertical one (top 0, centre 1, bottom 2): right and bottom give 2 * 3 + 2 = 8. A missing
        // vertical flag counts as centre, so plain left is 1. Without a horizontal flag the code
        // is 9, general, even when a vertical flag is set.
        QTest::addColumn<int>("qt");
        QTest::addColumn<int>("code");
        QTest::newRow("none: general") << 0 << 9;
        QTest::newRow("left") << int(Qt::AlignLeft) << 1;
        QTest::newRow("left top") << int(Qt::AlignLeft | Qt::AlignTop) << 0;
        QTest::newRow("left bottom") << int(Qt::AlignLeft | Qt::AlignBottom) << 2;
        QTest::newRow("centre") << int(Qt::AlignCenter) << 4;
        QTest::newRow("centre top") << int(Qt::AlignHCenter | Qt::AlignTop) << 3;
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter) << 7;
        QTest::newRow("right bottom") << int(Qt::AlignRight | Qt::AlignBottom) << 8;
        // Qt gives AlignTrailing the same value as AlignRight, so this is right with no vertical
        // flag: 7.
        QTest::newRow("trailing") << int(Qt::AlignTrailing) << 7;
        QTest::newRow("vertical only: general") << int(Qt::AlignVCenter) << 9;
    }
    void alignmentCodes()
    {
        QFETCH(int, qt);
        QFETCH(int, code);
        QCOMPARE(GridAlign::codeOf(Qt::Alignment(qt)), code);
    }

    void shownAlignment_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shown");
        // Code 9 lets the text decide: a number goes right, also with a sign or decimals, and
        // other text goes left. "05-01-2024" starts with digits but is no number as a whole, so it
        // stays left. With codes 1, 4 and 6 the text has no say.
        QTest::newRow("general text") << 9 << "Rajkot" << int(Qt::AlignLeft);
        QTest::newRow("general number") << 9 << "12.50" << int(Qt::AlignRight);
        QTest::newRow("general negative") << 9 << "-3" << int(Qt::AlignRight);
        QTest::newRow("general date-like text") << 9 << "05-01-2024" << int(Qt::AlignLeft);
        QTest::newRow("left number") << 1 << "12" << int(Qt::AlignLeft);
        QTest::newRow("centred") << 4 << "x" << int(Qt::AlignHCenter);
        QTest::newRow("right text") << 6 << "x" << int(Qt::AlignRight);
    }
    void shownAlignment()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, shown);
        GridSnapshot s;
        s.addColumn(1000, code);
        s.addRow({QStringLiteral("Caption")});
        s.addRow({text});
        // The whole alignment value is compared, so shownAlignment must return the horizontal flag
        // alone; code 6 is right and top, yet AlignRight is all that is expected.
        QCOMPARE(s.shownAlignment(1, 0), Qt::Alignment(shown));
    }

    void readsWhatTheGridShows()
    {
        Grid g;
        g.setCols(4);
        g.setRows(1);
        g.setFixedRows(1);
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(0, c, QStringLiteral("C%1").arg(c));
        g.addRow({QStringLiteral("1"), QStringLiteral("Ravi"), QStringLiteral("Ravi"), QStringLiteral("10")});
        g.addRow({QStringLiteral("2"), QStringLiteral("Anil"), QString(), QStringLiteral("20")});
        g.addRow({QString(), QStringLiteral("Total"), QString(), QStringLiteral("30")});
        GridModel* m = g.gridModel();
        m->setCellData(3, 0, QStringLiteral("Line"));
        m->setCellData(3, 2, 4); // a column number as the data
        m->setForeColor(1, 1, QColor(0, 0, 255));
        m->setItalic(1, 1, true);
        m->setUnderline(2, 3, true);
        m->setFontSize(2, 3, 11);
        m->setRowBold(3, true);
        m->setAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        g.setColMerge(2, true);
        g.setColHidden(0, true);
        g.setColWidthTwips(1, 2000);
        // setRowHidden counts from the first row under the headings, while the model and the
        // snapshot count the heading too: 2 - 1 = 1 here is row 2 of the snapshot, "Anil".
        g.setRowHidden(2 - g.fixedRows(), true);
        QFont f(QStringLiteral("Courier New"), 11);
        f.setBold(true);
        g.setFont(f);

        const GridSnapshot s = GridSnapshot::of(g);
        QCOMPARE(s.colCount(), 4);
        QCOMPARE(s.rowCount(), 4);
        QCOMPARE(s.fixedRows, 1);
        QVERIFY(s.isDataRow(1) && !s.isDataRow(0));
        QVERIFY(s.columns[0].hidden && !s.columns[1].hidden);
        // The grid's widths are whole pixels, so twips need not come back exactly: at 96 dpi a
        // pixel is 15 twips, and 2000 becomes 133 pixels, or 1995 twips.
        QVERIFY(qAbs(s.columns[1].width - 2000) < 30);
        QVERIFY(s.columns[2].merge && !s.columns[1].merge);
        QCOMPARE(s.columns[3].align, GridAlign::RightCentre);
        QCOMPARE(s.columns[1].align, GridAlign::General);
        QCOMPARE(s.text(0, 3), QStringLiteral("C3"));
        QCOMPARE(s.text(1, 2), QStringLiteral("Ravi"));
        // A cell outside the grid reads as an empty text instead of failing.
        QCOMPARE(s.text(9, 9), QString());
        QVERIFY(!s.hiddenRow(1) && s.hiddenRow(2) && !s.hiddenRow(3));

        const GridSnapshot::Cell ravi = s.cell(1, 1);
        QCOMPARE(ravi.text, QStringLiteral("Ravi"));
        QCOMPARE(ravi.foreColor, Colors::rgbToOle(0, 0, 255));
        // The cell is not bold although the grid's font is: a cell's style holds what was set on
        // the cell or its row, and the grid's font is kept once, in fontBold.
        QVERIFY(ravi.italic && !ravi.bold && !ravi.underline);
        QCOMPARE(s.style(2, 3).fontSize, 11.0);
        QVERIFY(s.style(2, 3).underline);
        QCOMPARE(s.data(3, 0), QStringLiteral("Line"));
        // The data was given as the number 4 and is read back as text.
        QCOMPARE(s.data(3, 2), QStringLiteral("4"));
        for (int c = 0; c < 4; ++c)
            QVERIFY(s.style(3, c).bold); // from the row
        // Only the cells that have an extra keep one.
        QCOMPARE(s.rows[1].styles.size(), size_t(1));
        QVERIFY(s.rows[0].styles.empty());
        QVERIFY(s.style(1, 3).isPlain());

        QCOMPARE(s.fontName, f.family());
        QCOMPARE(s.fontSize, 11.0);
        QVERIFY(s.fontBold);
        QCOMPARE(s.headingBold, g.horizontalHeader()->font().bold());

        // A later change of the grid leaves the snapshot as it was.
        g.setTextMatrix(1, 1, QStringLiteral("Mohan"));
        QCOMPARE(s.text(1, 1), QStringLiteral("Ravi"));
    }

    // A long list copied out in parts (GridModel::copyRows) and put
    // together under the grid's headings reads as the snapshot of the whole
    // grid does, coded rows, numbers and texts beyond Latin-1 alike, with
    // the columns asked for left empty.
    void rowsCopiedInParts()
    {
        Grid g;
        GridModel* m = g.gridModel();
        m->startRows({QStringLiteral("Id"), QStringLiteral("Party"), QStringLiteral("Tons"), QStringLiteral("Pw")});
        GridModel::PackedTexts rows;
        for (int i = 1; i <= 3000; ++i) { // past the length where rows are kept coded
            rows.add(QString::number(i));
            rows.add(i % 5 == 0 ? QStringLiteral("\u0AB0\u0ABE\u0A9C %1").arg(i % 3) : QStringLiteral("PARTY %1").arg(i % 40));
            // Row 1234 gives "4.234": 1234 % 30 is 4, and 1234 % 1000 is 234, padded to three
            // digits where shorter.
            rows.add(QStringLiteral("%1.%2").arg(i % 30).arg(i % 1000, 3, 10, QLatin1Char('0')));
            rows.add(i % 7 == 0 ? QString() : QStringLiteral("pw%1").arg(i));
        }
        const GridModel::PackedTexts* all[] = {&rows};
        m->appendRows(all);
        g.setColHidden(0, true);

        const GridSnapshot whole = GridSnapshot::of(g);
        GridSnapshot parts = GridSnapshot::headingsOf(g);
        // headingsOf brings the columns and the heading row but no data, so the first part added
        // below lands at row 1.
        QCOMPARE(parts.rowCount(), 1);
        QCOMPARE(parts.colCount(), 4);
        QVERIFY(parts.columns[0].hidden);
        QCOMPARE(parts.text(0, 1), QStringLiteral("Party"));
        // The parts start at data rows 0, 700 and so on to 2800. The last one asks for rows up to
        // 3500 of 3000, so copyRows has to stop at the end for the row counts below to agree.
        for (int from = 0; from < m->dataRows(); from += 700) {
            GridModel::PackedTexts part;
            m->copyRows(from, from + 700, &part, {3});
            parts.addRows(part);
        }
        QCOMPARE(parts.rowCount(), whole.rowCount());
        for (int r = 1; r < whole.rowCount(); ++r) {
            QStringList expected = whole.rows[r].texts;
            // The column left out still keeps its place as an empty text, so each row has four
            // texts and the later columns would not shift.
            expected[3].clear();
            QCOMPARE(parts.rows[r].texts, expected);
        }
    }

    void builtByHand()
    {
        GridSnapshot s;
        s.addColumn(1000, GridAlign::LeftCentre);
        s.addRow({QStringLiteral("No")});
        // This row has one text more than there are columns; it must be kept until a column is
        // added for it.
        s.addRow({QStringLiteral("1"), QStringLiteral("extra")});
        QCOMPARE(s.addColumn(500), 1); // the rows grow with the columns
        QCOMPARE(s.text(1, 1), QStringLiteral("extra"));
        QCOMPARE(s.text(0, 1), QString());
        s.setText(0, 1, QStringLiteral("Name"));
        // There are two columns at this point, so the heading row has to grow to take a text at
        // index 3.
        s.setText(0, 3, QStringLiteral("beyond"));
        QCOMPARE(s.text(0, 3), QStringLiteral("beyond"));
        // styleAt makes the cell's extras on first use and must return the same ones on the second
        // call, or the row would hold two styles and the data and the bold would be split between
        // them.
        s.styleAt(1, 0).data = QStringLiteral("Eject");
        s.styleAt(1, 0).bold = true;
        QCOMPARE(s.rows[1].styles.size(), size_t(1));
        QCOMPARE(s.data(1, 0), QStringLiteral("Eject"));
        QVERIFY(s.cell(1, 0).bold);
        QCOMPARE(s.cell(1, 0).text, QStringLiteral("1"));
        QVERIFY(s.style(5, 0).isPlain());
    }
};

QTEST_MAIN(tst_GridSnapshot)
#include "tst_gridsnapshot.moc"
