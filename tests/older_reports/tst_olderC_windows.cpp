// The mines stock statement and the carting reports driven as a clerk does:
// the quarry typed, Detail, the Form G-1 workbook exported and read back
// cell by cell; the carting bills with a company chosen and a bill opened
// from its row; a carting statement of ticked parties printed onto the PDF
// printer and read back page by page.
#include "Keys.h"
#include "ListReadStatements.h"
#include "PdfText.h"
#include "QueryPlans.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "XlsxRead.h"
#include "billing/BillingWindows.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Dates.h"
#include "olderC_fixture.h"
#include "older_reports/stock/FormG1Workbook.h"
#include "older_reports/stock/OlderStockWindows.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <map>

namespace {

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void clickCell(Grid* g, int row, int col)
{
    const QRect rect = g->visualRect(g->model()->index(row - g->fixedRows(), col));
    qotest::WindowDriver::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
}

QStringList rowTexts(Grid* g, int row)
{
    QStringList out;
    for (int c = 0; c < g->cols(); ++c)
        out << g->textMatrix(row, c);
    return out;
}

// The period typed over the boxes.
bool typePeriod(qotest::WindowDriver& d, const char* from, const char* to)
{
    return d.set("txtFDate", QLatin1String(from)) && d.set("txtTDate", QLatin1String(to));
}

QString flat(const QString& s) { return s.normalized(QString::NormalizationForm_KC).simplified(); }

// A carting statement window shown, May typed and its party list shown by
// ticking "Select Party"; list is null when any of it failed.
struct Statement {
    std::unique_ptr<QWidget> owner;
    reports::ReportWindow* w = nullptr;
    Grid* list = nullptr;
};
Statement showPartyList(const QString& window)
{
    Statement s;
    s.w = qobject_cast<reports::ReportWindow*>(WindowRegistry::create(window, nullptr));
    s.owner.reset(s.w);
    qotest::WindowDriver d(s.w);
    if (s.w && d.show() && typePeriod(d, "01-05-2024", "31-05-2024") && d.set("chkParty", QStringLiteral("1")))
        s.list = s.w->findChild<Grid*>(QStringLiteral("grdParty"));
    return s;
}

} // namespace

class tst_olderC_windows : public QObject {
    Q_OBJECT

    std::unique_ptr<qotest::TestDb> m_db;
    std::unique_ptr<Ui::ScriptedUi> m_ui;

private slots:
    void init()
    {
        m_db = std::make_unique<qotest::TestDb>();
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        QVERIFY(olderc::seedAll());
        WindowRegistry::clear();
        registerReportOutputWindows();
        registerBillingWindows();
        registerOlderStockWindows();
        m_ui = std::make_unique<Ui::ScriptedUi>();
    }
    void cleanup()
    {
        Printers::setPdfOutputFile(QString());
        m_ui.reset();
        WindowRegistry::clear();
        m_db.reset();
    }

    void minesStockAndFormG1();
    void formG1BeforeDetail();
    void cartingBillsByCompany();
    void cartingBillOpensFromItsRow();
    void cartingStatementOnPaper();
    void partiesTickedWithSpace();
    void ticksStayWhenTheListIsShownAgain_data();
    void ticksStayWhenTheListIsShownAgain();
    void detailWaitsForThePartyList();
    void partyListOfTheYear_data() { QO_ENGINE_DATA(); }
    void partyListOfTheYear();
};

void tst_olderC_windows::minesStockAndFormG1()
{
    rptMinesStockStatement w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QCOMPARE(d.read("cmbMcode"), QStringLiteral("OTHER QUARRY")); // the first quarry
    QVERIFY(typePeriod(d, "01-05-2024", "31-05-2024"));

    // An empty quarry is refused (and told on leaving the box).
    QVERIFY(d.set("cmbMcode", QString()));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY(m_ui->messages().contains(QStringLiteral("Empty Quarry Name not Allowed !!!")));
    QVERIFY(m_ui->messages().contains(QStringLiteral("Select valid Mines")));
    QCOMPARE(w.grid()->rows(), 1);

    m_ui->clear();
    QVERIFY(d.enter("cmbMcode", QStringLiteral("SHIV QUARRY")));
    QCOMPARE(d.read("lblHead"), QStringLiteral("Stock Patrak of SHIV QUARRY"));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    QCOMPARE(d.read("lblHead"), QStringLiteral("Stock Statement of SHIV QUARRY From 01-05-2024 To 31-05-2024"));
    QCOMPARE(w.grid()->rows(), 5);
    QCOMPARE(rowTexts(w.grid(), 4).mid(0, 6),
             (QStringList{"Total", "", "33.000", "33.000", "", "3"}));
    QCOMPARE(w.grid()->gridModel()->cellData(4, 0), QStringLiteral("Line"));

    const QString path = QDir(m_db->home().path()).filePath(QStringLiteral("SHIV QUARRY-G1FORM-May-24.xlsx"));
    QCOMPARE(QDir(m_db->home().path()).filePath(olderstock::formG1FileName(QStringLiteral("SHIV QUARRY"), QDate(2024, 5, 31))),
             path);
    QVERIFY(d.press("cmdExport"));
    QCOMPARE(m_ui->messages(), QStringList{"The workbook has been written to " + QDir::toNativeSeparators(path)});

    const qotest::SheetXml s = qotest::readSheet(path);
    QVERIFY(s.ok);
    const struct {
        const char* cell;
        const char* value;
        bool bold;
    } golden[] = {
        {"F1", "Form G - 1", true},
        {"F2", "[RULE 8(6)(4)]", true},
        {"F3", "Mines Stock Statement", true},
        {"F4", "SHIV QUARRY", true},
        {"F5", "Survey 4 Rampur", false},
        {"F6", "Sihor", false},
        {"F7", "Stock Statement of SHIV QUARRY From 01-05-2024 To 31-05-2024", true},
        {"A8", "Date", true},
        {"H8", "Party Name", true},
        {"A9", "45414", false}, // 02-05-2024
        {"C9", "15", false},
        {"E9", "99 To 100", false},
        {"F9", "2", false},
        {"G9", "1 To 2", false},
        {"H9", "RAM TRADERS", false},
        {"J9", "Nil", false},
        {"E11", "", false},
        {"G11", "1 To 1", false},
        {"A12", "Total", false},
        {"I12", "33", false},
        {"A15", "TOTAL INWADS DURING THE MONTH FROM LEASE :-33.000", false},
        {"A16", "TOTAL OUTWAD DURING THE MONTH FROM STOCK :-33.000", false},
        {"A17", "TOTAL NO. OF ROYALTY PASS DURING MONTH :- 3", false},
        {"B18", "FROM : 99 TO : 101 OF BOOK NO 1 TO 2", false},
        {"A23", "LEAES HOLDER SIGN", false},
        {"F23", "INVESTIGATOR SIGN", false},
        {"I23", "OFFICER SIGN", false},
    };
    for (const auto& g : golden) {
        const qotest::Cell& c = s.at(QLatin1String(g.cell));
        QVERIFY2(c.value == QLatin1String(g.value), qPrintable(QLatin1String(g.cell) + QStringLiteral(": ") + c.value));
        QVERIFY2(c.style.bold == g.bold, g.cell);
    }
    QCOMPARE(s.at(QStringLiteral("F1")).style.size, 16.0);
    QVERIFY(s.at(QStringLiteral("F1")).style.underline);
    QCOMPARE(s.at(QStringLiteral("A15")).style.font, QStringLiteral("Arial"));
    QCOMPARE(s.at(QStringLiteral("A9")).style.numberFormat, QStringLiteral("dd-mm-yyyy"));
    // The form's block A8:L12 is ruled around and between its columns, its caption row underlined.
    QVERIFY(s.at(QStringLiteral("A8")).style.border.box());
    QVERIFY(s.at(QStringLiteral("L12")).style.border.right == QLatin1String("thin"));
    QVERIFY(s.at(QStringLiteral("E10")).style.border.left == QLatin1String("thin"));
    QVERIFY(s.at(QStringLiteral("E12")).style.border.bottom == QLatin1String("thin"));
    QVERIFY(s.at(QStringLiteral("E10")).style.border.bottom.isEmpty());
    QVERIFY(!s.has(QStringLiteral("M9")));

    // Exporting the month again asks first; No keeps the file.
    m_ui->clear();
    QFile::resize(path, 10);
    m_ui->answer(Ui::Answer::No);
    QVERIFY(d.press("cmdExport"));
    QCOMPARE(m_ui->shown().size(), size_t(1));
    QVERIFY(m_ui->shown()[0].text.contains(QLatin1String("already exists")));
    QCOMPARE(QFileInfo(path).size(), qint64(10));
}

// Before any Detail the form has the quarry named in the box, zero totals and
// no pass-book line; a quarry name that is no file name is made one.
void tst_olderC_windows::formG1BeforeDetail()
{
    QVERIFY(CnYear().exec(QStringLiteral("UPDATE mmast SET mname = 'SHIV/QUARRY' WHERE mcode = 1")));
    rptMinesStockStatement w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QVERIFY(typePeriod(d, "01-05-2024", "31-05-2024"));
    QVERIFY(d.enter("cmbMcode", QStringLiteral("SHIV/QUARRY")));
    QVERIFY(d.press("cmdExport"));
    const QString path = QDir(m_db->home().path()).filePath(QStringLiteral("SHIV-QUARRY-G1FORM-May-24.xlsx"));
    QCOMPARE(m_ui->messages(), QStringList{"The workbook has been written to " + QDir::toNativeSeparators(path)});
    const qotest::SheetXml s = qotest::readSheet(path);
    QVERIFY(s.ok);
    QCOMPARE(s.value(QStringLiteral("F4")), QStringLiteral("SHIV/QUARRY"));
    QCOMPARE(s.value(QStringLiteral("F5")), QStringLiteral("Survey 4 Rampur"));
    QCOMPARE(s.value(QStringLiteral("A11")), QStringLiteral("TOTAL INWADS DURING THE MONTH FROM LEASE :-0.000"));
    QCOMPARE(s.value(QStringLiteral("A13")), QStringLiteral("TOTAL NO. OF ROYALTY PASS DURING MONTH :- 0"));
    QVERIFY(!s.has(QStringLiteral("B14")));
    QCOMPARE(s.value(QStringLiteral("A18")), QStringLiteral("LEAES HOLDER SIGN"));
}

void tst_olderC_windows::cartingBillsByCompany()
{
    auto* w = qobject_cast<reports::ReportWindow*>(WindowRegistry::create(QStringLiteral("rptCartingSalesRep"), nullptr));
    QVERIFY(w);
    std::unique_ptr<QWidget> owner(w);
    qotest::WindowDriver d(w);
    QVERIFY(d.show());
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("cmdSummary"))->isVisible());
    QCOMPARE(d.read("txtFDate"), QStringLiteral("01-04-2024")); // the financial year, nothing saved
    QVERIFY(typePeriod(d, "01-04-2024", "31-05-2024"));

    QVERIFY(d.set("cmbParty", QStringLiteral("NOBODY")));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(m_ui->messages(), QStringList{"Select valid party"});
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmbParty"));

    m_ui->clear();
    QVERIFY(d.set("cmbParty", QString()));
    QVERIFY(d.set("cmbCompany", QStringLiteral("OTHER STONE CO")));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    QCOMPARE(d.read("lblHead"), QStringLiteral("Carting Sales Register  of OTHER STONE CO from 01-04-2024 to 31-05-2024"));
    Grid* g = w->grid();
    QCOMPARE(g->rows(), 5);
    QCOMPARE(rowTexts(g, 2), (QStringList{"00004/2425", "10-05-2024", "RAM TRADERS", "Palitana", "99.00"}));

    // The company of this year: its bills carry no company.
    QVERIFY(d.set("cmbCompany", QStringLiteral("Test Stone Crusher")));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(rowTexts(g, g->rows() - 1).value(4), QStringLiteral("1750.75"));
}

// Enter on a bill row opens the carting bill window on that bill.
void tst_olderC_windows::cartingBillOpensFromItsRow()
{
    auto* w = qobject_cast<reports::ReportWindow*>(WindowRegistry::create(QStringLiteral("rptCartingSalesRep"), nullptr));
    QVERIFY(w);
    std::unique_ptr<QWidget> owner(w);
    qotest::WindowDriver d(w);
    QVERIFY(d.show());
    QVERIFY(typePeriod(d, "01-05-2024", "31-05-2024"));
    QVERIFY(d.press("cmdDetail"));
    Grid* g = w->grid();
    QCOMPARE(g->textMatrix(2, 0), QStringLiteral("00003/2425"));
    clickCell(g, 2, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QPointer<QWidget> opened = topLevel(QStringLiteral("frmCSale"));
    QVERIFY(opened);
    QVERIFY(qotest::WindowDriver::worksEnded()); // the bill's reads, as the clerk waits for them
    const qint64 id = CnYear().scalar(QStringLiteral("SELECT Id FROM CSAL WHERE Invno = '00003/2425'")).toLongLong();
    QCOMPARE(ls().ViewSelectedId, QString::number(id));
    QCOMPARE(opened->findChild<QLineEdit*>(QStringLiteral("txtInvNo"))->text(), QStringLiteral("00003/2425"));
    delete opened.data();
    QCOMPARE(g->rows(), 6); // listed again

    // Back in the register once the bill's window has gone: a heading row
    // opens nothing.
    QVERIFY(qotest::showActive(w));
    clickCell(g, 1, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!topLevel(QStringLiteral("frmCSale")));
}

// Every party ticked, one of them listed at two places: each party once, each
// closed by its total, the next party on a new page.
void tst_olderC_windows::cartingStatementOnPaper()
{
    const QString pdf = m_db->home().file(QStringLiteral("carting.pdf"));
    QVERIFY(Printers::select(Printers::pdfName()));
    Printers::setPdfOutputFile(pdf);
    const Statement s = showPartyList(QStringLiteral("rptCartingStatment"));
    reports::ReportWindow* w = s.w;
    Grid* list = s.list;
    QVERIFY(list && list->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Carting Statement")); // never an empty title bar
    qotest::WindowDriver d(w);
    QCOMPARE(list->rows(), 4);
    QCOMPARE(rowTexts(list, 2).mid(1), (QStringList{"SHREE BUILDERS", "SIHOR"}));
    QCOMPARE(rowTexts(list, 3).mid(1), (QStringList{"SHREE BUILDERS", "TANA"}));
    QHeaderView* header = list->horizontalHeader();
    qotest::WindowDriver::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY(!list->isVisible());
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    QCOMPARE(d.read("lblHead"), QStringLiteral("Carting  Statement from 01-05-2024 to 31-05-2024"));
    Grid* g = w->grid();
    int shree = 0;
    for (int r = 1; r < g->rows(); ++r)
        shree += g->textMatrix(r, 2) == QLatin1String("SHREE BUILDERS") ? 1 : 0;
    QCOMPARE(shree, 1);
    QCOMPARE(g->gridModel()->cellData(g->rows() - 1, 0), QStringLiteral("Line"));

    m_ui->onModal([&](QWidget* dlg) {
        if (!qotest::showActive(dlg))
            return int(QDialog::Rejected);
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        auto* printer = dlg->findChild<QComboBox*>(QStringLiteral("cmbPrinter"));
        if (printer->currentText() != Printers::pdfName() && qotest::tabTo("cmbPrinter"))
            QTest::keyClicks(QApplication::focusWidget(), Printers::pdfName());
        // The print options this report's first printing makes are for draft printing.
        if (auto* draft = dlg->findChild<QCheckBox*>(QStringLiteral("chkDraftMode")); draft->isChecked())
            qotest::WindowDriver::mouseClick(draft, Qt::LeftButton, {}, QPoint(8, draft->height() / 2)); // on its box
        qotest::WindowDriver::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        return static_cast<QDialog*>(dlg)->result();
    });
    QVERIFY(d.press("cmdPrint"));
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
    const QStringList pages = qotest::pdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    const QString first = flat(pages[0]), second = flat(pages[1]);
    for (const char* text : {"Carting Statement from 01-05-2024 to 31-05-2024", "Sr.No", "Quarry", "Material Name",
                             "Brass", "Ton", "Rate", "Amount", "RAM TRADERS", "Trunk No : GJ05Z", "PALITANA", "1200.00"})
        QVERIFY2(first.contains(QLatin1String(text)), qPrintable(QLatin1String(text) + '\n' + first));
    QVERIFY(!first.contains(QLatin1String("SHREE BUILDERS")));
    for (const char* text : {"SHREE BUILDERS", "Trunk No : GJ04X1234", "Trunk No : MH01", "3500.00", "2.500", "18.000",
                             "4350.00", "Trips"})
        QVERIFY2(second.contains(QLatin1String(text)), qPrintable(QLatin1String(text) + '\n' + second));
    QCOMPARE(second.count(QLatin1String("SHREE BUILDERS")), 1);
}

// The keyboard ticks the list too: Space ticks the entry the cursor is on,
// and clears it when pressed again.
void tst_olderC_windows::partiesTickedWithSpace()
{
    const Statement s = showPartyList(QStringLiteral("frmPartyCartingStatment"));
    reports::ReportWindow* w = s.w;
    Grid* list = s.list;
    QVERIFY(list && QApplication::focusWidget() == list);
    QCOMPARE(w->windowTitle(), QStringLiteral("Party Wise Carting Statement"));
    qotest::WindowDriver d(w);
    clickCell(list, 2, 1); // SHREE BUILDERS at SIHOR
    qotest::WindowDriver::key(Qt::Key_Space);
    qotest::WindowDriver::key(Qt::Key_Down);
    qotest::WindowDriver::key(Qt::Key_Space); // and at TANA
    QCOMPARE(list->gridModel()->checkState(1, 0), Qt::Unchecked);
    QCOMPARE(list->gridModel()->checkState(2, 0), Qt::Checked);
    QCOMPARE(list->gridModel()->checkState(3, 0), Qt::Checked);
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(d.read("lblHead"), QStringLiteral("Party Wise Carting Report from 01-05-2024 to 31-05-2024"));
    Grid* g = w->grid();
    QCOMPARE(g->rows(), 1 + 6); // SHREE BUILDERS once
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("SHREE BUILDERS"));

    // Shown again: the ticks kept; Space clears one and ticks it again.
    QVERIFY(d.set("chkParty", QStringLiteral("1")));
    QCOMPARE(list->gridModel()->checkState(2, 0), Qt::Checked);
    clickCell(list, 2, 1);
    qotest::WindowDriver::key(Qt::Key_Space);
    QCOMPARE(list->gridModel()->checkState(2, 0), Qt::Unchecked);
    qotest::WindowDriver::key(Qt::Key_Space);
    QCOMPARE(list->gridModel()->checkState(2, 0), Qt::Checked);
}

// The party list is filled once, as the window opens, and keeps its ticks: a
// clerk ticks three parties, Detail hides the list, and the list shown again
// (for the same period or another one) still has the three ticked, so Detail
// reports them again and a party added to them joins them.
// The party list holds every party and place that a trip of the year the
// window opens with names, each pair once, by party name, a party's trips
// without a place as one entry with an empty place; not a party without
// trips, nor one whose trips are of another year; on both engines, its
// statement served by the trips' indexes.
void tst_olderC_windows::partyListOfTheYear()
{
    m_db.reset();
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    Connection& y = CnYear();
    QVERIFY(y.exec(QStringLiteral("INSERT INTO pmast (pcode, pname, actype) VALUES (13, 'AMBIKA INFRA', 1), "
                                  "(14, 'NO TRIPS', 1), (15, 'LAST YEAR', 1)")));
    QVERIFY(olderc::trip(7, QDate(2024, 5, 6), 13, "GJ06A1", "BHAVNAGAR", "T", "5", "100", "500"));
    QVERIFY(olderc::trip(8, ls().FinYearFrom.addDays(-1), 15, "GJ06A3", "SIHOR", "T", "5", "100", "500"));
    QVERIFY(y.exec(QStringLiteral("INSERT INTO Carting (id, pcode, date, place, dbc) VALUES (9, 13, ?, NULL, 'CART')"),
                   {DateToDb(QDate(2024, 5, 7))}));
    // The list is read on a connection of its own, while the window answers.
    const qotest::ListReadStatements listReads(
        [](const QString& sql) { return sql.contains(QLatin1String("Carting")); });
    const Statement s = showPartyList(QStringLiteral("frmPartyCartingStatment"));
    const std::map<QString, QVariantList> reads = listReads.statements();
    QVERIFY(s.list && s.list->isVisible());
    QStringList entries;
    for (int r = s.list->fixedRows(); r < s.list->rows(); ++r)
        entries << s.list->textMatrix(r, 1) + QLatin1Char('/') + s.list->textMatrix(r, 2);
    QCOMPARE(entries, (QStringList{"AMBIKA INFRA/BHAVNAGAR", "AMBIKA INFRA/", "RAM TRADERS/PALITANA",
                                   "SHREE BUILDERS/SIHOR", "SHREE BUILDERS/TANA"}));
    QVERIFY(!reads.empty());
    for (const auto& [sql, values] : reads) {
        const QString problem = qotest::planProblem(y, QStringLiteral("Carting"), sql, values);
        QVERIFY2(problem.isEmpty(), qPrintable(sql + QStringLiteral(": ") + problem));
    }
}

void tst_olderC_windows::ticksStayWhenTheListIsShownAgain_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("party-wise") << "frmPartyCartingStatment";
    QTest::newRow("by party and truck") << "rptCartingStatment";
}

void tst_olderC_windows::ticksStayWhenTheListIsShownAgain()
{
    QFETCH(QString, window);
    // One more party with trips in May, so that one stays unticked.
    QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO pmast (pcode, pname, actype) VALUES (13, 'AMBIKA INFRA', 1)")));
    QVERIFY(olderc::trip(7, QDate(2024, 5, 6), 13, "GJ06A1", "BHAVNAGAR", "T", "5", "100", "500"));
    const Statement s = showPartyList(window);
    reports::ReportWindow* w = s.w;
    Grid* list = s.list;
    QVERIFY(list && list->isVisible());
    qotest::WindowDriver d(w);
    QCOMPARE(list->rows(), 5);
    QCOMPARE(list->textMatrix(1, 1), QStringLiteral("AMBIKA INFRA"));
    clickCell(list, 2, 1); // RAM TRADERS, then SHREE BUILDERS at its two places
    for (int i = 0; i < 3; ++i) {
        qotest::WindowDriver::key(Qt::Key_Space);
        qotest::WindowDriver::key(Qt::Key_Down);
    }
    auto ticked = [list] {
        QStringList out;
        for (int r = 1; r < list->rows(); ++r)
            if (list->gridModel()->checkState(r, 0) == Qt::Checked)
                out << list->textMatrix(r, 1) + QLatin1Char('/') + list->textMatrix(r, 2);
        return out;
    };
    const QStringList three{"RAM TRADERS/PALITANA", "SHREE BUILDERS/SIHOR", "SHREE BUILDERS/TANA"};
    QCOMPARE(ticked(), three);
    QVERIFY(d.press("cmdDetail"));
    QVERIFY(!list->isVisible());
    QVERIFY(!d.find<QCheckBox>("chkParty")->isChecked());
    Grid* g = w->grid();
    const int rows = g->rows();
    QVERIFY(rows > 1);
    auto reportsParty = [g](const QString& party) {
        for (int r = 1; r < g->rows(); ++r)
            for (int c = 1; c <= 3; ++c)
                if (g->textMatrix(r, c) == party)
                    return true;
        return false;
    };
    QVERIFY(reportsParty(QStringLiteral("RAM TRADERS")) && reportsParty(QStringLiteral("SHREE BUILDERS")));
    QVERIFY(!reportsParty(QStringLiteral("AMBIKA INFRA")));

    // Shown again: the same entries, the three still ticked.
    QVERIFY(d.set("chkParty", QStringLiteral("1")));
    QVERIFY(list->isVisible());
    QCOMPARE(list->rows(), 5);
    QCOMPARE(ticked(), three);
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(g->rows(), rows);

    // Another period: the list stays as the window opened it, ticks and all.
    QVERIFY(typePeriod(d, "01-06-2024", "30-06-2024"));
    QVERIFY(d.set("chkParty", QStringLiteral("1")));
    QCOMPARE(list->rows(), 5);
    QCOMPARE(ticked(), three);
    // A fourth party ticked joins the three.
    clickCell(list, 1, 1);
    qotest::WindowDriver::key(Qt::Key_Space);
    QCOMPARE(ticked().size(), 4);
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
}

// The party list is read while the window answers (held here after its
// first two entries): the clerk ticks the second and presses Detail, which
// waits for the list, saying so, and then reports the one party ticked,
// none of those that came after.
void tst_olderC_windows::detailWaitsForThePartyList()
{
    QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO pmast (pcode, pname, actype) VALUES (13, 'AMBIKA INFRA', 1)")));
    QVERIFY(olderc::trip(7, QDate(2024, 5, 6), 13, "GJ06A1", "BHAVNAGAR", "T", "5", "100", "500"));
    AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 2);
    GridFeed::holdReadsAfter(2);
    const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
    const Statement s = showPartyList(QStringLiteral("frmPartyCartingStatment"));
    QVERIFY(s.list && s.list->isVisible());
    QTRY_COMPARE(s.list->rows(), 3);
    QCOMPARE(s.list->textMatrix(2, 1), QStringLiteral("RAM TRADERS"));
    clickCell(s.list, 2, 1);
    qotest::WindowDriver::key(Qt::Key_Space);
    QCOMPARE(s.list->gridModel()->checkState(2, 0), Qt::Checked);
    qotest::WindowDriver d(s.w);
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(d.read("lblProgress"), QStringLiteral("Reading the lists"));
    QCOMPARE(s.w->grid()->rows(), s.w->grid()->fixedRows());

    GridFeed::holdReadsAfter(0);
    QVERIFY(qotest::WindowDriver::worksEnded());
    QCOMPARE(s.list->rows(), 5);
    QCOMPARE(d.read("lblHead"), QStringLiteral("Party Wise Carting Report from 01-05-2024 to 31-05-2024"));
    Grid* g = s.w->grid();
    QStringList parties;
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 1; c <= 3; ++c)
            for (const QString& p :
                 {QStringLiteral("AMBIKA INFRA"), QStringLiteral("RAM TRADERS"), QStringLiteral("SHREE BUILDERS")})
                if (g->textMatrix(r, c) == p && !parties.contains(p))
                    parties << p;
    QCOMPARE(parties, QStringList{"RAM TRADERS"});
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
}

QTEST_MAIN(tst_olderC_windows)
#include "tst_olderC_windows.moc"
