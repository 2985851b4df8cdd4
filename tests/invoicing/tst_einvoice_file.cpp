// The e-invoice JSON file and Error.txt of a "Make Json" run: each file
// byte for byte against its golden copy and read back as JSON, escaping of
// any text, the file's name, and the bills a run leaves out.
// QO_UPDATE_GOLDEN=1 rewrites the golden copies from the code.
#include "EInvoiceFixture.h"
#include "invoicing/einvoice/EInvoiceJson.h"
#include "invoicing/einvoice/EInvoiceRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace einvoice;
using fixture::dec;
using fixture::group;

namespace {

// QO_SOURCE_DIR must name the source tree. If it is not set, the path starts at /tests and the
// golden file is not found.
QString goldenPath(const QString& name)
{
    return qEnvironmentVariable("QO_SOURCE_DIR") + "/tests/invoicing/golden/" + name;
}

// The run's JSON equals the golden file byte for byte and reads as an array
// of `count` invoices.
QJsonArray matchGolden(const RunResult& run, const QString& golden, int count)
{
    // Goes from the strictest check to the loosest: the bytes first, then that they parse, then
    // the number of invoices. A failure gives back an empty array.
    const QString path = goldenPath(golden);
    // In an update run the golden file is written and then read back below, so the byte comparison
    // passes by itself and only the JSON check still tests the output. The inner scope closes the
    // file before it is opened for reading.
    if (qEnvironmentVariableIntValue("QO_UPDATE_GOLDEN")) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(run.json);
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        // qFail records the failure but does not leave the function, and it cannot end the calling
        // test. Hence the empty array, which callers test for before they index into the bills.
        QTest::qFail(qPrintable("no golden file " + path), __FILE__, __LINE__);
        return {};
    }
    const QByteArray expected = in.readAll();
    if (run.json != expected) {
        // Finds the first byte that differs, to show up to 60 bytes from there. If one text is the
        // beginning of the other, the loop stops at the shorter one's end.
        qsizetype at = 0;
        while (at < run.json.size() && at < expected.size() && run.json[at] == expected[at])
            ++at;
        QTest::qFail(qPrintable(QStringLiteral("%1 differs from byte %2: %3").arg(golden).arg(at).arg(
                         QString::fromLatin1(run.json.mid(at, 60)))),
                     __FILE__, __LINE__);
        return {};
    }
    // Equal bytes only prove that nothing changed; a golden copy written from faulty output would
    // match as well. Parsing shows that the file really is JSON.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != count) {
        QTest::qFail(qPrintable(golden + " does not read as " + QString::number(count) + " invoices: " +
                                error.errorString()),
                     __FILE__, __LINE__);
        return {};
    }
    return doc.array();
}

// Fixes the run's date at 1 April 2024, which the expected "BulkInvoice 01-04-2024" names depend
// on. Each ticked bill pairs the number the user picked with the bill found for it, if there is
// one.
RunResult runOf(const std::vector<TickedBill>& ticked, const SellerSource& seller = fixture::seller())
{
    return MakeSaleJson({seller, QDate(2024, 4, 1), ticked});
}

// Each line ends in CR LF, so splitting leaves an empty text after the last one, which is dropped.
// What remains begins with the heading "Errors", so a run without findings gives exactly one line.
QStringList errorLines(const RunResult& run)
{
    QStringList lines = QString::fromUtf8(run.errorText).split("\r\n");
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Each slot builds its own run from the fixtures, so the tests do not depend on their order. Most
// compare the result in memory; saveWritesBothFilesOrNone covers the writing to disk.
class TestEInvoiceFile : public QObject {
    Q_OBJECT

private slots:
    void oneBill();
    void threeBills();
    void numberWithSlash();
    void refusedNumbers();
    void unitWithoutCode();
    void textsAreEscaped();
    void jsonString_data();
    void jsonString();
    void numbersHaveNoExponent();
    void fileName_data();
    void fileName();
    void leftOutBillsKeepTheFileValid();
    void sellerFaultsOncePerBill();
    void saveWritesBothFilesOrNone();
};

// The plain case: one bill without findings, whose file takes the bill's number as its name.
void TestEInvoiceFile::oneBill()
{
    const RunResult run = runOf({{"SB00012", fixture::completeBill("SB00012")}});
    QCOMPARE(run.fileName, QString("SB00012.JSON"));
    const QJsonArray bills = matchGolden(run, "one_bill.JSON", 1);
    // The heading is written even when there is nothing to report, so hasFindings, not an empty
    // text, tells whether a run had findings.
    QCOMPARE(run.errorText, QByteArray("Errors\r\n"));
    QVERIFY(!run.hasFindings);
    QCOMPARE(OutcomeMessage(run, "/data/BillJson/3-2324/SB00012.JSON", "/data/Error.txt"),
             QString("Saved successfully in Path  /data/BillJson/3-2324/SB00012.JSON"));
    // A failed matchGolden has already been recorded; going on would read bills[0] from an empty
    // array.
    if (bills.isEmpty())
        return;
    const QJsonObject seller = bills[0].toObject()["SellerDtls"].toObject();
    // A key that is not there reads as undefined, for which isNull() is false. This therefore
    // proves that Addr2 is written, with the value null.
    QVERIFY(seller["Addr2"].isNull()); // an empty second line is absent, not ""
    const QJsonArray items = bills[0].toObject()["ItemList"].toArray();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].toObject()["Unit"].toString(), QString("TON")); // empty unit
}

// Three bills in one file: one within the state, one to another state with further charges, and
// one with the same material on two lines. They show that each bill is taxed on its own terms.
void TestEInvoiceFile::threeBills()
{
    const QDate d(2024, 4, 20);
    const RunResult run = runOf({
        {"AB/00012", fixture::bill("AB/00012", d, fixture::partyInState(), {group("Stone Dust", "30.000", "6000.00")})},
        {"AB/00013", fixture::bill("AB/00013", d, fixture::partyOtherState(),
                                   {group("Metal 20 mm", "25.125", "12562.50")}, {true, "50", "1"})},
        {"AB/00014", fixture::bill("AB/00014", d, fixture::partyInState(),
                                   {group("Grit", "10.000", "4000.00", "Ton"), group("Grit", "5.000", "2250.00", "Ton")},
                                   {false, "0"})},
    });
    // With more than one bill the name comes from the run's date and no longer from a bill's
    // number.
    QCOMPARE(run.fileName, QString("BulkInvoice 01-04-2024.JSON"));
    QCOMPARE(run.written, QStringList({"AB/00012", "AB/00013", "AB/00014"})); // no two alike
    const QJsonArray bills = matchGolden(run, "three_bills.JSON", 3);
    // "Ton" as bill generation stores it is the unit code TON: no finding.
    QCOMPARE(errorLines(run), QStringList({"Errors"}));
    if (bills.isEmpty())
        return;
    QCOMPARE(bills[2].toObject()["ItemList"].toArray()[1].toObject()["Unit"].toString(), QString("TON"));
    // The bill to the other state must carry IGST and no CGST, though its neighbours in the file
    // are the other way round.
    const QJsonObject inter = bills[1].toObject();
    QVERIFY(inter["BuyerDtls"].toObject()["Ph"].isNull());
    QVERIFY(inter["BuyerDtls"].toObject()["TrdNm"].isNull());
    QCOMPARE(inter["ItemList"].toArray()[0].toObject()["CgstAmt"].toDouble(), 0.0);
    QVERIFY(inter["ItemList"].toArray()[0].toObject()["IgstAmt"].toDouble() > 0);
}

// The slash is replaced in the file's name only, where it would be read as a folder. The document
// number inside the file keeps it, since that is the bill's real number.
void TestEInvoiceFile::numberWithSlash()
{
    const RunResult run = runOf({{"AB/00012/23-24", fixture::completeBill("AB/00012/23-24")}});
    QCOMPARE(run.fileName, QString("AB-00012-23-24.JSON"));
    const QJsonArray bills = matchGolden(run, "slash_number.JSON", 1);
    if (!bills.isEmpty())
        QCOMPARE(bills[0].toObject()["DocDtls"].toObject()["No"].toString(), QString("AB/00012/23-24"));
    QCOMPARE(errorLines(run), QStringList({"Errors"}));
}

// A number the e-invoice system refuses (a new site's bills without a
// prefix begin with 0) keeps its bill out of the file, with the reason; the
// message names the findings file.
void TestEInvoiceFile::refusedNumbers()
{
    // Two numbers that begin with 0 stand before a good one, so the file must start properly with
    // the third ticked bill.
    const RunResult run = runOf({{"00001", fixture::completeBill("00001")},
                                 {"00012/23-24", fixture::completeBill("00012/23-24")},
                                 {"AB00002", fixture::completeBill("AB00002")}});
    QCOMPARE(run.written, QStringList({"AB00002"}));
    QCOMPARE(run.leftOut, QStringList({"00001", "00012/23-24"}));
    QCOMPARE(QJsonDocument::fromJson(run.json).array().size(), 1);
    // One call of arg() replaces both places of %1, so the bill's number appears at the start of
    // the line and again in the reason.
    const QString refused = "Bill %1: the e-invoice system refuses the document number %1 (1 to 16 letters, digits, "
                            "/ and -, not beginning with 0, / or -), so the file leaves it out. An invoice prefix in "
                            "the company master gives the next bills numbers it takes.";
    QCOMPARE(errorLines(run), QStringList({"Errors", refused.arg("00001"), refused.arg("00012/23-24")}));
    // With findings the message names the findings file first and the JSON file on a second line,
    // because a file was still written for the remaining bill.
    QCOMPARE(OutcomeMessage(run, "/data/BillJson/1-2425/BulkInvoice 01-04-2024.JSON", "/data/Error.txt"),
             QString("Errors in File /data/Error.txt\nThe JSON file is /data/BillJson/1-2425/BulkInvoice "
                     "01-04-2024.JSON"));
}

// A unit the e-invoice system has no code for is written as stored and named.
void TestEInvoiceFile::unitWithoutCode()
{
    // Unlike a refused number, a unit without a code does not hold the bill back: it is written
    // and reported, and the text names the item by its place and description.
    const RunResult run = runOf({{"AB00003", fixture::bill("AB00003", QDate(2024, 4, 20), fixture::partyInState(),
                                                          {group("Metal 20 mm", "2.000", "1000.00", "Brass")})}});
    QCOMPARE(run.written, QStringList({"AB00003"}));
    QCOMPARE(QJsonDocument::fromJson(run.json).array()[0].toObject()["ItemList"].toArray()[0].toObject()["Unit"]
                 .toString(),
             QString("Brass"));
    QCOMPARE(errorLines(run), QStringList({"Errors", "Bill AB00003: Item 1 (Metal 20 mm) Unit must be a unit code of "
                                                     "the e-invoice system (such as TON, MTS or CBM), at present it "
                                                     "is Brass"}));
}

// Follows difficult texts from the masters through the mapping, the JSON writer and a JSON reader.
// Quotes and backslashes are taken out by the mapping; a tab, accents, a long dash and a character
// beyond 16 bits must come back unchanged.
void TestEInvoiceFile::textsAreEscaped()
{
    SellerSource seller = fixture::seller();
    seller.name = "Shri \"Ganesh\" Granite";
    seller.add1 = "Plot 4\\B, GIDC";
    seller.add2 = "Near Śiva Temple";
    einvoice::PartySource party = fixture::partyInState();
    party.name = "Émile Ünal Constructions";
    party.add1 = "Line 1\tBlock C";
    party.city = "Ahmedabad — East";
    // The bill is kept in a variable because its second group's name is the expected text further
    // down.
    einvoice::BillSource b = fixture::bill("TX/7", QDate(2024, 5, 2), party,
                                           {group("Kapchi 6\" \\ 10 mm", "12.000", "6000.00"),
                                            group(QString::fromUtf8("Boulder \xF0\x9F\xAA\xA8"), "3.500", "1400.00")});
    const RunResult run = runOf({{"TX/7", b}}, seller);
    QCOMPARE(run.fileName, QString("TX-7.JSON"));
    const QJsonArray bills = matchGolden(run, "texts.JSON", 1);
    // The cast matters: where char is signed, a byte of 0x80 or more is negative and would pass
    // the comparison.
    for (char c : run.json)
        QVERIFY2(uchar(c) < 0x80, "the file is pure ASCII");
    if (bills.isEmpty())
        return;
    // Read back, every text is the one stored, less the double quotes and
    // backslashes the e-invoice system refuses.
    const QJsonObject bill = bills[0].toObject();
    QCOMPARE(bill["SellerDtls"].toObject()["LglNm"].toString(), QString("Shri Ganesh Granite"));
    QCOMPARE(bill["SellerDtls"].toObject()["Addr1"].toString(), QString("Plot 4B, GIDC"));
    QCOMPARE(bill["SellerDtls"].toObject()["Addr2"].toString(), seller.add2);
    QCOMPARE(bill["BuyerDtls"].toObject()["LglNm"].toString(), party.name);
    QCOMPARE(bill["BuyerDtls"].toObject()["Addr1"].toString(), party.add1);
    QCOMPARE(bill["BuyerDtls"].toObject()["Loc"].toString(), party.city);
    // Both characters are dropped and nothing is put in their place, so the blanks on either side
    // of the backslash now stand together.
    QCOMPARE(bill["ItemList"].toArray()[0].toObject()["PrdDesc"].toString(), QString("Kapchi 6  10 mm"));
    QCOMPARE(bill["ItemList"].toArray()[1].toObject()["PrdDesc"].toString(), b.groups[1].name);
    const QStringList lines = errorLines(run);
    // The other special characters are legal in the file and give no such line; only the texts
    // that were altered are reported, with the old and the new wording.
    QCOMPARE(lines.filter("may not hold a double quote or a backslash").size(), 4);
    QVERIFY(lines.contains("Bill TX/7: Seller Legal Name may not hold a double quote or a backslash: Shri \"Ganesh\" "
                           "Granite is written as Shri Ganesh Granite"));
}

// Pairs a text with the exact bytes of its JSON form, quotes included. The raw string literals
// show the escapes as they stand in the file.
void TestEInvoiceFile::jsonString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << "Metal 20 mm" << QByteArray("\"Metal 20 mm\"");
    QTest::newRow("empty") << "" << QByteArray("\"\"");
    // The forward slash is left as it is: JSON allows it to be escaped but does not ask for it.
    QTest::newRow("quote, backslash, slash") << "6\" \\ 1/2" << QByteArray(R"("6\" \\ 1/2")");
    QTest::newRow("line ends, tab") << "a\r\nb\tc" << QByteArray(R"("a\r\nb\tc")");
    QTest::newRow("other controls") << QString("x") + QChar(1) + QChar(0x1F) + QChar(0x7F) + "\b\f"
                                    << QByteArray(R"("x\u0001\u001f\u007f\b\f")");
    QTest::newRow("latin, dash, devanagari") << QString::fromUtf8("é—श")
                                             << QByteArray(R"("\u00e9\u2014\u0936")");
    // This is U+1FAA8, which needs two halves in UTF-16: 0x1FAA8 - 0x10000 = 0xFAA8, whose upper
    // ten bits give d83e and lower ten dea8.
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("\xF0\x9F\xAA\xA8")
                                            << QByteArray(R"("\ud83e\udea8")");
    // One half of such a pair without the other is no character, so U+FFFD is written in its place
    // and the string stays valid.
    QTest::newRow("broken half") << QString("a") + QChar(0xD800) + "b" << QByteArray(R"("a\ufffdb")");
}

// Checks the bytes and then reads them back, so that an expected value that is itself wrong JSON
// is caught.
void TestEInvoiceFile::jsonString()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    QCOMPARE(JsonString(text), json);
    // The string is put into an array because a JSON document here is read with an array or object
    // at its top.
    const QJsonDocument back = QJsonDocument::fromJson("[" + json + "]");
    QVERIFY(back.isArray());
    // The broken half was replaced on writing, so that one text cannot come back as it was.
    if (!text.contains(QChar(0xD800)))
        QCOMPARE(back.array()[0].toString(), text);
}

// Two ways of writing a number: JsonNumber keeps the value and drops trailing zeros, JsonAmount
// writes exactly two decimals. Neither may use a form such as 1e-06.
void TestEInvoiceFile::numbersHaveNoExponent()
{
    QCOMPARE(JsonNumber(dec("0.000001")), QByteArray("0.000001"));
    QCOMPARE(JsonNumber(dec("123456789012.5")), QByteArray("123456789012.5"));
    QCOMPARE(JsonNumber(dec("-0.40")), QByteArray("-0.4"));
    QCOMPARE(JsonNumber(dec("12.00")), QByteArray("12"));
    QCOMPARE(JsonAmount(dec("1234.5")), QByteArray("1234.50"));
    // A half is rounded away from zero here, -0.385 to -0.39, unlike the whole-rupee rounding of
    // the other charges, where 12.5 becomes 12.
    QCOMPARE(JsonAmount(dec("-0.385")), QByteArray("-0.39"));
    QCOMPARE(JsonAmount(Decimal()), QByteArray("0.00"));
}

void TestEInvoiceFile::fileName_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringList{"00012"} << "00012.JSON";
    QTest::newRow("one slash") << QStringList{"00012/23-24"} << "00012-23-24.JSON";
    QTest::newRow("two slashes stay in the folder") << QStringList{"AB/12/24"} << "AB-12-24.JSON";
    // Both leading dots, the backslashes and the colon become dashes, while the dots further on
    // stay: "..", "\", "..", "\", "x:y" give "--", "-", "..", "-", "x-y". With no separator left,
    // the name cannot lead to another folder.
    QTest::newRow("no way out of the folder") << QStringList{"..\\..\\x:y"} << "---..-x-y.JSON";
    QTest::newRow("two bills") << QStringList{"AB/1", "AB/2"} << "BulkInvoice 01-04-2024.JSON";
}

// The date is the same in each row, but it shows only in the name for two bills.
void TestEInvoiceFile::fileName()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, name);
    QCOMPARE(JsonFileName(numbers, QDate(2024, 4, 1)), name);
}

// Mixes two good bills with one of each kind that is left out. The good ones stand first and last,
// so the commas between bills and the closing bracket are tested across the gap.
void TestEInvoiceFile::leftOutBillsKeepTheFileValid()
{
    // No ticked bill at all is an empty run and not an error.
    QVERIFY(runOf({}).empty());

    BillSource noLines = fixture::completeBill("AB/00014");
    noLines.groups.clear();
    BillSource zeroTotal = fixture::completeBill("AB/00015");
    // Each item's taxable value is its share of this total, so a total of 0 would mean dividing by
    // zero.
    zeroTotal.totalAmt = Decimal();
    BillSource otherRate = fixture::completeBill("AB/00016");
    for (auto& g : otherRate.groups)
        g.gstP = dec("18"); // the material's rate against the bill's 5 %
    // The order of the ticked bills sets the order of the lines in the findings. The missing value
    // stands for a number whose bill is gone, and "ab/00012" for one that differs from an earlier
    // number only in letter case.
    const RunResult run = runOf({{"AB/00012", fixture::completeBill("AB/00012")},
                                 {"AB/00013", std::nullopt},
                                 {"AB/00014", noLines},
                                 {"AB/00015", zeroTotal},
                                 {"ab/00012", fixture::completeBill("ab/00012")},
                                 {"AB/00016", otherRate},
                                 {"AB/00017", fixture::completeBill("AB/00017")}});
    // Of two numbers alike, the first ticked is written and the later one left out.
    QCOMPARE(run.written, QStringList({"AB/00012", "AB/00017"}));
    QCOMPARE(run.leftOut, QStringList({"AB/00013", "AB/00014", "AB/00015", "ab/00012", "AB/00016"}));
    const QJsonDocument doc = QJsonDocument::fromJson(run.json);
    QVERIFY(doc.isArray());
    QCOMPARE(doc.array().size(), 2);
    // The last bill must be followed by the closing bracket without a comma, however many bills
    // before it were skipped.
    QVERIFY(run.json.endsWith("               }\r\n]\r\n"));
    // A bill whose values disagree gets a line for each disagreement and then the line that it is
    // left out. The items add up to 1164.37 at half of 18 %, against the bill's 323.44 at half of
    // 5 %.
    QCOMPARE(errorLines(run),
             QStringList({"Errors", "Bill AB/00013: it is no longer among the bills, so the file leaves it out.",
                          "Bill AB/00014: it has no lines, so the file leaves it out.",
                          "Bill AB/00015: The bill's total amount is 0, so the taxable value of its items cannot be "
                          "worked out. The file leaves it out.",
                          "Bill ab/00012: another bill of this file has the document number ab/00012, so the file "
                          "leaves this one out.",
                          "Bill AB/00016: The bill's CGST Value 323.44 is not the sum of its items' (1164.37)",
                          "Bill AB/00016: The bill's SGST Value 323.44 is not the sum of its items' (1164.37)",
                          "Bill AB/00016: its values disagree, so the e-invoice system would refuse it; the file "
                          "leaves it out."}));
}

// The mapping and the schema rules both look at the seller, so one fault could be reported twice.
// The exact list of lines proves that it is not.
void TestEInvoiceFile::sellerFaultsOncePerBill()
{
    SellerSource seller = fixture::seller();
    seller.gstNo.clear();
    // Five digits: the finding expected for it is worded by the schema rules, with the bill's
    // number in front, while the line on the GST No. comes from the mapping and names no bill.
    seller.pin = "38300";
    const RunResult run =
        runOf({{"AB/00012", fixture::completeBill("AB/00012")}, {"AB/00013", fixture::completeBill("AB/00013")}},
              seller);
    // Each bill repeats the seller's findings; an empty GST No. is named once
    // per bill, by the findings' own line.
    const QString noGst = "Seller GST No. is not available at present it is ";
    const QString pin = "Bill %1: Seller Pin Code must be a number of 6 digits, at present it is 38300";
    QCOMPARE(errorLines(run), QStringList({"Errors", noGst, pin.arg("AB/00012"), noGst, pin.arg("AB/00013")}));
    QCOMPARE(run.written.size(), 2); // findings never stop the writing
}

// Saves a run and reads both files back, then saves into a folder that does not exist and expects
// nothing to be left behind.
void TestEInvoiceFile::saveWritesBothFilesOrNone()
{
    QTemporaryDir dir;
    const RunResult run = runOf({{"SB00012", fixture::completeBill()}});
    QString message;
    const QString json = dir.filePath(run.fileName);
    const QString errors = dir.filePath("Error.txt");
    // The folder exists, so both files must be written, and with exactly the bytes the run holds
    // in memory.
    QVERIFY(SaveRunFiles(run, json, errors, &message));
    QFile j(json), e(errors);
    QVERIFY(j.open(QIODevice::ReadOnly) && e.open(QIODevice::ReadOnly));
    QCOMPARE(j.readAll(), run.json);
    QCOMPARE(e.readAll(), QByteArray("Errors\r\n"));

    // The folder "gone" was not made, and saving must not make it. The findings file gets a new
    // name, since Error.txt is already there from the first save and would hide a wrong write.
    const QString missing = dir.filePath("gone/" + run.fileName);
    QVERIFY(!SaveRunFiles(run, missing, dir.filePath("Error2.txt"), &message));
    QCOMPARE(message, "The folder " + dir.filePath("gone") + " does not exist.");
    // The findings file's own folder does exist, so its absence shows that a JSON file that cannot
    // be written stops the findings file as well.
    QVERIFY(!QFile::exists(dir.filePath("Error2.txt")));
}

// The tests need no windows, so the main function is made with QCoreApplication and runs without a
// display. The moc output is included after it because the class with Q_OBJECT is declared in this
// source file.
QTEST_GUILESS_MAIN(TestEInvoiceFile)
#include "tst_einvoice_file.moc"
