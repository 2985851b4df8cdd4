// The challan window's record list over a year that takes several batches
// to read (the batch size lowered to a few rows), opened from View as the
// clerk opens it: the first rows show before the read ends and the window
// answers meanwhile; a serial typed while it reads finds its row in the
// last batch and Enter chooses it (also when pressed before that row came),
// the challan window then showing that challan; the list's rows and totals
// are the whole year's; a second station saving a challan meanwhile does not
// disturb it; a sort asked for meanwhile is made once every row is in, and
// Print and Export wait for the whole list; a sort is made while the window
// answers, the current challan kept current and a search typed meanwhile
// settled in the new order; closing the list while it reads stops the read
// at once.
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Decimal.h"
#include "masters/lists/ListWindows.h"
#include "masters/lists/frmView.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridSort.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/ChallanSave.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using qotest::WindowDriver;

constexpr int kChallans = 30;
constexpr int kBatch = 4; // rows a batch: eight batches

// The year's challans 000001 to 000030, each of its own weight.
bool insertYear()
{
    for (int i = 1; i <= kChallans; ++i) {
        qotest::PastRow p{i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 5, 1 + i % 28)};
        p.yearId = ls().YearCode;
        if (!qotest::insertPast(p)
            || !CnYear().exec(QStringLiteral("UPDATE RoyaltyPass SET NetWeightTon = ? WHERE Id = ?"),
                              {QStringLiteral("%1.%2").arg(20 + i).arg(i * 7 % 1000, 3, 10, QLatin1Char('0')), i}))
            return false;
    }
    return true;
}

// A challan saved by another station, on a connection of its own.
bool saveOnSecondStation(qotest::TestDb& db)
{
    auto second = db.openSecond();
    challan::ChallanRow row;
    row.date = QDate(2024, 6, 1);
    row.vehicalNo = QStringLiteral("GJ05ZZ0001");
    row.partyMid = 12;
    row.imid = 22;
    row.yearId = ls().YearCode;
    if (!second->isOpen() || !second->BeginTrans())
        return false;
    const challan::SaveOutcome out = challan::insertChallan(*second, row);
    if (!out.ok || !second->CommitTrans()) {
        qWarning("%s", qPrintable(second->errorText()));
        return false;
    }
    return out.srno == QStringLiteral("000031");
}

Decimal columnTotal(const Grid* g, int c)
{
    Decimal sum;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        sum += Decimal::fromText(g->textMatrix(r, c));
    return sum;
}

QLabel* word(QWidget* list) { return list->findChild<QLabel*>(QStringLiteral("lblRead")); }

struct Setup {
    explicit Setup(qotest::Engine e) : db(e)
    {
        ok = db.ok() && qotest::seedMasters() && insertYear();
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), kBatch);
        registerListWindows();
    }
    qotest::TestDb db;
    QTemporaryDir none;
    bool ok = false;
};

std::unique_ptr<frmChallanEntryTerminal> challanWindow()
{
    auto w = std::make_unique<frmChallanEntryTerminal>();
    w->CanAdd = w->CanEdit = w->CanDelete = true;
    w->load();
    qotest::WindowDriver::worksEnded(); // the lists it reads while it answers, as the clerk sees them come
    return w;
}

// The list's first screen, the read held after it: newest serial first,
// the word telling how far the reading has come.
void firstScreen(frmView* list)
{
    QVERIFY(qotest::showActive(list));
    Grid* g = list->grid();
    QTRY_COMPARE(g->rows(), 1 + kBatch);
    QVERIFY(list->reading());
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("000030"));
    QCOMPARE(g->textMatrix(kBatch, 1), QStringLiteral("%1").arg(kChallans - kBatch + 1, 6, 10, QLatin1Char('0')));
    QVERIFY(word(list)->isVisible());
    QCOMPARE(word(list)->text(), QStringLiteral("Reading the list: 4 rows so far"));
}

// The list the View button opens: its first screen checked, then `drive`
// acts on it (a failed check ends it there); its result is the modal's.
void onList(Ui::ScriptedUi& ui, const std::function<void(frmView*)>& drive)
{
    ui.onModal([drive](QWidget* m) {
        auto* list = qobject_cast<frmView*>(m);
        [&] {
            QVERIFY(list);
            firstScreen(list);
            if (!QTest::currentTestFailed())
                drive(list);
        }();
        return list ? list->result() : 0;
    });
}

} // namespace

class TestChallanList : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        GridFeed::holdReadsAfter(0);
        GridSort::holdSorts(false);
        WindowRegistry::clear();
    }

    void searchWhileReading_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("enterWhileReading");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("%s, Enter after the read", name) << int(engine) << false;
            QTest::addRow("%s, Enter while it reads", name) << int(engine) << true;
        }
    }
    void searchWhileReading()
    {
        QFETCH(int, engine);
        QFETCH(bool, enterWhileReading);
        Setup s{qotest::Engine(engine)};
        QVERIFY2(s.ok, qPrintable(s.db.error()));
        const Decimal yearTons = Decimal::fromVariant(CnYear().scalar(
            QStringLiteral("SELECT SUM(NetWeightTon) FROM RoyaltyPass WHERE dbc = 'RCHL' AND YearId = ?"),
            {ls().YearCode}));
        const QString wantedId =
            CnYear().scalar(QStringLiteral("SELECT Id FROM RoyaltyPass WHERE srno = '000002'")).toString();
        auto w = challanWindow();
        Ui::ScriptedUi ui;
        GridFeed::holdReadsAfter(kBatch); // the read waits after its first batch
        onList(ui, [&](frmView* list) {
            // The window answers: a serial typed at a clerk's pace into
            // the focused box waits for the rows still to come, and says so.
            auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(box);
            QCOMPARE(box->objectName(), QStringLiteral("txtSearch"));
            QTest::keyClicks(box, QStringLiteral("000002"), Qt::NoModifier, 20);
            QCOMPARE(box->text(), QStringLiteral("000002"));
            QVERIFY(word(list)->text().contains(QStringLiteral("looking for \"000002\"")));
            QVERIFY(ui.messages().isEmpty());
            // Another station saves a challan meanwhile.
            QVERIFY(saveOnSecondStation(s.db));
            if (enterWhileReading) {
                // Enter before the row came: chosen once it comes.
                QTest::keyClick(box, Qt::Key_Return);
                QVERIFY(list->isVisible());
                GridFeed::holdReadsAfter(0);
                QTRY_VERIFY(!list->isVisible());
                return;
            }
            GridFeed::holdReadsAfter(0);
            QTRY_VERIFY(word(list)->isHidden());
            // Found in the last batch; the list is the year as it was
            // when the list began to read: every challan, its tons.
            Grid* g = list->grid();
            QCOMPARE(g->rows() - g->fixedRows(), kChallans);
            QCOMPARE(g->textMatrix(g->row(), 1), QStringLiteral("000002"));
            QVERIFY(g->row() > g->rows() - 1 - kBatch);
            QCOMPARE(g->textMatrix(0, 8).toUpper(), QStringLiteral("NETWEIGHTTON"));
            QCOMPARE(columnTotal(g, 8), yearTons);
            QVERIFY(ui.messages().isEmpty());
            QCOMPARE(QApplication::focusWidget(), box);
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(!list->isVisible());
        });
        QVERIFY(WindowDriver::click(w->cmdView));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(ls().ViewSelectedId, wantedId);
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtInvNo"))->text(), QStringLiteral("000002"));
        QCOMPARE(w->lblID->text(), wantedId);
        QTRY_COMPARE(GridFeed::readsRunning(), 0);
        // The other station's challan is listed the next time.
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass")).toInt(), kChallans + 1);
    }

    // What works on the whole list waits for it: a column chosen while the
    // list reads becomes the search column at once and the list is sorted
    // by it once every row is in; Print and Export are offered then.
    void sortAndPrintWaitForTheWholeList_data() { QO_ENGINE_DATA(); }
    void sortAndPrintWaitForTheWholeList()
    {
        QFETCH(int, engine);
        Setup s{qotest::Engine(engine)};
        QVERIFY2(s.ok, qPrintable(s.db.error()));
        auto w = challanWindow();
        Ui::ScriptedUi ui;
        GridFeed::holdReadsAfter(kBatch);
        onList(ui, [&](frmView* list) {
            auto* print = list->findChild<QPushButton*>(QStringLiteral("cmdPrinit"));
            auto* exportButton = list->findChild<QPushButton*>(QStringLiteral("cmdExport"));
            QVERIFY(!print->isEnabled());
            QVERIFY(!exportButton->isEnabled());
            QVERIFY(WindowDriver::fill(list->findChild<QComboBox*>(QStringLiteral("cmbSearchBy")),
                                       QStringLiteral("EntryDate")));
            QCOMPARE(list->searchColumn(), 4);
            Grid* g = list->grid();
            QCOMPARE(g->textMatrix(1, 1), QStringLiteral("000030")); // not sorted yet
            GridFeed::holdReadsAfter(0);
            QTRY_VERIFY(word(list)->isHidden());
            QVERIFY(print->isEnabled());
            QVERIFY(exportButton->isEnabled());
            QCOMPARE(g->rows() - g->fixedRows(), kChallans);
            for (int r = g->fixedRows() + 1; r < g->rows(); ++r)
                QVERIFY2(QDate::fromString(g->textMatrix(r - 1, 4), QStringLiteral("dd-MM-yyyy"))
                             <= QDate::fromString(g->textMatrix(r, 4), QStringLiteral("dd-MM-yyyy")),
                         qPrintable(QStringLiteral("row %1").arg(r)));
            QCOMPARE(g->textMatrix(g->row(), 1), QStringLiteral("000030")); // still the current challan
            QVERIFY(WindowDriver::click(list->findChild<QPushButton*>(QStringLiteral("cmdExit"))));
        });
        QVERIFY(WindowDriver::click(w->cmdView));
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(ui.messages().isEmpty());
    }

    // The whole year read, the clerk on challan 000017 chooses the tons
    // column by keys: the rows are sorted away from the window's thread
    // (each sort held until the test lets it end), the window answering
    // meanwhile (a timer of its thread ticks) with Print held; the same
    // challan is current once they are sorted. The order turned the other
    // way with a search typed meanwhile: the search waits and finds its
    // row in the new order.
    void sortWhileTheWindowAnswers_data() { QO_ENGINE_DATA(); }
    void sortWhileTheWindowAnswers()
    {
        QFETCH(int, engine);
        Setup s{qotest::Engine(engine)};
        QVERIFY2(s.ok, qPrintable(s.db.error()));
        auto w = challanWindow();
        Ui::ScriptedUi ui;
        GridFeed::holdReadsAfter(kBatch);
        onList(ui, [&](frmView* list) {
            GridFeed::holdReadsAfter(0);
            QTRY_VERIFY(word(list)->isHidden());
            Grid* g = list->grid();
            auto* print = list->findChild<QPushButton*>(QStringLiteral("cmdPrinit"));
            const int row17 = 1 + kChallans - 17; // newest serial first
            QCOMPARE(g->textMatrix(row17, 1), QStringLiteral("000017"));
            QVERIFY(WindowDriver::clickCell(g, row17, 1));
            int ticks = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
            tick.start(10);
            // Each sort waits, its order found, until let go below.
            GridSort::holdSorts(true);
            QVERIFY(WindowDriver::clickInto(list->findChild<QComboBox*>(QStringLiteral("cmbSearchBy"))));
            WindowDriver::type(QStringLiteral("Net"));
            QCOMPARE(list->searchColumn(), 8);
            QVERIFY2(word(list)->text().startsWith(QStringLiteral("Sorting the list by ")), qPrintable(word(list)->text()));
            const int before = ticks;
            QTRY_VERIFY(ticks >= before + 3);
            QVERIFY(word(list)->isVisible());
            QVERIFY(!print->isEnabled());
            QCOMPARE(g->textMatrix(1, 1), QStringLiteral("000030")); // not sorted yet
            GridSort::holdSorts(false);
            QTRY_VERIFY(word(list)->isHidden());
            QVERIFY(print->isEnabled());
            for (int r = 1; r <= kChallans; ++r)
                QCOMPARE(g->textMatrix(r, 1), QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')));
            QCOMPARE(g->textMatrix(g->row(), 1), QStringLiteral("000017"));

            // Descending, a search typed while it sorts: the highest tons
            // beginning with 3 (000019's 39.133), not the first in the
            // order before (000010's 30.070).
            GridSort::holdSorts(true);
            QVERIFY(WindowDriver::click(list->findChild<QPushButton*>(QStringLiteral("cmdIndex"))));
            QVERIFY(WindowDriver::fill(list->findChild<QLineEdit*>(QStringLiteral("txtSearch")), QStringLiteral("3")));
            QTRY_VERIFY(ticks >= before + 6);
            QVERIFY2(word(list)->text().contains(QStringLiteral("looking for \"3\" once it is sorted")),
                     qPrintable(word(list)->text()));
            QCOMPARE(g->textMatrix(g->row(), 1), QStringLiteral("000017"));
            GridSort::holdSorts(false);
            QTRY_VERIFY(word(list)->isHidden());
            QCOMPARE(g->textMatrix(1, 1), QStringLiteral("000030"));
            QCOMPARE(g->textMatrix(g->row(), 1), QStringLiteral("000019"));
            QVERIFY(ui.messages().isEmpty());
            QVERIFY(WindowDriver::click(list->findChild<QPushButton*>(QStringLiteral("cmdExit"))));
        });
        QVERIFY(WindowDriver::click(w->cmdView));
        QVERIFY(!QTest::currentTestFailed());
    }

    void closeWhileReading_data() { QO_ENGINE_DATA(); }
    void closeWhileReading()
    {
        QFETCH(int, engine);
        Setup s{qotest::Engine(engine)};
        QVERIFY2(s.ok, qPrintable(s.db.error()));
        auto w = challanWindow();
        const QString shown = w->lblID->text();
        // The station's sessions of the database (none on SQLite).
        const auto sessions = [] {
            return CnYear().dialect().isPg()
                       ? CnYear()
                             .scalar(QStringLiteral(
                                 "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"))
                             .toInt()
                       : 0;
        };
        const int before = sessions();
        Ui::ScriptedUi ui;
        GridFeed::holdReadsAfter(kBatch);
        onList(ui, [&](frmView* list) {
            QCOMPARE(sessions(), before + (CnYear().dialect().isPg() ? 1 : 0)); // the read's own
            QVERIFY(WindowDriver::click(list->findChild<QPushButton*>(QStringLiteral("cmdExit"))));
            QVERIFY(!list->isVisible());
        });
        QVERIFY(WindowDriver::click(w->cmdView));
        QVERIFY(!QTest::currentTestFailed());
        // Stopped: the read ends by itself (the window waits for nothing of
        // it), and nothing was chosen.
        QTRY_COMPARE(GridFeed::readsRunning(), 0);
        QCOMPARE(ls().ViewSelectedId, QString());
        QCOMPARE(w->lblID->text(), shown);
        QVERIFY(ui.messages().isEmpty());
        // The server holds no session of the read any more.
        QTRY_COMPARE(sessions(), before);
    }
};

QTEST_MAIN(TestChallanList)
#include "tst_challan_list.moc"
