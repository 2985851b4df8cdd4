// The grid: filling from a query, finding by prefix with and without the
// sorted shortcut, sorting, cell extras, heading rows, the comma-separated
// copy, and the widget's current row, auto search and signals.
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridTicks.h"
#include "platform/grid/GridSort.h"
#include "platform/grid/RowScratch.h"
#include "platform/grid/RowTexts.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>

namespace {
// A row generator: 100,000 vehicles in a scrambled order, key = i.
const char* kManyRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
    "SELECT i AS Id, printf('V%06d', (i * 7919) % 100003) AS Name, "
    "CASE i % 3 WHEN 0 THEN 'Rajkot' WHEN 1 THEN 'rajula' ELSE 'Morbi' END AS City, "
    "(i * 37) % 1000 AS Qty FROM n";

// The first data row whose cell begins with the prefix, found the slow way.
int bruteFind(const GridModel& m, const QString& prefix, int col)
{
    for (int r = m.fixedRows(); r < m.rows(); ++r)
        if (m.text(r, col).startsWith(prefix, Qt::CaseInsensitive))
            return r;
    return -1;
}
} // namespace

class tst_Grid : public QObject {
    Q_OBJECT

    Connection m_db;

    bool fill(GridModel& m, int rows)
    {
        bool ok = false;
        QSqlQuery q = m_db.query(QString::fromLatin1(kManyRows).arg(rows), {}, &ok);
        return ok && m.fill(q);
    }

private slots:
    void initTestCase()
    {
        ConnectionParams p;
        p.database = QStringLiteral(":memory:");
        QVERIFY(m_db.open(p));
    }

    void fillAndFindManyRows()
    {
        GridModel m;
        QVERIFY(fill(m, 100000));
        QCOMPARE(m.rows(), 100001);
        QCOMPARE(m.cols(), 4);
        QCOMPARE(m.rowTexts(0), QStringList({"Id", "Name", "City", "Qty"}));
        QCOMPARE(m.text(1, 0), QStringLiteral("1"));
        QCOMPARE(m.text(1, 1), QStringLiteral("V007919"));
        QCOMPARE(m.rowCount(), 100000);

        const QStringList prefixes = {"V0", "v00791", "V099999", "V1", "V100002", "V10000", "", "X", "V05", "v04999"};
        for (const QString& p : prefixes)
            QCOMPARE(m.findRow(p, 1), bruteFind(m, p, 1));

        // In text order the search halves; the answers stay those of a scan.
        m.sortBy(1, Qt::AscendingOrder, GridModel::SortMode::Text);
        QCOMPARE(m.textSortedColumn(), 1);
        QCOMPARE(m.text(1, 1), QStringLiteral("V000001"));
        for (const QString& p : prefixes)
            QCOMPARE(m.findRow(p, 1), bruteFind(m, p, 1));
        m.sortBy(1, Qt::DescendingOrder, GridModel::SortMode::Text);
        for (const QString& p : prefixes)
            QCOMPARE(m.findRow(p, 1), bruteFind(m, p, 1));

        // Ties: the first row of a block of equal-looking cities, either case.
        m.sortBy(2, Qt::AscendingOrder, GridModel::SortMode::Text);
        for (const QString& p : {QStringLiteral("raj"), QStringLiteral("RAJU"), QStringLiteral("m"), QStringLiteral("Rajkot"),
                                 QStringLiteral("z")})
            QCOMPARE(m.findRow(p, 2), bruteFind(m, p, 2));

        // A change in the sorted column makes the order unknown again.
        m.sortBy(1, Qt::AscendingOrder, GridModel::SortMode::Text);
        m.setText(5, 1, QStringLiteral("ZZZ"));
        QCOMPARE(m.textSortedColumn(), -1);
        QCOMPARE(m.findRow(QStringLiteral("zz"), 1), 5);
    }

    // The sort away from the window's thread: the order sortBy gives (rows
    // of equal keys in their order, either way), the current record kept;
    // rows added while the order is found are sorted with the others; a
    // stopped sort leaves the rows as they were.
    void sortApart()
    {
        Grid g;
        QVERIFY(fill(*g.gridModel(), 20000));
        GridModel same;
        QVERIFY(fill(same, 20000));
        const auto sameRows = [&](const GridModel& m) {
            for (int r = 0; r < m.rows(); ++r)
                if (g.textMatrix(r, 0) != m.text(r, 0))
                    return false;
            return g.rows() == m.rows();
        };
        g.setCurrentCell(7, 1);
        const QString id = g.textMatrix(7, 0);
        GridSort sorting(&g);
        const std::pair<int, Qt::SortOrder> sorts[] = {
            {3, Qt::DescendingOrder}, {2, Qt::AscendingOrder}, {2, Qt::DescendingOrder}, {1, Qt::AscendingOrder}};
        for (const auto& [column, order] : sorts) {
            sorting.start(column, order);
            QTRY_VERIFY(!sorting.running());
            same.sortBy(column, order, GridModel::SortMode::Generic);
            QVERIFY2(sameRows(same), qPrintable(QStringLiteral("column %1").arg(column)));
            QCOMPARE(g.textMatrix(g.row(), 0), id);
            QCOMPARE(g.gridModel()->textSortedColumn(), same.textSortedColumn());
        }

        GridSort::holdSorts(true);
        sorting.start(0, Qt::DescendingOrder, GridModel::SortMode::Numeric);
        g.gridModel()->addRow({QStringLiteral("20001"), QStringLiteral("NEW"), QStringLiteral("Morbi"),
                               QStringLiteral("5")});
        GridSort::holdSorts(false);
        QTRY_VERIFY(!sorting.running());
        QCOMPARE(g.rows(), 20002);
        for (int r = 1; r < g.rows(); ++r)
            QCOMPARE(g.textMatrix(r, 0), QString::number(20002 - r));

        GridSort::holdSorts(true);
        sorting.start(1, Qt::AscendingOrder);
        sorting.stop();
        GridSort::holdSorts(false);
        QVERIFY(!sorting.running());
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("20001"));
    }

    // A row keeps its texts in one block: Latin-1 while it can, UTF-16 once
    // a text needs it, and back; empty texts, a very long text and edits
    // read back as written. A year's list costs less than twice its texts.
    void compactRows()
    {
        const QString gujarati = QStringLiteral("\u0AB0\u0ABE\u0A9C\u0A95\u0ACB\u0A9F");
        const QString truck = QStringLiteral("\U0001F69A GJ01");
        const QString longText(70000, QLatin1Char('x'));
        const QList<QStringList> rows = {
            {QString(), QString(), QString()},
            {QStringLiteral("Caf\u00E9"), QString(), QStringLiteral("12.500")},
            {gujarati, truck, QString()},
            {longText, QStringLiteral("end"), QStringLiteral("\u00E9")},
            // Latin-1 beyond ASCII through a long run, narrowed to a byte each
            {QStringLiteral("Sh\u00F6ne Stra\u00DFe Quarry Office \u00FF\u00E9\u00C9 Ltd."), QStringLiteral("\u00A0x"),
             QStringLiteral("0123456789abcdef\u00FF")},
        };
        for (const QStringList& cells : rows) {
            RowTexts t(cells);
            QCOMPARE(t.toList(3), cells);
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(t.at(c).size(), cells[c].size());
                QCOMPARE(t.at(c).compare(cells[c], Qt::CaseSensitive), 0);
            }
            QCOMPARE(t.text(7), QString()); // beyond its texts: empty
        }
        RowTexts t(QStringList{QStringLiteral("AB"), QStringLiteral("cd")});
        t.set(1, gujarati);
        QCOMPARE(t.toList(2), QStringList({"AB", gujarati}));
        t.set(1, QStringLiteral("CD"));
        t.set(3, QStringLiteral("four"));
        QCOMPARE(t.toList(4), QStringList({"AB", "CD", "", "four"}));
        t.resize(1);
        QCOMPARE(t.toList(2), QStringList({"AB", ""}));
        const RowTexts copy = t;
        t.set(0, QString());
        QCOMPARE(copy.text(0), QStringLiteral("AB"));
        QCOMPARE(t.bytes(), size_t(0));

        // Mixed rows sort and search as their texts do.
        GridModel m;
        m.setCols(1);
        const QStringList words = {QStringLiteral("\u00E9clair"), QStringLiteral("Eclair"), gujarati,
                                   QStringLiteral("apple"), truck, QStringLiteral("\u00C9CLAT")};
        for (const QString& w : words)
            m.addRow({w});
        m.sortBy(0, Qt::AscendingOrder, GridModel::SortMode::Text);
        QStringList sorted = words;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        for (int i = 0; i < sorted.size(); ++i)
            QCOMPARE(m.text(i + 1, 0), sorted[i]);
        QCOMPARE(m.findRow(QStringLiteral("\u00E9CL"), 0), bruteFind(m, QStringLiteral("\u00E9CL"), 0));
        QCOMPARE(m.findRow(gujarati.left(2), 0), bruteFind(m, gujarati.left(2), 0));

        // A list of 100,000 rows keeps less than twice its texts' bytes.
        GridModel big;
        QVERIFY(fill(big, 100000));
        qint64 raw = 0;
        for (int r = 0; r < big.rows(); ++r)
            for (int c = 0; c < big.cols(); ++c)
                raw += big.text(r, c).toUtf8().size();
        QVERIFY2(double(big.heldBytes()) < 2.0 * double(raw),
                 qPrintable(QStringLiteral("%1 bytes kept for %2").arg(big.heldBytes()).arg(raw)));
    }

    // Appended rows keep the texts their columns repeat once and numbers
    // as numbers; every text reads back as it was appended, also numbers
    // that would not be written out the same way ("007", "+5", "1."), and
    // the rows sort, search, change and copy as their texts do.
    void codedRows()
    {
        const QStringList odd = {"007", "+5", "1.", ".5", "-", "-0", "-0.000", "12.3456", "4294967295", "4294967296",
                                 "-25.340", "0.000", "1e5", "1.2.3", "12 ", "\u00E9t\u00E9", QString(120, QLatin1Char('x')),
                                 QString(70000, QLatin1Char('y')), "0", "00", "-.5", "99999999.999", "3.14159"};
        GridModel m;
        m.setCols(5);
        m.beginAppend();
        QList<QStringList> rows;
        for (int i = 0; i < 6000; ++i) {
            // A serial, a date of a few hundred, one of 300 words (past the
            // one-byte numbers), an odd text, a quantity.
            const QStringList cells = {QString::number(i + 1),
                                       QDate(2026, 4, 1).addDays(i / 20).toString(QStringLiteral("dd-MM-yyyy")),
                                       QStringLiteral("Word %1").arg(i % 300), odd[i % odd.size()],
                                       QString::number((i * 37) % 4000 / 100.0, 'f', 3)};
            rows << cells;
            m.appendRow(QStringList(cells));
        }
        m.endAppend();
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(m.rowTexts(i + 1), rows[i]);
        QCOMPARE(m.findRow(QStringLiteral("word 29"), 2), 30);
        QCOMPARE(m.findRow(QStringLiteral("1e"), 3), bruteFind(m, QStringLiteral("1e"), 3));

        GridModel copy;
        copy.copyFrom(m, {4});
        m.setText(5, 2, QStringLiteral("changed"));
        m.setText(5, 4, QStringLiteral("-1.000"));
        QCOMPARE(m.rowTexts(5), QStringList({"5", "01-04-2026", "changed", "-", "-1.000"}));
        QCOMPARE(copy.rowTexts(5), QStringList({"5", "01-04-2026", "Word 4", "-", ""}));

        m.sortBy(2, Qt::AscendingOrder, GridModel::SortMode::Text);
        QCOMPARE(m.text(1, 2), QStringLiteral("changed"));
        QCOMPARE(m.findRow(QStringLiteral("word 299"), 2), bruteFind(m, QStringLiteral("word 299"), 2));
        for (int r = 3; r < m.rows(); ++r)
            QVERIFY(m.text(r - 1, 2).compare(m.text(r, 2), Qt::CaseInsensitive) <= 0);
        m.sortBy(4, Qt::DescendingOrder, GridModel::SortMode::Numeric);
        QCOMPARE(m.text(1, 4), QStringLiteral("39.990"));
        QCOMPARE(m.text(m.rows() - 1, 4), QStringLiteral("-1.000"));

        // Cut back to its heading, the grid starts over.
        m.clearData();
        m.appendRow(QStringList{"1", "x", "-0", "", "5"});
        QCOMPARE(m.rowTexts(1), QStringList({"1", "x", "-0", "", "5"}));
    }

    // A summary of a few hundred rows and hundreds of columns (a date's
    // tons of each truck) keeps its figures in the rows: within twice the
    // bytes of its texts, every text read back as it was appended. A long
    // list keeps a figure its column repeats ("0.000") once, a byte a row.
    void wideShortList()
    {
        const auto filled = [](GridModel& m, int rows, int cols, const std::function<QString(int, int)>& text) {
            m.setCols(cols);
            m.beginAppend();
            qint64 raw = 0;
            for (int r = 0; r < rows; ++r) {
                QStringList cells;
                for (int c = 0; c < cols; ++c)
                    cells << text(r, c);
                for (const QString& t : std::as_const(cells))
                    raw += t.size();
                m.appendRow(QStringList(cells));
                for (int c = 0; c < cols; ++c)
                    if (m.text(r + 1, c) != cells[c])
                        return qint64(-1);
            }
            m.endAppend();
            return raw;
        };
        // Four cells in ten hold a figure.
        GridModel wide;
        const qint64 raw = filled(wide, 365, 600, [](int r, int c) {
            const int v = (r * 7919 + c * 104729) % 30000;
            return v % 10 < 4 ? QString::number(8 + v / 1000.0, 'f', 3) : QString();
        });
        QVERIFY(raw > 0);
        QVERIFY2(double(wide.heldBytes()) < 2.0 * double(raw),
                 qPrintable(QStringLiteral("%1 bytes kept for %2").arg(wide.heldBytes()).arg(raw)));

        GridModel zeros, none;
        QVERIFY(filled(zeros, 20000, 2,
                       [](int r, int c) { return c == 0 ? QString::number(r + 1) : QStringLiteral("0.000"); })
                > 0);
        QVERIFY(filled(none, 20000, 1, [](int r, int) { return QString::number(r + 1); }) > 0);
        const double perRow = double(zeros.heldBytes() - none.heldBytes()) / 20000.0;
        QVERIFY2(perRow <= 1.1, qPrintable(QStringLiteral("%1 bytes a row for 0.000").arg(perRow)));
    }

    void findFrom()
    {
        GridModel m;
        QVERIFY(fill(m, 30));
        const int first = m.findRow(QStringLiteral("raj"), 2);
        QCOMPARE(first, 1);
        QCOMPARE(m.findRow(QStringLiteral("raj"), 2, 2), 3);
        QCOMPARE(m.findRowWrapping(QStringLiteral("rajula"), 2, 28), 28);
        QCOMPARE(m.findRowWrapping(QStringLiteral("rajula"), 2, 29), 1); // wraps to the top
        QCOMPARE(m.findRowWrapping(QStringLiteral("morbi"), 2, 30), 2);
        QCOMPARE(m.findRow(QStringLiteral("raj"), 9), -1);              // no such column
    }

    void genericSort()
    {
        GridModel m;
        m.setCols(2);
        for (const char* t : {"10", "b", "9", "A", "-1.5", "", "a"})
            m.addRow({QString::fromLatin1(t), QString::number(m.rows())});
        m.sortBy(0, Qt::AscendingOrder, GridModel::SortMode::Generic);
        QStringList got;
        for (int r = 1; r < m.rows(); ++r)
            got << m.text(r, 0);
        // Numbers by value first, then texts with case ignored; equal texts
        // keep their order.
        QCOMPARE(got, QStringList({"-1.5", "9", "10", "", "A", "a", "b"}));
        QCOMPARE(m.text(5, 1), QStringLiteral("4")); // "A" was added before "a"
        QCOMPARE(m.textSortedColumn(), -1);          // numbers: no halving
        m.sortBy(0, Qt::DescendingOrder, GridModel::SortMode::Generic);
        QCOMPARE(m.text(1, 0), QStringLiteral("b"));
        QCOMPARE(m.text(m.rows() - 1, 0), QStringLiteral("-1.5"));
    }

    void extrasFollowTheirRow()
    {
        GridModel m;
        m.setCols(3);
        m.addRow({"b", "1", ""});
        m.addRow({"a", "2", ""});
        m.setBold(1, 1, true);
        m.setForeColor(1, 0, Qt::red);
        m.setRowBackColor(1, Qt::yellow);
        m.setCheckState(1, 2, Qt::Checked);
        m.setCellData(1, 0, QStringLiteral("Line"));
        m.sort(0, Qt::AscendingOrder);
        QCOMPARE(m.text(2, 0), QStringLiteral("b"));
        QVERIFY(m.bold(2, 1));
        QVERIFY(!m.bold(1, 1));
        QCOMPARE(m.foreColor(2, 0), QColor(Qt::red));
        QCOMPARE(m.backColor(2, 1), QColor(Qt::yellow)); // from the row
        QVERIFY(!m.backColor(1, 1).isValid());
        QCOMPARE(m.checkState(2, 2), Qt::Checked);
        QVERIFY(!m.hasCheck(1, 2));
        QCOMPARE(m.cellData(2, 0).toString(), QStringLiteral("Line"));

        // The view's roles, and a click on the check box through setData.
        const QModelIndex box = m.cellIndex(2, 2);
        QCOMPARE(m.data(box, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(m.flags(box) & Qt::ItemIsUserCheckable);
        QVERIFY(!(m.flags(m.cellIndex(1, 2)) & Qt::ItemIsUserCheckable));
        QVERIFY(m.setData(box, int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(m.checkState(2, 2), Qt::Unchecked);
        QVERIFY(m.data(m.cellIndex(2, 1), Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m.data(m.cellIndex(1, 1), Qt::FontRole).isValid());

        // General alignment: numbers to the right; a column's own wins.
        QCOMPARE(m.data(m.cellIndex(1, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(!m.data(m.cellIndex(1, 0), Qt::TextAlignmentRole).isValid());
        m.setAlignment(1, Qt::AlignCenter);
        QCOMPARE(m.data(m.cellIndex(1, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }

    // A row given another's look reads the same styles; a change to either
    // afterwards is its own. Looks go with their rows through inserts,
    // removals and sorting, and a row that goes lets its look go.
    void looksSharedUntilChanged()
    {
        GridModel m;
        m.setCols(3);
        for (const char* t : {"c", "a", "b", "d"})
            m.addRow({QLatin1String(t)});
        m.setBold(1, 1, true);
        m.setRowForeColor(1, Qt::blue);
        m.setRowRule(1, Qt::red, 2);
        m.setCellData(1, 0, QStringLiteral("Line"));
        m.copyLook(1, 2);
        m.copyLook(1, 3);
        for (int r : {1, 2, 3}) {
            QVERIFY(m.bold(r, 1));
            QCOMPARE(m.foreColor(r, 2), QColor(Qt::blue));
            int width = 0;
            QCOMPARE(m.rowRule(r, &width), QColor(Qt::red));
            QCOMPARE(width, 2);
            QCOMPARE(m.cellData(r, 0).toString(), QStringLiteral("Line"));
        }
        m.setBold(2, 1, false);
        m.setForeColor(3, 0, Qt::green);
        QVERIFY(m.bold(1, 1) && !m.bold(2, 1) && m.bold(3, 1));
        QCOMPARE(m.foreColor(3, 0), QColor(Qt::green));
        QCOMPARE(m.foreColor(1, 0), QColor(Qt::blue));
        QCOMPARE(m.foreColor(2, 0), QColor(Qt::blue));
        m.copyLook(4, 1); // a row without a look takes none
        QVERIFY(!m.bold(1, 1) && !m.foreColor(1, 0).isValid() && !m.rowRule(1).isValid());

        // c (none), a (not bold), b (green), d (none): sorted, one inserted, one removed.
        m.sortBy(0, Qt::AscendingOrder, GridModel::SortMode::Text); // a, b, c, d
        QCOMPARE(m.foreColor(1, 1), QColor(Qt::blue));
        QVERIFY(!m.bold(1, 1));
        QCOMPARE(m.foreColor(2, 0), QColor(Qt::green));
        QVERIFY(m.bold(2, 1));
        QVERIFY(!m.foreColor(3, 0).isValid());
        m.insertRowAt(2, {QStringLiteral("x")});
        QVERIFY(!m.foreColor(2, 0).isValid());
        QCOMPARE(m.foreColor(3, 0), QColor(Qt::green));
        m.removeRowAt(1);
        QCOMPARE(m.foreColor(2, 0), QColor(Qt::green));
        m.setRows(2);
        m.addRow({QStringLiteral("y")});
        QVERIFY(!m.foreColor(2, 0).isValid());
        QVERIFY(!m.bold(2, 1));
        m.setBold(2, 2, true); // a look let go and made again holds nothing of before
        QVERIFY(m.bold(2, 2));
        QVERIFY(!m.bold(2, 1) && !m.foreColor(2, 0).isValid());
        QVERIFY(!m.bold(1, 2));
    }

    // The rows' record keys go with their rows through inserts, removals,
    // sorting, growing and shrinking; a row never given one has none.
    void recordKeysFollowTheirRow()
    {
        GridModel m;
        m.setCols(1);
        for (const char* t : {"c", "a", "b"})
            m.addRow({QLatin1String(t)});
        m.setRowData(1, 30);
        m.setRowData(3, 20);
        m.insertRowAt(2, {QStringLiteral("d")});
        QVERIFY(!m.hasRowData(2));
        QCOMPARE(m.rowData(4), qint64(20));
        m.setRowData(2, 0); // a key of 0 is a key
        m.sort(0, Qt::AscendingOrder); // a, b, c, d
        const QList<std::pair<QString, qint64>> sorted{{"a", -1}, {"b", 20}, {"c", 30}, {"d", 0}};
        for (int i = 0; i < sorted.size(); ++i) {
            QCOMPARE(m.text(i + 1, 0), sorted[i].first);
            QCOMPARE(m.hasRowData(i + 1), sorted[i].second >= 0);
            QCOMPARE(m.rowData(i + 1), std::max<qint64>(sorted[i].second, 0));
        }
        m.removeRowAt(2);
        QCOMPARE(m.rowData(2), qint64(30));
        m.clearRowData(2);
        QVERIFY(!m.hasRowData(2));
        m.setRows(6);
        QVERIFY(!m.hasRowData(5));
        QVERIFY(m.hasRowData(3));
        m.clearData();
        m.addRow({QStringLiteral("e")});
        QVERIFY(!m.hasRowData(1));
        QVERIFY(!m.hasRowData(0));
    }

    // Rows made in a scratch: texts viewed, written and kept, Latin-1 and
    // wider ones in one row; each row begins empty.
    void rowsFromScratch()
    {
        GridModel m;
        m.setCols(4);
        RowScratch s(4);
        const QString name = QStringLiteral("\u0AB0\u0ABE\u0A9C \u00E9");
        s.view(0, name);
        std::memcpy(s.room(1), "12.50", 5);
        s.written(1, 5);
        s.own(3, QStringLiteral("kept"));
        m.beginAppend();
        m.appendRow(s.texts());
        s.clear();
        s.written(2, 0);
        s.view(9, name); // no such column
        m.appendRow(s.texts());
        s.clear();
        std::memcpy(s.room(3), "7", 1);
        s.written(3, 1);
        m.appendRow(s.texts());
        m.endAppend();
        QCOMPARE(m.rowTexts(1), QStringList({name, "12.50", "", "kept"}));
        QCOMPARE(m.rowTexts(2), QStringList({"", "", "", ""}));
        QCOMPARE(m.rowTexts(3), QStringList({"", "", "", "7"}));
        QCOMPARE(m.rowCount(), 3);

        // A heading row that was appended outlives the data rows let go
        // with it, and the rows appended after.
        GridModel h;
        h.setCols(1);
        h.setRows(0);
        h.appendRow(QStringList{QStringLiteral("Heading")});
        for (int i = 0; i < 5000; ++i)
            h.appendRow(QStringList{QStringLiteral("row %1").arg(i)});
        h.clearData();
        for (int i = 0; i < 5000; ++i)
            h.appendRow(QStringList{QStringLiteral("again %1").arg(i)});
        QCOMPARE(h.text(0, 0), QStringLiteral("Heading"));
        QCOMPARE(h.text(5000, 0), QStringLiteral("again 4999"));
    }

    // Rows read elsewhere come in parts (GridModel::PackedTexts): the grid
    // made anew with its headings, then each part's rows appended in turn,
    // the views told of rows inserted, not reset, so the current cell and
    // the top row shown stay where they were; the texts as packed (wide or
    // not, empty ones too) and coded like the rows of a fill.
    void rowsInParts()
    {
        Grid g;
        g.resize(400, 200);
        GridModel* m = g.gridModel();
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(m, &QAbstractItemModel::rowsInserted);
        m->startRows({QStringLiteral("Id"), QStringLiteral("Name")});
        QCOMPARE(resets.size(), 1);
        QCOMPARE(m->rows(), 1);
        QCOMPARE(m->cols(), 2);
        QCOMPARE(m->text(0, 1), QStringLiteral("Name"));
        const auto part = [](int from, int n) {
            GridModel::PackedTexts p;
            for (int i = from; i < from + n; ++i) {
                p.add(QString::number(i));
                p.add(i % 3 == 0 ? QString() : QStringLiteral("\u0AB0 party %1").arg(i % 7));
            }
            return p;
        };
        const GridModel::PackedTexts a = part(1, 50);
        const GridModel::PackedTexts* first[] = {&a};
        m->appendRows(first);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setCurrentCell(20, 1);
        g.setTopRow(15);
        QCOMPARE(g.topRow(), 15);
        const GridModel::PackedTexts b = part(51, 2000), c = part(2051, 3000);
        const GridModel::PackedTexts* more[] = {&b, &c};
        m->appendRows(more);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted.at(1).at(1).toInt(), 50); // model rows 50..5049
        QCOMPARE(inserted.at(1).at(2).toInt(), 5049);
        QCOMPARE(m->rows(), 5051);
        QCOMPARE(g.row(), 20);
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.topRow(), 15);
        QCOMPARE(m->rowTexts(3), QStringList({"3", ""}));
        QCOMPARE(m->rowTexts(5050), QStringList({"5050", QStringLiteral("\u0AB0 party %1").arg(5050 % 7)}));
        QCOMPARE(g.findRow(QStringLiteral("4999"), 0), 4999);
    }

    // Rows added below the shown ones (a long list still reading) move the
    // scroll bar and paint no cell again; rows that come into view, a sort
    // and a grid made anew paint the cells as always.
    void rowsAddedBelowPaintNothing()
    {
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                count += e->type() == QEvent::Paint;
                return false;
            }
        } paints;
        const auto part = [](int from, int n) {
            GridModel::PackedTexts p;
            for (int i = from; i < from + n; ++i) {
                p.add(QString::number(i));
                p.add(QStringLiteral("party %1").arg(i % 7));
            }
            return p;
        };
        const auto settled = [&](Grid&) {
            // The view lays its rows out on a timer, then paints.
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            const int n = paints.count;
            paints.count = 0;
            return n;
        };
        for (const int shown : {40, 3}) { // rows filling the grid, and rows leaving room under them
            Grid g;
            g.resize(400, 200);
            GridModel* m = g.gridModel();
            m->startRows({QStringLiteral("Id"), QStringLiteral("Name")});
            const GridModel::PackedTexts first = part(1, shown);
            const GridModel::PackedTexts* firstRows[] = {&first};
            m->appendRows(firstRows);
            g.show();
            QVERIFY(QTest::qWaitForWindowExposed(&g));
            g.viewport()->installEventFilter(&paints);
            settled(g);
            const int scrollBefore = g.verticalScrollBar()->maximum();
            const GridModel::PackedTexts more = part(shown + 1, 5000);
            const GridModel::PackedTexts* moreRows[] = {&more};
            m->appendRows(moreRows);
            const int painted = settled(g);
            QVERIFY(g.verticalScrollBar()->maximum() > scrollBefore);
            if (shown == 40)
                QCOMPARE(painted, 0);
            else
                QVERIFY(painted > 0);
            QCOMPARE(g.textMatrix(g.topRow(), 0), QStringLiteral("1"));
            // Sorted: the rows shown change.
            m->sortBy(1, Qt::DescendingOrder, GridModel::SortMode::Text);
            QVERIFY(settled(g) > 0);
            // Scrolled down, rows added below are out of view as well.
            g.setTopRow(2000);
            settled(g);
            const GridModel::PackedTexts last = part(shown + 5001, 100);
            const GridModel::PackedTexts* lastRows[] = {&last};
            m->appendRows(lastRows);
            QCOMPARE(settled(g), 0);
            QCOMPARE(g.topRow(), 2000);
            // Made anew.
            m->startRows({QStringLiteral("Id"), QStringLiteral("Name")});
            QVERIFY(settled(g) > 0);
            g.viewport()->removeEventFilter(&paints);
        }
    }

    // Check boxes go with their rows as the keys do; a column cut away takes
    // its boxes along; a year's list with a tick box and a key in every row
    // holds little more than its texts.
    void ticksFollowTheirRow()
    {
        GridModel m;
        m.setCols(3);
        for (const char* t : {"c", "a", "b"})
            m.addRow({QString(), QLatin1String(t)});
        m.beginAppend();
        for (int r = 1; r < m.rows(); ++r)
            m.setCheckState(r, 0, Qt::Unchecked);
        m.endAppend();
        m.setCheckState(1, 0, Qt::Checked);    // c
        m.setCheckState(2, 2, Qt::Unchecked); // a's second box
        m.insertRowAt(2, {QString(), QStringLiteral("d")});
        QVERIFY(!m.hasCheck(2, 0));
        m.sortBy(1, Qt::AscendingOrder, GridModel::SortMode::Text); // a, b, c, d
        const QList<int> col0{Qt::Unchecked, Qt::Unchecked, Qt::Checked, -1};
        for (int i = 0; i < col0.size(); ++i) {
            QCOMPARE(m.hasCheck(i + 1, 0), col0[i] >= 0);
            QCOMPARE(m.data(m.cellIndex(i + 1, 0), Qt::CheckStateRole),
                     col0[i] >= 0 ? QVariant(col0[i]) : QVariant());
        }
        QVERIFY(m.hasCheck(1, 2));
        QVERIFY(!m.hasCheck(2, 2));
        m.removeRowAt(1); // a
        QCOMPARE(m.checkState(2, 0), Qt::Checked);
        QVERIFY(!m.hasCheck(1, 2));
        m.removeCheck(2, 0);
        QVERIFY(!m.hasCheck(2, 0));
        m.setCheckState(2, 2, Qt::Checked);
        m.setCols(2);
        m.setCols(3);
        QVERIFY(!m.hasCheck(2, 2));
        QVERIFY(m.hasCheck(1, 0));
        m.setRows(2);
        m.setRows(4);
        QVERIFY(m.hasCheck(1, 0));
        QVERIFY(!m.hasCheck(3, 0));
        m.clearData();
        m.addRow({QStringLiteral("e")});
        QVERIFY(!m.hasCheck(1, 0));

        GridModel plain, ticked;
        QVERIFY(fill(plain, 100000));
        QVERIFY(fill(ticked, 100000));
        ticked.beginAppend();
        for (int r = ticked.fixedRows(); r < ticked.rows(); ++r) {
            ticked.setCheckState(r, 0, Qt::Unchecked);
            ticked.setRowData(r, r);
        }
        ticked.endAppend();
        const double perRow = double(ticked.heldBytes() - plain.heldBytes()) / 100000.0;
        QVERIFY2(perRow <= 10.0, qPrintable(QStringLiteral("%1 bytes a row for a box and a key").arg(perRow)));
    }

    // A click on the tick column's heading while the rows come ticks the
    // rows still to come; a read that fails on the way leaves that for the
    // list's next read, whose rows then all come ticked.
    void tickingEveryRowOutlivesAFailedRead()
    {
        QTemporaryDir dir;
        ConnectionParams p;
        p.driver = QStringLiteral("QSQLITE");
        p.database = dir.filePath(QStringLiteral("list.db"));
        Grid g;
        g.setCols(2);
        useGridTicks(&g);
        GridFeed feed(g.gridModel());
        feed.setBatchRows(1, 1);
        tickComingRows(&g, &feed);
        g.resize(300, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const auto rows = [](int n, QSemaphore* before) {
            return [n, before](Connection&, const GridFeed::AddRow& add) {
                for (int i = 0; i < n; ++i) {
                    if (before && i == 3) {
                        before->acquire(); // the heading is clicked meanwhile; then the read fails
                        return false;
                    }
                    if (!add({{QString(), QString::number(i)}, std::nullopt, false}))
                        return false;
                }
                return true;
            };
        };
        const auto shape = [&feed] { feed.setRowShape({{QString(), QStringLiteral("Entry")}, nullptr, true}); };
        QSemaphore clicked;
        shape();
        feed.start(p, rows(10, &clicked));
        QTRY_COMPARE(g.rows(), g.fixedRows() + 3);
        QHeaderView* heading = g.horizontalHeader();
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(0) + 4, heading->height() / 2));
        QCOMPARE(g.gridModel()->checkState(g.fixedRows(), 0), Qt::Checked);
        clicked.release();
        QTRY_VERIFY(!feed.running());

        shape();
        feed.start(p, rows(10, nullptr));
        QTRY_VERIFY(!feed.running());
        QCOMPARE(g.rows(), g.fixedRows() + 10);
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            QCOMPARE(g.gridModel()->checkState(r, 0), Qt::Checked);
    }

    void fontFlagsAndMerge()
    {
        GridModel m;
        m.setCols(3);
        m.addRow({"b", "1", ""});
        m.addRow({"a", "2", ""});
        m.setItalic(1, 1, true);
        m.setUnderline(1, -1, true); // the whole row
        m.setUnderline(1, 2, false); // but this cell
        m.setFontSize(1, 0, 12);
        m.sort(0, Qt::AscendingOrder);
        // The flags went with their row.
        QVERIFY(m.italic(2, 1));
        QVERIFY(!m.italic(2, 0));
        QVERIFY(m.underline(2, 0) && m.underline(2, 1));
        QVERIFY(!m.underline(2, 2));
        QCOMPARE(m.fontSize(2, 0), 12.0);
        QCOMPARE(m.fontSize(2, 1), 0.0);
        QVERIFY(!m.italic(1, 1) && !m.underline(1, 1) && m.fontSize(1, 0) == 0);
        const QFont f = m.data(m.cellIndex(2, 0), Qt::FontRole).value<QFont>();
        QVERIFY(f.underline() && !f.italic() && !f.bold());
        QCOMPARE(f.pointSizeF(), 12.0);
        QVERIFY(m.data(m.cellIndex(2, 1), Qt::FontRole).value<QFont>().italic());
        QVERIFY(!m.data(m.cellIndex(1, 0), Qt::FontRole).isValid());

        Grid g;
        g.setCols(3);
        QVERIFY(!g.colMerge(1));
        g.setColMerge(1, true);
        QVERIFY(g.colMerge(1) && !g.colMerge(2));
        g.setColMerge(1, false);
        QVERIFY(!g.colMerge(1));
    }

    void headingRows()
    {
        GridModel m;
        m.setCols(2);
        m.setFixedRows(2);
        m.setText(0, 0, QStringLiteral("Weight"));
        m.setText(1, 0, QStringLiteral("(Kg)"));
        m.addRow({"100", "x"});
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Weight\n(Kg)"));
        QVERIFY(!m.isDataRow(1));
        QVERIFY(m.isDataRow(2));
        QCOMPARE(m.findRow(QStringLiteral("("), 0), -1); // headings are not searched
        QCOMPARE(m.findRow(QStringLiteral("1"), 0), 2);
        m.clearData();
        QCOMPARE(m.rows(), 2);
        QCOMPARE(m.text(0, 0), QStringLiteral("Weight"));
    }

    // A heading meant to span both heading rows (the same text in each) is
    // shown once; different lines stay two.
    void headingSpanningRows()
    {
        GridModel m;
        m.setCols(3);
        m.setFixedRows(2);
        const char* rows[2][3] = {{"Select", "Party", "Unit"}, {"Select", "Name", ""}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                m.setText(r, c, QString::fromLatin1(rows[r][c]));
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Select"));
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Party\nName"));
        QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Unit\n"));
    }

    // Sizing to the contents measures a heading of two lines by its longer line.
    void twoLineHeadingWidth()
    {
        Grid g;
        g.setCols(1);
        g.setRows(1);
        g.setTextMatrix(0, 0, QStringLiteral("Select For\nJSON File"));
        g.addRow({QStringLiteral("x")});
        g.autoSize();
        const QFontMetrics fm = g.horizontalHeader()->fontMetrics();
        QVERIFY(g.colWidth(0) > fm.horizontalAdvance(QStringLiteral("Select For")));
        QVERIFY(g.colWidth(0) < fm.horizontalAdvance(QStringLiteral("Select ForJSON File")));
    }

    // A total row (the "Line" marker) has a rule over and under it on the
    // screen as on paper; with "LineFCol" only over its columns.
    void totalRowRules()
    {
        Grid g;
        g.setCols(4);
        g.setRows(1);
        g.setShowGrid(false);
        for (int i = 0; i < 4; ++i)
            g.addRow({QStringLiteral("r%1").arg(i), QStringLiteral("x"), QStringLiteral("1")});
        const int total = g.addRow({QString(), QStringLiteral("Total"), QStringLiteral("4")});
        g.gridModel()->setCellData(total, 0, QStringLiteral("Line"));
        const int part = g.addRow({QString(), QStringLiteral("Part"), QStringLiteral("2")});
        g.gridModel()->setCellData(part, 0, QStringLiteral("Line"));
        g.gridModel()->setCellData(part, 1, QStringLiteral("LineFCol"));
        g.gridModel()->setCellData(part, 2, 2);
        g.gridModel()->setCellData(part, 3, 3);
        g.addRow({QStringLiteral("r9"), QStringLiteral("y"), QStringLiteral("1")});
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage shot = g.viewport()->grab().toImage();
        const auto ruled = [&](int r, int c, bool bottom) {
            const QRect cell = g.visualRect(g.gridModel()->cellIndex(r, c));
            const int y = bottom ? cell.bottom() : cell.top();
            for (int x = cell.left() + 2; x < cell.right() - 2; ++x)
                if (QColor(shot.pixel(x, y)) != QColor(Qt::black))
                    return false;
            return true;
        };
        for (int c = 0; c < 4; ++c) {
            QVERIFY2(ruled(total, c, true) && ruled(total, c, false), qPrintable(QString::number(c)));
            QVERIFY(!ruled(total - 1, c, false)); // a data row has none of its own
        }
        QVERIFY(ruled(part, 2, true) && ruled(part, 3, true));
        QVERIFY(!ruled(part, 1, true) && !ruled(part, 0, true));
    }

    void csvRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.txt"));
        GridModel m;
        m.setCols(4);
        m.setText(0, 0, QStringLiteral("Name"));
        m.setText(0, 3, QStringLiteral("Pass"));
        m.addRow({"Plain", "a,b", "say \"hi\"", "pw1"});
        m.addRow({"two\nlines", "", "\u0A97\u0AC1\u0A9C", "pw2"});
        m.addRow({"", "", "", ""});
        m.addRow({" spaced ", "x\r\ny", "\"", "pw3"});
        QVERIFY(m.saveCsv(path));

        GridModel back;
        QVERIFY(back.loadCsv(path));
        QCOMPARE(back.rows(), m.rows());
        QCOMPARE(back.cols(), m.cols());
        for (int r = 0; r < m.rows(); ++r)
            QCOMPARE(back.rowTexts(r), m.rowTexts(r));

        // Blanked columns: empty in the data rows, the heading kept.
        QVERIFY(m.saveCsv(path, nullptr, {3}));
        QVERIFY(back.loadCsv(path));
        QCOMPARE(back.text(0, 3), QStringLiteral("Pass"));
        for (int r = 1; r < back.rows(); ++r)
            QCOMPARE(back.text(r, 3), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("pw1"));

        // One column holding an empty cell stays a row.
        GridModel one;
        one.setCols(1);
        one.addRow({""});
        one.addRow({"z"});
        QVERIFY(one.saveCsv(path));
        QVERIFY(back.loadCsv(path));
        QCOMPARE(back.rows(), 3);
        QCOMPARE(back.text(2, 0), QStringLiteral("z"));

        QString error;
        QVERIFY(!back.loadCsv(dir.filePath(QStringLiteral("missing.txt")), &error));
        QVERIFY(!error.isEmpty());
    }

    // A text a spreadsheet would run is written after a quote; a signed
    // number is left a number; reading the file back gives every text as it was.
    void csvFormulaTexts_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("equals") << "=HYPERLINK(\"http://x\",\"y\")" << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        QTest::newRow("plus") << "+1+cmd|' /C calc'!A0" << "'+1+cmd|' /C calc'!A0";
        QTest::newRow("minus") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1" << "'\t=1";
        QTest::newRow("negative amount") << "-12.50" << "-12.50";
        QTest::newRow("signed thousands") << "-1,234.50" << "\"-1,234.50\"";
        QTest::newRow("plus number") << "+5" << "+5";
        QTest::newRow("percent") << "-5%" << "-5%";
        QTest::newRow("lone dash") << "-" << "-";
        QTest::newRow("plain") << "Alpha = Beta" << "Alpha = Beta";
        QTest::newRow("quoted already") << "'=1" << "''=1";
        QTest::newRow("quote before a number") << "'-12" << "'-12";
    }
    void csvFormulaTexts()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.txt"));
        GridModel m;
        m.setCols(2);
        m.addRow({cell, QStringLiteral("x")});
        QVERIFY(m.saveCsv(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral(",\r\n") + written + QStringLiteral(",x\r\n"));
        GridModel back;
        QVERIFY(back.loadCsv(path));
        QCOMPARE(back.text(1, 0), cell);
    }

    void parseCsvLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("last");
        QTest::newRow("crlf") << "a,b\r\nc,d\r\n" << 2 << QStringList({"c", "d"});
        QTest::newRow("lf, no final break") << "a,b\nc,d" << 2 << QStringList({"c", "d"});
        QTest::newRow("trailing comma") << "a,\n" << 1 << QStringList({"a", ""});
        QTest::newRow("quoted comma") << "\"x,y\",z\n" << 1 << QStringList({"x,y", "z"});
        QTest::newRow("empty line kept") << "a\n\nb\n" << 3 << QStringList({"b"});
    }
    void parseCsvLines()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(QStringList, last);
        const QList<QStringList> got = GridModel::parseCsv(text);
        QCOMPARE(got.size(), rows);
        QCOMPARE(got.back(), last);
    }

    void widget()
    {
        Grid g;
        g.resize(400, 300);
        QVERIFY(fill(*g.gridModel(), 200));
        QCOMPARE(g.rows(), 201);
        QCOMPARE(g.row(), -1);
        g.setCurrentCell(5, 1);
        QCOMPARE(g.row(), 5);
        QCOMPARE(g.col(), 1);
        g.setCurrentCell(0, 1); // a heading row cannot be current
        QCOMPARE(g.row(), 5);

        // Columns: hide, widths in twips, sizing to the longest text.
        g.setColHidden(0, true);
        QVERIFY(g.colHidden(0));
        g.setColWidthTwips(2, 1500);
        QVERIFY(qAbs(g.colWidthTwips(2) - 1500) <= int(g.twipsPerPixel()) + 1);
        g.setTextMatrix(7, 2, QStringLiteral("A much longer city name than the others"));
        g.setColWidth(2, 10);
        g.autoSize(2, 2);
        QVERIFY(g.colWidth(2) >= g.fontMetrics().horizontalAdvance(g.textMatrix(7, 2)));

        // Auto search: characters typed together, from the current row on.
        g.setAutoSearch(true);
        g.gridModel()->sortBy(0, Qt::AscendingOrder, GridModel::SortMode::Numeric);
        g.setCurrentCell(1, 2);
        QTest::keyClicks(&g, QStringLiteral("mor"));
        QCOMPARE(g.textMatrix(g.row(), 2).left(3).toUpper(), QStringLiteral("MOR"));
        const int morbi = g.row();
        QVERIFY(morbi > 1);

        // Enter and double-click come out as signals.
        QSignalSpy enter(&g, &Grid::returnPressed);
        QTest::keyClick(&g, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        QSignalSpy dbl(&g, &Grid::cellDoubleClicked);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTopRow(3);
        const QRect cell = g.visualRect(g.gridModel()->cellIndex(g.topRow(), 1));
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(dbl.front().at(0).toInt(), g.topRow());
        QCOMPARE(dbl.front().at(1).toInt(), 1);
    }

    void copyFrom()
    {
        GridModel a;
        QVERIFY(fill(a, 10));
        GridModel b;
        b.copyFrom(a, {3});
        QCOMPARE(b.rows(), a.rows());
        QCOMPARE(b.text(0, 3), QStringLiteral("Qty"));
        QCOMPARE(b.text(4, 1), a.text(4, 1));
        QCOMPARE(b.text(4, 3), QString());
    }
};

QTEST_MAIN(tst_Grid)
#include "tst_grid.moc"
