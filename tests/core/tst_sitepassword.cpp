// The site-password window: stored passwords never shown, the levels read
// only, the length limit, the duplicate refused while editing, the save of
// typed texts as hashes (a blank cell keeps the old one), the end of the
// program after Save and Cancel, a failing save that changes nothing, and a
// save refused over another station's.
#include "FailingInsert.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/WindowRegistry.h"
#include "core/entry/ShownRecord.h"
#include "core/sitekey/SitePassword.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xpbutton/XPButton.h"
#include "shell/login/CoreWindows.h"
#include "shell/login/frmSoftwarePassWardChange.h"

#include <QTest>
#include <memory>

namespace {
// Rows after the seeded "site1" (normal): "Alpha" (supervisor, opens this
// window) and "beta" (top level).
bool addPasswords(Connection& cn)
{
    // The values follow this column order, so Alpha's 0, 1, 0, 1 sets SupervisorPw and ChangPw,
    // and beta's 0, 0, 1, 0 sets sSupervisorPw alone.
    const QString sql = QStringLiteral("INSERT INTO SoftwarePassward (Passward, NormalPw, SupervisorPw, sSupervisorPw, "
                                       "ChangPw) VALUES (?,?,?,?,?)");
    return cn.exec(sql, {SitePasswordHash(QStringLiteral("Alpha")), 0, 1, 0, 1})
           && cn.exec(sql, {SitePasswordHash(QStringLiteral("beta")), 0, 0, 1, 0});
}

// A failed read comes back as an empty list, so a check for three rows fails before a test goes on
// to index them.
std::vector<SitePasswordRow> stored(Connection& cn)
{
    bool ok = false;
    auto rows = ReadSitePasswords(cn, &ok);
    return ok ? rows : std::vector<SitePasswordRow>{};
}

// The digits stand in the order NormalPw, SupervisorPw, sSupervisorPw, ChangPw, which makes Alpha
// "0101" and beta "0010". The grid has the last two the other way round, so a digit's place is not
// its column number.
QString flags(const SitePasswordRow& r)
{
    return QStringLiteral("%1%2%3%4").arg(int(r.NormalPw)).arg(int(r.SupervisorPw)).arg(int(r.sSupervisorPw)).arg(int(r.ChangPw));
}

// A database with the extra passwords, the scripted answers, and the window
// shown on them, ending nothing.
struct Opened {
    // The order of these members matters. They are built from the top down, so the passwords are
    // stored before the window exists, and the window is destroyed before the scripted answers and
    // the database. The tests also unpack the struct by position as [db, ok, ui, w].
    qotest::TestDb db;
    bool ok = db.ok() && addPasswords(db.main());
    Ui::ScriptedUi ui;
    frmSoftwarePassWardChange w;
    explicit Opened(int engine = int(qotest::Engine::SQLite)) : db(static_cast<qotest::Engine>(engine))
    {
        w.quitOnEnd = false;
        w.show();
        // The result goes into ok because a QVERIFY here would return from the constructor alone
        // and let the test run on. Each test checks ok itself before it touches the window.
        ok = ok && QTest::qWaitForWindowExposed(&w);
    }
};

// A mouse click on the button, the window made active first.
} // namespace

class tst_SitePassword : public QObject {
    Q_OBJECT

private slots:
    void registeredByName()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // With the registry emptied first, the window can be created below only through what
        // registerCoreWindows adds. An unknown name would give no widget of this class and stop at
        // the cast check, before the title is read.
        WindowRegistry::clear();
        registerCoreWindows();
        std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("frmSoftwarePassWardChange")));
        QVERIFY(qobject_cast<frmSoftwarePassWardChange*>(w.get()));
        QCOMPARE(w->windowTitle(), QStringLiteral("Software Passward Change Utility"));
    }

    void loadShowsNoPassword_data() { QO_ENGINE_DATA(); }
    void loadShowsNoPassword()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        Grid* g = w.findChild<Grid*>(QStringLiteral("grdTMAST"));
        QVERIFY(g);
        // Row 0 is the heading, and rows 1 to 3 are site1, Alpha and beta in the order they were
        // stored.
        QCOMPARE(g->rows(), 4);
        GridModel* m = g->gridModel();
        for (int r = 1; r < 4; ++r)
            QCOMPARE(g->textMatrix(r, 0), QString()); // never the hash
        // Columns 1 to 4: NormalPw, SupervisorPw, ChangPw, sSupervisorPw.
        QCOMPARE(m->checkState(1, 1), Qt::Checked);
        // Alpha is stored as 0101. SupervisorPw shows in column 2 and ChangPw in column 3, since
        // the grid puts ChangPw before sSupervisorPw. For the same reason beta's one level shows
        // in column 4.
        QCOMPARE(m->checkState(2, 2), Qt::Checked);
        QCOMPARE(m->checkState(2, 3), Qt::Checked);
        QCOMPARE(m->checkState(3, 4), Qt::Checked);
        QCOMPARE(m->checkState(3, 3), Qt::Unchecked);

        // The levels cannot be changed here.
        for (int c = 1; c <= 4; ++c) {
            // Both ways of changing a level are tried, opening an editor and pressing Space on the
            // current cell. Row 2 runs unchecked, checked, checked, unchecked over the four
            // columns, so the key is tried on boxes in either state.
            QVERIFY(!g->editCell(2, c));
            g->setCurrentCell(2, c);
            const Qt::CheckState before = m->checkState(2, c);
            QTest::keyClick(g, Qt::Key_Space);
            QCOMPARE(m->checkState(2, c), before);
        }
        // At most ten characters.
        QVERIFY(g->editCell(1, 0));
        // Twelve letters are typed as real keys, and the last two, k and l, must be dropped by the
        // editor.
        QTest::keyClicks(g->editorWidget(), QStringLiteral("abcdefghijkl"));
        QCOMPARE(g->editText(), QStringLiteral("abcdefghij"));
        g->cancelEditing();
        QVERIFY(ui.messages().isEmpty());
    }

    void saveStoresHashes_data() { QO_ENGINE_DATA(); }
    // The three rows cover three cases: the first is never touched, the second gets a new
    // password, and the third is filled with blanks. Only the second may come back with another
    // hash, and the levels of all three must stay as they were.
    void saveStoresHashes()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        const auto before = stored(db.main());
        QCOMPARE(before.size(), size_t(3));
        Grid* g = w.grid();
        QVERIFY(g->editCell(2, 0));
        QTest::keyClicks(g->editorWidget(), QStringLiteral("NewPass"));
        // Return closes the editor and moves its text into the cell, where the save finds it.
        QTest::keyClick(g->editorWidget(), Qt::Key_Return);
        QCOMPARE(g->textMatrix(2, 0), QStringLiteral("NewPass"));
        g->setTextMatrix(3, 0, QStringLiteral("   ")); // blank: keeps the old one

        QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
        // A completed save tells two things in this order, the success and then the request to
        // open the program again, and ends the program after them.
        QCOMPARE(ui.shown().size(), size_t(2));
        QCOMPARE(ui.shown()[0].text, QStringLiteral("Saved Successfully"));
        QCOMPARE(ui.shown()[0].title, QStringLiteral("Done"));
        QCOMPARE(ui.shown()[0].icon, Ui::Icon::Information);
        QCOMPARE(ui.shown()[1].text, QStringLiteral("Please Re-Open Software !!"));
        QCOMPARE(ui.shown()[1].title, QStringLiteral("UNLOAD FORM"));
        QCOMPARE(ui.shown()[1].icon, Ui::Icon::Information);
        QVERIFY(w.programEnded());
        QVERIFY(!w.isVisible());

        const auto after = stored(db.main());
        QCOMPARE(after.size(), size_t(3));
        // The stored texts themselves are compared, so hashing an empty or blank cell as a new
        // password would show up here.
        QCOMPARE(after[0].stored, before[0].stored);
        QCOMPARE(after[2].stored, before[2].stored);
        QVERIFY(after[1].stored != QLatin1String("NewPass"));
        // Typed as "NewPass" and matched as "newpass": the case of the letters does not count.
        QVERIFY(SitePasswordMatches(after[1].stored, QStringLiteral("newpass")));
        QVERIFY(!SitePasswordMatches(after[1].stored, QStringLiteral("Alpha")));
        for (size_t i = 0; i < 3; ++i)
            QCOMPARE(flags(after[i]), flags(before[i]));
        QCOMPARE(flags(after[1]), QStringLiteral("0101"));
        QVERIFY(!db.main().inTransaction());
    }

    void duplicateRefused_data() { QO_ENGINE_DATA(); }
    void duplicateRefused()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        Grid* g = w.grid();

        // Another row's stored password, in any case.
        QVERIFY(g->editCell(2, 0));
        // The window holds a hash and not the text "site1", so the duplicate has to be found by
        // matching the typed text against the stored value, whatever its case.
        g->setEditText(QStringLiteral("SITE1"));
        QTest::keyClick(g->editorWidget(), Qt::Key_Return);
        QCOMPARE(ui.messages(), QStringList({"This Passward Already exist"}));
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        QVERIFY(g->isEditing());
        QCOMPARE(g->textMatrix(2, 0), QString());
        // Its own stored password is no duplicate.
        ui.clear();
        // The refusal left the editor of row 2 open, so the next text goes into it without another
        // editCell.
        g->setEditText(QStringLiteral("alpha"));
        QVERIFY(g->finishEditing());
        QVERIFY(ui.messages().isEmpty());
        // Another row's typed text.
        QVERIFY(g->editCell(3, 0));
        // Row 2 now holds the typed "alpha", which refuses the same word in row 3. The refused
        // editor stays open and has to be cancelled before another cell is edited.
        g->setEditText(QStringLiteral("ALPHA"));
        QVERIFY(!g->finishEditing());
        QCOMPARE(ui.messages(), QStringList({"This Passward Already exist"}));
        g->cancelEditing();
        // A row typed over no longer holds its stored password.
        ui.clear();
        // Once row 1 holds "fresh", its stored "site1" will be replaced by the save, so row 3 may
        // take that word.
        QVERIFY(g->editCell(1, 0));
        g->setEditText(QStringLiteral("fresh"));
        QVERIFY(g->finishEditing());
        QVERIFY(g->editCell(3, 0));
        g->setEditText(QStringLiteral("Site1"));
        QVERIFY(g->finishEditing());
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(!w.programEnded());
    }

    // The button and the Escape key must do the same. Each pass needs a window of its own, as the
    // one before has ended, while the database is shared, so a text written by either pass would
    // show in the comparison after the loop.
    void cancelEnds()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const auto before = stored(db.main());
        for (const bool escape : {false, true}) {
            Ui::ScriptedUi ui;
            frmSoftwarePassWardChange w;
            w.quitOnEnd = false;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.grid()->setTextMatrix(1, 0, QStringLiteral("typed"));
            if (escape)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                QVERIFY(qotest::WindowDriver(&w).press("cmdExit"));
            QCOMPARE(ui.messages(), QStringList({"Please Re-Open Software !!"}));
            QCOMPARE(ui.last()->title, QStringLiteral("UNLOAD FORM"));
            QVERIFY(w.programEnded());
            QVERIFY(!w.isVisible());
        }
        const auto after = stored(db.main());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after[0].stored, before[0].stored);
    }

    // Two stations show the passwords. The second changes the second row's
    // and saves; the first, opened before, changes the third row's: refused,
    // it shows the passwords again and writes none. Typed again there, both
    // changes stay.
    void savedAtTwoStations_data() { QO_ENGINE_DATA(); }
    void savedAtTwoStations()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        auto second = db.openSecond();
        QVERIFY(second && second->isOpen());
        // This window works on the second connection, which is declared before it and so outlives
        // it.
        frmSoftwarePassWardChange other(nullptr, second.get());
        other.quitOnEnd = false;
        QVERIFY(qotest::WindowDriver(&other).show());

        QVERIFY(qotest::WindowDriver::typeCell(other.grid(), 2, 0, QStringLiteral("Gamma")));
        QVERIFY(qotest::WindowDriver(&other).press("cmdSave"));
        QCOMPARE(ui.shown().front().text, QStringLiteral("Saved Successfully"));
        QVERIFY(other.programEnded());

        // Both windows report to the same scripted answers, so the other station's messages are
        // cleared before this one saves.
        ui.clear();
        QVERIFY(qotest::WindowDriver(&w).show());
        QVERIFY(qotest::WindowDriver::typeCell(w.grid(), 3, 0, QStringLiteral("Delta")));
        QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList{ShownRecord::changedMessage()});
        QCOMPARE(ui.last()->title, ShownRecord::changedTitle());
        QVERIFY(!w.programEnded());
        QVERIFY(w.isVisible());
        QCOMPARE(w.grid()->rows(), 4);
        // The typed "Delta" is gone because the window has loaded the rows afresh, and the clerk
        // has to type it again.
        QCOMPARE(w.grid()->textMatrix(3, 0), QString());
        auto rows = stored(db.main());
        QCOMPARE(rows.size(), size_t(3));
        QVERIFY(SitePasswordMatches(rows[1].stored, QStringLiteral("gamma")));
        QVERIFY(SitePasswordMatches(rows[2].stored, QStringLiteral("beta")));

        ui.clear();
        // The window now shows the rows with Gamma in them, so the same change no longer meets a
        // difference and is saved.
        QVERIFY(qotest::WindowDriver::typeCell(w.grid(), 3, 0, QStringLiteral("Delta")));
        QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
        QCOMPARE(ui.shown().front().text, QStringLiteral("Saved Successfully"));
        rows = stored(db.main());
        QCOMPARE(rows.size(), size_t(3));
        // Row 2 was left blank in this window, and a blank cell keeps the hash read at the reload.
        // Had the first reading been kept, Alpha would have come back over Gamma.
        QVERIFY(SitePasswordMatches(rows[1].stored, QStringLiteral("gamma")));
        QVERIFY(SitePasswordMatches(rows[2].stored, QStringLiteral("delta")));
        QCOMPARE(flags(rows[1]), QStringLiteral("0101"));
        QCOMPARE(flags(rows[2]), QStringLiteral("0010"));
    }

    void failingSaveChangesNothing_data() { QO_ENGINE_DATA(); }
    void failingSaveChangesNothing()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        Connection& cn = db.main();
        // The third row's insert fails, after the delete and two inserts.
        qotest::FailingInsert refuse(cn, QStringLiteral("SoftwarePassward"), QStringLiteral("NEW.sSupervisorPw = 1"));
        QVERIFY2(refuse.ok(), qPrintable(refuse.error()));
        const auto before = stored(cn);
        // The change is made in the first row, which is inserted again before the refusal. The
        // condition above holds for beta alone, so the new hash of row 1 is already written when
        // the save fails and has to be undone with the delete.
        w.grid()->setTextMatrix(1, 0, QStringLiteral("other"));
        QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
        QCOMPARE(ui.shown().size(), size_t(1));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        // The database's own error text must reach the message, so the clerk is told why the save
        // failed.
        QVERIFY2(ui.last()->text.contains(QLatin1String("refused by the test")), qPrintable(ui.last()->text));
        QVERIFY(!w.programEnded());
        QVERIFY(w.isVisible());
        // The rows are read back on the connection that saved, so an open transaction has to be
        // ruled out first: it would show its own unfinished state.
        QVERIFY(!cn.inTransaction());
        const auto after = stored(cn);
        QCOMPARE(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            QCOMPARE(after[i].stored, before[i].stored);
    }
};

QTEST_MAIN(tst_SitePassword)
#include "tst_sitepassword.moc"
