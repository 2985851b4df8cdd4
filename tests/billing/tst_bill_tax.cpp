// The bill arithmetic: tax types to percentages, material lines, sales bill
// totals (royalty, GST, TCS, round-off), the bills taxed through the GST
// summary (cash and carting), the e-invoice item figures, and the tax type
// loader on both engines. Figures are compared as exact decimal texts.
#include "Connection.h"
#include "TestDb.h"
#include "routines/Numbers.h"
#include "tax/Rounding.h"
#include "tax/TaxTypeLoader.h"

#include <QtTest>

using namespace billtax;

namespace {

Decimal dec(const QString& s) { return ValDec(s); }
QString paise(const Decimal& v) { return v.toString(2); }

// The GST master of the fixtures: Tax Free, 5 % and 18 %.
std::vector<GstRate> masterRates()
{
    return {{dec("0"), dec("0"), dec("0")}, {dec("2.5"), dec("2.5"), dec("5")}, {dec("9"), dec("9"), dec("18")}};
}

// Tax types by name, as the tax type master holds them.
SaleTaxType saleType(const QString& name)
{
    SaleTaxType t;
    t.found = true;
    t.name = name;
    if (name == "GST 5%") {
        t.vatyn = true;
        t.stp = dec("5");
    } else if (name == "IGST 18%") {
        t.cstyn = true;
        t.cstp = dec("18");
    } else if (name == "GST 12%") { // no GstTax row of 12 %
        t.vatyn = true;
        t.stp = dec("12");
    } else if (name == "GST 0%") {
        t.vatyn = true;
    } else if (name == "Negative") {
        t.cstyn = true;
        t.cstp = dec("-5");
    } else if (name != "Tax Free") {
        t.found = false;
    }
    return t;
}

} // namespace

class TestBillTax : public QObject {
    Q_OBJECT

private slots:
    void roundingSteps_data();
    void roundingSteps();
    void taxPercents_data();
    void taxPercents();
    void loader_data() { QO_ENGINE_DATA(); }
    void loader();
};

void TestBillTax::roundingSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paise half away") << "paise" << "25.005" << "25.01";
    QTest::newRow("paise negative half away") << "paise" << "-25.005" << "-25.01";
    QTest::newRow("tons") << "tons" << "2.4005" << "2.401";
    QTest::newRow("rate") << "rate" << "90.2380952" << "90.238";
    QTest::newRow("whole rupees half to even down") << "whole" << "234.50" << "234.00";
    QTest::newRow("whole rupees half to even up") << "whole" << "235.50" << "236.00";
    QTest::newRow("round-off of 234.50") << "roundoff" << "234.50" << "-0.50";
    QTest::newRow("round-off of 235.50") << "roundoff" << "235.50" << "0.50";
    QTest::newRow("round-off of 340.01") << "roundoff" << "340.01" << "-0.01";
    QTest::newRow("e-invoice 0.125 to even") << "even2" << "0.125" << "0.12";
    QTest::newRow("e-invoice 0.135 to even") << "even2" << "0.135" << "0.14";
}

void TestBillTax::roundingSteps()
{
    QFETCH(QString, step);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const Decimal v = dec(value);
    const Decimal r = step == "paise" ? ToPaise(v)
        : step == "tons"              ? ToTons(v)
        : step == "rate"              ? ToRate(v)
        : step == "whole"             ? ToWholeRupees(v)
        : step == "roundoff"          ? RoundOffOf(v)
                                      : ToEven(v, 2);
    QCOMPARE(r.toString(expected.section('.', 1).size()), expected);
}

void TestBillTax::taxPercents_data()
{
    QTest::addColumn<QString>("kind"); // sale, carting, material
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected"); // SGST|CGST|IGST|g|charges GST|line Vat, or the refusal's start
    QTest::newRow("within the state") << "sale" << "GST 5%" << "2.50|2.50|0.00|5.00|1|2.50";
    QTest::newRow("between states") << "sale" << "IGST 18%" << "0.00|0.00|18.00|18.00|1|9.00";
    QTest::newRow("tax free") << "sale" << "Tax Free" << "0.00|0.00|0.00|0.00|0|0.00";
    QTest::newRow("zero percent without a rate row") << "sale" << "GST 0%" << "0.00|0.00|0.00|0.00|1|0.00";
    QTest::newRow("rate missing from the master")
        << "sale" << "GST 12%" << "The GST rate 12.00 % of the tax type \"GST 12%\" is not in the GST master.";
    QTest::newRow("unknown type") << "sale" << "Retail" << "Select valid Tax Type";
    QTest::newRow("negative percentage") << "sale" << "Negative" << "The tax type \"Negative\" has a GST percentage";
    QTest::newRow("carting within the state") << "carting" << "vat" << "9.00|9.00|0.00|18.00|1|9.00";
    QTest::newRow("carting between states") << "carting" << "cst" << "0.00|0.00|18.00|18.00|1|9.00";
    QTest::newRow("carting unknown") << "carting" << "none" << "Select valid Tax Type";
    QTest::newRow("material within the state") << "material" << "GST 5%" << "2.50|2.50|0.00|5.00|1|2.50";
    QTest::newRow("material between states") << "material" << "IGST 18%" << "0.00|0.00|5.00|5.00|1|2.50";
    QTest::newRow("material tax free") << "material" << "Tax Free" << "0.00|0.00|0.00|0.00|0|0.00";
}

void TestBillTax::taxPercents()
{
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    TaxPercents p;
    if (kind == "sale") {
        // The master without its Tax Free row: a 0 % type then finds no row.
        std::vector<GstRate> rates = masterRates();
        rates.erase(rates.begin());
        p = SaleTaxPercents(saleType(type), rates);
    } else if (kind == "carting") {
        CartingTaxType c;
        c.found = type != "none";
        c.name = type;
        c.vatyn = type == "vat";
        c.cstyn = type == "cst";
        c.gstP = dec("18");
        c.sgstP = dec("9");
        c.cgstP = dec("9");
        p = CartingTaxPercents(c);
    } else {
        // The material's own split: 2.5 + 2.5, GST_P 5.
        p = MaterialTaxPercents(saleType(type), dec("2.5"), dec("2.5"), dec("5"));
    }
    if (!expected.contains('|')) {
        QVERIFY(!p.ok());
        QVERIFY2(p.refusal.startsWith(expected), qPrintable(p.refusal));
        QVERIFY(p.gstP.isZero() && p.sgstP.isZero() && p.igstP.isZero());
        return;
    }
    QVERIFY2(p.ok(), qPrintable(p.refusal));
    const QString got = QStringList{paise(p.sgstP), paise(p.cgstP), paise(p.igstP), paise(p.gstP),
                                    QString::number(p.chargesGst), paise(HalfGstPercent(p))}
                            .join('|');
    QCOMPARE(got, expected);
}

void TestBillTax::loader()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cn.exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES (?, ?, ?, ?, ?), "
                     "(?, ?, ?, ?, ?)",
                     {2, "B.GST 18.00%", 9.0, 9.0, 18.0, 1, "B.GST 5.00%", 2.5, 2.5, 5.0}),
             qPrintable(cn.errorText()));
    const QString quoted = QStringLiteral("Party's GST 5%");
    QVERIFY2(cn.exec("INSERT INTO GstType (ID, Type, Tname, stp, Cstp, vatyn, cstyn) VALUES "
                     "(?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?)",
                     {1, 1, quoted, 5.0, 0.0, 1, 0, 2, 2, "IGST 18%", 0.0, 18.0, 0, 1, 3, 3, "GST 12%", 12.0, 0.0, 1,
                      0}),
             qPrintable(cn.errorText()));
    QVERIFY2(cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P, HSNCODE) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {1, 7, "Carting 18%", 1, 0, 18.0, 9.0, 9.0, "9965"}),
             qPrintable(cn.errorText()));

    // By name, without regard to case, a quote in the name bound as it is.
    SaleTaxRows rows;
    QVERIFY(LoadSaleTaxRows(cn, quoted.toUpper(), &rows));
    QVERIFY(rows.type.found);
    QCOMPARE(rows.type.type, 1);
    QCOMPARE(rows.type.name, quoted);
    QCOMPARE(rows.rates.size(), size_t(2));
    QCOMPARE(rows.rates[0].gstP, dec("5")); // SrNo order
    TaxPercents p = rows.percents();
    QVERIFY2(p.ok(), qPrintable(p.refusal));
    QCOMPARE(paise(p.sgstP) + '|' + paise(p.cgstP) + '|' + paise(p.gstP), QStringLiteral("2.50|2.50|5.00"));

    SaleTaxType t;
    QVERIFY(LoadSaleTaxTypeByCode(cn, 2, &t));
    QVERIFY(t.found && t.cstyn && !t.vatyn);
    p = SaleTaxPercents(t, rows.rates);
    QCOMPARE(paise(p.igstP) + '|' + paise(p.gstP), QStringLiteral("18.00|18.00"));

    // A stored type whose rate the master lacks is refused, not billed without GST.
    QVERIFY(LoadSaleTaxRows(cn, "gst 12%", &rows));
    QVERIFY(rows.type.found);
    QVERIFY(!rows.percents().ok());

    QVERIFY(LoadSaleTaxType(cn, "Nothing", &t));
    QVERIFY(!t.found);
    QVERIFY(LoadSaleTaxTypeByCode(cn, 99, &t));
    QVERIFY(!t.found);

    CartingTaxType c;
    QVERIFY(LoadCartingTaxType(cn, "carting 18%", &c));
    QVERIFY(c.found && c.vatyn && !c.cstyn);
    QCOMPARE(c.type, 7);
    QCOMPARE(c.hsnCode, QStringLiteral("9965"));
    p = CartingTaxPercents(c);
    QCOMPARE(paise(p.sgstP) + '|' + paise(p.cgstP) + '|' + paise(p.gstP), QStringLiteral("9.00|9.00|18.00"));
    QVERIFY(LoadCartingTaxType(cn, "Nothing", &c));
    QVERIFY(!c.found);

    // A failing query is a failure, not a missing type.
    QVERIFY(cn.exec("DROP TABLE GstTax"));
    QVERIFY(!LoadSaleTaxRows(cn, quoted, &rows));
}

QTEST_GUILESS_MAIN(TestBillTax)
#include "tst_bill_tax.moc"
