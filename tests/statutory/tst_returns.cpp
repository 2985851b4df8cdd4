// The monthly returns: the pages of Form F-2, J (plain and linked) and H as
// recorded (texts at their places, with their figures), the stock carried
// from one month to the next, and the print windows driven as the office
// does, their pages read back from the PDF printer.
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/preview/frmWinPreview.h"
#include "report_output/print/PageSink.h"
#include "statutory/forms/ReturnWindows.h"

#include <QFile>
#include <QTest>

using namespace statutory;

namespace {

const Period kMay{QDate(2024, 5, 1), QDate(2024, 5, 31)};
const Period kJune{QDate(2024, 6, 1), QDate(2024, 6, 30)};

bool royal(Connection& c, int id, const char* dbc, const QDate& d, const QString& rpno, double tons, int plant = 10,
           int mine = 7, const QString& type = {}, const QString& chlno = {}, int less = 0)
{
    return c.exec(QStringLiteral("INSERT INTO royal (Id, dbc, Date, rpno, tqty, PartyCode, Mcode, ChlnType, chlno, "
                                 "LessStock) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, QString::fromLatin1(dbc), d, rpno, tons, plant, mine, type, chlno, less});
}

// Plant 10 (opening 100) and quarry 7 (opening 40) linked to mine 8
// (opening 5); April's rows make the opening stock of May, May's and June's
// rows include the kinds that a return leaves out of its movements.
bool seed(Connection& c)
{
    const QDate apr(2024, 4, 10), may(2024, 5, 12), jun(2024, 6, 3);
    bool ok = c.exec("INSERT INTO pmast (pcode, pname, Plant, Opstk, Add1, Add2) VALUES (10, 'OWN PLANT', 1, 100, "
                     "'NH 48', 'KAMREJ')") &&
              c.exec("INSERT INTO pmast (pcode, pname, Plant) VALUES (11, 'SHREE BUILDERS', 0)") &&
              c.exec("INSERT INTO mmast (mcode, mname, Mcode1, opstk, MsrNo, Place, Gam, Tal) VALUES (7, 'HILL MINE', "
                     "8, 40, 'QL-12/2019', 'SURVEY 44', 'VAV', 'KAMREJ')") &&
              c.exec("INSERT INTO mmast (mcode, mname, opstk) VALUES (8, 'RIVER MINE', 5)");
    int id = 1;
    const auto add = [&](const char* dbc, const QDate& d, const QString& rpno, double t, int plant, int mine,
                          const QString& type = {}, const QString& chl = {}, int less = 0) {
        ok = ok && royal(c, id++, dbc, d, rpno, t, plant, mine, type, chl, less);
    };
    for (const QDate& d : {apr, may, jun}) {
        const double k = d == may ? 1 : (d == apr ? 2 : 3);
        // Plant 10: production on passes and on challans, sales online,
        // manual and of no kind, wastage.
        add("PROD", d, QStringLiteral("12"), 30 * k, 10, 0);
        add("PROD", d, QString(), 10 * k, 10, 0, {}, QStringLiteral("C1"));
        add("PROD", d, QStringLiteral("13"), 5 * k, 10, 0, {}, QStringLiteral("C2"));
        add("ROYL", d, QStringLiteral("00125"), 8 * k, 10, 0, QStringLiteral("O"));
        add("ROYL", d, QStringLiteral("126,127"), 4 * k, 10, 0, QStringLiteral("O"));
        add("ROYL", d, QStringLiteral("130"), 2 * k, 10, 0, QStringLiteral("O"));
        add("ROYL", d, QStringLiteral("40"), 6 * k, 10, 0, QStringLiteral("M"));
        add("ROYL", d, QStringLiteral("41"), 3 * k, 10, 0, QStringLiteral("M"));
        add("ROYL", d, QStringLiteral("55"), 1 * k, 10, 0, QString());
        add("WEST", d, QStringLiteral("9"), 1 * k, 10, 0);
        // Quarry 7: production on passes, one without a pass number, one
        // of less stock, difference tons; mine 8 linked to it.
        add("PROD", d, QStringLiteral("1000"), 20 * k, 0, 7);
        add("PROD", d, QStringLiteral("999"), 10 * k, 0, 7);
        add("PROD", d, QString(), 4 * k, 0, 7);
        add("PROD", d, QStringLiteral("998"), 2 * k, 0, 7, {}, {}, 1);
        add("DROY", d, QString(), 1 * k, 0, 7);
        add("ROYL", d, QStringLiteral("77"), 7 * k, 0, 7);
        add("PROD", d, QStringLiteral("5"), 3 * k, 0, 8);
    }
    return ok;
}

struct Recorded {
    RecordingTarget target;
    const RecordingTarget::Text* find(const QString& text, int nth = 0) const
    {
        for (const auto& t : target.texts())
            if (t.text == text && nth-- == 0)
                return &t;
        return nullptr;
    }
    bool hasLine(double x1, double y1, double x2, double y2) const
    {
        for (const auto& l : target.lines())
            if (qAbs(l.x1 - x1) < 1 && qAbs(l.y1 - y1) < 1 && qAbs(l.x2 - x2) < 1 && qAbs(l.y2 - y2) < 1)
                return true;
        return false;
    }
};

void record(const FormPage& page, Recorded& r, const Margins& m = {113, 567})
{
    report_output::RecordingSink sink(r.target, QSizeF(16838, 11906));
    QVERIFY(page.draw(sink, m));
    QVERIFY(sink.finish());
}

ReturnRun runOf(const Period& p)
{
    return {p, p.from.toString(QStringLiteral("dd-MM-yyyy")), p.to.toString(QStringLiteral("dd-MM-yyyy"))};
}

// What is wrong with a text of the page ("" when nothing): edge is where a
// left-placed text starts or a right-aligned one ends (-1: not looked at);
// its top, size and bold as drawn.
QString textFault(const Recorded& rec, const QString& text, double edge, double y, double size, bool bold, int nth = 0)
{
    const auto* t = rec.find(text, nth);
    if (!t)
        return text + QStringLiteral(": not on the page");
    const bool placed = edge < 0 || qAbs(edge - t->x) < 1 || qAbs(edge - (t->x + t->width)) < 1;
    if (!placed || qAbs(t->y - y) >= 1 || t->fontSize != size || t->bold != bold)
        return QStringLiteral("%1: at %2..%3, %4, size %5, bold %6")
            .arg(text)
            .arg(t->x)
            .arg(t->x + t->width)
            .arg(t->y)
            .arg(t->fontSize)
            .arg(t->bold);
    return {};
}

#define QCOMPARE_TEXT(rec, text, edge, y, size, bold)                                                  \
    do {                                                                                               \
        const QString f_ = textFault((rec), QStringLiteral(text), (edge), (y), (size), (bold));        \
        QVERIFY2(f_.isEmpty(), qPrintable(f_));                                                        \
    } while (0)

// The "PDF" printer chosen, writing into the file of that name in the data
// folder; the file's path.
QString pdfPrinter(qotest::TestDb& db, const QString& name)
{
    const QString pdf = db.home().file(name);
    Printers::select(Printers::pdfName());
    Printers::setPdfOutputFile(pdf);
    return pdf;
}

} // namespace

class TestReturns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReturnWindows(); }
    void f2PageFigures();
    void formJPageFigures();
    void formHPageFigures();
    void stockCarriesOver_data() { QO_ENGINE_DATA(); }
    void stockCarriesOver();
    void formHRowsWithoutMineFirst_data() { QO_ENGINE_DATA(); }
    void formHRowsWithoutMineFirst();
    void windowsPrint();
    void missingMasterStartsNoJob();
    void bookNumbersTypedWithMarks_data() { QO_ENGINE_DATA(); }
    void bookNumbersTypedWithMarks();
};

void TestReturns::f2PageFigures()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seed(CnYear()));
    const older::Party plant = *older::party(CnYear(), 10);
    QString error;
    F2Figures f;
    QVERIFY2(loadF2(CnYear(), plant, kMay, &f, &error), qPrintable(error));
    // April: 100 + 2 x (30 + 10 + 5) - 2 x (14 + 9) - 2 = 142 (the sale of no
    // kind is no movement).
    QCOMPARE(f.opening, Decimal(142));
    QCOMPARE(f.prodPass, Decimal(35));
    QCOMPARE(f.prodChallan, Decimal(10));
    QCOMPARE(f.prodPassNos, 2);
    QCOMPARE(f.prodChallanNos, 1);
    QCOMPARE(f.onlineFirst, QStringLiteral("125"));
    QCOMPARE(f.onlineLast, QStringLiteral("130"));
    QCOMPARE(f.onlinePassCount, 4);
    QCOMPARE(f.manualFirst, QStringLiteral("40"));
    QCOMPARE(f.manualLast, QStringLiteral("41"));
    QCOMPARE(f.wastagePassCount, 1);

    Recorded r;
    record(formF2Page(plant, f, runOf(kMay), {}), r);
    const double T = 113, L = 567;
    QCOMPARE_TEXT(r, "FORM-F-2", -1, T, 18, true);
    QVERIFY(r.find(QStringLiteral("Plant : OWN PLANT for the month of May-2024")));
    QCOMPARE_TEXT(r, "NH 48 KAMREJ", -1, T + 1250, 10, false);
    QCOMPARE_TEXT(r, "From Date : 01-05-2024 To : 31-05-2024", L + 100, T + 1600, 10, true);
    // Table from B = 2000; captions at twice the margin, figures at once.
    const double B = 2000, R1 = B + 1550;
    QVERIFY(r.hasLine(L + 135, T + B, L + 13400, T + 8800));
    QCOMPARE_TEXT(r, "Opeing Stock", 2 * L + 2330, T + B + 50 + 250, 10, true);
    QCOMPARE_TEXT(r, "142.000", L + 2900, T + R1, 10, false);
    QCOMPARE_TEXT(r, "35.000", L + 4500, T + R1, 10, false);
    QCOMPARE_TEXT(r, "2", L + 6400, T + R1, 10, false);
    QCOMPARE_TEXT(r, "1", L + 8400, T + R1, 10, false);
    QCOMPARE_TEXT(r, "125", L + 10000, T + R1, 10, false);
    QCOMPARE_TEXT(r, "130", L + 10000, T + R1 + 500, 10, false);
    QCOMPARE_TEXT(r, "14.000", L + 11500, T + R1, 10, false);
    QCOMPARE_TEXT(r, "173.000", L + 13200, T + R1, 10, false); // 142 + 35 + 10 - 14
    QCOMPARE_TEXT(r, "Use On-Line Pass", 9000, T + R1 + 900, 10, false);
    QCOMPARE_TEXT(r, "4", 10550, T + R1 + 900, 10, true);
    // Manual passes and wastage from R2 = R1 + 1600.
    const double R2 = R1 + 1600;
    QCOMPARE_TEXT(r, "40", L + 10000, T + R2, 10, false);
    QCOMPARE_TEXT(r, "9.000", L + 11500, T + R2, 10, false);
    QCOMPARE_TEXT(r, "164.000", L + 13200, T + R2, 10, true);        // before wastage
    QCOMPARE_TEXT(r, "163.000", L + 13200, T + R2 + 1500, 14, true); // closing
    QCOMPARE_TEXT(r, "Westage Quantity", 9000, T + R2 + 1500, 10, false);
    QCOMPARE_TEXT(r, "Use Manual Pass", 9000, T + R2 + 900, 10, false);
    // Challan production under the passes' at R3 = R2 + 1450.
    const double R3 = R2 + 1450;
    QCOMPARE_TEXT(r, "10.000", L + 4500, T + R3, 10, false);
    QCOMPARE_TEXT(r, "45.000", L + 4500, T + R3 + 350, 10, false);
    QCOMPARE_TEXT(r, "23.000", 12000, T + 8800 - 300, 10, true); // total sales
    QCOMPARE_TEXT(r, "Sin. Of Registration Holder:_______________________", L + 5000 + 100, T + 8800 + 1300, 10,
                  false);

    // A month without rows: the opening stock carried, no counts, "To"
    // alone, none of the pass lines, and the stock again 400 lower in 14.
    F2Figures none;
    const Period feb{QDate(2025, 2, 1), QDate(2025, 2, 28)};
    QVERIFY2(loadF2(CnYear(), plant, feb, &none, &error), qPrintable(error));
    Recorded empty;
    record(formF2Page(plant, none, runOf(feb), {}), empty);
    QCOMPARE(none.opening, Decimal(100 + 2 * (45 - 23 - 1) + (45 - 23 - 1) + 3 * (45 - 23 - 1)));
    const QString opening = FormatQty(none.opening);
    QVERIFY(empty.find(QStringLiteral("To")));
    QVERIFY(!empty.find(QStringLiteral("Use On-Line Pass")) && !empty.find(QStringLiteral("Use Manual Pass")));
    QCOMPARE(empty.find(opening, 2)->fontSize, 14.0);
    QCOMPARE(empty.find(opening, 2)->y, T + R1 + 400);
    QCOMPARE(empty.find(QString(), 0)->x + empty.find(QString(), 0)->width, L + 6400); // "####" of 0

    // Another left margin moves the captions twice as far as the figures.
    Recorded wide;
    record(formF2Page(plant, f, runOf(kMay), {}), wide, {113, 1134});
    QCOMPARE(wide.find(QStringLiteral("Opeing Stock"))->x - r.find(QStringLiteral("Opeing Stock"))->x, 1134.0);
    QCOMPARE(wide.find(QStringLiteral("142.000"))->x - r.find(QStringLiteral("142.000"))->x, 567.0);
}

void TestReturns::formJPageFigures()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seed(CnYear()));
    const older::Mine q = *older::mine(CnYear(), 7);
    QString error;
    FormJFigures f;
    QVERIFY2(loadFormJ(CnYear(), q, kMay, &f, &error), qPrintable(error));
    // Production: passes above 0 not of less stock (30); outward every
    // production row (36); difference 1; April: 40 + 2 x (30 - 36 - 1) = 26.
    QCOMPARE(f.production, Decimal(30));
    QCOMPARE(f.outward, Decimal(36));
    QCOMPARE(f.difference, Decimal(1));
    QCOMPARE(f.opening, Decimal(26));
    QCOMPARE(f.firstPass, QStringLiteral("998"));
    QCOMPARE(f.lastPass, QStringLiteral("1000")); // by value, not as text

    Recorded r;
    record(formJPage(q, f, runOf(kMay), {QStringLiteral("B7"), QStringLiteral("B9"), Decimal(2500)}, false), r);
    const double T = 113, L = 567;
    QCOMPARE_TEXT(r, "FORM - J", -1, T, 15, true);
    QVERIFY(r.find(QStringLiteral("Monthly return for HILL MINE for the month of May-2024")));
    QCOMPARE_TEXT(r, "(4)  Paid Royalti/Deadrent Rs : 2500.00", L + 100, T + 5050, 10, false);
    // Table from B = the last particular + 400.
    const double B = 5050 + 1200 + 400, F = B + 1550;
    QVERIFY(r.hasLine(L + 135, T + B, L + 10700, T + 8800));
    QCOMPARE_TEXT(r, "30.000", L + 4250, T + F, 8, false);
    QCOMPARE_TEXT(r, "26.000", L + 5350, T + F, 8, false);
    QCOMPARE_TEXT(r, "36.000", L + 8550, T + F, 8, false);
    QCOMPARE_TEXT(r, "Diff. Ton", L + 6450 + 100, T + F + 250, 8, true);
    QCOMPARE_TEXT(r, "19.000", L + 9750, T + F + 250, 8, false); // 26 + 30 - 36 - 1
    QCOMPARE(r.find(QStringLiteral("19.000"))->fontName, QStringLiteral("Arial"));
    QCOMPARE_TEXT(r, "Pass No. From : 998", L + 5100, T + 8800 + 900, 8, true);
    QCOMPARE_TEXT(r, "To : 1000", L + 7600, T + 8800 + 900, 8, true);

    // Linked: both mines' production as production and outward; the closing
    // stock is the opening stock of the two, carried.
    FormJFigures lf;
    QVERIFY2(loadFormJLinked(CnYear(), q, kMay, &lf, &error), qPrintable(error));
    QCOMPARE(lf.production, Decimal(39));
    QCOMPARE(lf.outward, Decimal(39));
    QCOMPARE(lf.opening, Decimal(45));
    QCOMPARE(lf.linkedFirstPass, QStringLiteral("5"));
    Recorded lr;
    record(formJPage(q, lf, runOf(kMay), {}, true), lr);
    QCOMPARE_TEXT(lr, "45.000", L + 5350, T + F, 8, false);
    const QString closing = textFault(lr, QStringLiteral("45.000"), L + 9750, T + F, 8, false, 1);
    QVERIFY2(closing.isEmpty(), qPrintable(closing));
    QCOMPARE_TEXT(lr, "On Line Pass No. From : 5", L + 5100, T + 8800 + 1200, 8, true);
    QCOMPARE_TEXT(lr, "Date :_____________", L + 100, T + 8800 + 2400, 10, false);
}

void TestReturns::formHPageFigures()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seed(CnYear()));
    // A production row of a mine without a master row.
    QVERIFY(royal(CnYear(), 500, "PROD", QDate(2024, 5, 20), QStringLiteral("3"), 2, 0, 9));
    FormHFigures f;
    QString error;
    QVERIFY2(loadFormH(CnYear(), kMay, &f, &error), qPrintable(error));
    QCOMPARE(f.headingMines, QStringList({QStringLiteral("HILL MINE"), QStringLiteral("RIVER MINE")}));
    // Mine 0 (the plant's rows) and mine 9 have no master row.
    QCOMPARE(f.producers.size(), 4);
    QCOMPARE(f.producers[0].name, QString());
    QCOMPARE(f.producers[1].name, QStringLiteral("HILL MINE"));
    QCOMPARE(f.producers[3].name, QString());
    // Mine 0 (the plant's rows) produced 45 in May; 7: 36, 8: 3, 9: 2.
    QCOMPARE(f.production, Decimal(86));

    Recorded r;
    record(formHPage({QStringLiteral("TEST STONE CRUSHER"), QStringLiteral("NH 48"), {}, {}}, f, runOf(kMay)), r);
    const double T = 113, L = 567;
    QCOMPARE_TEXT(r, "FORM - H", -1, T, 15, true);
    QCOMPARE_TEXT(r, "(1)  Name of Quarry Lease Holder : HILL MINE", L + 100, T + 3325, 10, false);
    QCOMPARE_TEXT(r, "RIVER MINE", L + 3700, T + 3325 + 250, 10, false);
    const double B = 3325 + 500 + 150 + 2800 + 400, R = B + 1000;
    QVERIFY(r.hasLine(L + 135, T + B, L + 10700, T + 9700));
    QCOMPARE_TEXT(r, "45.000", L + 5300, T + R, 8, false);
    QCOMPARE_TEXT(r, "86.000", L + 5300, T + R + 4 * 250 + 100, 8, false);
    QCOMPARE_TEXT(r, "Diff. Ton", L + 7400, T + R + 1350, 8, true);
}

void TestReturns::stockCarriesOver()
{
    QO_ENGINE_DB(db);
    QVERIFY(seed(CnYear()));
    QString error;
    const older::Party plant = *older::party(CnYear(), 10);
    const older::Mine q = *older::mine(CnYear(), 7);
    F2Figures f2May, f2Jun;
    QVERIFY2(loadF2(CnYear(), plant, kMay, &f2May, &error), qPrintable(error));
    QVERIFY2(loadF2(CnYear(), plant, kJune, &f2Jun, &error), qPrintable(error));
    QCOMPARE(f2Jun.opening, f2May.closing());
    QCOMPARE(f2May.closing(), Decimal(163));
    FormJFigures jMay, jJun, lMay, lJun;
    QVERIFY2(loadFormJ(CnYear(), q, kMay, &jMay, &error), qPrintable(error));
    QVERIFY(loadFormJ(CnYear(), q, kJune, &jJun, &error));
    QCOMPARE(jJun.opening, jMay.closing());
    QVERIFY(loadFormJLinked(CnYear(), q, kMay, &lMay, &error));
    QVERIFY(loadFormJLinked(CnYear(), q, kJune, &lJun, &error));
    QCOMPARE(lJun.opening, lMay.closing());
    FormHFigures hMay, hJun;
    QVERIFY2(loadFormH(CnYear(), kMay, &hMay, &error), qPrintable(error));
    QVERIFY(loadFormH(CnYear(), kJune, &hJun, &error));
    QCOMPARE(hJun.opening, hMay.closing());
    QCOMPARE(hMay.opening, Decimal(45) + Decimal(2) * (Decimal(45 + 39) - Decimal(24 + 7) - Decimal(1)));
}

// Production rows that name no mine stand first in Form H's list of
// producers on both engines, before the plant's rows (mine 0) and the mines.
void TestReturns::formHRowsWithoutMineFirst()
{
    QO_ENGINE_DB(db);
    QVERIFY(seed(CnYear()));
    QVERIFY(royal(CnYear(), 500, "PROD", QDate(2024, 5, 20), QStringLiteral("3"), 6, 0, 0));
    QVERIFY(CnYear().exec(QStringLiteral("UPDATE royal SET Mcode = NULL WHERE Id = 500")));
    FormHFigures f;
    QString error;
    QVERIFY2(loadFormH(CnYear(), kMay, &f, &error), qPrintable(error));
    QCOMPARE(f.producers.size(), 4);
    QCOMPARE(f.producers[0].production, Decimal(6));
    QCOMPARE(f.producers[1].production, Decimal(45));
    QCOMPARE(f.producers[2].name, QStringLiteral("HILL MINE"));
    QCOMPARE(f.producers[3].name, QStringLiteral("RIVER MINE"));
}

void TestReturns::windowsPrint()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seed(CnYear()));
    ls().CompanyName = QStringLiteral("TEST STONE CRUSHER");
    const QString pdf = pdfPrinter(db, QStringLiteral("return.pdf"));
    Ui::ScriptedUi ui;
    int previews = 0;
    for (int i = 0; i < 3; ++i)
        ui.onModal([&](QWidget* w) {
            previews += qobject_cast<frmWinPreview*>(w) != nullptr;
            return 0;
        });
    struct Case {
        const char* window;
        const char* place;
        QString placeText;
        bool bookBoxes;
        QStringList onPaper;
    };
    const QList<Case> cases = {
        {"frmFormGPrint", "cmbPlant", QStringLiteral("OWN PLANT"), false,
         {"FORM-F-2", "Plant : OWN PLANT for the month of May-2024", "142.000", "35.000", "173.000", "164.000",
          "163.000", "Westage Quantity", "Use Manual Pass", "23.000"}},
        {"frmFormHPrint", "cmbMcode", QStringLiteral("HILL MINE"), true,
         {"FORM - J", "HILL MINE", "26.000", "30.000", "36.000", "19.000", "Diff. Ton", "Pass No. From : 998",
          "To : 1000", "Book No. From : B7"}},
        {"frmFormHPrintCommon", nullptr, {}, false, {"FORM - H", "TEST STONE CRUSHER", "RIVER MINE", "84.000", "Mines Name"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> w(WindowRegistry::create(QLatin1String(c.window)));
        QVERIFY(w);
        qotest::WindowDriver d(w.get());
        QVERIFY(d.show());
        if (c.place)
            QVERIFY(d.set(c.place, c.placeText));
        QVERIFY(d.set("txtFDate", QStringLiteral("01-05-2024")));
        QVERIFY(d.set("txtTDate", QStringLiteral("31-05-2024")));
        if (c.bookBoxes)
            QVERIFY(d.set("txtBookNoF", QStringLiteral("B7")));
        QVERIFY(d.press("cmdPreview"));
        QFile::remove(pdf);
        QVERIFY(d.press("cmdPrint"));
        QCOMPARE(ui.messages(), QStringList());
        const QString text = qotest::pdfText(pdf);
        for (const QString& seen : c.onPaper)
            QVERIFY2(text.contains(seen), qPrintable(QLatin1String(c.window) + QStringLiteral(": ") + seen));
    }
    QCOMPARE(previews, 3);
    Printers::setPdfOutputFile(QString());
}

void TestReturns::missingMasterStartsNoJob()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seed(CnYear()));
    const QString pdf = pdfPrinter(db, QStringLiteral("none.pdf"));
    Ui::ScriptedUi ui;
    frmFormHPrint w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    // A name that is no entry of the list is refused.
    QVERIFY(d.set("cmbMcode", QStringLiteral("NO SUCH")));
    QVERIFY(d.press("cmdPrint"));
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Select valid Quarry")});
    // The quarry removed after the list was filled: the run stops with a
    // message and no job is started.
    ui.clear();
    QVERIFY(d.set("cmbMcode", QStringLiteral("HILL MINE")));
    QVERIFY(CnYear().exec(QStringLiteral("DELETE FROM mmast WHERE mcode = 7")));
    QVERIFY(d.press("cmdPrint"));
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("No quarry named \"HILL MINE\" was found.")});
    QVERIFY(!QFile::exists(pdf));
    Printers::setPdfOutputFile(QString());
}

// The book numbers typed fast with marks that show nothing slipped in (a
// right-to-left mark, a zero-width space): the boxes keep none, and the
// form carries the numbers as a person reads them.
void TestReturns::bookNumbersTypedWithMarks()
{
    QO_ENGINE_DB(db);
    QVERIFY(seed(CnYear()));
    const QString pdf = pdfPrinter(db, QStringLiteral("return.pdf"));
    Ui::ScriptedUi ui;
    frmFormHPrint w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QVERIFY(d.set("cmbMcode", QStringLiteral("HILL MINE")));
    QVERIFY(d.set("txtFDate", QStringLiteral("01-05-2024")));
    QVERIFY(d.set("txtTDate", QStringLiteral("31-05-2024")));
    QVERIFY(d.set("txtBookNoF", QString::fromUtf8("B\u200F7\u200B")));
    QVERIFY(d.set("txtBookNoT", QString::fromUtf8("\u200BB\u200F9")));
    QCOMPARE(d.read("txtBookNoF"), QStringLiteral("B7"));
    QCOMPARE(d.read("txtBookNoT"), QStringLiteral("B9"));
    QVERIFY(d.press("cmdPrint"));
    QCOMPARE(ui.messages(), QStringList());
    const QString text = qotest::pdfText(pdf).simplified();
    QVERIFY2(text.contains(QStringLiteral("Book No. From : B7 To : B9")), qPrintable(text));
    Printers::setPdfOutputFile(QString());
}

QTEST_MAIN(TestReturns)
#include "tst_returns.moc"
