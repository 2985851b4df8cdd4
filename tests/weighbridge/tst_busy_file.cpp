// The site's SQLite data file held by another writer (another station's
// long transaction, or the program's own long work) when the clerk saves a
// challan: past the station's wait (Server/ConnectTimeout) the wait window
// tells who holds the file while the challan window paints; Stop keeps the
// typed challan with the program's message and the next step, and Save
// saves it once the file is free; without Stop the save goes through as
// soon as the other writer lets go.
#include "HoldWork.h"
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using qotest::WindowDriver;

namespace {

constexpr int kWaitSeconds = 1; // the station's wait in these tests

int challansOf(Connection& c, int gross)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE GrossWeight = ?"), {gross}).toInt();
}

// The challan window of a station with no indicator, a challan typed in
// full into it.
struct ChallanStation {
    ChallanStation()
    {
        w->CanAdd = w->CanEdit = w->CanDelete = true;
        w->load();
        qotest::WindowDriver::worksEnded(); // the lists it reads while it answers, as the clerk sees them come
    }
    bool prepare()
    {
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        AppEnv::forceInternet(true);
        return true;
    }
    void typeChallan(const char* gross)
    {
        QVERIFY(d.press("cmdAdd"));
        QVERIFY(d.enter("cmbPlant", "OWN PLANT"));
        QVERIFY(d.set("txtDate", "15-06-2024"));
        qotest::chooseTruck(ui, w.get(), "GJ05ZZ0001");
        QVERIFY(d.set("cmbPcode", "SHREE BUILDERS") && d.set("cmbIcode", "20 MM") && d.set("txtGWT", gross)
                && d.set("txtTWT", "9000"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        ui.clear();
    }
    // The challan still typed in the window, nothing of it saved.
    void keptUnsaved(Connection& other, int gross)
    {
        QCOMPARE(w->Mode, int(EntryWindow::Adding));
        QCOMPARE(d.read("txtGWT"), QString::number(gross));
        QCOMPARE(d.read("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
        QCOMPARE(challansOf(other, gross), 0);
    }
    // Saved once, nothing said.
    void savedOnce(Connection& other, int gross)
    {
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(w->Mode, int(EntryWindow::Browse));
        QCOMPARE(challansOf(other, gross), 1);
    }

    QTemporaryDir none;
    bool prepared = prepare(); // before the window is made
    Ui::ScriptedUi ui;
    std::unique_ptr<frmChallanEntryTerminal> w = std::make_unique<frmChallanEntryTerminal>();
    WindowDriver d{w.get()};
};

// Save pressed while the file is held: the wait window is watched, its text
// kept in `shown`; `atWait` acts on it (true once done).
void saveWhileHeld(ChallanStation& s, QString* shown, const std::function<bool(QWidget*)>& atWait)
{
    qotest::ServerWaitWatch watch(
        [&](QWidget* wait) {
            *shown = qotest::serverWaitText(wait);
            return atWait(wait);
        },
        s.w.get());
    const QString caption = s.w->windowTitle(); // as it was while the save waited
    QVERIFY(s.d.press("cmdSave"));
    QVERIFY(watch.looksWithWindow() > 0);
    QVERIFY2(watch.painted(), "the challan window did not paint while it waited");
    QVERIFY(!qotest::serverWaitWindow());
    QVERIFY2(shown->startsWith(caption + QStringLiteral(": saving to the data file.\n"
                                                                   "The data file has been busy for ")),
             qPrintable(*shown));
}

// Stop was pressed: the program's message names who held the file and the
// next step, never the database's text.
void toldStopped(ChallanStation& s, const QString& holder)
{
    QVERIFY2(s.ui.shown().size() == 1, qPrintable(s.ui.messages().join('|')));
    QCOMPARE(s.ui.last()->title, QStringLiteral("Stop !!!"));
    QCOMPARE(s.ui.last()->text,
             QStringLiteral("The save was stopped while the data file was busy: %1 was writing to it.\r\n"
                            "Nothing was saved, and what you typed stays in the window: save it again once that "
                            "work has finished.")
                 .arg(holder));
}

const QString kStation = QStringLiteral("another station or another copy of Quarry Office");

} // namespace

class TestBusyFile : public QObject {
    Q_OBJECT

private slots:
    // Another station holds the file in a long transaction: Stop, or the
    // other station lets go while the wait window shows.
    void anotherStationHoldsTheFile_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("waits") << false;
    }
    void anotherStationHoldsTheFile()
    {
        QFETCH(bool, stop);
        qotest::TestDb db(qotest::Engine::SQLite);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedMasters());
        std::unique_ptr<Connection> other = db.openSecond();
        ChallanStation s;
        s.typeChallan("30210");
        QVERIFY(!QTest::currentTestFailed());

        QVERIFY(other->BeginTrans()); // the file's write lock
        QString shown;
        saveWhileHeld(s, &shown, [&](QWidget* wait) {
            return stop ? qotest::pressServerWaitStop(wait) : other->RollbackTrans();
        });
        QVERIFY2(shown.contains(QStringLiteral(": %1 is writing to it.").arg(kStation)), qPrintable(shown));
        if (!stop) {
            s.savedOnce(*other, 30210);
            return;
        }
        toldStopped(s, kStation);
        s.keptUnsaved(*other, 30210);
        QVERIFY(other->RollbackTrans());
        s.ui.clear();
        QVERIFY(s.d.press("cmdSave"));
        s.savedOnce(*other, 30210);
    }

    // A change of rows made on its own (no transaction asked), as a
    // window's settings are saved, waits for the file as a save does:
    // the wait window past the station's wait, Stop changing nothing.
    void aChangeOnItsOwnWaitsAsASaveDoes_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("waits") << false;
    }
    void aChangeOnItsOwnWaitsAsASaveDoes()
    {
        QFETCH(bool, stop);
        qotest::TestDb db(qotest::Engine::SQLite);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedMasters());
        std::unique_ptr<Connection> other = db.openSecond();
        ChallanStation s; // the window that must paint meanwhile
        QVERIFY(s.d.show());
        QVERIFY(other->BeginTrans());
        QString shown;
        bool changed = true;
        {
            qotest::ServerWaitWatch watch(
                [&](QWidget* wait) {
                    shown = qotest::serverWaitText(wait);
                    return stop ? qotest::pressServerWaitStop(wait) : other->RollbackTrans();
                },
                s.w.get());
            changed = CnYear().exec(QStringLiteral("UPDATE PartyMaster SET MobileNo = ? WHERE Id = ?"),
                                    {QStringLiteral("9800000002"), 11});
            QVERIFY(watch.looksWithWindow() > 0);
            QVERIFY(watch.painted());
        }
        QVERIFY2(shown.contains(QStringLiteral("The data file has been busy for ")) &&
                     shown.contains(QStringLiteral(": %1 is writing to it.").arg(kStation)),
                 qPrintable(shown));
        QVERIFY(!CnYear().inTransaction());
        if (stop) {
            QVERIFY(!changed);
            QCOMPARE(CnYear().errorText(),
                     QStringLiteral("The save was stopped while the data file was busy: %1 was writing to it.\r\n"
                                    "Nothing was saved, and what you typed stays in the window: save it again once "
                                    "that work has finished.")
                         .arg(kStation));
            QVERIFY(other->RollbackTrans());
        } else {
            QVERIFY2(changed, qPrintable(CnYear().errorText()));
            QCOMPARE(CnYear().rowsAffected(), 1);
        }
        QCOMPARE(other->scalar(QStringLiteral("SELECT MobileNo FROM PartyMaster WHERE Id = 11")).toString(),
                 stop ? QStringLiteral("9800000001") : QStringLiteral("9800000002"));
    }

    // The program's own long work holds the file (its transaction open at a
    // step): the wait window and the message name its window.
    void ownLongWorkHoldsTheFile()
    {
        qotest::TestDb db(qotest::Engine::SQLite);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedMasters());
        std::unique_ptr<Connection> other = db.openSecond();
        ChallanStation s;
        s.typeChallan("30220");
        QVERIFY(!QTest::currentTestFailed());

        QWidget workWindow;
        workWindow.setWindowTitle(QStringLiteral("Bill Generation"));
        const QString holder = QStringLiteral("the window \"Bill Generation\" of this program");
        work::LongWork work(&workWindow);
        QString shown;
        qotest::HoldWork hold([](const QString& step, qint64) { return step == QStringLiteral("Writing"); },
                              [&] {
                                  saveWhileHeld(s, &shown, qotest::pressServerWaitStop);
                                  QVERIFY2(shown.contains(QStringLiteral(": %1 is writing to it.").arg(holder)),
                                           qPrintable(shown));
                                  toldStopped(s, holder);
                                  s.keptUnsaved(*other, 30220);
                              });
        bool held = false;
        std::optional<work::LongWork::Outcome> outcome;
        QVERIFY(work.start(
            [&held](work::Progress& p) {
                Connection& year = CnYear(); // the work's own
                held = year.BeginTrans();
                p.step(QStringLiteral("Writing"));
                year.RollbackTrans();
            },
            [&outcome](work::LongWork::Outcome o) { outcome = o; }));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 120000);
        QCOMPARE(*outcome, work::LongWork::Outcome::Done);
        QVERIFY(held);
        QVERIFY(hold.acted());
        if (QTest::currentTestFailed())
            return;
        s.ui.clear();
        QVERIFY(s.d.press("cmdSave"));
        s.savedOnce(*other, 30220);
    }
};

QTEST_MAIN(TestBusyFile)
#include "tst_busy_file.moc"
