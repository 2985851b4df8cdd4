// A new site's first e-invoice, on both engines: the first-run setup gives
// the company its invoice prefix, the clerk completes the company and party
// data, bill generation makes the first bill from a challan (its unit "Ton"
// as the material master holds it), and the e-invoice window writes its
// JSON file. The file passes the public schema's rules and the findings file
// holds no line; a real fault typed into the list afterwards is the one line
// it then holds, and the message names the findings file.
#include "Keys.h"
#include "SchemaRules.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "billing/windows/frmBillGeneration.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "shell/setup/Setup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

namespace {

void tick(Grid* g, int row)
{
    QVERIFY(qotest::WindowDriver::clickCell(g, row, 0));
    qotest::WindowDriver::key(Qt::Key_Space);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the clerk completes before the first e-invoice: the company's
// registration and address, one party and one material with their data,
// and a delivery challan of April 2024. A new site has no tax type until
// the tax master is opened; then the intra-state one is there.
bool completeMasters(Connection& c)
{
    const bool taxTypes = c.scalar(QStringLiteral("SELECT COUNT(*) FROM GstType")).toInt() > 0;
    return c.exec(QStringLiteral("UPDATE CompanyMast SET GSTNo = '24AAFCS1234K1ZI', Add1 = 'Survey No 112', "
                                 "Loc = 'Himatnagar', Pin = '383001', State = 'Gujarat', Phone = '9876543210' "
                                 "WHERE ccode = 1")) &&
           LoadCompanyValues(1, QStringLiteral("Test Stone Crusher")) &&
           (taxTypes || c.exec(QStringLiteral("INSERT INTO GstType (ID, Type, Tname, stp, Cstp, vatyn, cstyn) "
                                              "VALUES (1, 1, 'GST 5%', 5, 0, 1, 0)"))) &&
           c.exec(QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name, Add1, City, StateName, StateNo, "
                                 "PhoneNo, PinCode, Gsttinno) VALUES (11, 1, 'RUDRA INFRA PROJECTS', "
                                 "'12 Sardar Patel Ring Road', 'Ahmedabad', 'Gujarat', '24', '02752-240111', "
                                 "'380054', '24AABCR5678M1ZV')")) &&
           c.exec(QStringLiteral("INSERT INTO ItemMaster (Id, Name, OrderNo, SalesRate, Unit, GST_P, HSNCODE) "
                                 "VALUES (21, 'GRIT', 1, 400, 'Ton', 5, '25171020')")) &&
           c.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId, Date, PartyMid, Imid, PassNo, "
                                 "PassTon, NetWeightTon, RatePerTon, InvoiceNo) "
                                 "VALUES (101, '101', 'RCHL', ?, ?, 11, 21, '7', '12.500', '12.600', '400', '-')"),
                  {ls().YearCode, DateToDb(QDate(2024, 4, 3))});
}

} // namespace

class tst_einvoice_new_site : public QObject {
    Q_OBJECT
private slots:
    void firstBill_data() { QO_ENGINE_DATA(); }
    void firstBill();
    void prefixOfTheName_data();
    void prefixOfTheName();
};

void tst_einvoice_new_site::firstBill()
{
    QFETCH(int, engine);
    qotest::SeedValues seed;
    seed.startingMasters = true;
    qotest::TestDb db(static_cast<qotest::Engine>(engine), seed);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // The setup's prefix: the initials of "Test Stone Crusher".
    QCOMPARE(ls().CompanyPrefix, QStringLiteral("TSC"));
    Connection& c = db.main();
    QVERIFY2(completeMasters(c), qPrintable(c.errorText()));

    Ui::ScriptedUi ui;
    {
        frmBillGeneration g;
        QVERIFY(qotest::showActive(&g));
        QCOMPARE(g.txtInvno->text(), QStringLiteral("TSC00001"));
        // The intra-state type, whichever place the list gives it.
        const int gst = g.cmbType->findText(QStringLiteral("GST 5%"));
        QVERIFY(gst >= 0);
        g.cmbType->setFocus();
        while (g.cmbType->currentIndex() < gst)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        while (g.cmbType->currentIndex() > gst)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(g.cmbType->currentText(), QStringLiteral("GST 5%"));
        QVERIFY(qotest::WindowDriver(&g).enter("txtFDate", QStringLiteral("01-04-2024")));
        QVERIFY(qotest::WindowDriver(&g).enter("txtTDate", QStringLiteral("30-04-2024")));
        QVERIFY(qotest::WindowDriver(&g).enter("txtBillDate", QStringLiteral("30-04-2024")));
        QVERIFY(qotest::WindowDriver(&g).press("cmdDetail"));
        QCOMPARE(g.grdParty->rows() - g.grdParty->fixedRows(), 1);
        tick(g.grdParty, g.grdParty->fixedRows());
        QVERIFY(qotest::WindowDriver(&g).press("cmdOk"));
        QVERIFY2(ui.messages().join('\n').contains(QLatin1String("Generate Successfully")),
                 qPrintable(ui.messages().join('\n')));
        g.close();
    }
    QCOMPARE(c.scalar(QStringLiteral("SELECT InvoiceNo FROM Sale")).toString(), QStringLiteral("TSC00001"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT Unit FROM SaleIled")).toString(), QStringLiteral("Ton"));

    ui.clear();
    einvoice::frmEInvoice w;
    QVERIFY(qotest::showActive(&w));
    QVERIFY(qotest::WindowDriver(&w).enter("txtFDate", QStringLiteral("01-04-2024")));
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QCOMPARE(w.grdReport->rows() - w.grdReport->fixedRows(), 1);
    tick(w.grdReport, 1);
    QCOMPARE(w.grdReport->gridModel()->checkState(1, 0), Qt::Checked);
    QVERIFY(qotest::WindowDriver(&w).press("cmdMakeJson"));
    const QString json = db.home().file(QStringLiteral("BillJson/1-2425/TSC00001.JSON"));
    const QString errors = db.home().file(QStringLiteral("Error.txt"));
    QCOMPARE(ui.messages(), QStringList({"Saved successfully in Path  " + QDir::toNativeSeparators(json)}));
    QCOMPARE(readFile(errors), QByteArray("Errors\r\n"));
    const QJsonArray file = QJsonDocument::fromJson(readFile(json)).array();
    QCOMPARE(file.size(), 1);
    const QJsonObject inv = file[0].toObject();
    QVERIFY2(schema11::brokenFields(inv).isEmpty(), qPrintable(schema11::brokenFields(inv).join(' ')));
    QCOMPARE(inv["DocDtls"].toObject()["No"].toString(), QStringLiteral("TSC00001"));
    // The party's landline as typed, with its dash: the digits only.
    QCOMPARE(inv["BuyerDtls"].toObject()["Ph"].toString(), QStringLiteral("02752240111"));
    QCOMPARE(inv["ItemList"].toArray()[0].toObject()["Unit"].toString(), QStringLiteral("TON"));
    QCOMPARE(inv["ValDtls"].toObject()["CgstVal"].toDouble(), inv["ValDtls"].toObject()["SgstVal"].toDouble());
    QVERIFY(inv["ValDtls"].toObject()["CgstVal"].toDouble() > 0);

    // A pin code of five digits typed into the list: the one finding, and the
    // message names the findings file.
    QVERIFY(qotest::WindowDriver::clickCell(w.grdReport, 1, 6));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("38005"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(c.scalar(QStringLiteral("SELECT PinCode FROM PartyMaster WHERE Id = 11")).toString(),
             QStringLiteral("38005"));
    ui.clear();
    ui.answer(Ui::Answer::Yes); // replace the file of the first run
    QVERIFY(qotest::WindowDriver(&w).press("cmdMakeJson"));
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(ui.messages().at(1), "Errors in File " + QDir::toNativeSeparators(errors) + "\nThe JSON file is " +
                                      QDir::toNativeSeparators(json));
    QCOMPARE(QString::fromUtf8(readFile(errors)),
             QStringLiteral("Errors\r\nBill TSC00001: Buyer Pin Code must be a number of 6 digits, at present it is "
                            "38005\r\n"));

    // The pin code mended and a phone of five digits typed: that is the one
    // finding, and the file leaves the phone out rather than be refused.
    for (const auto& [col, text] : {std::pair{6, QStringLiteral("380054")}, std::pair{5, QStringLiteral("240-11")}}) {
        QVERIFY(qotest::WindowDriver::clickCell(w.grdReport, 1, col));
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QVERIFY(qotest::WindowDriver(&w).press("cmdMakeJson"));
    QCOMPARE(QString::fromUtf8(readFile(errors)),
             QStringLiteral("Errors\r\nBuyer : RUDRA INFRA PROJECTS's Phone No Should be 6 to 12 digits At present "
                            "it is 240-11 (left out of the file)\r\n"));
    const QJsonObject again = QJsonDocument::fromJson(readFile(json)).array()[0].toObject();
    QVERIFY(again["BuyerDtls"].toObject()["Ph"].isNull());
    QVERIFY2(schema11::brokenFields(again).isEmpty(), qPrintable(schema11::brokenFields(again).join(' ')));
    w.close();
}

// The setup's prefix: initials of the words that begin with a plain letter,
// at most three, so the first bill number begins with a letter.
void tst_einvoice_new_site::prefixOfTheName_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("three words") << "Test Stone Crusher" << "TSC";
    QTest::newRow("more than three") << "Shree Ambika Stone Crusher Works" << "SAS";
    QTest::newRow("lower case, punctuation") << "m/s. patel  bros" << "MPB";
    QTest::newRow("digits and brackets") << "(Shree) 21st Century Metals" << "CM";
    QTest::newRow("other scripts") << QString::fromUtf8("श्री Ganesh") << "G";
    QTest::newRow("no letter") << "123 456" << "INV";
}

void tst_einvoice_new_site::prefixOfTheName()
{
    QFETCH(QString, company);
    QFETCH(QString, prefix);
    QCOMPARE(BillPrefixOf(company), prefix);
}

QTEST_MAIN(tst_einvoice_new_site)
#include "tst_einvoice_new_site.moc"
