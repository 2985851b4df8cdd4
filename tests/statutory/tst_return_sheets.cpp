// The return-sheet export driven as a person does: a quarry, May, the party
// rates, a file name typed; the workbook read back sheet by sheet (values,
// bold, lines, merges): the stock book with its difference-ton and total
// rows, the "FORM - H" return whose opening stock is April's closing, and
// the outward passes with their rates. An existing file is replaced only
// after asking; a workbook that cannot be written is reported and the window
// stays open. Cancelled while the return is read or the workbook written, no
// file is written and the one it was to replace is as it was.
#include "HoldWork.h"
#include "Keys.h"
#include "QueryPlans.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "XlsxRead.h"
#include "core/older/OlderMasters.h"
#include "platform/Ui.h"
#include "reports/framework/ReportTable.h"
#include "statutory/registers/StockBook.h"
#include "statutory/sheets/FormHSheet.h"
#include "statutory/sheets/frmExportSheet.h"
#include "tst_statutory_fixture.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

struct Golden {
    const char* cell;
    const char* value;
    bool bold;
    const char* lines; // "LRTB" of the sides ruled, "-" where not
};

QString linesOf(const qotest::Cell& c)
{
    const qotest::Borders& b = c.style.border;
    return QString(b.left.isEmpty() ? '-' : 'L') + (b.right.isEmpty() ? '-' : 'R') + (b.top.isEmpty() ? '-' : 'T')
           + (b.bottom.isEmpty() ? '-' : 'B');
}

void checkCells(const qotest::SheetXml& sheet, std::initializer_list<Golden> cells)
{
    for (const Golden& g : cells) {
        const qotest::Cell& c = sheet.at(QLatin1String(g.cell));
        const QString where = sheet.name + QLatin1Char('!') + QLatin1String(g.cell);
        QVERIFY2(c.value == QString::fromUtf8(g.value), qPrintable(where + ": " + c.value));
        QVERIFY2(c.style.bold == g.bold, qPrintable(where + " bold"));
        QVERIFY2(linesOf(c) == QLatin1String(g.lines), qPrintable(where + ": " + linesOf(c)));
    }
}

// The window with the May return of SHIV QUARRY, party rates, asked to write `file`.
bool fillWindow(qotest::WindowDriver& d, const QString& file)
{
    return d.set("txtFileName", file) && d.set("txtFDate", QStringLiteral("01-05-2024"))
           && d.set("txtTDate", QStringLiteral("31-05-2024")) && d.set("cmbMcode", QStringLiteral("SHIV QUARRY"))
           && d.set("txtBookNoF", QStringLiteral("7")) && d.set("txtBookNoT", QStringLiteral("8"))
           && d.set("txtRoyalTi", QStringLiteral("1500")) && d.set("optParty", QStringLiteral("1"));
}

// "typed.xlsx" in the data folder, holding "kept": its path (empty when it
// could not be written).
QString keptFile(const qotest::TestDb& db)
{
    const QString path = db.home().file(QStringLiteral("typed.xlsx"));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("kept") == 4 ? path : QString();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_return_sheets : public QObject {
    Q_OBJECT

private slots:
    void workbook_data() { QO_ENGINE_DATA(); }
    void workbook();
    void monthsCarryOver_data() { QO_ENGINE_DATA(); }
    void monthsCarryOver();
    void stockBookReadsTheQuarrysRows_data() { QO_ENGINE_DATA(); }
    void stockBookReadsTheQuarrysRows();
    void replacesOnlyAfterAsking_data() { QO_ENGINE_DATA(); }
    void replacesOnlyAfterAsking();
    void cancelledWritesNothing_data();
    void cancelledWritesNothing();
};

void tst_return_sheets::workbook()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReturns());
    const QString path = db.home().file(QStringLiteral("May return.xlsx"));
    Ui::ScriptedUi ui;
    frmExportSheet w;
    qotest::WindowDriver d(&w);
    QVERIFY(fillWindow(d, path));
    QVERIFY(d.press("cmdExport"));
    QCOMPARE(ui.messages(), QStringList{"The workbook has been written to " + QDir::toNativeSeparators(path)});
    QVERIFY(!w.isVisible());

    const qotest::Workbook book = qotest::readWorkbook(path);
    QVERIFY(book.ok);
    QCOMPARE(book.sheetNames(), (QStringList{"Sheet1", "Sheet2", "Sheet3"}));

    // The stock book: April left 100 + 20 - 5 - 1 = 114.
    const qotest::SheetXml& patrak = *book.sheet(QStringLiteral("Sheet1"));
    QVERIFY(patrak.merged(QStringLiteral("A1:G1")));
    QVERIFY(patrak.merged(QStringLiteral("A5:G5")));
    checkCells(patrak, {
        {"A1", "Test Stone Crusher", true, "----"},
        {"A5", "Royalti Patrak of SHIV QUARRY From 01-05-2024 To 31-05-2024", true, "----"},
        {"A7", "Date", false, "LRTB"},
        {"G7", "Royalti Pass No", false, "LRTB"},
        {"B8", "114", false, "LRT-"},
        {"C8", "30", false, "LRT-"},
        {"F8", "126", false, "LRT-"},
        {"G8", "101 To 102=  2", false, "LRT-"},
        {"F9", "112", false, "LR--"},
        {"G9", "104 To 104=  1", false, "LR--"},
        {"E10", "1.5", true, "LR-B"},
        {"F10", "110.5", false, "LR-B"},
        {"G10", " Differance Ton", false, "LR-B"},
        {"A11", "Total", false, "LRTB"},
        {"E11", "33.5", false, "LRTB"},
        {"G11", "3", false, "LRTB"},
    });
    QCOMPARE(patrak.at(QStringLiteral("A8")).style.numberFormat, QStringLiteral("dd-mm-yyyy"));
    QCOMPARE(patrak.at(QStringLiteral("B8")).style.numberFormat, QStringLiteral("0.000"));
    QCOMPARE(patrak.lastRow(), 12); // the total row's rule reaches the row below it
    QCOMPARE(linesOf(patrak.at(QStringLiteral("C12"))), QStringLiteral("--T-"));

    // Form H: the same opening, the month's figures, the closing after the difference ton.
    const qotest::SheetXml& formH = *book.sheet(QStringLiteral("Sheet2"));
    QVERIFY(formH.merged(QStringLiteral("A1:I1")));
    QVERIFY(formH.merged(QStringLiteral("A4:I4")));
    checkCells(formH, {
        {"A1", "FORM - H", true, "----"},
        {"A4", "Monthly return for SHIV QUARRY for the month of May-2024", true, "----"},
        {"A6", "Important", true, "---B"},
        {"A11", "(1)  Name of Quarry Lease Holder : SHIV QUARRY", false, "----"},
        {"A13", "(2)  Quarry Lease Permition No & Date : P-12 01-01-2020", false, "----"},
        {"B17", "Gam : Rampur", false, "----"},
        {"A21", "(4)  Paid Royalti/Deadrent Rs : 1500.00", false, "----"},
        {"B29", "Material Name", true, "----"},
        {"F31", "Vehicle", true, "LRT-"},
        {"A33", "Raw Material", true, "LR-B"},
        {"C35", "30", false, "LRTB"},
        {"D35", "114", false, "LRTB"},
        {"G35", "32", false, "LRTB"},
        {"B36", "Diff. Ton", false, "LRTB"},
        {"G36", "1.5", false, "LRTB"},
        {"H36", "110.5", false, "LRTB"},
        {"I38", "", false, "LRTB"},
        {"D39", "Book No. From : 7", true, "----"},
        {"E39", "To: 8", true, "----"},
        {"D41", "Pass No. From : 101", true, "----"},
        {"E41", "To : 104", true, "----"},
        {"D44", "Sin. Of Lease Holder:", false, "----"},
        {"D45", "Address : ", false, "----"},
    });
    QVERIFY(formH.value(QStringLiteral("H35")).isEmpty()); // the closing stands after the difference ton

    // The outward passes with their rates: party 11 at 100 + 5 % tax, party 12 at the material's rate.
    const qotest::SheetXml& passes = *book.sheet(QStringLiteral("Sheet3"));
    QVERIFY(passes.merged(QStringLiteral("A5:K5")));
    checkCells(passes, {
        {"A5", "`Form H' PART - 2", true, "----"},
        {"A6", "Date Wise Material Outward of SHIV QUARRY for the Month May", true, "----"},
        {"C7", "Party Name", false, "LRTB"},
        {"C8", "SHREE BUILDERS", false, "LRT-"},
        {"F8", "101", false, "LRT-"},
        {"J8", "105", false, "LRT-"},
        {"C9", "RAM TRADERS", false, "LR--"},
        {"J9", "250", false, "LR--"},
        {"F10", "103/1", false, "LR--"},
        {"F11", "104", false, "LR--"},
        {"C12", "Differance Ton", false, "LR-B"},
        {"I12", "1.5", false, "LR-B"},
        {"D13", "Total ", false, "LRTB"},
        {"I13", "33.5", false, "LRTB"},
    });
    QCOMPARE(passes.rowValues(8).mid(0, 2), (QStringList{"1", "45414"}));
}

// May's closing stock, after its difference ton, is June's opening, on the
// Form H return and in the stock book alike.
void tst_return_sheets::monthsCarryOver()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReturns());
    QVERIFY(qotest::insertRoyal(CnYear(), 40, "ROYL", QDate(2024, 6, 3), 1, 4, QStringLiteral("300")));
    const std::optional<older::Mine> quarry = older::mineNamed(CnYear(), QStringLiteral("shiv quarry"));
    QVERIFY(quarry);
    auto figures = [&](const QDate& from, const QDate& to) {
        statutory::FormHFigures f;
        QString error;
        const statutory::FormHInput in{QStringLiteral("SHIV QUARRY"), true, from, to, {}, {}, {}};
        if (!statutory::readFormHFigures(CnYear(), in, *quarry, &f, &error))
            qWarning() << error;
        return f;
    };
    const statutory::FormHFigures may = figures(QDate(2024, 5, 1), QDate(2024, 5, 31));
    const statutory::FormHFigures june = figures(QDate(2024, 6, 1), QDate(2024, 6, 30));
    QCOMPARE(may.closing().toString(3), QStringLiteral("110.500"));
    QCOMPARE(june.opening.toString(3), may.closing().toString(3));
    QCOMPARE(june.closing().toString(3), QStringLiteral("106.500"));

    reports::ReportTable june7(7);
    QString error;
    QVERIFY2(statutory::buildStockBook(CnYear(), statutory::returnSheetBook(),
                                       {QDate(2024, 6, 1), QDate(2024, 6, 30), 1, quarry->opStk}, june7, nullptr, &error),
             qPrintable(error));
    QCOMPARE(june7.at(0).texts().mid(0, 2), (QStringList{"03-06-2024", "110.500"}));
}

// The stock book reads the quarry's rows of the period, and those before it
// for the opening stock, through the index of quarry and date (never every
// row of the quarry or of the period); the period's difference ton counts
// the days not listed, and stands alone in a period of nothing else.
void tst_return_sheets::stockBookReadsTheQuarrysRows()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReturns());
    Connection& y = CnYear();
    QList<std::pair<QString, QVariantList>> seen;
    y.setStatementObserver([&](const QString& sql, const QVariantList& values) {
        if (sql.contains(QLatin1String("FROM royal"), Qt::CaseInsensitive))
            seen.append({sql, values});
    });
    const statutory::StockBook book = statutory::returnSheetBook();
    auto build = [&](const QDate& from, const QDate& to) {
        reports::ReportTable out(7);
        QString error;
        if (!statutory::buildStockBook(y, book, {from, to, 1, Decimal(100)}, out, nullptr, &error))
            qWarning() << error;
        QList<QStringList> rows;
        for (int i = 0; i < out.size(); ++i)
            rows << out.at(i).texts();
        return rows;
    };
    const QList<QStringList> may = build(QDate(2024, 5, 1), QDate(2024, 5, 31));
    y.setStatementObserver({});
    QCOMPARE(may.size(), 4); // the 2nd, the 3rd, the difference ton, the total
    QCOMPARE(may.at(2), (QStringList{"31-05-2024", "112.000", "0.000", "112.000", "1.500", "110.500", " Differance Ton"}));
    QCOMPARE(seen.size(), 2); // the opening, then the days with the difference ton
    // PostgreSQL may step a test table's few days through the date index
    // instead; the opening it reads by quarry and date too.
    for (const auto& [sql, values] : seen) {
        QString error;
        const QString plan = qotest::queryPlan(y, sql, values, &error).join(QLatin1Char('\n'));
        QVERIFY2(!plan.isEmpty(), qPrintable(error));
        const bool opening = sql.contains(QLatin1String("Date < ?"));
        const QString index = opening || !y.dialect().isPg() ? QStringLiteral("ix_royal_mcode_date") : QStringLiteral("Index");
        // (the days, one row each, may be sorted)
        QVERIFY2(plan.contains(index) && !plan.contains(QLatin1String("SCAN royal")) && !plan.contains(QLatin1String("Seq Scan")),
                 qPrintable(plan + QLatin1Char('\n') + sql));
    }

    // The 4th of May holds a difference ton alone.
    QCOMPARE(build(QDate(2024, 5, 4), QDate(2024, 5, 4)),
             (QList<QStringList>{{"04-05-2024", "112.000", "0.000", "112.000", "1.500", "110.500", " Differance Ton"}}));
}

void tst_return_sheets::replacesOnlyAfterAsking()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReturns());
    const QString path = keptFile(db);
    QVERIFY(!path.isEmpty());
    Ui::ScriptedUi ui;
    frmExportSheet w;
    qotest::WindowDriver d(&w);
    QVERIFY(fillWindow(d, path));
    ui.answer(Ui::Answer::No);
    QVERIFY(d.press("cmdExport"));
    QCOMPARE(ui.shown().size(), size_t(1));
    QVERIFY(ui.shown()[0].text.contains(QLatin1String("already exists")));
    QCOMPARE(bytesOf(path), QByteArray("kept"));
    QVERIFY(w.isVisible());

    // A folder that is not there: the failure is said, the window stays.
    // Alt+N goes to the file name.
    ui.clear();
    qotest::WindowDriver::key(Qt::Key_N, Qt::AltModifier);
    QCOMPARE(qotest::focusName(), QStringLiteral("txtFileName"));
    QVERIFY(d.set("txtFileName", db.home().file(QStringLiteral("missing/return.xlsx"))));
    QVERIFY(d.press("cmdExport"));
    QCOMPARE(ui.shown().size(), size_t(1));
    QVERIFY2(ui.shown()[0].text.contains(QLatin1String("does not exist")), qPrintable(ui.shown()[0].text));
    QCOMPARE(ui.shown()[0].icon, Ui::Icon::Critical);
    QVERIFY(w.isVisible());

    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QVERIFY(d.set("txtFileName", path));
    QVERIFY(d.press("cmdExport"));
    QVERIFY(qotest::readWorkbook(path).ok);
}

void tst_return_sheets::cancelledWritesNothing_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("step");
    QList<std::pair<const char*, qotest::Engine>> engines{{"sqlite", qotest::Engine::SQLite}};
    if (qotest::pgAvailable())
        engines.append({"postgresql", qotest::Engine::PostgreSQL});
    for (const auto& [name, engine] : engines)
        for (const char* step : {"Reading the return", "Laying out the workbook"})
            QTest::addRow("%s: %s", name, step) << int(engine) << QString::fromLatin1(step);
}

void tst_return_sheets::cancelledWritesNothing()
{
    QFETCH(QString, step);
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReturns());
    const QString path = keptFile(db);
    QVERIFY(!path.isEmpty());
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    frmExportSheet w;
    qotest::WindowDriver d(&w);
    QVERIFY(fillWindow(d, path));
    {
        const qotest::HoldWork hold([&](const QString& at, qint64) { return at == step; },
                                    [&] {
                                        QVERIFY(w.findChild<QProgressBar*>(QStringLiteral("pb"))->isVisible());
                                        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("cmdExport"))->isEnabled());
                                        QCOMPARE(d.read("cmdCancel"), QStringLiteral("&Cancel"));
                                        QVERIFY(d.press("cmdCancel"));
                                    });
        QVERIFY(d.press("cmdExport"));
        QVERIFY(hold.acted());
    }
    QCOMPARE(ui.messages().last(), QStringLiteral("Export Cancelled. No file was written."));
    QVERIFY(w.isVisible());
    QCOMPARE(bytesOf(path), QByteArray("kept"));
    QCOMPARE(QDir(db.home().path()).entryList({QStringLiteral("*typed*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("typed.xlsx")});

    // Exported again to the end, it replaces the file.
    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QVERIFY(d.press("cmdExport"));
    QCOMPARE(ui.messages().last(), "The workbook has been written to " + QDir::toNativeSeparators(path));
    QVERIFY(qotest::readWorkbook(path).ok);
}

QTEST_MAIN(tst_return_sheets)
#include "tst_return_sheets.moc"
