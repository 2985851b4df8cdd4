// The settings string of the serial line, the frames of the indicator's
// stream, the weight cut and the captured number: pure functions, no port.
#include "weighbridge/serial/FrameAssembler.h"
#include "weighbridge/serial/LineSettings.h"
#include "weighbridge/serial/WeightCut.h"

#include <QTest>

// Checks the text side of reading a weighbridge indicator, from the settings string, through
// splitting bytes into frames and cutting a weight out of a frame, to the number in kilograms. Qt
// Test runs a test function once for each row its _data partner adds, and the test fetches the
// columns by name, so names and types must agree on both sides. Each test builds its own inputs
// and shares nothing with the others. The declaration here lets an optional string be a column
// type.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSerialParsing : public QObject {
    Q_OBJECT
private slots:
    void lineSettings_data();
    void lineSettings();
    void lineSettingsRoundTrip();
    void cut_data();
    void cut();
    void capture_data();
    void capture();
    void frames_data();
    void frames();
    void framesWhateverTheSplit();
    void weightText_data();
    void weightText();
};

void TestSerialParsing::lineSettings_data()
{
    using P = LineSettings::Parity;
    using S = LineSettings::StopBits;
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    // The enums go in as int, so the columns need no metatype for them; lineSettings() casts the
    // parsed values the same way.
    auto ok = [](const char* name, const char* text, int baud, P p, int bits, S stop) {
        QTest::newRow(name) << QString::fromLatin1(text) << true << baud << int(p) << bits << int(stop);
    };
    // The zeros only fill the row: lineSettings() returns before it fetches them.
    auto bad = [](const char* name, const char* text) {
        QTest::newRow(name) << QString::fromLatin1(text) << false << 0 << 0 << 0 << 0;
    };
    ok("default row", "2400,N,8,1", 2400, P::None, 8, S::One);
    ok("lower case even, two stop bits", "9600,e,7,2", 9600, P::Even, 7, S::Two);
    ok("odd, one and a half", "19200,o,8,1.5", 19200, P::Odd, 8, S::OneAndHalf);
    ok("control's own default", "9600,n,8,1", 9600, P::None, 8, S::One);
    ok("mark, four data bits", "1200,M,4,1", 1200, P::Mark, 4, S::One);
    ok("space parity", "115200,s,5,2", 115200, P::Space, 5, S::Two);
    ok("blanks around the parts", " 4800 , n , 8 , 1 ", 4800, P::None, 8, S::One);
    bad("empty", "");
    bad("junk", "abc");
    bad("baud only", "9600");
    bad("missing stop bits", "9600,N,8");
    bad("empty part", "9600,,8,1");
    bad("extra part", "9600,N,8,1,1");
    bad("zero baud", "0,N,8,1");
    bad("negative baud", "-2400,N,8,1");
    // These are two capital letters O, not zeros: a number with letters after it must not pass as
    // 96.
    bad("baud with letters", "96OO,N,8,1");
    bad("unknown parity", "9600,X,8,1");
    bad("parity word", "9600,NONE,8,1");
    bad("three data bits", "9600,N,3,1");
    bad("nine data bits", "9600,N,9,1");
    bad("stop bits 3", "9600,N,8,3");
    // Equal to 1 as a number, yet refused: the spelling counts.
    bad("stop bits 1.0", "9600,N,8,1.0");
    bad("semicolons", "9600;N;8;1");
}

void TestSerialParsing::lineSettings()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<LineSettings> s = parseLineSettings(text);
    // QCOMPARE leaves the function when it fails, so the optional is never dereferenced while
    // empty further down.
    QCOMPARE(s.has_value(), valid);
    if (!valid)
        return;
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    QCOMPARE(s->baud, baud);
    QCOMPARE(int(s->parity), parity);
    QCOMPARE(s->dataBits, dataBits);
    QCOMPARE(int(s->stopBits), stopBits);
}

void TestSerialParsing::lineSettingsRoundTrip()
{
    // Parity is in upper case and there are no blanks, because the text must come back exactly.
    // The parser also takes looser forms, but those would not compare equal here.
    for (const char* t : {"2400,N,8,1", "9600,E,7,2", "19200,O,8,1.5", "300,M,4,1", "57600,S,6,2"}) {
        const auto s = parseLineSettings(QString::fromLatin1(t));
        // There are no data rows here, so the message has to name the string that failed.
        QVERIFY2(s, t);
        QCOMPARE(lineSettingsText(*s), QString::fromLatin1(t));
    }
}

void TestSerialParsing::cut_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("resultLen");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("less");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<std::optional<QString>>("expected");
    // No value means the rule does not apply and the shown weight stays; an empty string is a
    // result of its own, a weight cut down to nothing.
    const std::optional<QString> unchanged;
    auto some = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };

    // The created row: result length 5, start 2, less 0.
    QTest::newRow("six characters show 2 to 6") << "A12345" << 5 << 2 << 0 << false << some("12345");
    // The text must be longer than the result length before anything is cut; five characters
    // against five are not enough.
    QTest::newRow("exactly the result length is ignored") << "12345" << 5 << 2 << 0 << false << unchanged;
    QTest::newRow("one more is cut") << "012345" << 5 << 2 << 0 << false << some("12345");
    QTest::newRow("empty text") << "" << 5 << 2 << 0 << false << unchanged;
    // Start counts from 1 and the number of characters is result length minus less: 5 - 1 = 4 from
    // the second character gives 1234.
    QTest::newRow("less 1 takes one character fewer") << "X123456" << 5 << 2 << 1 << false << some("1234");
    QTest::newRow("less equal to the result length: empty weight") << "X123456" << 5 << 2 << 5 << false << some("");
    QTest::newRow("cut past the end takes what there is") << "X1234" << 3 << 3 << 0 << false << some("234");
    QTest::newRow("start beyond the end: empty weight") << "X1234" << 3 << 9 << 0 << false << some("");
    QTest::newRow("reverse 04321 shows 12340") << "=04321" << 5 << 2 << 0 << true << some("12340");
    // The cut comes first, then the reversal: 7 - 1 = 6 characters from the third give 043210,
    // which turns into 012340.
    QTest::newRow("reverse after the cut") << "\x02+043210\r" << 7 << 3 << 1 << true << some("012340");
    QTest::newRow("start 0 is out of range") << "0123456" << 5 << 0 << 0 << false << unchanged;
    QTest::newRow("negative start is out of range") << "0123456" << 5 << -1 << 0 << false << unchanged;
    QTest::newRow("less above the result length is out of range") << "0123456" << 5 << 1 << 6 << false << unchanged;
    QTest::newRow("result length 0 cuts any text") << "7" << 0 << 1 << 0 << false << some("");
    // Only the difference has to make sense: -1 - (-3) = 2 characters from the first.
    QTest::newRow("negative result length") << "77" << -1 << 1 << -3 << false << some("77");
    // Latin-1 makes one character of each byte, so positions in the string match positions on the
    // line.
    QTest::newRow("bytes above 127 keep their places") << QString::fromLatin1("\xff\xfe" "1234") << 4 << 3 << 0
                                                         << false << some("1234");
}

void TestSerialParsing::cut()
{
    QFETCH(QString, received);
    QFETCH(int, resultLen);
    QFETCH(int, start);
    QFETCH(int, less);
    QFETCH(bool, reverse);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(cutWeight(received, CutRule{resultLen, start, less, reverse}), expected);
}

void TestSerialParsing::capture_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<qint64>("kg");
    QTest::newRow("digits") << "12340" << qint64(12340);
    QTest::newRow("leading zeros") << "001230" << qint64(1230);
    QTest::newRow("leading blank") << " 01230" << qint64(1230);
    QTest::newRow("plus sign") << "+0123" << qint64(123);
    QTest::newRow("minus sign") << "-0050" << qint64(-50);
    QTest::newRow("trailing unit") << "1230kg" << qint64(1230);
    // Reading stops at the first character that cannot belong to a number, so nothing is read
    // here. The 0 looks the same as a real zero weight.
    QTest::newRow("begins with a letter") << "A1230" << qint64(0);
    QTest::newRow("begins with a control byte") << "\x02+0123" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("initial caption") << "000000" << qint64(0);
    QTest::newRow("half rounds away from zero") << "12.5" << qint64(13);
    QTest::newRow("below half") << "12.49" << qint64(12);
}

void TestSerialParsing::capture()
{
    QFETCH(QString, weight);
    QFETCH(qint64, kg);
    QCOMPARE(capturedWeight(weight), kg);
}

void TestSerialParsing::frames_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("inputLength");
    QTest::addColumn<QList<QByteArray>>("frames");
    using L = QList<QByteArray>;
    QTest::newRow("start and end marks") << QByteArray("\x02" "08520\r\x02" "08530\r") << 10
                                         << L{"\x02" "08520\r", "\x02" "08530\r"};
    QTest::newRow("a tail before the first start is dropped")
        << QByteArray("520\r\x02" "08530\r") << 10 << L{"\x02" "08530\r"};
    // The first end mark only shows where the next frame begins, since the bytes before it may be
    // a tail. The line feed after it is not part of the next frame.
    QTest::newRow("end marks alone: the frame after the first end")
        << QByteArray("+012340\r\n+012350\r\n") << 0 << L{"+012350\r"};
    QTest::newRow("ETX ends a frame") << QByteArray("\x02" "12\x03\x02" "34\x03") << 0
                                      << L{"\x02" "12\x03", "\x02" "34\x03"};
    QTest::newRow("noise before a start mark") << QByteArray("ZZ\xff\x02" "08520\r") << 10
                                               << L{"\x02" "08520\r"};
    QTest::newRow("a start mark inside a frame starts it again")
        << QByteArray("\x02" "085\x02" "08540\r") << 10 << L{"\x02" "08540\r"};
    // The start mark counts: mark, sign and six digits make 8 bytes. The kg and its end mark that
    // follow give no frame of their own.
    QTest::newRow("input length completes a started frame")
        << QByteArray("\x02+012340kg\r\x02+012350kg\r") << 8 << L{"\x02+012340", "\x02+012350"};
    // The input length completes only a frame that has started; 30 digits against a length of 10
    // still give nothing.
    QTest::newRow("digits without any mark are no frame") << QByteArray("123451234512345123451234512345") << 10 << L{};
    QTest::newRow("a partial frame waits") << QByteArray("\x02" "085") << 10 << L{};
}

void TestSerialParsing::frames()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, inputLength);
    QFETCH(QList<QByteArray>, frames);
    FrameAssembler a(inputLength);
    QCOMPARE(a.feed(stream), frames);
}

// Every way of cutting a stream into pieces gives the same frames.
void TestSerialParsing::framesWhateverTheSplit()
{
    // Holds a tail, two frames with start marks, one known only by the end mark before it, a line
    // feed and an unfinished frame: three frames are due.
    const QByteArray stream("9\r\x02" "08520\r\x02" "08530\r+0123\r\n\x02" "0854");
    const QList<QByteArray> whole = FrameAssembler(10).feed(stream);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(whole, (QList<QByteArray>{"\x02" "08520\r", "\x02" "08530\r", "+0123\r"}));
    // Both cuts run from 0 to the full size, so empty pieces are fed too. The 28 bytes give 435
    // splits.
    for (int cut1 = 0; cut1 <= stream.size(); ++cut1)
        for (int cut2 = cut1; cut2 <= stream.size(); ++cut2) {
            // A new assembler for each split, because it keeps unfinished bytes from one feed to
            // the next.
            FrameAssembler a(10);
            QList<QByteArray> got = a.feed(stream.left(cut1));
            got += a.feed(stream.mid(cut1, cut2 - cut1));
            got += a.feed(stream.mid(cut2));
            QCOMPARE(got, whole);
        }
    FrameAssembler bytewise(10);
    QList<QByteArray> got;
    for (const char c : stream)
        got += bytewise.feed(QByteArray(1, c));
    QCOMPARE(got, whole);
}

void TestSerialParsing::weightText_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("isWeight");
    QTest::addColumn<QString>("weight");
    // The settings of a new database: five characters from the second.
    QTest::newRow("digits") << "\x02" "08520\r" << true << "08520";
    QTest::newRow("a sign where the weight stands") << "\x02+0852\r" << true << "+0852";
    QTest::newRow("blank and sign") << "\x02 -050\r" << true << " -050";
    QTest::newRow("a decimal point") << "\x02" "12.34\r" << true << "12.34";
    // Characters 2 to 6 are 0852 and the carriage return, so a frame one digit short is refused
    // rather than read as a smaller weight.
    QTest::newRow("the end mark inside the cut") << "\x02" "0852\r" << false << "";
    QTest::newRow("letters") << "\x02" "OL   \r" << false << "";
    // Stricter than capturedWeight(), which reads 1230 from 1230kg: here the whole cut must be a
    // number.
    QTest::newRow("a unit after the digits") << "\x02" "852kg\r" << false << "";
    QTest::newRow("blanks only") << "\x02     \r" << false << "";
    // Five characters are not longer than the result length of 5, so there is no cut and no
    // weight.
    QTest::newRow("too short") << "\x02" "852\r" << false << "";
}

void TestSerialParsing::weightText()
{
    QFETCH(QString, frame);
    QFETCH(bool, isWeight);
    QFETCH(QString, weight);
    const std::optional<QString> w = frameWeight(frame, CutRule{5, 2, 0, false});
    QCOMPARE(w.has_value(), isWeight);
    if (isWeight)
        QCOMPARE(*w, weight);
}

QTEST_GUILESS_MAIN(TestSerialParsing)
#include "tst_serial_parsing.moc"
