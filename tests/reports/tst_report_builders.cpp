// The report builders: grouped lists with a break, subtotals and a grand
// total; pivots whose columns come from the data; the daily ledger from one
// grouped query on both engines; the renderer, the one place that turns a
// row's kind into the grid's rule marker; streaming in batches.
#include "TestDb.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/RenderThread.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportRender.h"
#include "tst_reports_fixture.h"

#include <QTest>

#include <atomic>

using namespace reports;

namespace {

enum { ColNo, ColDay, ColName, ColQty, ColAmt, Cols };

// Each row as its kind's marker, then its non-empty texts.
QStringList shape(const GridModel& m)
{
    QStringList out;
    for (int r = m.fixedRows(); r < m.rows(); ++r) {
        QStringList texts{m.cellData(r, 0).toString()};
        for (const QString& t : m.rowTexts(r))
            if (!t.isEmpty())
                texts << t;
        out << texts.join(QLatin1Char('|'));
    }
    return out;
}

QStringList rendered(const ReportTable& t)
{
    GridModel m;
    m.setCols(t.columns());
    renderTable(t, m);
    return shape(m);
}

// A table rendered into a model of its own.
std::unique_ptr<GridModel> modelOf(const ReportTable& t)
{
    auto m = std::make_unique<GridModel>();
    m->setCols(t.columns());
    renderTable(t, *m);
    return m;
}

struct Sale {
    QString day, name;
    int qty; // tons
    qint64 key;
};

// A day-wise list: a heading per day, numbered rows, a subtotal per day and
// the grand total.
void dayList(ReportTable& out, const QList<Sale>& sales)
{
    GroupedList list(out, {ColQty});
    list.setBreak({ColName, [](const QString& d) { return QStringLiteral("Date : ") + d; }, colours::red(),
                   [](const QString& d) { return QStringLiteral("Total of ") + d; }, {ColName, colours::blue()}, true});
    list.setGrandTotal(QStringLiteral("Grand Total"), {ColName, colours::red()});
    for (const Sale& s : sales) {
        ReportRow& r = list.row(s.day);
        r.setKey(s.key);
        r.cells[ColNo] = Cell::counter(list.number());
        r.cells[ColDay] = Cell::of(s.day);
        r.cells[ColName] = Cell::of(s.name);
        r.cells[ColQty] = Cell::tons(Decimal(s.qty));
    }
    list.finish();
}

} // namespace

class tst_report_builders : public QObject {
    Q_OBJECT

private slots:
    // Headings open each day, numbers start again, subtotals close the days
    // and are ruled; a day whose tons sum to 0 gets no subtotal; the grand
    // total is the sum of the rows.
    void groupedListDayBreak()
    {
        ReportTable t(Cols);
        dayList(t, {{"01-05", "A", 10, 1}, {"01-05", "B", 5, 2}, {"02-05", "C", 0, 3}, {"03-05", "D", 7, 4}});
        const auto model = modelOf(t);
        const GridModel& m = *model;
        QCOMPARE(shape(m), (QStringList{"|Date : 01-05", "|1|01-05|A|10.000", "|2|01-05|B|5.000", "Line|Total of 01-05|15.000",
                                        "|Date : 02-05", "|1|02-05|C|0.000", "|Date : 03-05", "|1|03-05|D|7.000",
                                        "Line|Total of 03-05|7.000", "Line|Grand Total|22.000"}));
        QCOMPARE(m.rowData(2), qint64(1));
        QVERIFY(!m.hasRowData(1));
        QCOMPARE(m.foreColor(1, 4), colours::red());
        QCOMPARE(m.foreColor(4, 0), colours::blue());
        QVERIFY(m.bold(4, 3));
        // No rows: no title, no totals.
        ReportTable none(Cols);
        dayList(none, {});
        QCOMPARE(none.size(), 0);
    }

    // The marker each kind of row gets in the grid, and only from its kind.
    void rowKindsMarkTheGrid_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("marker");
        QTest::newRow("detail") << int(RowKind::Detail) << "";
        QTest::newRow("heading") << int(RowKind::Heading) << "";
        QTest::newRow("subtotal") << int(RowKind::Subtotal) << "Line";
        QTest::newRow("total") << int(RowKind::Total) << "Line";
        QTest::newRow("line") << int(RowKind::Line) << "Line";
        QTest::newRow("eject") << int(RowKind::Eject) << "Eject";
    }
    void rowKindsMarkTheGrid()
    {
        QFETCH(int, kind);
        QFETCH(QString, marker);
        ReportTable t(Cols);
        t.add(RowKind(kind)).cells[ColName] = Cell::of(QStringLiteral("x"));
        const auto model = modelOf(t);
        const GridModel& m = *model;
        QCOMPARE(m.cellData(1, 0).toString(), marker);
        QCOMPARE(m.text(1, ColName), QStringLiteral("x"));
    }

    // Cells keep their values and are formatted only when shown.
    void cellsFormatLate_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("tons") << int(CellFormat::Tons) << Decimal::fromText("12.3456").raw() << "12.346";
        QTest::newRow("negative tons") << int(CellFormat::Tons) << Decimal::fromText("-0.5").raw() << "-0.500";
        QTest::newRow("tons half up") << int(CellFormat::Tons) << Decimal::fromText("2.0005").raw() << "2.001";
        QTest::newRow("tons below half a gram") << int(CellFormat::Tons) << Decimal::fromText("-0.0004").raw() << "0.000";
        QTest::newRow("tons of a year") << int(CellFormat::Tons) << Decimal::fromText("12345678.9").raw() << "12345678.900";
        QTest::newRow("money") << int(CellFormat::Money) << Decimal::fromText("1546.125").raw() << "1546.13";
        QTest::newRow("whole") << int(CellFormat::Whole) << Decimal(42).raw() << "42";
        QTest::newRow("counter") << int(CellFormat::Counter) << qint64(7) << "7";
        QTest::newRow("counter 0") << int(CellFormat::Counter) << qint64(0) << "";
        QTest::newRow("date") << int(CellFormat::Date) << QDate(2024, 5, 3).toJulianDay() << "03-05-2024";
    }
    void cellsFormatLate()
    {
        QFETCH(int, format);
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        const Cell cell{CellFormat(format), raw, {}};
        QCOMPARE(cell.toString(), text);
        // The pictures give the same texts.
        const Decimal v = Decimal::fromRaw(raw);
        if (format == int(CellFormat::Tons))
            QCOMPARE(FormatQty(v), text);
        else if (format == int(CellFormat::Money))
            QCOMPARE(FormatAmount(v), text);
    }

    // A table streamed to the grid in small batches gives the same grid as
    // the whole table rendered at once, and the renderer finds each
    // column's longest texts as the grid itself finds them.
    void streamingGivesTheSameGrid()
    {
        const QList<Sale> sales{{"01-05", "A", 10, 1}, {"01-05", "B", 5, 2}, {"02-05", "C", 3, 3}, {"03-05", "D", 7, 4}};
        ReportTable whole(Cols);
        dayList(whole, sales);
        GridModel streamed;
        streamed.setCols(Cols);
        {
            GridRenderer out(streamed);
            ReportTable t(Cols);
            out.follow(t);
            t.stream([&out](const ReportTable& batch) {
                QVERIFY(batch.size() <= 2);
                out.put(batch);
            }, 2);
            dayList(t, sales);
            t.flush();
            QCOMPARE(t.made(), qint64(whole.size()));
            QCOMPARE(out.longestTexts(), streamed.longestTexts(0, Cols - 1, 5, true));
        }
        QCOMPARE(shape(streamed), rendered(whole));
        QCOMPARE(streamed.rowData(2), qint64(1));
    }

    // Rows put into the grid by a thread of their own while the next are
    // made: the grid, its styles and keys as the whole table rendered at
    // once gives them, and the longest texts as the grid finds them. Once
    // the run is stopped nothing handed over goes in any more: the grid
    // holds the first rows only, and finish() returns with the thread ended.
    void rowsPutBesideTheBuilder()
    {
        QList<Sale> sales;
        for (int i = 0; i < 3000; ++i)
            sales.append({QStringLiteral("%1-05").arg(1 + i / 290, 2, 10, QLatin1Char('0')),
                          QStringLiteral("PARTY %1").arg(i % 37), i % 50, i + 1});
        ReportTable whole(Cols);
        dayList(whole, sales);
        const auto at = modelOf(whole);
        std::atomic_bool stop{false};
        for (const bool stopping : {false, true}) {
            GridModel beside;
            beside.setCols(Cols);
            qint64 madeWhenStopped = -1;
            QList<QStringList> longest;
            {
                RenderThread out(beside, [&stop] { return stop.load(); });
                ReportTable t(Cols);
                out.follow(t, [&](const ReportTable& made) {
                    if (stopping && made.made() > 1000 && !stop) {
                        stop = true;
                        madeWhenStopped = made.made();
                    }
                });
                dayList(t, sales);
                t.flush();
                out.finish();
                longest = out.longestTexts();
            }
            const QStringList shown = shape(beside), wholeShown = shape(*at);
            if (stopping) {
                QVERIFY(madeWhenStopped > 0);
                QVERIFY(shown.size() <= madeWhenStopped);
                QCOMPARE(shown, wholeShown.mid(0, shown.size()));
                continue;
            }
            QCOMPARE(shown, wholeShown);
            QCOMPARE(longest, beside.longestTexts(0, Cols - 1, 5, true));
            for (int r = beside.fixedRows(); r < beside.rows(); ++r) {
                QCOMPARE(beside.hasRowData(r), at->hasRowData(r));
                QCOMPARE(beside.rowData(r), at->rowData(r));
                for (int c = 0; c < Cols; ++c) {
                    QCOMPARE(beside.foreColor(r, c), at->foreColor(r, c));
                    QCOMPARE(beside.bold(r, c), at->bold(r, c));
                }
            }
        }
    }

    // A table whose columns are made from its data (a pivot) put beside
    // into a grid shaped with the description's fewer columns: the grid
    // takes the made columns before the first row, and every row's texts
    // are those of the table rendered at once.
    void madeColumnsBeside()
    {
        const auto build = [](ReportTable& t) {
            QList<Column> made{{QStringLiteral("Particulars"), 3000, GridAlign::LeftCentre}};
            for (int m = 1; m <= 6; ++m)
                made.append({QStringLiteral("M%1").arg(m), 900, GridAlign::RightCentre});
            t.setMadeColumns(made);
            for (int i = 0; i < 2500; ++i) {
                ReportRow& r = t.add();
                r.cells[0] = Cell::of(QStringLiteral("ITEM %1").arg(i % 97));
                for (int m = 1; m <= 6; ++m)
                    r.cells[size_t(m)] = Cell::tons(Decimal(i * m));
            }
        };
        ReportTable whole(2);
        build(whole);
        GridModel at;
        at.setCols(2);
        renderTable(whole, at);

        GridModel beside;
        beside.setCols(2);
        {
            RenderThread out(beside, {});
            ReportTable t(2);
            out.follow(t);
            build(t);
            t.flush();
            out.finish();
        }
        QCOMPARE(beside.cols(), 7);
        QCOMPARE(beside.rowTexts(0), at.rowTexts(0));
        QCOMPARE(shape(beside), shape(at));
    }

    // Rows showing texts their table keeps (the builder's names, gone with
    // the builder) and short texts held in the cell: the grid beside shows
    // every one of them after the builder has returned, and a cell's text
    // taken out of the table outlives it. Slips of 0, 1, 7 and 8 characters,
    // one past ASCII.
    void keptAndShortTexts()
    {
        const QByteArray slips[] = {"", "7", "1234567", "12345678", "A\xe9" "12"};
        const auto build = [&slips](ReportTable& t) {
            auto names = std::make_shared<QStringList>();
            for (int i = 0; i < 40; ++i)
                *names << QStringLiteral("PARTY NAME %1").arg(i);
            t.keep(names);
            KeptRun days(t);
            for (int i = 0; i < 3000; ++i) {
                ReportRow& r = t.detail(i + 1);
                const QByteArray& slip = slips[i % std::size(slips)];
                r.cells[ColNo] = Cell::latin1(slip.constData(), int(slip.size()));
                // A day's text made anew for each row: kept once a run.
                r.cells[ColDay] = days.cell(QStringLiteral("%1-05").arg(1 + i / 290, 2, 10, QLatin1Char('0')));
                r.cells[ColName] = Cell::kept(names->at(i % 40));
                r.cells[ColQty] = Cell::tons(Decimal(i));
            }
        };
        QStringList expected;
        for (int i = 0; i < 3000; ++i)
            expected << QStringList{QString::fromLatin1(slips[i % std::size(slips)]),
                                    QStringLiteral("%1-05").arg(1 + i / 290, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("PARTY NAME %1").arg(i % 40), tons(Decimal(i))}
                            .join(QLatin1Char('|'));

        GridModel beside;
        beside.setCols(Cols);
        QString taken;
        {
            RenderThread out(beside, {});
            auto t = std::make_unique<ReportTable>(Cols);
            out.follow(*t);
            build(*t);
            taken = t->last().cells[ColName].toString();
            t->flush();
            t.reset(); // the table gone while its last rows may still be put
            out.finish();
        }
        QCOMPARE(taken, QStringLiteral("PARTY NAME 39"));
        QStringList shown;
        for (int r = beside.fixedRows(); r < beside.rows(); ++r)
            shown << beside.rowTexts(r).mid(0, ColAmt).join(QLatin1Char('|'));
        QCOMPARE(shown, expected);

        ReportTable held(Cols); // not streamed: the rows read from the table
        build(held);
        QCOMPARE(held.at(4).cells[ColNo].toString(), QStringLiteral("A\u00e912"));
        QCOMPARE(held.at(3).cells[ColNo].format, CellFormat::Text); // eight: a text of its own
        QVERIFY(held.at(0).cells[ColNo].isEmpty());
        QCOMPARE(held.at(1).cells[ColNo].value(), Decimal());
        QCOMPARE(rendered(held).size(), 3000);
    }

    // A wide table (a column per truck) hands its rows over a few at a
    // time, so that a batch holds about as many cells as a usual report's.
    void wideTablesStreamSmallerBatches_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("batchRows");
        QTest::newRow("a register") << 12 << 256;
        QTest::newRow("a day per row, 600 trucks") << 602 << 27;
        QTest::newRow("wider than a batch") << 20000 << 1;
    }
    void wideTablesStreamSmallerBatches()
    {
        QFETCH(int, columns);
        QFETCH(int, batchRows);
        ReportTable t(columns);
        int most = 0;
        qint64 handed = 0;
        t.stream([&](const ReportTable& batch) {
            most = std::max(most, batch.size());
            handed += batch.size();
        });
        for (int i = 0; i < 1000; ++i)
            t.add().cells[size_t(i % columns)] = Cell::counter(i + 1);
        t.flush();
        QCOMPARE(most, batchRows);
        QCOMPARE(handed, qint64(1000));
    }

    // A long report's rows styled alike share one look in the grid: each row
    // reads its own styles, a year of them costs a few bytes a row beyond its
    // texts, and a row restyled afterwards changes alone.
    void rowsStyledAlikeShareALook()
    {
        constexpr int kRows = 20000;
        auto table = [](bool styled) {
            ReportTable t(Cols);
            for (int i = 0; i < kRows; ++i) {
                if (i % 10 == 9) {
                    ReportRow& sub = t.total(ColName, QStringLiteral("Total"), colours::blue(), true, ColName, -1,
                                             RowKind::Subtotal);
                    sub.cells[ColQty] = Cell::tons(Decimal(i));
                    continue;
                }
                ReportRow& r = t.detail(i);
                r.cells[ColNo] = Cell::counter(i + 1);
                r.cells[ColName] = Cell::of(QStringLiteral("Party %1").arg(i % 7));
                r.cells[ColQty] = Cell::tons(Decimal(i));
                if (!styled)
                    continue;
                r.bold = true;
                r.from = ColQty;
                r.styles.push_back({ColNo, {}, {}, true});
                if (i % 2)
                    r.styles.push_back({ColDay, colours::red(), {}, false});
            }
            return t;
        };
        const auto styled = modelOf(table(true));
        GridModel& m = *styled;
        for (int r = m.fixedRows(); r < m.rows(); ++r) {
            const int i = r - m.fixedRows();
            const bool sub = i % 10 == 9;
            QCOMPARE(m.cellData(r, 0).toString(), sub ? QStringLiteral("Line") : QString());
            QCOMPARE(m.bold(r, ColNo), !sub);
            QCOMPARE(m.bold(r, ColName), sub);
            QCOMPARE(m.bold(r, ColQty), true);
            QCOMPARE(m.foreColor(r, ColAmt), sub ? colours::blue() : QColor());
            QCOMPARE(m.foreColor(r, ColDay), !sub && i % 2 ? colours::red() : QColor());
        }
        // The same rows with only the subtotals styled: the details' looks
        // cost little beside them.
        const double extra = double(m.heldBytes()) - double(modelOf(table(false))->heldBytes());
        QVERIFY2(extra / kRows <= 8, qPrintable(QStringLiteral("%1 bytes a row for the styles").arg(extra / kRows)));

        m.setForeColor(3, ColName, colours::green());
        m.setBold(3, ColQty, false);
        QCOMPARE(m.foreColor(3, ColName), colours::green());
        QVERIFY(!m.bold(3, ColQty));
        QVERIFY(m.bold(3, ColNo));
        for (int r : {1, 2, 4, 5}) {
            QVERIFY(!m.foreColor(r, ColName).isValid());
            QVERIFY(m.bold(r, ColQty));
        }
    }

    // Columns in the order given, values of unknown columns left out, each
    // row's sums in its trailing columns, and a total row that is the sum of
    // the cells above it, negative sums included.
    void pivotTotalsAgreeWithCells()
    {
        Pivot p({QStringLiteral("Date"), 1095, 950, CellFormat::Tons,
                 {{QStringLiteral("Total "), 950, CellFormat::Tons, 0, {}, colours::red(), true},
                  {QStringLiteral("Trips"), 600, CellFormat::Whole, 1}},
                 QStringLiteral("Total "), QColor(0, 0, 0), false, 1});
        p.addColumn(QStringLiteral("22"), QStringLiteral("DUST"));
        p.addColumn(QStringLiteral("21"), QStringLiteral("20MM"));
        p.addColumn(QStringLiteral("23"), QStringLiteral("40MM"));
        p.add(QStringLiteral("2024-05-01"), QStringLiteral("01-05-2024"), QStringLiteral("21"), Decimal(10), {Decimal(2)});
        p.add(QStringLiteral("2024-05-01"), QStringLiteral("01-05-2024"), QStringLiteral("22"), Decimal(4), {Decimal(1)});
        p.add(QStringLiteral("2024-05-01"), QStringLiteral("01-05-2024"), QStringLiteral("99"), Decimal(50), {Decimal(9)});
        p.add(QStringLiteral("2024-05-02"), QStringLiteral("02-05-2024"), QStringLiteral("22"), Decimal(-6), {Decimal(1)});
        ReportTable t;
        p.write(t);
        QCOMPARE(t.columns(), 6);
        GridModel m;
        m.setCols(1);
        renderTable(t, m);
        QCOMPARE(m.rowTexts(0), (QStringList{"Date", "DUST", "20MM", "40MM", "Total ", "Trips"}));
        QCOMPARE(shape(m), (QStringList{"|01-05-2024|4.000|10.000|14.000|3", "|02-05-2024|-6.000|-6.000|1",
                                        "Line|Total |-2.000|10.000|0.000|8.000|4"}));
        QCOMPARE(m.foreColor(1, 4), colours::red());
        QVERIFY(m.bold(3, 4));
        QVERIFY(!m.bold(3, 1));
    }

    // Opening, one row per day with movements, each day's opening and
    // closing, and the total row, from one grouped query.
    void dailyLedger_data() { QO_ENGINE_DATA(); }
    void dailyLedger()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        ReportRun run;
        run.from = QDate(2024, 5, 1);
        run.to = QDate(2024, 5, 31);
        QList<int> seen;
        run.progress = [&seen](int p) { seen << p; };
        const DailyLedger ledger({{{QStringLiteral("Date"), 1000}, {QStringLiteral("Opening"), 1000},
                                   {QStringLiteral("Receipt"), 1000}, {QStringLiteral("Issue"), 1000},
                                   {QStringLiteral("Closing"), 1000}},
                                  {+1, -1}});
        const SqlCond movements(
            QStringLiteral("SELECT Date, SUM(CASE WHEN dbc = ? THEN NetWeightTon ELSE 0 END), "
                           "SUM(CASE WHEN dbc = ? THEN NetWeightTon ELSE 0 END) FROM RoyaltyPass "
                           "WHERE YearId = ? AND Date BETWEEN ? AND ? GROUP BY Date ORDER BY Date"),
            {QStringLiteral("ROYL"), QStringLiteral("RCHL"), QStringLiteral("2425"), DateToDb(run.from), DateToDb(run.to)});
        ReportTable t;
        QString error;
        QVERIFY2(ledger.build(CnYear(), Decimal(100), movements, run, t, &error), qPrintable(error));
        GridModel m;
        renderTable(t, m);
        QCOMPARE(shape(m), (QStringList{"|Opening|100.000", "|01-05-2024|100.000|15.000|22.000|93.000",
                                        "|02-05-2024|93.000|0.000|13.000|80.000", "|03-05-2024|80.000|0.000|13.000|67.000",
                                        "|04-05-2024|67.000|0.000|0.000|67.000", "Line|Total|100.000|15.000|48.000|67.000"}));
        QCOMPARE(seen, (QList<int>{0, 3, 6, 9}));
    }
};

QTEST_MAIN(tst_report_builders)
#include "tst_report_builders.moc"
