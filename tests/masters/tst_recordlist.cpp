// The record list window: opening on a query, the search by prefix and its
// message, the hand-back of column 0, sorting, the printed copy and the
// spreadsheet export read back from the file.
#include "FreedRows.h"
#include "HoldWork.h"
#include "Keys.h"
#include "PdfText.h"
#include "StandIns.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "masters/lists/ListRules.h"
#include "masters/lists/ListWindows.h"
#include "masters/lists/frmGrid.h"
#include "masters/lists/frmView.h"
#include "masters/lists/frmViewRoyal.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"
#include "report_output/workbook/RecordListExport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <map>

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

namespace {
const char* kList = "SELECT Id, Name, City, Balance, Joined, WebPw FROM tstParty ORDER BY Id";

bool makeParties(Connection& c)
{
    if (!c.exec(QStringLiteral("CREATE TABLE tstParty (Id INTEGER, Name VARCHAR(50), City VARCHAR(50), "
                               "Balance NUMERIC(18,2), Joined VARCHAR(20), WebPw VARCHAR(50))")))
        return false;
    const QList<QVariantList> rows = {
        {1, "Alpha Stone", "Rajkot", 100.5, "01-04-2024", "secret1"},
        {2, "D'Souza Traders", "Morbi", 20, "15-08-2024", "secret2"},
        {3, "Beta Metals", "Gondal", 0, "", "secret3"},
        {4, "alpine works", "Jamnagar", 3000.25, "not a date 2024", ""},
        {5, "Gamma", "Amreli", -7, "31-03-2025", "secret5"},
    };
    for (const QVariantList& r : rows)
        if (!c.exec(QStringLiteral("INSERT INTO tstParty (Id, Name, City, Balance, Joined, WebPw) VALUES (?,?,?,?,?,?)"),
                    r))
            return false;
    return true;
}

// A list longer than a part of the grid's reading and of the workbook's
// writing: n parties, their names numbered.
bool makeLongList(Connection& c, int n)
{
    if (!c.exec(QStringLiteral("CREATE TABLE tstLong (Id INTEGER, Name VARCHAR(50), City VARCHAR(50), "
                               "Balance NUMERIC(18,2), WebPw VARCHAR(50))")))
        return false;
    constexpr int kBlock = 250;
    for (int from = 1; from <= n; from += kBlock) {
        QStringList rows;
        QVariantList values;
        for (int id = from; id < from + kBlock && id <= n; ++id) {
            rows << QStringLiteral("(?, ?, ?, ?, ?)");
            values << id << QStringLiteral("Party %1").arg(id, 5, 10, QLatin1Char('0')) << QStringLiteral("Rajkot")
                   << id * 10 << QStringLiteral("pw%1").arg(id);
        }
        if (!c.exec(QStringLiteral("INSERT INTO tstLong (Id, Name, City, Balance, WebPw) VALUES ")
                        + rows.join(QLatin1Char(',')),
                    values))
            return false;
    }
    return true;
}
const char* kLongList = "SELECT Id, Name, City, Balance, WebPw FROM tstLong ORDER BY Id";
constexpr int kLongRows = 5000;

// The cells of the first sheet of an .xlsx, by reference ("B3"): shared
// strings resolved, numbers as written.
std::map<QString, QString> readSheet(const QString& path)
{
    std::map<QString, QString> cells;
    orcus::zip_archive_stream_fd stream(QFile::encodeName(path).constData());
    orcus::zip_archive zip(&stream);
    zip.load();
    std::vector<unsigned char> buf;
    QStringList shared;
    if (zip.read_file_entry("xl/sharedStrings.xml", buf)) {
        QXmlStreamReader x(QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(buf.size())));
        QString current;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                current.clear();
            else if (x.isStartElement() && x.name() == QLatin1String("t"))
                current += x.readElementText();
            else if (x.isEndElement() && x.name() == QLatin1String("si"))
                shared << current;
        }
    }
    buf.clear();
    if (!zip.read_file_entry("xl/worksheets/sheet1.xml", buf))
        return cells;
    QXmlStreamReader x(QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(buf.size())));
    QString ref;
    QString type;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
            cells[ref]; // a blank cell with lines is there too
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            cells[ref] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

// The list has read its rows: the word below its grid is gone.
bool readAll(QWidget* w)
{
    auto* word = w->findChild<QLabel*>(QStringLiteral("lblRead"));
    // A wait, not a measure: a loaded machine's first server read may take seconds.
    return word && QTest::qWaitFor([word] { return word->isHidden(); }, 60000);
}

QString excelSerial(const QDate& d) { return QString::number(QDate(1899, 12, 30).daysTo(d)); }

template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}
} // namespace

class tst_RecordList : public QObject {
    Q_OBJECT

    QTemporaryDir m_userHome;

    // A record list on the fixture, shown.
    std::unique_ptr<frmView> open(const QString& sql = QString::fromLatin1(kList))
    {
        auto w = std::make_unique<frmView>();
        w->Qry = SqlCond(sql);
        w->show();
        if (!readAll(w.get()))
            qWarning("the list did not read its rows");
        return w;
    }

private slots:
    void initTestCase()
    {
        // The user's desktop lives in a folder of the test.
        qputenv("HOME", QFile::encodeName(m_userHome.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_userHome.filePath(QStringLiteral(".config"))));
        registerReportOutputServices();
    }

    void cleanup() { WindowRegistry::clear(); }

    void opensOnTheQuery_data() { QO_ENGINE_DATA(); }
    void opensOnTheQuery()
    {
        QO_ENGINE_DB(db);
        QVERIFY(makeParties(db.main()));
        ls().ViewSelectedId = QStringLiteral("stale");
        auto w = open();
        QCOMPARE(ls().ViewSelectedId, QString());
        QCOMPARE(w->windowTitle(), QStringLiteral("View"));
        Grid* g = w->grid();
        QCOMPARE(g->rows(), 6);
        QCOMPARE(g->cols(), 6);
        QVERIFY(g->colHidden(0));
        QCOMPARE(g->textMatrix(2, 1), QStringLiteral("D'Souza Traders")); // the query's order
        QCOMPARE(g->row(), 1);
        QCOMPARE(w->searchColumn(), 1);
        auto* by = child<QComboBox>(w.get(), "cmbSearchBy");
        QCOMPARE(by->count(), 5); // every shown column, never the key
        QCOMPARE(by->itemText(0).toUpper(), QStringLiteral("NAME"));
        QCOMPARE(by->itemData(4).toInt(), 5);
        QCOMPARE(by->currentIndex(), 0);
        QCOMPARE(child<QPushButton>(w.get(), "cmdIndex")->text(), QStringLiteral("&Descending"));
    }

    // The columns are sized from the longest texts the read found as it
    // went: once every row is in, each column is as wide as sizing it from
    // all its rows makes it, a long name in the last batch included.
    void widthsFromTheRead_data() { QO_ENGINE_DATA(); }
    void widthsFromTheRead()
    {
        QO_ENGINE_DB(db);
        QVERIFY(makeParties(db.main()));
        const QString longName = QStringLiteral("Narmada Stone and Sand Suppliers of Saurashtra");
        QVERIFY(db.main().exec(QStringLiteral("INSERT INTO tstParty (Id, Name, City, Balance, Joined, WebPw) "
                                              "VALUES (?, ?, ?, ?, ?, ?)"),
                               {6, longName, "Rajkot", 123456789.25, "01-04-2025", ""}));
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 2);
        auto w = open();
        AppEnv::registry()->remove(QStringLiteral("Lists/BatchRows"));
        Grid* g = w->grid();
        QCOMPARE(g->rows(), 7);
        QList<int> widths;
        for (int c = 0; c < g->cols(); ++c)
            widths << g->colWidth(c);
        QVERIFY(widths[1] >= g->fontMetrics().horizontalAdvance(longName));
        g->autoSize(); // from every row
        for (int c = 0; c < g->cols(); ++c)
            QCOMPARE(g->colWidth(c), widths[c]);
    }

    void searchAndChoose_data() { QO_ENGINE_DATA(); }
    void searchAndChoose()
    {
        QO_ENGINE_DB(db);
        QVERIFY(makeParties(db.main()));
        Ui::ScriptedUi ui;
        auto w = open();
        auto* search = child<QLineEdit>(w.get(), "txtSearch");

        QTest::keyClicks(search, QStringLiteral("be"));
        QCOMPARE(w->grid()->textMatrix(w->grid()->row(), 1), QStringLiteral("Beta Metals"));
        QVERIFY(ui.messages().isEmpty());

        // A character no row starts with: the message for that keystroke,
        // the typed text and the current row stay.
        QTest::keyClicks(search, QStringLiteral("x"));
        QCOMPARE(ui.messages(), QStringList({"Search Value Not Found"}));
        QCOMPARE(ui.last()->title, QStringLiteral("Quarry Office"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QCOMPARE(search->text(), QStringLiteral("bex"));
        QCOMPARE(w->grid()->textMatrix(w->grid()->row(), 1), QStringLiteral("Beta Metals"));

        // Removing it finds the row again without a message; an empty box
        // shows none either.
        QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(ui.messages().size(), 1);
        search->clear();
        QCOMPARE(ui.messages().size(), 1);

        // An apostrophe is a character like any other; case does not count.
        QTest::keyClicks(search, QStringLiteral("d'S"));
        QCOMPARE(w->grid()->textMatrix(w->grid()->row(), 0), QStringLiteral("2"));
        QTest::keyClicks(search, QStringLiteral("q"));
        QCOMPARE(ui.messages().size(), 2);

        // After a text that matched no row, Enter chooses nothing: the row
        // that happened to be current is not handed back unseen.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(ls().ViewSelectedId, QString());
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));

        // A text that finds its row: Enter hands back column 0 and closes.
        auto again = open();
        auto* box = child<QLineEdit>(again.get(), "txtSearch");
        QTest::keyClicks(box, QStringLiteral("d'S"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(ls().ViewSelectedId, QStringLiteral("2"));
        QCOMPARE(again->result(), int(QDialog::Accepted));
    }

    // A document typed as the clerk reads it: without its zeros, in small
    // letters, a right-to-left mark slipped in; into the search box, or into
    // the list itself (its own search). The box keeps no such mark; a number
    // finds its record by series, serial and year once no record begins with
    // the text itself; a name whose stored text holds a joiner is found
    // without it. Enter hands the record back.
    void searchTypedNumbers_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        for (const auto& [name, engine] : qotest::engines()) {
            const auto row = [&](const char* tag) -> QTestData& {
                return QTest::addRow("%s %s", tag, name) << int(engine);
            };
            row("without zeros") << false << "c2/24-25"
                                 << "2";
            row("with a right-to-left mark") << false << "C0000\u200F2/24-25"
                                             << "2";
            row("of another year") << false << "C2/23-24"
                                   << "4";
            row("its serial begun") << false << "C20"
                                    << "3";
            row("the first of its serial") << false << "C\u200F2"
                                           << "2";
            row("a name without its joiner") << false << "\u0A95\u0ACD\u0AB7"
                                             << "5";
            row("a name with it") << false << "\u0A95\u0ACD\u200D\u0AB7 T"
                                  << "5";
            row("not listed") << false << "C9/24-25"
                              << "";
            row("in the list, without zeros") << true << "c2/23-24"
                                              << "4";
            row("in the list, with a mark") << true << "C\u200F20"
                                            << "3";
        }
    }
    void searchTypedNumbers()
    {
        QFETCH(int, engine);
        QFETCH(bool, inList);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        qotest::TestDb db{qotest::Engine(engine)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstBill (Id INTEGER, Ref VARCHAR(50))")));
        const QStringList refs{"C00001/24-25", "C00002/24-25", "C00020/24-25", "C00002/23-24",
                               QString::fromUtf8("\u0A95\u0ACD\u200D\u0AB7 Traders")};
        for (int i = 0; i < refs.size(); ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO tstBill (Id, Ref) VALUES (?, ?)"), {i + 1, refs[i]}));
        Ui::ScriptedUi ui;
        auto w = open(QStringLiteral("SELECT Id, Ref FROM tstBill ORDER BY Id"));
        QVERIFY(qotest::showActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w.get(), "txtSearch"));
        if (inList)
            QVERIFY(qotest::WindowDriver::clickCell(w->grid(), 1, 1));
        qotest::WindowDriver::type(typed);
        QVERIFY(!child<QLineEdit>(w.get(), "txtSearch")->text().contains(QChar(0x200F)));
        QCOMPARE(ui.messages().contains(QStringLiteral("Search Value Not Found")), chosen.isEmpty());
        qotest::WindowDriver::key(Qt::Key_Return);
        QCOMPARE(ls().ViewSelectedId, chosen);
    }

    void gridKeysAndClose()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeParties(db.main()));
        {
            auto w = open();
            w->grid()->setCurrentCell(4, 2);
            QTest::keyClick(w->grid(), Qt::Key_Return);
            QCOMPARE(ls().ViewSelectedId, QStringLiteral("4"));
            QVERIFY(!w->isVisible());
        }
        {
            // Down arrow: the grid takes the focus on the search column.
            auto w = open();
            auto* search = child<QLineEdit>(w.get(), "txtSearch");
            QTest::keyClicks(search, QStringLiteral("ga"));
            QTest::keyClick(search, Qt::Key_Down);
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->grid()));
            QCOMPARE(w->grid()->col(), 1);
            QCOMPARE(w->grid()->row(), 5);
        }
        for (const char* how : {"exit", "close"}) {
            auto w = open();
            w->grid()->setCurrentCell(3, 1);
            if (QByteArray(how) == "exit")
                child<QPushButton>(w.get(), "cmdExit")->click();
            else
                w->close();
            QVERIFY(!w->isVisible());
            QCOMPARE(ls().ViewSelectedId, QString());
        }
    }

    void sorting()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeParties(db.main()));
        auto w = open();
        auto* index = child<QPushButton>(w.get(), "cmdIndex");
        auto names = [&w](int col) {
            QStringList out;
            for (int r = 1; r < w->grid()->rows(); ++r)
                out << w->grid()->textMatrix(r, col);
            return out;
        };
        // Each sort is made while the window answers: its word shows until then.
        index->click();
        QCOMPARE(index->text(), QStringLiteral("&Ascending"));
        QVERIFY(readAll(w.get()));
        QCOMPARE(names(1), QStringList({"Gamma", "D'Souza Traders", "Beta Metals", "alpine works", "Alpha Stone"}));
        index->click();
        QCOMPARE(index->text(), QStringLiteral("&Descending"));
        QVERIFY(readAll(w.get()));
        QCOMPARE(names(1), QStringList({"Alpha Stone", "alpine works", "Beta Metals", "D'Souza Traders", "Gamma"}));

        // Choosing a column sorts it ascending and searches in it; numbers by
        // value.
        index->click();
        auto* by = child<QComboBox>(w.get(), "cmbSearchBy");
        by->setCurrentIndex(2);
        QCOMPARE(index->text(), QStringLiteral("&Descending"));
        QCOMPARE(w->searchColumn(), 3);
        QVERIFY(readAll(w.get()));
        QCOMPARE(names(3), QStringList({"-7", "0", "20", "100.5", "3000.25"}));
        by->setCurrentIndex(1);
        QVERIFY(readAll(w.get()));
        QCOMPARE(names(2), QStringList({"Amreli", "Gondal", "Jamnagar", "Morbi", "Rajkot"}));
        QTest::keyClicks(child<QLineEdit>(w.get(), "txtSearch"), QStringLiteral("mo"));
        QCOMPARE(w->grid()->textMatrix(w->grid()->row(), 0), QStringLiteral("2"));

        // Typing in the column box completes to a column and chooses it.
        by->setFocus();
        by->lineEdit()->clear();
        QTest::keyClicks(by, QStringLiteral("bal"));
        QCOMPARE(by->currentIndex(), 2);
        QCOMPARE(w->searchColumn(), 3);
    }

    // Dates read dd-MM-yyyy on both engines (SQLite hands them back as the
    // text they were stored as), and a date column chosen sorts by the day.
    void datesAsOnScreen_data() { QO_ENGINE_DATA(); }
    void datesAsOnScreen()
    {
        QO_ENGINE_DB(db);
        const struct {
            int id;
            QDate date;
        } rows[] = {{1, QDate(2026, 12, 14)}, {2, QDate(2026, 1, 5)}, {3, QDate(2025, 12, 31)}};
        for (const auto& r : rows)
            QVERIFY(db.main().exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId, Date, VehicalNo) "
                                                  "VALUES (?, ?, 'RCHL', '2627', ?, 'GJ01AB1234')"),
                                   {r.id, QStringLiteral("%1").arg(r.id, 6, 10, QLatin1Char('0')), r.date}));
        auto w = open(QStringLiteral("SELECT Id, srno AS SerialNo, Date AS EntryDate, VehicalNo FROM RoyaltyPass "
                                     "ORDER BY Id"));
        Grid* g = w->grid();
        QCOMPARE(g->textMatrix(1, 2), QStringLiteral("14-12-2026"));
        // The column chosen in the search box: typed, as a clerk does.
        auto* by = child<QComboBox>(w.get(), "cmbSearchBy");
        QVERIFY(qotest::WindowDriver::fill(by, QStringLiteral("Entry")));
        QCOMPARE(w->searchColumn(), 2);
        QVERIFY(readAll(w.get()));
        QStringList dates;
        for (int r = 1; r < g->rows(); ++r)
            dates << g->textMatrix(r, 2);
        QCOMPARE(dates, (QStringList{"31-12-2025", "05-01-2026", "14-12-2026"}));
    }

    void keyOnlyAndFailingQuery()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeParties(db.main()));
        {
            auto w = open(QStringLiteral("SELECT Id FROM tstParty"));
            QCOMPARE(child<QComboBox>(w.get(), "cmbSearchBy")->count(), 0);
        }
        Ui::ScriptedUi ui;
        auto w = open(QStringLiteral("SELECT Id, Nothing FROM NoSuchTable"));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().front().startsWith(QStringLiteral("Error Running Query and Error is ")));
        QCOMPARE(ui.last()->title, QStringLiteral("Error Running Query"));
        QCOMPARE(w->grid()->rows(), 1);
        QVERIFY(w->isVisible());
        QTest::keyClick(child<QLineEdit>(w.get(), "txtSearch"), Qt::Key_Return);
        QCOMPARE(ls().ViewSelectedId, QString());
        QVERIFY(!w->isVisible());
    }

    // Master.txt read by a spreadsheet: a name that would run as a formula
    // stays a text, an amount stays a number.
    void printCopyKeepsFormulasInert()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.main().exec(QStringLiteral("CREATE TABLE tstNote (Id INTEGER, Name VARCHAR(80), Amount VARCHAR(20))")));
        const QList<QVariantList> rows = {
            {1, "=HYPERLINK(\"http://evil.example\",\"Click\")", "-12.50"},
            {2, "@SUM(1+1)*cmd|' /C calc'!A0", "+5"},
            {3, "-2+3", "1,250.00"},
            {4, "+91 98765 43210", "-"},
        };
        for (const QVariantList& r : rows)
            QVERIFY(db.main().exec(QStringLiteral("INSERT INTO tstNote (Id, Name, Amount) VALUES (?,?,?)"), r));
        Ui::ScriptedUi ui;
        auto w = open(QStringLiteral("SELECT Id, Name, Amount FROM tstNote ORDER BY Id"));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdPrinit"));

        QFile f(AppEnv::path(QStringLiteral("Master.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(1), QStringLiteral("1,\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"Click\"\")\",-12.50"));
        QCOMPARE(lines.value(2), QStringLiteral("2,'@SUM(1+1)*cmd|' /C calc'!A0,+5"));
        QCOMPARE(lines.value(3), QStringLiteral("3,'-2+3,\"1,250.00\""));
        QCOMPARE(lines.value(4), QStringLiteral("4,'+91 98765 43210,-"));
    }

    void printCopy()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeParties(db.main()));
        Ui::ScriptedUi ui;
        auto w = open();
        w->setWindowTitle(QStringLiteral("Party List"));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdPrinit"));

        // No print-option window yet: the registry's message, the list stays.
        QCOMPARE(ui.messages(), QStringList({WindowRegistry::notAvailableText()}));
        QVERIFY(w->isVisible());

        // Master.txt in the data folder, the password column blank.
        QFile f(AppEnv::path(QStringLiteral("Master.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QStringList> lines = GridModel::parseCsv(QString::fromUtf8(f.readAll()));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0].value(5).toUpper(), QStringLiteral("WEBPW"));
        QCOMPARE(lines[2].value(1), QStringLiteral("D'Souza Traders"));
        for (int r = 1; r < lines.size(); ++r)
            QCOMPARE(lines[r].value(5), QString());

        // With the window registered it gets the hidden copy and the caption.
        qotest::GridOutputStandIn::registerAs(QStringLiteral("frmPrintOption"));
        ui.onModal([](QWidget*) { return 0; });
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdPrinit"));
        QCOMPARE(qotest::GridOutputStandIn::last().grid.data(), w->printGrid());
        QCOMPARE(qotest::GridOutputStandIn::last().report, QStringLiteral("Party List"));
        Grid* copy = w->printGrid();
        QCOMPARE(copy->rows(), 6);
        QVERIFY(copy->colHidden(0));
        QVERIFY(!copy->colHidden(1));
        QCOMPARE(copy->textMatrix(1, 5), QString());
        QCOMPARE(copy->textMatrix(1, 1), QStringLiteral("Alpha Stone"));
    }

    // Print on a long list is long work: the grid read a part at a time,
    // then the printed copy and Master.txt made on the work's thread, the
    // step and the bar shown and Exit reading Cancel. Cancel at any step
    // leaves Master.txt as it was and opens no print window; to the end,
    // the print window gets the copy with every row.
    void printLongList_data() { QO_ENGINE_DATA(); }
    void printLongList()
    {
        QO_ENGINE_DB(db);
        QVERIFY(makeLongList(db.main(), kLongRows));
        Ui::ScriptedUi ui;
        auto w = open(QString::fromLatin1(kLongList));
        QVERIFY(qotest::showActive(w.get()));
        qotest::GridOutputStandIn::registerAs(QStringLiteral("frmPrintOption"));
        QFile old(frmView::masterTxtPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("keep me");
        old.close();
        for (const QString at : {"Reading the grid", "Making the printed copy", "Writing Master.txt"}) {
            QString step, cancel;
            const qotest::HoldWork hold([&](const QString& s, qint64) { return s == at; },
                                        [&] {
                                            step = child<QLabel>(w.get(), "lblProgress")->text();
                                            QVERIFY(child<QProgressBar>(w.get(), "pb")->isVisible());
                                            QVERIFY(!child<QPushButton>(w.get(), "cmdPrinit")->isEnabled());
                                            QVERIFY(!w->grid()->isEnabled());
                                            cancel = child<QPushButton>(w.get(), "cmdExit")->text();
                                            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExit"));
                                        });
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdPrinit"));
            QVERIFY2(hold.acted(), qPrintable(at));
            QCOMPARE(step, at);
            QCOMPARE(cancel, QStringLiteral("&Cancel"));
            QCOMPARE(qotest::GridOutputStandIn::taken(), 0);
            QVERIFY(ui.messages().isEmpty());
            QVERIFY(w->isVisible());
            QCOMPARE(child<QPushButton>(w.get(), "cmdExit")->text(), QStringLiteral("E&xit"));
            QVERIFY(child<QPushButton>(w.get(), "cmdPrinit")->isEnabled());
            QFile f(frmView::masterTxtPath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("keep me"));
        }
        ui.onModal([](QWidget*) { return 0; });
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdPrinit"));
        QCOMPARE(qotest::GridOutputStandIn::taken(), 1);
        Grid* copy = w->printGrid();
        QCOMPARE(qotest::GridOutputStandIn::last().grid.data(), copy);
        QCOMPARE(copy->rows(), kLongRows + 1);
        QCOMPARE(copy->textMatrix(kLongRows, 1), QStringLiteral("Party %1").arg(kLongRows, 5, 10, QLatin1Char('0')));
        QCOMPARE(copy->textMatrix(kLongRows, 4), QString()); // the password blank
        QFile f(frmView::masterTxtPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QStringList> lines = GridModel::parseCsv(QString::fromUtf8(f.readAll()));
        QCOMPARE(lines.size(), kLongRows + 1);
        QCOMPARE(lines.last().value(1), QStringLiteral("Party %1").arg(kLongRows, 5, 10, QLatin1Char('0')));
        QCOMPARE(lines.last().value(4), QString());
    }

    // The printed copy of a long list is made apart from the window; the
    // rows a copy holds as its print ends are let go off the window's
    // thread: those of a print given up once the copy is made, and those
    // the hidden copy kept from the print before.
    void printCopiesGoOffTheWindowsThread_data() { QO_ENGINE_DATA(); }
    void printCopiesGoOffTheWindowsThread()
    {
        QO_ENGINE_DB(db);
        QVERIFY(makeLongList(db.main(), kLongRows));
        Ui::ScriptedUi ui;
        auto w = open(QString::fromLatin1(kLongList));
        QVERIFY(qotest::showActive(w.get()));
        qotest::GridOutputStandIn::registerAs(QStringLiteral("frmPrintOption"));
        ui.onModal([](QWidget*) { return 0; });
        qotest::FreedRows freed;
        {
            const qotest::HoldWork hold([](const QString& s, qint64) { return s == QLatin1String("Writing Master.txt"); },
                                        [&] { qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExit")); });
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdPrinit"));
            QVERIFY(hold.acted());
        }
        QCOMPARE(qotest::GridOutputStandIn::taken(), 0);
        QTRY_COMPARE(freed.copies(kLongRows, false), QList<int>{kLongRows + 1});
        for (int print = 1; print <= 2; ++print) {
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdPrinit"));
            QCOMPARE(qotest::GridOutputStandIn::taken(), print);
            QCOMPARE(w->printGrid()->rows(), kLongRows + 1);
        }
        QTRY_COMPARE(freed.copies(kLongRows, false), (QList<int>{kLongRows + 1, kLongRows + 1}));
        QCOMPARE(freed.copies(kLongRows, true), QList<int>());
        QVERIFY(ui.messages().isEmpty());
        // The window gone: its list and the print's copy go off its thread too.
        w.reset();
        QTRY_COMPARE(freed.copies(kLongRows, false).size(), 4);
        QCOMPARE(freed.copies(kLongRows, true), QList<int>());
    }

    // The printed list turns a page only when a row follows: a list whose
    // rows fill its last page exactly (a year's list of 53 rows a page)
    // prints no page of headings alone, and its last page holds the last row.
    // The rows a page holds are read from a longer print first.
    void printedPagesEndWithARow()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeLongList(db.main(), 300));
        registerReportOutputWindows();
        QVERIFY(Printers::select(Printers::pdfName()));
        const QString out = AppEnv::path(QStringLiteral("list.pdf"));
        Ui::ScriptedUi ui;
        const auto print = [&](int rows) {
            auto w =
                open(QStringLiteral("SELECT Id, Name, City, Balance, WebPw FROM tstLong WHERE Id <= %1 ORDER BY Id")
                         .arg(rows));
            QFile::remove(out);
            Printers::setPdfOutputFile(out);
            QString printer;
            ui.onModal([&](QWidget* d) {
                if (!qotest::showActive(d))
                    return -1;
                printer = child<QComboBox>(d, "cmbPrinter")->currentText();
                if (!qotest::WindowDriver(d).set("chkDraftMode", QStringLiteral("0"))) // on paper, not as draft text
                    return -1;
                qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPrint"));
                return static_cast<QDialog*>(d)->result();
            });
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdPrinit"));
            Printers::setPdfOutputFile(QString());
            return printer == Printers::pdfName() ? qotest::pdfPages(out) : QStringList();
        };
        const QRegularExpression party(QStringLiteral("Party (\\d{5})"));
        const auto partiesOf = [&](const QString& page) {
            QList<int> found;
            for (auto m = party.globalMatch(page); m.hasNext();)
                found << m.next().captured(1).toInt();
            return found;
        };
        const QStringList longPrint = print(300);
        QVERIFY(longPrint.size() >= 3);
        const int first = int(partiesOf(longPrint[0]).size()), further = int(partiesOf(longPrint[1]).size());
        QVERIFY(first > 10 && further >= first);
        const QList<std::pair<int, int>> cases{
            {first, 1}, {first + 1, 2}, {first + further, 2}, {first + further + 1, 3}};
        for (const auto& [rows, pages] : cases) {
            const QStringList text = print(rows);
            QVERIFY2(text.size() == pages, qPrintable(QStringLiteral("%1 rows: %2 pages").arg(rows).arg(text.size())));
            int next = 1;
            for (int p = 0; p < pages; ++p) {
                const QList<int> on = partiesOf(text[p]);
                QVERIFY2(!on.isEmpty(),
                         qPrintable(QStringLiteral("%1 rows: page %2 holds no row").arg(rows).arg(p + 1)));
                for (int r : on)
                    QCOMPARE(r, next++);
                QCOMPARE(text[p].contains(QStringLiteral("Continue to Page %1").arg(p + 2)), p < pages - 1);
            }
            QCOMPARE(next, rows + 1);
            // The last row whole: its name, city and balance.
            QVERIFY2(
                text.last().contains(QRegularExpression(
                    QStringLiteral("Party %1\\s+Rajkot\\s+%2\\b").arg(rows, 5, 10, QLatin1Char('0')).arg(rows * 10))),
                qPrintable(text.last()));
        }
        QVERIFY(ui.messages().isEmpty());
    }

    void secretColumns_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("secret");
        QTest::newRow("WebPw") << "WebPw" << true;
        QTest::newRow("Password") << "Password" << true;
        QTest::newRow("PASSWARD") << "PASSWARD" << true;
        QTest::newRow("Name") << "Name" << false;
        QTest::newRow("Paid") << "Paid" << false;
    }
    void secretColumns()
    {
        QFETCH(QString, heading);
        QFETCH(bool, secret);
        QCOMPARE(lists::isSecretColumn(heading), secret);
    }

    void exportTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("number");
        QTest::newRow("dd-MM-yyyy") << "15-08-2024" << QDate(2024, 8, 15) << false;
        QTest::newRow("d/M/yyyy") << "5/8/2024" << QDate(2024, 8, 5) << false;
        QTest::newRow("dd-MMM-yyyy") << "05-Aug-2024" << QDate(2024, 8, 5) << false;
        QTest::newRow("iso: year not last") << "2024-08-15" << QDate() << false;
        QTest::newRow("year 1900") << "01-01-1900" << QDate() << false;
        QTest::newRow("text ending in a year") << "not a date 2024" << QDate() << false;
        QTest::newRow("decimal") << "100.5" << QDate() << true;
        QTest::newRow("negative") << "-7" << QDate() << true;
        QTest::newRow("leading zero") << "007" << QDate() << false;
        QTest::newRow("vehicle") << "GJ1AB1234" << QDate() << false;
    }
    void exportTexts()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(bool, number);
        QCOMPARE(lists::exportDate(text).value_or(QDate()), date);
        QCOMPARE(lists::exportNumber(text).has_value(), number);
    }

    void exportToSpreadsheet()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeParties(db.main()));
        ls().CompanyAdd1 = QStringLiteral("Near Highway");
        ls().CompanyAdd2 = QStringLiteral("Village");
        ls().CompanyAdd3 = QStringLiteral("Rajkot");
        Ui::ScriptedUi ui;

        // No desktop or documents folder: the home folder, named by caption,
        // as the box says; a message once the file is written.
        {
            auto w = open();
            const QString shown = QDir::toNativeSeparators(m_userHome.filePath(QStringLiteral("View")));
            QCOMPARE(child<QLineEdit>(w.get(), "txtFileName")->text(), shown);
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"));
            QVERIFY(!w->isVisible());
            QCOMPARE(ls().ViewSelectedId, QString());
            QCOMPARE(ui.messages(), QStringList{QStringLiteral("The list is exported to ") + shown + ".xlsx"});
            QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        }
        const QString inHome = m_userHome.filePath(QStringLiteral("View.xlsx"));
        QVERIFY(QFileInfo::exists(inHome));
        const auto cells = readSheet(inHome);
        // Headings in the column half-way across the six grid columns (C).
        QCOMPARE(cells.at(QStringLiteral("C1")), ls().CompanyName);
        QCOMPARE(cells.at(QStringLiteral("C2")), QStringLiteral("Near Highway Village Rajkot"));
        QCOMPARE(cells.at(QStringLiteral("C3")), QStringLiteral("View"));
        QVERIFY(!cells.count(QStringLiteral("A4")));
        // Row 7: the shown columns' headings from column A, the key left out.
        QCOMPARE(cells.at(QStringLiteral("A7")), QStringLiteral("Name"));
        QCOMPARE(cells.at(QStringLiteral("E7")), QStringLiteral("WebPw"));
        QVERIFY(!cells.count(QStringLiteral("F7")));
        // Rows 8 on: one per grid row, in the grid's order.
        QCOMPARE(cells.at(QStringLiteral("A8")), QStringLiteral("Alpha Stone"));
        QCOMPARE(cells.at(QStringLiteral("A9")), QStringLiteral("D'Souza Traders"));
        QCOMPARE(cells.at(QStringLiteral("A12")), QStringLiteral("Gamma"));
        QCOMPARE(cells.at(QStringLiteral("C8")).toDouble(), 100.5);
        QCOMPARE(cells.at(QStringLiteral("D9")), excelSerial(QDate(2024, 8, 15)));
        QCOMPARE(cells.at(QStringLiteral("D11")), QStringLiteral("not a date 2024"));
        QCOMPARE(cells.at(QStringLiteral("D10")), QString()); // an empty cell keeps its lines
        QVERIFY(!cells.count(QStringLiteral("A13")));
        // The password column blank, as on the printed copy.
        for (int r = 8; r <= 12; ++r)
            QCOMPARE(cells.at(QStringLiteral("E%1").arg(r)), QString());

        // The documents folder, then the desktop folder once they exist.
        QVERIFY(QDir(m_userHome.path()).mkpath(QStringLiteral("Documents")));
        QCOMPARE(lists::exportFolder(), m_userHome.filePath(QStringLiteral("Documents")));
        // A desktop folder that exists is used; sorting shows in the export.
        QVERIFY(QDir(m_userHome.path()).mkpath(QStringLiteral("Desktop")));
        QCOMPARE(lists::exportFolder(), m_userHome.filePath(QStringLiteral("Desktop")));
        {
            auto w = open();
            child<QPushButton>(w.get(), "cmdIndex")->click(); // descending
            QVERIFY(readAll(w.get()));                          // Export waits for the sort
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"));
        }
        const QString onDesk = m_userHome.filePath(QStringLiteral("Desktop/View.xlsx"));
        QVERIFY(QFileInfo::exists(onDesk));
        QCOMPARE(readSheet(onDesk).at(QStringLiteral("A8")), QStringLiteral("Gamma"));
    }

    // Export on a long list is long work: the grid read a part at a time,
    // the workbook laid out and written on the work's thread, the step and
    // the bar shown, Exit reading Cancel and the window's other controls
    // waiting. Given up at any step (Cancel, Escape or the window closed),
    // the file it was to replace is as it was and no part of the workbook is
    // left beside it; exported to the end, the workbook holds every row.
    void exportLongList_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("how");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("reading the grid, Cancel, %s", name) << int(engine) << "Reading the grid"
                                                                << "cancel";
            QTest::addRow("laying out, Escape, %s", name) << int(engine) << "Laying out the columns"
                                                          << "escape";
            QTest::addRow("writing, closed, %s", name) << int(engine) << "Writing the workbook"
                                                       << "close";
            QTest::addRow("reading the grid, closed, %s", name) << int(engine) << "Reading the grid"
                                                                << "close";
        }
    }
    void exportLongList()
    {
        QFETCH(int, engine);
        QFETCH(QString, at);
        QFETCH(QString, how);
        qotest::TestDb db{qotest::Engine(engine)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeLongList(db.main(), kLongRows));
        Ui::ScriptedUi ui;
        const QString base = db.home().file(QStringLiteral("long list"));
        const QString file = base + QStringLiteral(".xlsx");
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("keep me");
        old.close();
        const auto folder = [&] {
            return QDir(db.home().path()).entryList({QStringLiteral("*xlsx*")}, QDir::Files | QDir::Hidden);
        };

        auto w = open(QString::fromLatin1(kLongList));
        QVERIFY(qotest::showActive(w.get()));
        QVERIFY(qotest::WindowDriver::fill(child<QLineEdit>(w.get(), "txtFileName"), base));
        QString step;
        {
            const qotest::HoldWork hold(
                [&](const QString& s, qint64) { return s == at; },
                [&] {
                    step = child<QLabel>(w.get(), "lblProgress")->text();
                    QVERIFY(child<QProgressBar>(w.get(), "pb")->isVisible());
                    QVERIFY(!child<QPushButton>(w.get(), "cmdExport")->isEnabled());
                    QVERIFY(!child<QLineEdit>(w.get(), "txtSearch")->isEnabled());
                    QCOMPARE(child<QPushButton>(w.get(), "cmdExit")->text(), QStringLiteral("&Cancel"));
                    if (how == QLatin1String("cancel"))
                        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExit"));
                    else if (how == QLatin1String("escape"))
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    else
                        w->close();
                });
            ui.answer(Ui::Answer::Yes); // the file is replaced
            qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"));
            QVERIFY(hold.acted());
        }
        QCOMPARE(step, at);
        QCOMPARE(ui.messages().last(), QStringLiteral("Export Cancelled. No file was written."));
        QTRY_COMPARE(w->isVisible(), how != QLatin1String("close"));
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
        QCOMPARE(folder(), QStringList{QStringLiteral("long list.xlsx")});
        if (how == QLatin1String("close"))
            return;

        // To the end: every row in the workbook, in the grid's order.
        ui.clear();
        ui.answer(Ui::Answer::Yes);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"));
        QCOMPARE(ui.messages().last(), QStringLiteral("The list is exported to ") + QDir::toNativeSeparators(file));
        QVERIFY(!w->isVisible());
        const auto cells = readSheet(file);
        QCOMPARE(cells.at(QStringLiteral("A7")).toUpper(), QStringLiteral("NAME"));
        QCOMPARE(cells.at(QStringLiteral("A8")), QStringLiteral("Party 00001"));
        QCOMPARE(cells.at(QStringLiteral("A%1").arg(7 + kLongRows)),
                 QStringLiteral("Party %1").arg(kLongRows, 5, 10, QLatin1Char('0')));
        QCOMPARE(cells.at(QStringLiteral("C%1").arg(7 + kLongRows)).toDouble(), kLongRows * 10.0);
        QCOMPARE(cells.at(QStringLiteral("D%1").arg(7 + kLongRows)), QString()); // the password blank
        QVERIFY(!cells.count(QStringLiteral("A%1").arg(8 + kLongRows)));
        int named = 0;
        for (int r = 8; r < 8 + kLongRows; ++r)
            named += cells.count(QStringLiteral("A%1").arg(r)) && !cells.at(QStringLiteral("A%1").arg(r)).isEmpty();
        QCOMPARE(named, kLongRows);
        QCOMPARE(folder(), QStringList{QStringLiteral("long list.xlsx")});
    }

    void exportFilePaths_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // F: the folder, H: the home folder
        QTest::newRow("a name") << "parties" << "F/parties.xlsx";
        QTest::newRow("with its ending") << "parties.XLSX" << "F/parties.XLSX";
        QTest::newRow("blanks around") << "  my list  " << "F/my list.xlsx";
        QTest::newRow("a sub-folder") << "old/parties" << "F/old/parties.xlsx";
        QTest::newRow("a full path") << "/srv/out/parties" << "/srv/out/parties.xlsx";
        QTest::newRow("home") << "~/parties" << "H/parties.xlsx";
        QTest::newRow("nothing") << "   " << "";
    }
    void exportFilePaths()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const QString folder = QStringLiteral("/data/exports");
        expected.replace(QRegularExpression(QStringLiteral("^F/")), folder + '/');
        expected.replace(QRegularExpression(QStringLiteral("^H/")), QDir::homePath() + '/');
        QCOMPARE(lists::exportFilePath(typed, folder), expected);
    }

    // The file name is typed in the box; an empty box is refused.
    void exportTypedName()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeParties(db.main()));
        Ui::ScriptedUi ui;
        auto w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* box = child<QLineEdit>(w.get(), "txtFileName");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"));
        QCOMPARE(ui.messages(), QStringList{"Enter the name of the file to export to."});
        QVERIFY(w->isVisible());

        ui.clear();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("party list"));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"));
        const QString file = QDir(lists::exportFolder()).filePath(QStringLiteral("party list.xlsx"));
        QCOMPARE(ui.messages(), QStringList{"The list is exported to " + QDir::toNativeSeparators(file)});
        QCOMPARE(readSheet(file).at(QStringLiteral("A8")), QStringLiteral("Alpha Stone"));
        QVERIFY(!w->isVisible());
    }

    void exportAsksBeforeReplacing()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeParties(db.main()));
        Ui::ScriptedUi ui;
        const QString base = db.home().file(QStringLiteral("parties"));
        const QString file = base + QStringLiteral(".xlsx");

        // Browse: the chosen path without its extension.
        auto w = open();
        ui.file(file);
        child<QPushButton>(w.get(), "cmdBrowse")->click();
        auto* name = child<QLineEdit>(w.get(), "txtFileName");
        QCOMPARE(QDir::fromNativeSeparators(name->text()), base);
        // Cancelling the dialog keeps it.
        child<QPushButton>(w.get(), "cmdBrowse")->click();
        QCOMPARE(QDir::fromNativeSeparators(name->text()), base);

        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("keep me");
        old.close();

        // No: nothing written, the window stays open.
        ui.answer(Ui::Answer::No);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Question);
        QCOMPARE(ui.last()->buttons, Ui::Buttons::YesNo);
        QCOMPARE(ui.last()->defaultButton, Ui::Answer::No); // Enter keeps the file
        QVERIFY(ui.last()->text.contains(QStringLiteral("already exists")));
        QVERIFY(w->isVisible());
        QCOMPARE(QFileInfo(file).size(), qint64(7));

        // Yes: replaced and closed.
        ui.answer(Ui::Answer::Yes);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExport"));
        QVERIFY(!w->isVisible());
        QCOMPARE(readSheet(file).at(QStringLiteral("A8")), QStringLiteral("Alpha Stone"));

        // A file that cannot be written is reported, not passed over.
        auto w2 = open();
        ui.file(db.home().file(QStringLiteral("no/such/folder/x.xlsx")));
        child<QPushButton>(w2.get(), "cmdBrowse")->click();
        const int before = int(ui.messages().size());
        qotest::WindowDriver::mouseClick(child<QPushButton>(w2.get(), "cmdExport"));
        QCOMPARE(int(ui.messages().size()), before + 1);
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QVERIFY(w2->isVisible());
    }

    void royalRefresh()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        if (!c.hasTable(QStringLiteral("Royal")).value_or(false))
            QVERIFY(c.exec(QStringLiteral(
                "CREATE TABLE Royal (id INTEGER, invno VARCHAR(20), date DATE, TrNo VARCHAR(20), RPNO VARCHAR(20), "
                "SSPNo VARCHAR(20), MCode INTEGER, ICode INTEGER, tqty NUMERIC(18,3), PCode INTEGER, GWt INTEGER, "
                "TWt INTEGER, NWt INTEGER, Bras NUMERIC(18,3), UserName VARCHAR(50), dbc VARCHAR(10))")));
        for (const char* t : {"PMast (PCode INTEGER, pname VARCHAR(50))", "IMast (ICode INTEGER, iname VARCHAR(50))",
                              "MMast (MCode INTEGER, mname VARCHAR(50))"})
            if (!c.hasTable(QString::fromLatin1(t).section(QLatin1Char(' '), 0, 0)).value_or(false))
                QVERIFY(c.exec(QStringLiteral("CREATE TABLE ") + QString::fromLatin1(t)));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Royal (id, invno, date, TrNo, dbc) VALUES (?,?,?,?,?)"),
                       {7, "R7", "2024-05-02", "GJ03X", "ROYL"}));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Royal (id, invno, date, TrNo, dbc) VALUES (?,?,?,?,?)"),
                       {8, "R8", "2024-05-03", "GJ04Y", "RCHL"}));

        Ui::ScriptedUi ui;
        frmViewRoyal w;
        w.xDbc = QStringLiteral("ROYL");
        w.Qry = SqlCond(QStringLiteral("SELECT id, invno FROM Royal WHERE 1 = 0"));
        w.show();
        QVERIFY(readAll(&w));
        QCOMPARE(w.grid()->rows(), 1);
        auto* from = child<QLineEdit>(&w, "txtFDate");
        auto* to = child<QLineEdit>(&w, "txtTDate");
        auto* refresh = child<QPushButton>(&w, "Command1");

        from->setText(QStringLiteral("01-03-2024")); // before the year
        to->setText(QStringLiteral("31-03-2025"));
        refresh->click();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Date"));
        QCOMPARE(w.grid()->rows(), 1);

        from->setText(QStringLiteral("01-04-2024"));
        refresh->click();
        QVERIFY(readAll(&w));
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(w.grid()->rows(), 2);
        QCOMPARE(w.grid()->textMatrix(1, 0), QStringLiteral("7"));
        QCOMPARE(w.grid()->textMatrix(1, 3).toUpper(), QStringLiteral("GJ03X"));
        QCOMPARE(w.ReturnField, QStringLiteral("id"));
        QCOMPARE(child<QComboBox>(&w, "cmbSearchBy")->itemText(0).toUpper(), QStringLiteral("INVNO"));
    }

    void openedByName()
    {
        // The entry machinery opens the list by name and hands it its request.
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeParties(db.main()));
        registerListWindows();
        std::unique_ptr<QWidget> win(WindowRegistry::create(recordListWindowName()));
        auto* list = dynamic_cast<RecordListWindow*>(win.get());
        QVERIFY(list);
        RecordListRequest r;
        r.Qry = SqlCond(QStringLiteral("SELECT Id, Name FROM tstParty WHERE City = ?"), {QStringLiteral("Morbi")});
        r.Caption = QStringLiteral("Party View");
        r.ReturnField = QStringLiteral("Id");
        list->setRecordList(r);
        auto* view = qobject_cast<frmView*>(win.get());
        QVERIFY(view);
        view->show();
        QVERIFY(readAll(view));
        QCOMPARE(view->windowTitle(), QStringLiteral("Party View"));
        QCOMPARE(view->grid()->rows(), 2);
        QTest::keyClick(child<QLineEdit>(view, "txtSearch"), Qt::Key_Return);
        QCOMPARE(ls().ViewSelectedId, QStringLiteral("2"));
        for (const char* name : {"frmViewRoyal", "frmGrid", "frmNHelpOffline", "frmNHelp", "frmNHelp2", "frmHelp"})
            QVERIFY2(WindowRegistry::isRegistered(QLatin1String(name)), name);
    }

    void alignmentPage()
    {
        // A target 2000 x 3000 twips, lines of 200: rows while their top is
        // within 2450, a ruler row first and again at the 11th row.
        const auto figs = lists::alignFigures(2000, 3000, 200);
        std::map<int, QStringList> rows;
        for (const lists::AlignFigure& f : figs)
            rows[f.y] << QStringLiteral("%1@%2").arg(f.text).arg(f.x);
        QCOMPARE(int(rows.size()), 13);
        QCOMPARE(rows.begin()->first, 0);
        QCOMPARE(rows.rbegin()->first, 2400);
        QCOMPARE(rows[0], QStringList({"0@0", "500@500", "1000@1000", "1500@1500", "2000@2000"}));
        QCOMPARE(rows[200], QStringList({"200@0", "200@2000"}));
        QCOMPARE(rows[2000], QStringList({"2000@0", "500@500", "1000@1000", "1500@1500", "2000@2000"}));

        // A tall target stops after the row whose bottom passes 20000.
        const auto tall = lists::alignFigures(1000, 40000, 300);
        QCOMPARE(tall.back().y, 19800);

        frmGrid w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Grid"));
        QCOMPARE(w.pageFont().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w.pageFont().pointSizeF(), 8.0);
        w.findChild<QPushButton*>(QStringLiteral("cmdPreview"))->click();
        QVERIFY(w.previewShown());
    }

    void alignmentPagePrintsOnChosenPrinter()
    {
        // The page goes to the printer chosen in the dialog, as every print
        // does; a cancelled dialog prints nothing.
        QTemporaryDir jobs;
        Printers::setStandIn({QStringLiteral("Counter")}, QStringLiteral("Counter"), jobs.path());
        QVERIFY(Printers::select(QStringLiteral("Counter")));
        frmGrid w;
        w.show();
        auto* print = w.findChild<QPushButton*>(QStringLiteral("cmdPrint"));
        Ui::ScriptedUi ui;
        for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
            ui.onModal([answer](QWidget* d) { return qobject_cast<QPrintDialog*>(d) ? answer : -1; });
            QTest::mouseClick(print, Qt::LeftButton);
            QCOMPARE(ui.last()->text, QStringLiteral("dlgPrint"));
        }
        QCOMPARE(QDir(jobs.path()).entryList(QDir::Files), QStringList{QStringLiteral("Counter 1.pdf")});
        QVERIFY(QFileInfo(jobs.filePath(QStringLiteral("Counter 1.pdf"))).size() > 0);
        Printers::setStandIn({}, {});
    }
};

QTEST_MAIN(tst_RecordList)
#include "tst_recordlist.moc"
