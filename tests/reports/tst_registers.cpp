// The rows of the registers and the weighbridge statements, built from the
// May fixture on both engines: order, numbering, totals with their
// conditions, the summaries, the quantity options and the filters.
#include "TestDb.h"
#include "reports/framework/ReportRender.h"
#include "reports/registers/RegisterReport.h"
#include "reports/statements/StatementReport.h"
#include "tst_reports_fixture.h"

#include <QScopeGuard>
#include <QTest>

using namespace reports;
using qotest::Engine;

namespace {

const RegisterBook kChallans{QStringLiteral("RCHL"), QStringLiteral("PlantMid"), false};

ReportRun mayRun(QuantityOption q = QuantityOption::PassQty)
{
    ReportRun r;
    r.cn = &CnYear();
    r.yearCode = ls().YearCode;
    r.book = QStringLiteral("RCHL");
    r.from = QDate(2024, 5, 1);
    r.to = QDate(2024, 5, 31);
    r.options.insert(QStringLiteral("fraDiff"), int(q));
    r.options.insert(QStringLiteral("chkISumm"), false);
    return r;
}

// A grid model with the report's columns and caption row.
std::unique_ptr<GridModel> modelFor(const QList<Column>& cols)
{
    auto m = std::make_unique<GridModel>();
    m->setCols(int(cols.size()));
    for (int c = 0; c < cols.size(); ++c)
        m->setText(0, c, cols[c].caption);
    return m;
}

std::unique_ptr<GridModel> build(const RegisterBook& book, const ReportRun& run)
{
    auto m = modelFor(registerColumns());
    QString error;
    ReportTable out(m->cols());
    if (!buildRegister(book, run, out, &error))
        qWarning() << error;
    renderTable(out, *m);
    return m;
}

// Each row as "key|caption cells": a data row as its record key, any other
// row as its non-empty texts.
QStringList shape(const GridModel& m)
{
    QStringList out;
    for (int r = m.fixedRows(); r < m.rows(); ++r) {
        if (m.hasRowData(r)) {
            out << QString::number(m.rowData(r));
            continue;
        }
        QStringList texts;
        for (const QString& t : m.rowTexts(r))
            if (!t.isEmpty())
                texts << t;
        out << texts.join(QLatin1Char('|'));
    }
    return out;
}

void engineRows(const char* name, const std::function<void(QTestData&)>& fill)
{
    for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
        if (e == Engine::PostgreSQL && !qotest::pgAvailable())
            continue;
        QTestData& row = QTest::newRow(qPrintable(qotest::engineName(e) + QStringLiteral(": ") + QLatin1String(name)));
        row << int(e);
        fill(row);
    }
}

} // namespace

class tst_registers : public QObject {
    Q_OBJECT

private slots:
    // One row per weighing in date and pass-number order, numbered from 1,
    // with the grand total; the options choose which weighings are listed.
    void quantityOptions_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        engineRows("R.P Qty", [](QTestData& r) {
            r << int(QuantityOption::PassQty)
              << QStringList{"1", "2", "6", "10", "Grand Total|29.000|28.500|0.500"};
        });
        engineRows("Both", [](QTestData& r) {
            r << int(QuantityOption::Both)
              << QStringList{"1", "2", "3", "4", "5", "6", "10", "Grand Total|48.000|28.500|19.500"};
        });
        engineRows("Diff.Qty", [](QTestData& r) {
            r << int(QuantityOption::DiffQty) << QStringList{"1", "3", "4", "5", "Grand Total|29.000|9.500|19.500"};
        });
    }
    void quantityOptions()
    {
        QO_ENGINE_DB(db);
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        QVERIFY(qotest::seedReports());
        const auto m = build(kChallans, mayRun(QuantityOption(option)));
        QCOMPARE(shape(*m), rows);
        QCOMPARE(m->rowTexts(1), (QStringList{"1", "000001", "01-05-2024", "00125", "GJ01AB1234", "SHREE BUILDERS",
                                              "SITE ONE", "20 MM", "10.000", "9.500", "0.500", "TON"}));
        // Numbered 1, 2, 3 ... whatever the option.
        for (int r = 1; r < m->rows() - 1; ++r)
            QCOMPARE(m->text(r, 0), QString::number(r));
        const int total = m->rows() - 1;
        QCOMPARE(m->cellData(total, 0).toString(), QStringLiteral("Line"));
        QCOMPARE(m->foreColor(total, 0), QColor(255, 0, 0));
        QVERIFY(m->bold(total, 11));
        QVERIFY(!m->hasRowData(total));
    }

    // Date-wise: a red header per date, the rows of the date numbered from 1,
    // a blue total per date whose sums are not all 0, then the grand total.
    void dateWise_data() { QO_ENGINE_DATA(); }
    void dateWise()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        RegisterBook book = kChallans;
        book.dateWise = true;
        const auto m = build(book, mayRun());
        QCOMPARE(shape(*m), (QStringList{"Date : 01-05-2024", "1", "2",
                                         "Total of Date 01-05-2024|22.000|21.500|0.500", "Date : 03-05-2024", "6",
                                         "Total of Date 03-05-2024|7.000|7.000|0.000", "Date : 04-05-2024", "10",
                                         "Grand Total|29.000|28.500|0.500"}));
        QCOMPARE(m->text(3, 0), QStringLiteral("2"));
        QCOMPARE(m->text(6, 0), QStringLiteral("1"));
        QCOMPARE(m->foreColor(1, 11), QColor(255, 0, 0));
        QVERIFY(m->cellData(1, 0).toString().isEmpty());
        QCOMPARE(m->foreColor(4, 3), QColor(0, 0, 255));
        QVERIFY(m->bold(4, 0));
        QCOMPARE(m->cellData(4, 0).toString(), QStringLiteral("Line"));
    }

    // The two summaries: party groups with their totals, then the materials;
    // both take the register's year, so the weighing of another year in the
    // period counts nowhere and the totals agree with the grand total.
    void summaries_data() { QO_ENGINE_DATA(); }
    void summaries()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        ReportRun run = mayRun();
        run.options.insert(QStringLiteral("chkPSumm"), true);
        run.options.insert(QStringLiteral("chkISumm"), true);
        const auto m = build(kChallans, run);
        const QStringList rows = shape(*m);
        QCOMPARE(rows.mid(5), (QStringList{"Party+Mterial Summary",
                                           "RAM TRADERS|DUST|12.000|12.000|0.000|TON",
                                           "Party Total|12.000|12.000|0.000",
                                           "SHREE BUILDERS|20 MM|17.000|16.500|0.500|TON",
                                           "Party Total|17.000|16.500|0.500",
                                           "Summary",
                                           "20 MM|17.000|16.500|0.500|TON",
                                           "DUST|12.000|12.000|0.000|TON",
                                           "Total|29.000|28.500|0.500"}));
        const int title = 1 + 5;
        QCOMPARE(m->backColor(title, 5), QColor(255, 0, 255));
        QCOMPARE(m->text(title + 5, 7), QStringLiteral("Summary"));
        QCOMPARE(m->backColor(title + 5, 7), QColor(255, 0, 255));
        const int partyTotal = title + 2;
        QVERIFY(m->bold(partyTotal, 5) && m->bold(partyTotal, 10));
        QVERIFY(!m->bold(partyTotal, 11));
        QCOMPARE(m->cellData(m->rows() - 1, 0).toString(), QStringLiteral("Line"));
    }

    // Each filter narrows the rows and the summaries alike; site and vehicle
    // are compared without regard to case and bound as values.
    void filters_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("rows");
        engineRows("site", [](QTestData& r) {
            r << "cmbPlace" << QVariant("site two") << QStringList{"2", "Grand Total|12.000|12.000|0.000"};
        });
        engineRows("party", [](QTestData& r) {
            r << "cmbParty" << QVariant(11) << QStringList{"1", "6", "Grand Total|17.000|16.500|0.500"};
        });
        engineRows("material", [](QTestData& r) {
            r << "cmbIcode" << QVariant(22) << QStringList{"2", "10", "Grand Total|12.000|12.000|0.000"};
        });
        engineRows("plant", [](QTestData& r) {
            r << "cmbMcode" << QVariant(99) << QStringList{};
        });
        engineRows("vehicle", [](QTestData& r) {
            r << "cmbTrNo" << QVariant("gj05zz0001") << QStringList{"2", "Grand Total|12.000|12.000|0.000"};
        });
        engineRows("quote in a site", [](QTestData& r) {
            r << "cmbPlace" << QVariant("O'BRIEN'S SITE") << QStringList{};
        });
    }
    void filters()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, filter);
        QFETCH(QVariant, value);
        QFETCH(QStringList, rows);
        QVERIFY(qotest::seedReports());
        ReportRun run = mayRun();
        run.options.insert(QStringLiteral("chkISumm"), true);
        if (value.typeId() == QMetaType::Int)
            run.keys.insert(filter, value.toInt());
        else
            run.texts.insert(filter, value.toString());
        const auto m = build(kChallans, run);
        QStringList register_ = shape(*m);
        const qsizetype summary = register_.indexOf(QStringLiteral("Summary"));
        if (summary >= 0) {
            // The material summary's total is the register's grand total.
            QCOMPARE(register_.last().section(QLatin1Char('|'), 1), register_.at(summary - 1).section(QLatin1Char('|'), 1));
            register_ = register_.mid(0, summary);
        }
        QCOMPARE(register_, rows);
    }

    // A day's weighings in the numbers' order of their passes, past 999999
    // and with zeros before a number, whatever order they were saved in; a
    // weighing whose party and material the masters lack is listed without
    // their names, and counts in the totals and the summaries.
    void passesInNumbersOrder_data() { QO_ENGINE_DATA(); }
    void passesInNumbersOrder()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        const QDate day(2024, 5, 20);
        const QStringList passes{"1000001", "999999", "1000000", "0999998", "99", "1000002"};
        for (int i = 0; i < passes.size(); ++i)
            QVERIFY(qotest::insertWeighing(
                CnYear(), {300 + i, day, passes.at(i), i == 5 ? 77 : 11, i == 5 ? 88 : 21, 5.0, 4.0, 1.0}));
        ReportRun run = mayRun();
        run.from = run.to = day;
        run.options.insert(QStringLiteral("chkPSumm"), true);
        run.options.insert(QStringLiteral("chkISumm"), true);
        const auto m = build(kChallans, run);
        QCOMPARE(shape(*m).mid(0, 7),
                 (QStringList{"304", "303", "301", "302", "300", "305", "Grand Total|30.000|24.000|6.000"}));
        QCOMPARE(m->text(1, 3), QStringLiteral("99"));
        QCOMPARE(m->text(1, 5), QStringLiteral("SHREE BUILDERS"));
        QCOMPARE(m->text(1, 7), QStringLiteral("20 MM"));
        QCOMPARE(m->text(6, 3), QStringLiteral("1000002"));
        QCOMPARE(m->text(6, 5), QString());
        QCOMPARE(m->text(6, 7), QString());
        QCOMPARE(m->text(6, 11), QString());
        // The nameless party and material come first in the summaries, as
        // an empty name sorts.
        QCOMPARE(
            shape(*m).mid(7),
            (QStringList{"Party+Mterial Summary", "5.000|4.000|1.000", "Party Total|5.000|4.000|1.000",
                         "SHREE BUILDERS|20 MM|25.000|20.000|5.000|TON", "Party Total|25.000|20.000|5.000", "Summary",
                         "5.000|4.000|1.000", "20 MM|25.000|20.000|5.000|TON", "Total|30.000|24.000|6.000"}));
    }

    // The inward book lists the passes and filters on the record's mine.
    void inwardBook_data() { QO_ENGINE_DATA(); }
    void inwardBook()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        const RegisterBook passes{QStringLiteral("ROYL"), QStringLiteral("MMid"), false};
        ReportRun run = mayRun();
        run.book = passes.dbc;
        run.keys.insert(QStringLiteral("cmbMcode"), 31);
        QCOMPARE(shape(*build(passes, run)), (QStringList{"7", "Grand Total|15.000|14.000|1.000"}));
        run.keys.insert(QStringLiteral("cmbMcode"), 32);
        QCOMPARE(shape(*build(passes, run)), QStringList{});
    }

    // The statement of the year database: completed weighings of the book
    // and year in date and slip order, weights in tons, and the trip row.
    void statement_data() { QO_ENGINE_DATA(); }
    void statement()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        ReportRun run = mayRun();
        auto m = modelFor(statementColumns());
        {
            ReportTable out(m->cols());
            const auto render = qScopeGuard([&] { renderTable(out, *m); });
            QString error;
            QVERIFY2(buildStatement({false}, run, out, &error), qPrintable(error));
        }
        QCOMPARE(shape(*m), (QStringList{"1", "2", "3", "4", "5", "6", "6 Trip|102.000|54.000|48.000"}));
        QCOMPARE(m->rowTexts(1), (QStringList{"01-05-2024", "GJ01AB1234", "19.000", "9.000", "10.000", "09:01",
                                              "01-05-2024", "10:01", "01-05-2024", "SHREE BUILDERS", "20 MM", "SITE ONE",
                                              "00125", "S1", "000001", "", ""}));
        const int trip = m->rows() - 1;
        QCOMPARE(m->foreColor(trip, 16), QColor(0, 0, 255));
        QVERIFY(!m->bold(trip, 0));
        QCOMPARE(m->cellData(trip, 0).toString(), QStringLiteral("Line"));

        // One weighing: "1 Trip"; the inward book ignores a mine filter.
        run.book = QStringLiteral("ROYL");
        run.keys.insert(QStringLiteral("cmbMcode"), 99);
        m = modelFor(statementColumns());
        {
            ReportTable out(m->cols());
            const auto render = qScopeGuard([&] { renderTable(out, *m); });
            QVERIFY(buildStatement({false}, run, out, nullptr));
        }
        QCOMPARE(shape(*m), (QStringList{"7", "1 Trip|24.000|9.000|15.000"}));
        QCOMPARE(m->text(1, 15), QStringLiteral("QUARRY ONE"));
    }

    // A day's weighings in the numbers' order of their serials, past 999999
    // as a year of a million weighings runs, whatever order they were saved
    // in and their pass numbers' order; on the year's database and in the
    // local file, whose master copies are keyed by their codes (a weighing
    // whose party or material the masters lack is listed without a name).
    void statementSerialsInNumbersOrder_data() { QO_ENGINE_DATA(); }
    void statementSerialsInNumbersOrder()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        QVERIFY(qotest::seedLocal());
        const QDate day(2024, 5, 20);
        const QStringList serials{"1000001", "999999", "1000000", "0999998", "99", "1000002"};
        for (Connection* c : {&CnYear(), &CnLocal()})
            for (int i = 0; i < serials.size(); ++i) {
                qotest::Weighing w{300 + i, day, QString::number(900 - i), i == 5 ? 77 : 11, i == 5 ? 88 : 21, 5.0,
                                   5.0,     0.0};
                if (c == &CnLocal())
                    w.yearId.clear();
                QVERIFY(qotest::insertWeighing(*c, w));
                QVERIFY(c->exec(QStringLiteral("UPDATE RoyaltyPass SET srno = ? WHERE Id = ?"), {serials.at(i), w.id}));
            }
        for (const bool local : {false, true}) {
            ReportRun run = mayRun();
            run.from = run.to = day;
            run.cn = local ? &CnLocal() : &CnYear();
            auto m = modelFor(statementColumns());
            {
                ReportTable out(m->cols());
                const auto render = qScopeGuard([&] { renderTable(out, *m); });
                QString error;
                QVERIFY2(buildStatement({local}, run, out, &error), qPrintable(error));
            }
            QCOMPARE(shape(*m), (QStringList{"304", "303", "301", "302", "300", "305", "6 Trip|84.000|54.000|30.000"}));
            QCOMPARE(m->text(1, 14), QStringLiteral("99"));
            QCOMPARE(m->text(1, 9), QStringLiteral("SHREE BUILDERS"));
            QCOMPARE(m->text(1, 10), QStringLiteral("20 MM"));
            QCOMPARE(m->text(6, 9), QString());
            QCOMPARE(m->text(6, 10), QString());
        }
    }

    // The local statement joins the local master copies by their own keys and
    // lists the offline weighings, which carry no year.
    void localStatement()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedLocal());
        ReportRun run = mayRun();
        run.cn = &CnLocal();
        auto m = modelFor(statementColumns());
        {
            ReportTable out(m->cols());
            const auto render = qScopeGuard([&] { renderTable(out, *m); });
            QString error;
            QVERIFY2(buildStatement({true}, run, out, &error), qPrintable(error));
        }
        QCOMPARE(shape(*m), (QStringList{"101", "102", "2 Trip|38.000|18.000|20.000"}));
        QCOMPARE(m->text(1, 9), QStringLiteral("SHREE BUILDERS"));
        QCOMPARE(m->text(2, 10), QStringLiteral("DUST"));
        // Offline there is no year: the same weighings.
        run.yearCode.clear();
        m = modelFor(statementColumns());
        {
            ReportTable out(m->cols());
            const auto render = qScopeGuard([&] { renderTable(out, *m); });
            QVERIFY(buildStatement({true}, run, out, nullptr));
        }
        QCOMPARE(shape(*m), (QStringList{"101", "102", "2 Trip|38.000|18.000|20.000"}));
    }
};

QTEST_MAIN(tst_registers)
#include "tst_registers.moc"
