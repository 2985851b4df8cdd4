// The list masters and the bill terms: each window's table, heading, limits
// and message; the save that replaces the table with the grid's non-blank
// lines; the duplicate refused while editing; one new entry saved by two
// stations at once stored once; a failing save that keeps the old rows; the
// terms kept in grid order; adding and deleting lines.
#include "FailingInsert.h"
#include "Keys.h"
#include "ListReadFailure.h"
#include "Stations.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "masters/listmasters/ListMasterRules.h"
#include "masters/listmasters/ListMasterWindows.h"
#include "masters/listmasters/ListMasters.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <latch>
#include <memory>

namespace {
QStringList tableRows(Connection& cn, const char* table, const char* column)
{
    QStringList out;
    QSqlQuery q = cn.query(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(column), QLatin1String(table)));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool insertRows(Connection& cn, const ListKind& kind, const QStringList& rows)
{
    for (const QString& r : rows)
        if (!cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(kind.table), QLatin1String(kind.column)),
                     {r}))
            return false;
    return true;
}

QStringList gridEntries(const Grid* g)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << g->textMatrix(r, 0);
    return out;
}

void setGridEntries(Grid* g, const QStringList& entries)
{
    g->gridModel()->clearData();
    for (const QString& e : entries)
        g->addRow({e});
}

std::unique_ptr<ListMasterWindow> openWindow(const QString& name)
{
    QWidget* w = WindowRegistry::create(name);
    auto* list = qobject_cast<ListMasterWindow*>(w);
    if (!list)
        delete w;
    // The list waited for, as the clerk waits to see it.
    else if (!qotest::WindowDriver::worksEnded())
        qWarning("the list was not read");
    return std::unique_ptr<ListMasterWindow>(list);
}

const ListKind* defOf(const QString& window)
{
    for (const ListKind* s : {&listkinds::district(), &listkinds::taluka(), &listkinds::dcSspRange(),
                              &listkinds::minesSspRange(), &listkinds::terms()})
        if (window == QLatin1String(s->window))
            return s;
    return nullptr;
}

} // namespace

class tst_ListMasters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WindowRegistry::clear();
        registerListMasterWindows();
    }

    // The list masters the menus open are checked with every menu window;
    // the account group help is opened from elsewhere.
    void registered() { QVERIFY(WindowRegistry::isRegistered(QStringLiteral("frmGrhelp"))); }

    void rules()
    {
        const QStringList entries = {"Rajkot", " Morbi ", "", "   ", "O'Neil"};
        QCOMPARE(listmaster::findDuplicate(entries, QStringLiteral("RAJKOT"), -1), 0);
        QCOMPARE(listmaster::findDuplicate(entries, QStringLiteral("morbi"), 0), 1);
        QCOMPARE(listmaster::findDuplicate(entries, QStringLiteral("Rajkot"), 0), -1); // its own row
        QCOMPARE(listmaster::findDuplicate(entries, QStringLiteral("  "), -1), -1);    // blank matches nothing
        // An entry stored with a joiner or a direction mark reads as typed
        // with or without it.
        const QStringList marked = {QString::fromUtf8("\u0A95\u0ACD\u200D\u0AB7"), QString::fromUtf8("Morbi\u200F")};
        QCOMPARE(listmaster::findDuplicate(marked, QString::fromUtf8("\u0A95\u0ACD\u0AB7"), -1), 0);
        QCOMPARE(listmaster::findDuplicate(marked, QString::fromUtf8("\u0A95\u0ACD\u200D\u0AB7"), -1), 0);
        QCOMPARE(listmaster::findDuplicate(marked, QStringLiteral("MORBI"), -1), 1);
        QCOMPARE(listmaster::findDuplicate(marked, QString::fromUtf8("\u200B"), -1), -1);
        QCOMPARE(listmaster::entriesToStore(entries), QStringList({"Rajkot", " Morbi ", "O'Neil"}));
    }

    // The list is read while the window answers: the opening runs no
    // statement on the window's thread; until the list is in the grid takes
    // no typing and Save writes nothing. A list that could not be read is
    // told, and Save reads it again before anything is typed or saved.
    void listComesWhileTheWindowAnswers_data() { QO_ENGINE_DATA(); }
    void listComesWhileTheWindowAnswers()
    {
        QO_ENGINE_DB(db);
        const ListKind& kind = listkinds::district();
        QVERIFY(insertRows(db.main(), kind, {"Rajkot", "Amreli"}));
        Ui::ScriptedUi ui;
        QStringList onItsThread;
        std::unique_ptr<QWidget> w;
        {
            qotest::ListReadFailure failing;
            for (Connection* c : {&CnMain(), &CnYear()})
                c->setStatementObserver([&onItsThread](const QString& sql, const QVariantList&) { onItsThread << sql; });
            w.reset(WindowRegistry::create(QLatin1String(kind.window)));
            QVERIFY(w && qotest::showActive(w.get()));
            for (Connection* c : {&CnMain(), &CnYear()})
                c->setStatementObserver({});
            QVERIFY2(onItsThread.isEmpty(), qPrintable(onItsThread.join('\n')));
            QVERIFY(qotest::WindowDriver::worksEnded());
            QCOMPARE(ui.messages().size(), 1);
            QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The list could not be read.")),
                     qPrintable(ui.messages().join('\n')));
            auto* g = qotest::WindowDriver(w.get()).find<Grid>(kind.gridName);
            QVERIFY(g);
            QVERIFY(gridEntries(g).join(QString()).isEmpty()); // nothing listed
            // No typing into a list not read.
            g->setFocus();
            qotest::WindowDriver::type(QStringLiteral("Morbi"));
            qotest::WindowDriver::key(Qt::Key_Return);
            QVERIFY(!gridEntries(g).contains(QStringLiteral("Morbi")));
            ui.clear();
            failing.back();
        }
        QVERIFY(qotest::WindowDriver(w.get()).press("cmdSave"));
        QVERIFY(qotest::WindowDriver::worksEnded());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n'))); // nothing saved
        auto* g = qotest::WindowDriver(w.get()).find<Grid>(kind.gridName);
        QCOMPARE(gridEntries(g).mid(0, 2), QStringList({"Amreli", "Rajkot"}));
        QCOMPARE(tableRows(db.main(), kind.table, kind.column), QStringList({"Rajkot", "Amreli"}));
        QVERIFY(qotest::WindowDriver::typeCell(g, g->appendEntryRow(), 0, QStringLiteral("Morbi")));
        QVERIFY(qotest::WindowDriver(w.get()).press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList({QLatin1String(kind.savedText)}));
        QStringList stored = tableRows(db.main(), kind.table, kind.column);
        stored.sort();
        QCOMPARE(stored, QStringList({"Amreli", "Morbi", "Rajkot"}));
    }

    // Each window: its caption, grid, heading, limit and table, the list read
    // in order, and a save that writes the non-blank lines as typed.
    void eachWindowSaves_data()
    {
        qotest::addEngineWindowRows({"frmDistMast", "frmTalukaMast", "frmDcAppMast", "frmSSPMast", "frmTerms"});
    }
    void eachWindowSaves()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, window);
        const ListKind* kind = defOf(window);
        QVERIFY(kind);
        QVERIFY(insertRows(db.main(), *kind, {"beta", "Alpha", "gamma"}));
        Ui::ScriptedUi ui;

        auto w = openWindow(window);
        QVERIFY(w);
        QCOMPARE(w->objectName(), window);
        QCOMPARE(w->windowTitle(), QLatin1String(kind->caption));
        Grid* g = w->findChild<Grid*>(QLatin1String(kind->gridName));
        QVERIFY(g);
        QCOMPARE(g->textMatrix(0, 0), QLatin1String(kind->heading));
        QCOMPARE(g->editMaxLength(), kind->maxLength);
        QVERIFY(std::abs(g->colWidthTwips(0) - kind->widthTwips) <= 20);
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("cmdSave")));
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("cmdExit")));
        // The lists by name with case ignored; the terms as the table has them.
        QCOMPARE(gridEntries(g), kind->ordered ? QStringList({"beta", "Alpha", "gamma"})
                                               : QStringList({"Alpha", "beta", "gamma"}));

        setGridEntries(g, {"Alpha", "", "  ", " Padded Entry ", "O'Neil & Sons", "gamma"});
        w->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        QStringList stored = tableRows(db.main(), kind->table, kind->column);
        if (!kind->ordered)
            stored.sort();
        QStringList expected = {"Alpha", " Padded Entry ", "O'Neil & Sons", "gamma"};
        if (!kind->ordered)
            expected.sort();
        QCOMPARE(stored, expected);
        QCOMPARE(ui.messages(), QStringList({QLatin1String(kind->savedText)}));
        QCOMPARE(ui.last()->title, QStringLiteral("Done"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        // The grid stays as it was, blank lines too.
        QCOMPARE(g->rows(), 7);

        // Every line blank: the table is emptied.
        setGridEntries(g, {"", " "});
        w->cmdSave_Click();
        QVERIFY(tableRows(db.main(), kind->table, kind->column).isEmpty());
    }

    void duplicateRefused_data() { QO_ENGINE_DATA(); }
    void duplicateRefused()
    {
        QO_ENGINE_DB(db);
        QVERIFY(insertRows(db.main(), listkinds::district(), {"Rajkot", "Amreli"}));
        QVERIFY(insertRows(db.main(), listkinds::terms(), {"Goods once sold"}));
        Ui::ScriptedUi ui;
        frmDistMast w;
        QVERIFY(qotest::WindowDriver::worksEnded()); // the list is in
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Grid* g = w.grid();

        const int r = g->appendEntryRow();
        QVERIFY(g->editCell(r, 0));
        QTest::keyClicks(g->editorWidget(), QStringLiteral(" rAJKOT "));
        QTest::keyClick(g->editorWidget(), Qt::Key_Return);
        QCOMPARE(ui.messages(), QStringList({"Already exist"}));
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        QCOMPARE(ui.last()->title, Ui::programTitle());
        QVERIFY(g->isEditing()); // the cell stays in editing
        QCOMPARE(g->textMatrix(r, 0), QString());
        g->setEditText(QStringLiteral("Morbi"));
        QVERIFY(g->finishEditing());
        QCOMPARE(g->textMatrix(r, 0), QStringLiteral("Morbi"));

        // A row may be edited to its own text in another case.
        ui.clear();
        QVERIFY(g->editCell(2, 0)); // "Rajkot"
        g->setEditText(QStringLiteral("RAJKOT"));
        QVERIFY(g->finishEditing());
        QVERIFY(ui.messages().isEmpty());

        // The save writes the grid as it stands.
        w.cmdSave_Click();
        QStringList stored = tableRows(db.main(), "DistMast", "Name");
        stored.sort();
        QCOMPARE(stored, QStringList({"Amreli", "Morbi", "RAJKOT"}));

        // The terms take any line, repeated or not.
        ui.clear();
        frmTerms t;
        QVERIFY(qotest::WindowDriver::worksEnded()); // the list is in
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        const int tr = t.grid()->appendEntryRow();
        QVERIFY(t.grid()->editCell(tr, 0));
        t.grid()->setEditText(QStringLiteral("goods once sold"));
        QVERIFY(t.grid()->finishEditing());
        QVERIFY(ui.messages().isEmpty());
    }

    // Two stations adding one new entry to the list at the same moment, the
    // second in small letters with a no-break space: both have the list as
    // it was, the saves take turns, and the second finds the first's list
    // and is refused; the entry is stored once.
    void oneEntryAtOneMoment_data() { QO_ENGINE_DATA(); }
    void oneEntryAtOneMoment()
    {
        QO_ENGINE_DB(db);
        const ListKind& kind = listkinds::district();
        QVERIFY(insertRows(db.main(), kind, {"A PLACE"}));
        const ConnectionParams params = GetConnectionParams(db.dbName());
        constexpr int rounds = 6;
        QStringList added{"A PLACE"};
        for (int round = 0; round < rounds; ++round) {
            const QString name = QStringLiteral("NEW PLACE %1").arg(round);
            const QString typed[2] = {name, QString(name).toLower().replace(QLatin1Char(' '), QChar(0xA0))};
            std::latch shown(2);
            ShownRecord::Outcome outcomes[2] = {ShownRecord::Outcome::DbError, ShownRecord::Outcome::DbError};
            QString errors[2];
            qotest::runStations(2, [&](int n) {
                Connection c; // each station's own connection, made in its own thread
                const bool opened = c.open(params);
                ShownRecord list(listmaster::listShape(kind));
                QStringList entries;
                const bool taken = opened && list.take(c) && listmaster::loadList(c, kind, &entries);
                shown.arrive_and_wait();
                if (!taken) {
                    errors[n] = c.errorText();
                    return;
                }
                entries << typed[n];
                outcomes[n] =
                    list.save(c, [&](Connection& cn) { return listmaster::saveList(cn, kind, entries, nullptr); });
                if (outcomes[n] == ShownRecord::Outcome::DbError || outcomes[n] == ShownRecord::Outcome::WriteFailed)
                    errors[n] = c.errorText();
            });
            QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable(errors[0] + errors[1]));
            const int first = outcomes[0] == ShownRecord::Outcome::Saved ? 0 : 1;
            QCOMPARE(outcomes[first], ShownRecord::Outcome::Saved);
            QCOMPARE(outcomes[1 - first], ShownRecord::Outcome::ChangedMeanwhile);
            added << typed[first];
            added.sort();
            QStringList stored = tableRows(db.main(), kind.table, kind.column);
            stored.sort();
            QCOMPARE(stored, added);
        }
    }

    void failingSaveKeepsOldRows_data() { qotest::addEngineWindowRows({"frmTalukaMast", "frmTerms"}); }
    void failingSaveKeepsOldRows()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, window);
        const ListKind* kind = defOf(window);
        QVERIFY(insertRows(db.main(), *kind, {"Old one", "Old two"}));
        qotest::FailingInsert refuse(db.main(), QLatin1String(kind->table));
        QVERIFY2(refuse.ok(), qPrintable(refuse.error()));
        Ui::ScriptedUi ui;
        auto w = openWindow(window);
        QVERIFY(w);
        setGridEntries(w->grid(), {"New one"});
        w->cmdSave_Click();
        // The database's message through GenerateErr, no confirmation, and
        // the old rows in place.
        QCOMPARE(ui.shown().size(), size_t(1));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QVERIFY2(ui.last()->text.contains(QLatin1String("refused by the test")), qPrintable(ui.last()->text));
        QStringList stored = tableRows(db.main(), kind->table, kind->column);
        stored.sort();
        QCOMPARE(stored, QStringList({"Old one", "Old two"}));
        QVERIFY(!db.main().inTransaction());
        QCOMPARE(gridEntries(w->grid()), QStringList({"New one"}));
    }

    void termsKeepGridOrder_data() { QO_ENGINE_DATA(); }
    void termsKeepGridOrder()
    {
        QO_ENGINE_DB(db);
        QVERIFY(insertRows(db.main(), listkinds::terms(), {"Old A", "Old B"}));
        Ui::ScriptedUi ui;
        const QStringList lines = {"Zeta: goods once sold are not taken back", "alpha: interest at 18%", "",
                                   "Mid: subject to Rajkot jurisdiction", "Beta"};
        {
            frmTerms w;
            QVERIFY(qotest::WindowDriver::worksEnded()); // the list is in
            setGridEntries(w.grid(), lines);
            w.cmdSave_Click();
        }
        const QStringList expected = {lines[0], lines[1], lines[3], lines[4]};
        QCOMPARE(tableRows(db.main(), "termss", "Term"), expected);
        frmTerms again;
        QVERIFY(qotest::WindowDriver::worksEnded()); // the list is in
        QCOMPARE(gridEntries(again.grid()), expected);
        QCOMPARE(ui.messages(), QStringList({"Terms saved successfully"}));
    }

    void linesAddedAndDeleted()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmSSPMast w;
        QVERIFY(qotest::WindowDriver::worksEnded()); // the list is in
        Grid* g = w.grid();
        QCOMPARE(g->rows(), 1); // an empty table: the heading alone
        w.findChild<QPushButton*>(QStringLiteral("cmdSave"))->setFocus();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // Into the grid: the first line; typed lines go on with Down.
        g->setFocus();
        QCOMPARE(g->rows(), 2);
        QTest::keyClicks(g, QStringLiteral("SSP-100"));
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClicks(g, QStringLiteral("SSP-200"));
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(gridEntries(g), QStringList({"SSP-100", "SSP-200"}));

        // Delete asks; No keeps the line, Yes removes it; nothing is written.
        g->setCurrentCell(1, 0);
        ui.answer(Ui::Answer::No);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(g->rows(), 3);
        QCOMPARE(ui.last()->text, QStringLiteral("Are you sure you want to delete this item?"));
        QCOMPARE(ui.last()->title, QStringLiteral("Carefull"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Question);
        QCOMPARE(ui.last()->buttons, Ui::Buttons::YesNo);
        ui.answer(Ui::Answer::Yes);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(gridEntries(g), QStringList({"SSP-200"}));
        QVERIFY(tableRows(db.main(), "SSPRange", "Name").isEmpty());

        // Exit asks nothing and writes nothing.
        ui.clear();
        w.findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
        QVERIFY(!w.isVisible());
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(tableRows(db.main(), "SSPRange", "Name").isEmpty());
    }
};

QTEST_MAIN(tst_ListMasters)
#include "tst_listmasters.moc"
