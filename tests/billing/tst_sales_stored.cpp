// Stored sales bills saved again as a site has them: numbers of more than
// nine digits (date-coded, "20240430001"), and a tax type that cannot be
// read. Sales Bill Entry and its "&Update" driven as a clerk drives them,
// on both engines.
#include "BillFixture.h"
#include "SalesDriver.h"
#include "billing/windows/frmSales.h"
#include "core/entry/EntryWindow.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using billfix::day;
using namespace salesdrive;

namespace {

// A bill's number, party, type, tax amounts and total as stored.
QString stored(Connection& cn, int id)
{
    QSqlQuery q = cn.query("SELECT InvoiceNo, Pmid, Tmid, VatTaxAmt, CSTTaxAmt, BillAmt FROM Sale WHERE Id = ?", {id});
    if (!q.next())
        return "gone";
    return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       Decimal::fromVariant(q.value(3)).toString(2), Decimal::fromVariant(q.value(4)).toString(2),
                       Decimal::fromVariant(q.value(5)).toString(2)}
        .join('|');
}

QString quantities(Connection& cn, int id)
{
    QStringList out;
    QSqlQuery q = cn.query("SELECT Qty FROM SaleIled WHERE SaleId = ? ORDER BY Id", {id});
    while (q.next())
        out << Decimal::fromVariant(q.value(0)).toString(3);
    return out.join(' ');
}

int idOf(Connection& cn, const QString& number)
{
    return cn.scalar("SELECT Id FROM Sale WHERE InvoiceNo = ?", {number}).toInt();
}

// A bill renumbered as the site numbered it, its challans with it.
bool renumber(Connection& cn, const QString& from, const QString& to)
{
    return cn.exec("UPDATE Sale SET InvoiceNo = ? WHERE InvoiceNo = ?", {to, from})
        && cn.exec("UPDATE RoyaltyPass SET InvoiceNo = ? WHERE InvoiceNo = ?", {to, from});
}

// A type's kind turned over in the master (within the state, between
// states): every bill of it saved again shows it.
bool turnKind(Connection& cn, int type)
{
    return cn.exec("UPDATE GstType SET vatyn = 1 - vatyn, cstyn = 1 - cstyn, stp = 5, Cstp = 5 WHERE Type = ?",
                   {type});
}

// Presses Update and answers its question.
void update(Ui::ScriptedUi& ui, frmSales& w)
{
    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w.cmdUpdate));
}

} // namespace

class TestSalesStored : public QObject {
    Q_OBJECT
private slots:
    void longNumbers_data();
    void longNumbers();
    void taxTypeNotRead_data() { QO_ENGINE_DATA(); }
    void taxTypeNotRead();

private:
    Ui::ScriptedUi m_ui;
};

// Bills a site numbered by date, of more digits than a new bill's serial
// holds, are saved again from the entry window as they are (a line
// changed), refuse the other bill's number typed in another width, and are
// saved again by Update, their numbers kept.
void TestSalesStored::longNumbers_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondWidened"); // the second's number typed with more zeros
    for (const auto& [name, engine] : qotest::engines()) {
        const auto row = [&](const char* tag) -> QTestData& {
            return QTest::addRow("%s %s", tag, name) << int(engine);
        };
        row("eleven digits") << "20240430001"
                             << "20240430002"
                             << "0020240430002";
        row("a prefix and ten digits") << "GJ2024043001"
                                       << "GJ2024043002"
                                       << "gj0002024043002";
        row("twenty-two digits") << "AB" + QString(21, u'9') + "8"
                                 << "AB" + QString(22, u'9') << "AB0" + QString(22, u'9');
    }
}

void TestSalesStored::longNumbers()
{
    QFETCH(int, engine);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, secondWidened);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    QVERIFY(renumber(cn, "AB00001", first) && renumber(cn, "AB00002", second));
    const int a = idOf(cn, first), b = idOf(cn, second);
    QVERIFY(a > 0 && b > 0);

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), first);
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver::typeCell(w.grdItem, w.grdItem->fixedRows(), frmSales::ColQty, "3"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QVERIFY(m_ui.messages().isEmpty());
    QCOMPARE(quantities(cn, a), QStringLiteral("3.000"));
    QCOMPARE(stored(cn, a).section('|', 0, 0), first);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = ?", {first}).toInt(), 1);

    // The other bill's number in another width is that bill's.
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver(&w).set("txtInvno", secondWidened));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.messages(), QStringList{sales::DuplicateNumberMessage()});
    QVERIFY(WindowDriver::click(w.cmdCancel));

    // Update saves both again with the type as it now stands.
    QVERIFY(turnKind(cn, 1));
    const QString before = stored(cn, b);
    update(m_ui, w);
    QCOMPARE(m_ui.messages().size(), 1); // the question alone
    QVERIFY(stored(cn, b) != before);
    QCOMPARE(stored(cn, b).section('|', 0, 0), second);
    QCOMPARE(stored(cn, a).section('|', 0, 0), first);
    QVERIFY(Decimal::fromVariant(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE Id = ?", {b})) > Decimal());
    w.close();
}

// The tax type chosen cannot be read (its GST rates' table is gone): the
// save stops with the database's error and writes nothing, where the bill
// would otherwise have been saved with no tax at all.
void TestSalesStored::taxTypeNotRead()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    const int bharat = idOf(cn, "AB00002");
    const QString before = stored(cn, bharat), lines = quantities(cn, bharat);

    frmSales w;
    QVERIFY(openSales(w));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(cn.exec("ALTER TABLE GstTax RENAME TO GstTaxGone"));
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 7%"));
    QVERIFY(WindowDriver::typeCell(w.grdItem, w.grdItem->fixedRows(), frmSales::ColQty, "6"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.messages().size(), 1);
    QVERIFY2(m_ui.messages().front().contains("gsttax", Qt::CaseInsensitive), qPrintable(m_ui.messages().front()));
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && (focus == w.cmbType || w.cmbType->isAncestorOf(focus)));
    QCOMPARE(stored(cn, bharat), before);
    QCOMPARE(quantities(cn, bharat), lines);

    // Read again once the table is back, the type's own refusal is told.
    QVERIFY(cn.exec("ALTER TABLE GstTaxGone RENAME TO GstTax"));
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 5%"));
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 7%"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.last()->title, QStringLiteral("Invalid Tax Type"));
    QCOMPARE(stored(cn, bharat), before);
    w.close();
}

QTEST_MAIN(TestSalesStored)
#include "tst_sales_stored.moc"
