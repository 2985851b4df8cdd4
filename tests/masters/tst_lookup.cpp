// The lookup windows: the vehicle lookup's narrowing search and hand-back,
// the item lookup's replay and double-click, the truck mode, and the list-view
// lookup.
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "masters/lists/ListRules.h"
#include "masters/lists/frmHelp.h"
#include "masters/lists/frmNHelp.h"
#include "masters/lists/frmNHelp2.h"
#include "masters/lists/frmNHelpOffline.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

namespace {
// A table shaped as the local vehicle copy.
const char* kVehicles = "Select Name,TareWeight From tstVehicle";

bool makeVehicles(Connection& local)
{
    if (!local.exec(QStringLiteral("CREATE TABLE tstVehicle (Name VARCHAR(50), Id INTEGER, TareWeight DOUBLE PRECISION)")))
        return false;
    const QList<QVariantList> rows = {
        {"MH12GJ1", 1, 6000}, {"GJ1AB1234", 2, 5000}, {"KA05ZZ1", 3, 3000}, {"GJ01XY9", 4, 4200},
        {"gj1zz0001", 5, 4100}, {"O'NEIL 1", 6, 3900}, {"GJ 1 CD 77", 7, 4000}, {"AB_100%", 8, 1000},
    };
    for (const QVariantList& r : rows)
        if (!local.exec(QStringLiteral("INSERT INTO tstVehicle (Name, Id, TareWeight) VALUES (?,?,?)"), r))
            return false;
    return true;
}

QStringList column(const Grid* g, int c)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << g->textMatrix(r, c);
    return out;
}

QLineEdit* searchBox(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtSearch")); }

// The vehicle lookup over the table, narrowing as the weighbridge windows
// open it, with the keys typed in the truck box.
void narrowingLookup(frmNHelpOffline& w, Connection& cn, const QString& keys)
{
    w.Cn = &cn;
    w.Qry = SqlCond(QString::fromLatin1(kVehicles));
    w.frmhead = QStringLiteral("Vehicle No Help");
    w.MidSearch = true;
    w.KeyString = keys;
}
} // namespace

class tst_Lookup : public QObject {
    Q_OBJECT

private slots:
    void narrowingSearch_data() { QO_ENGINE_DATA(); }
    void narrowingSearch()
    {
        // The vehicle lookup reads the local copy by default; on PostgreSQL
        // the test points it at the server database.
        QO_ENGINE_DB(db);
        Connection& cn = engine == int(qotest::Engine::SQLite) ? db.local() : db.main();
        QVERIFY(makeVehicles(cn));
        Ui::ScriptedUi ui;

        frmNHelpOffline w;
        narrowingLookup(w, cn, QStringLiteral("gJ1"));
        ls().HelpSelectedValue = QStringLiteral("stale");
        w.show();
        QCOMPARE(ls().HelpSelectedValue, QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vehicle No Help"));
        QCOMPARE(searchBox(&w)->text(), QStringLiteral("gJ1"));
        // Only the rows holding the text, ordered by the first column; the
        // first that begins with it is current; no message.
        QCOMPARE(column(w.grid(), 0), QStringList({"GJ1AB1234", "gj1zz0001", "MH12GJ1"}));
        QCOMPARE(w.grid()->row(), 1);
        QVERIFY(ui.messages().isEmpty());

        // A text that no row holds empties the list without a message.
        QTest::keyClicks(searchBox(&w), QStringLiteral("Q"));
        QCOMPARE(w.grid()->rows(), 1);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join(" | ")));

        // An apostrophe, a percent sign and an underscore are plain text.
        searchBox(&w)->clear();
        QCOMPARE(w.grid()->rows(), 9);
        QTest::keyClicks(searchBox(&w), QStringLiteral("o'n"));
        QCOMPARE(column(w.grid(), 0), QStringList({"O'NEIL 1"}));
        searchBox(&w)->clear();
        QTest::keyClicks(searchBox(&w), QStringLiteral("_1"));
        QCOMPARE(column(w.grid(), 0), QStringList({"AB_100%"}));
        searchBox(&w)->clear();
        QTest::keyClicks(searchBox(&w), QStringLiteral("0%"));
        QCOMPARE(column(w.grid(), 0), QStringList({"AB_100%"}));
        QVERIFY(ui.messages().isEmpty());

        // Enter hands back column 0 and the whole row.
        searchBox(&w)->clear();
        QTest::keyClicks(searchBox(&w), QStringLiteral("KA"));
        QTest::keyClick(searchBox(&w), Qt::Key_Return);
        QCOMPARE(ls().HelpSelectedValue, QStringLiteral("KA05ZZ1"));
        QCOMPARE(ls().HelpSelectedRow, QStringList({"KA05ZZ1", "3000"}));
        QCOMPARE(w.KeyString, QString());
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // A vehicle number typed or pasted with marks that show nothing (a
    // right-to-left mark, a zero-width space): the search box keeps none, so
    // the list narrows to the vehicle a person reads and Enter takes it.
    void vehicleTypedWithMarks_data() { QO_ENGINE_DATA(); }
    void vehicleTypedWithMarks()
    {
        QO_ENGINE_DB(db);
        Connection& cn = engine == int(qotest::Engine::SQLite) ? db.local() : db.main();
        QVERIFY(makeVehicles(cn));
        Ui::ScriptedUi ui;
        frmNHelpOffline w;
        narrowingLookup(w, cn, QString::fromUtf8("K\u200F"));
        w.show();
        QVERIFY(qotest::showActive(&w));
        QCOMPARE(searchBox(&w)->text(), QStringLiteral("K"));
        qotest::WindowDriver::type(QString::fromUtf8("A\u200B05Z"));
        QCOMPARE(searchBox(&w)->text(), QStringLiteral("KA05Z"));
        QCOMPARE(column(w.grid(), 0), QStringList{"KA05ZZ1"});
        qotest::WindowDriver::key(Qt::Key_Return);
        QCOMPARE(ls().HelpSelectedValue, QStringLiteral("KA05ZZ1"));
        QVERIFY(ui.messages().isEmpty());
    }

    // Every list window with a search box: Enter after a text that no entry
    // matches chooses nothing (the window closes as with Escape), so the
    // entry that happened to be current is never chosen unseen; a text that
    // matches chooses its entry.
    void enterAfterNoMatch_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        for (const auto& [name, engine] :
             {std::pair{"sqlite", qotest::Engine::SQLite}, std::pair{"postgresql", qotest::Engine::PostgreSQL}}) {
            if (engine == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            QTest::addRow("%s, nothing matches", name) << int(engine) << "QQ"
                                                       << "";
            QTest::addRow("%s, a truck matches", name) << int(engine) << "ka"
                                                       << "KA05ZZ1";
        }
    }
    void enterAfterNoMatch()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        Connection& cn = db.main();
        QVERIFY(makeVehicles(cn));
        Ui::ScriptedUi ui;
        const SqlCond query(QString::fromLatin1(kVehicles) + QStringLiteral(" Order By Name"));
        const auto enter = [&](QWidget* w) {
            QTest::keyClicks(searchBox(w), typed);
            QTest::keyClick(searchBox(w), Qt::Key_Return);
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
            QCOMPARE(ls().HelpSelectedValue, chosen);
            QCOMPARE(static_cast<QDialog*>(w)->result(), int(chosen.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
        };
        {
            frmNHelpOffline w; // the vehicle lookup, listing without narrowing
            w.Cn = &cn;
            w.Qry = query;
            w.show();
            enter(&w);
            QCOMPARE(ls().HelpSelectedRow.isEmpty(), chosen.isEmpty());
        }
        {
            frmNHelpOffline w; // narrowing: a list of matches only
            w.Cn = &cn;
            w.Qry = SqlCond(QString::fromLatin1(kVehicles));
            w.MidSearch = true;
            w.show();
            enter(&w);
        }
        {
            frmNHelp w; // the item lookup
            w.Cn = &cn;
            w.Qry = query;
            w.show();
            enter(&w);
        }
        {
            frmNHelp2 w; // the grid lookup on the year database
            w.Qry = query;
            w.show();
            enter(&w);
        }
        {
            frmHelp w; // the list-view lookup: its last entry is current at first
            w.Qry = query;
            w.show();
            QVERIFY(w.list()->currentItem());
            enter(&w);
        }
    }

    void filterHelp()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeVehicles(db.local()));
        frmNHelpOffline w;
        w.Qry = SqlCond(QString::fromLatin1(kVehicles));
        w.MidSearch = true;
        w.FilterHelp = SqlCond(QStringLiteral("TareWeight > ?"), {4500});
        w.show();
        QCOMPARE(w.grid()->rows(), 9); // the first list is not filtered
        QTest::keyClicks(searchBox(&w), QStringLiteral("GJ"));
        QCOMPARE(column(w.grid(), 0), QStringList({"GJ1AB1234", "MH12GJ1"}));
        searchBox(&w)->clear();
        QCOMPARE(column(w.grid(), 0), QStringList({"GJ1AB1234", "MH12GJ1"}));
        // Enter in the grid hands back its current row and forgets the filter.
        w.grid()->setCurrentCell(2, 1);
        QTest::keyClick(w.grid(), Qt::Key_Return);
        QCOMPARE(ls().HelpSelectedValue, QStringLiteral("MH12GJ1"));
        QVERIFY(w.FilterHelp.isEmpty());
    }

    void plainSearch()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeVehicles(db.local()));
        Ui::ScriptedUi ui;
        frmNHelpOffline w;
        w.Qry = SqlCond(QStringLiteral("Select Name,TareWeight,REPLACE(Name,' ','') AS SEARCHNAME From tstVehicle "
                                       "Order By Name"));
        w.show();
        QVERIFY(w.grid()->colHidden(2));
        QVERIFY(!w.grid()->colHidden(1));

        // Column 0 first; then the last column, spaces removed.
        QTest::keyClicks(searchBox(&w), QStringLiteral("gj1c"));
        QCOMPARE(w.grid()->textMatrix(w.grid()->row(), 0), QStringLiteral("GJ 1 CD 77"));
        QCOMPARE(w.KeyString, QStringLiteral("GJ1C"));
        QVERIFY(ui.messages().isEmpty());

        QTest::keyClicks(searchBox(&w), QStringLiteral("x"));
        QCOMPARE(ui.messages(), QStringList({"Search Value Not Found"}));
        QCOMPARE(ui.last()->title, QStringLiteral("Quarry Office"));
        QCOMPARE(w.grid()->textMatrix(w.grid()->row(), 0), QStringLiteral("GJ 1 CD 77"));

        // A lone "." is removed at once.
        searchBox(&w)->clear();
        QTest::keyClicks(searchBox(&w), QStringLiteral("."));
        QCOMPARE(searchBox(&w)->text(), QString());

        // Escape: nothing chosen.
        QTest::keyClick(searchBox(&w), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(ls().HelpSelectedValue, QString());
        QCOMPARE(ls().HelpSelectedRow, QStringList());
    }

    void emptyAndFailing()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeVehicles(db.local()));
        Ui::ScriptedUi ui;
        {
            frmNHelpOffline w;
            w.Qry = SqlCond(QString::fromLatin1(kVehicles) + QStringLiteral(" Where 1 = 0"));
            w.show();
            QTest::keyClick(searchBox(&w), Qt::Key_Return);
            QVERIFY(!w.isVisible());
            QCOMPARE(ls().HelpSelectedValue, QString());
        }
        frmNHelpOffline w;
        w.Qry = SqlCond(QStringLiteral("Select Nothing From NoSuchTable"));
        w.show();
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().front().startsWith(QStringLiteral("Error Running Query and Error is ")));
        QCOMPARE(ui.last()->title, QStringLiteral("Error Running Query"));
        QCOMPARE(w.grid()->rows(), 1);
    }

    void itemLookup()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstItem (Name VARCHAR(50), Unit VARCHAR(10))")));
        for (const char* n : {"GRIT 10MM", "GRIT 20MM", "DUST", "METAL (40MM)"})
            QVERIFY(c.exec(QStringLiteral("INSERT INTO tstItem (Name, Unit) VALUES (?, ?)"),
                           {QString::fromLatin1(n), QStringLiteral("TON")}));
        Ui::ScriptedUi ui;
        ls().HelpSelectedValue2 = QStringLiteral("stale");
        frmNHelp w;
        w.Qry = SqlCond(QStringLiteral("Select Name, Unit From tstItem Order by Name"));
        w.KeyString = QStringLiteral("GRIT 2(0MM)");
        w.SearchResult1Col = 1;
        w.show();
        QCOMPARE(ls().HelpSelectedValue2, QString());
        // Replayed up to the bracket.
        QCOMPARE(searchBox(&w)->text(), QStringLiteral("GRIT 2"));
        QCOMPARE(w.grid()->textMatrix(w.grid()->row(), 0), QStringLiteral("GRIT 20MM"));

        // Always tells when nothing is found.
        QTest::keyClicks(searchBox(&w), QStringLiteral("Z"));
        QCOMPARE(ui.messages(), QStringList({"Search Value Not Found"}));

        // A double-click hands back the clicked cell and the extra column.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect cell = w.grid()->visualRect(w.grid()->gridModel()->cellIndex(1, 1));
        QVERIFY(cell.isValid());
        QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(ls().HelpSelectedValue, QStringLiteral("TON"));
        QCOMPARE(ls().HelpSelectedValue2, QStringLiteral("TON"));
        QVERIFY(!w.isVisible());
    }

    void truckMode()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        if (!c.hasTable(QStringLiteral("Tmast")).value_or(false))
            QVERIFY(c.exec(QStringLiteral("CREATE TABLE Tmast (TrNo VARCHAR(50))")));
        for (const char* t : {"GJ03AB12", "MH12X", "GJ'12", "KA01"})
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Tmast (TrNo) VALUES (?)"), {QString::fromLatin1(t)}));
        Ui::ScriptedUi ui;
        frmNHelp2 w;
        w.IsItemViewHelp = true;
        w.Qry = SqlCond(QStringLiteral("Select TrNo From Tmast"));
        w.show();
        QCOMPARE(w.grid()->rows(), 5);
        QTest::keyClicks(searchBox(&w), QStringLiteral("12"));
        QCOMPARE(column(w.grid(), 0), QStringList({"GJ'12", "GJ03AB12", "MH12X"}));
        searchBox(&w)->clear(); // an empty box changes nothing
        QCOMPARE(w.grid()->rows(), 4);
        QTest::keyClicks(searchBox(&w), QStringLiteral("'"));
        QCOMPARE(column(w.grid(), 0), QStringList({"GJ'12"}));
        QTest::keyClicks(searchBox(&w), QStringLiteral("zz"));
        QCOMPARE(w.grid()->rows(), 1);
        QVERIFY(ui.messages().isEmpty());
        QTest::keyClick(w.grid(), Qt::Key_Return); // nothing to choose
        QVERIFY(!w.isVisible());
        QCOMPARE(ls().HelpSelectedValue, QString());
    }

    void listViewLookup()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstTax (tname VARCHAR(50), rate DOUBLE PRECISION, code INTEGER)")));
        const QList<QVariantList> rows = {{"Vat 5", 5.0, 1}, {"Exempt", 0.125, 2}, {"Vat 12", 12.5, 3}};
        for (const QVariantList& r : rows)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO tstTax (tname, rate, code) VALUES (?,?,?)"), r));
        frmHelp w;
        w.Qry = SqlCond(QStringLiteral("select tname, rate, code from tstTax"));
        w.frmhead = QStringLiteral("Tax Type Help");
        w.show();
        QTreeWidget* list = w.list();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tax Type Help"));
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->currentItem(), list->topLevelItem(2)); // the last entry
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("0.13"));
        QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("12.50"));
        QVERIFY(list->topLevelItem(0)->textAlignment(1) & Qt::AlignRight);

        // Enter with an empty box does nothing.
        auto* search = searchBox(&w);
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(w.isVisible());

        // The heading click sorts; the search runs in the sort column.
        QHeaderView* heading = list->header();
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(1) + heading->sectionSize(1) / 2, heading->height() / 2));
        QCOMPARE(w.sortColumn(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Exempt"));
        QTest::keyClicks(search, QStringLiteral("5"));
        QCOMPARE(list->selectedItems().value(0)->text(0), QStringLiteral("Vat 5"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(ls().HelpSelectedValue, QStringLiteral("Vat 5"));
        QVERIFY(!w.isVisible());

        frmHelp w2;
        w2.Qry = SqlCond(QStringLiteral("select tname, rate, code from tstTax"));
        w2.show();
        w2.findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
        QCOMPARE(ls().HelpSelectedValue, QString());
    }

    // A column takes 100 twips a character of its field's size, or the room
    // its entries take where that is more (or the engine tells no size),
    // within 1000 to 3000 twips.
    void listViewColumnWidths_data() { QO_ENGINE_DATA(); }
    void listViewColumnWidths()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const QString longName = QStringLiteral("SHREE AMBICA CONSTRUCTION CO");
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstParty (pname VARCHAR(25), code VARCHAR(5), note VARCHAR(60))")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstParty (pname, code, note) VALUES (?, ?, ?)"),
                       {longName.left(25), QStringLiteral("P1"), QString(60, QLatin1Char('W'))}));
        frmHelp w;
        w.Qry = SqlCond(QStringLiteral("select pname, code, note from tstParty"));
        w.show();
        QTreeWidget* list = w.list();
        const double tpp = 1440.0 / list->logicalDpiX();
        const auto twips = [&](int col) { return int(list->columnWidth(col) * tpp + 0.5); };
        QVERIFY(qAbs(twips(1) - 1000) <= int(tpp)); // a short code: the least
        QVERIFY(qAbs(twips(2) - 3000) <= int(tpp)); // a long note: the most
        // the name shows whole
        QVERIFY(list->columnWidth(0) > list->fontMetrics().horizontalAdvance(longName.left(25)));
        if (static_cast<qotest::Engine>(engine) == qotest::Engine::PostgreSQL)
            QVERIFY(twips(0) >= 2500 - int(tpp)); // at least the defined size
    }

    void rules_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::newRow("two columns") << "Select Name,TareWeight From VehicalMasterC" << "Name";
        QTest::newRow("spaces") << "  select  Name , Id from T" << "Name";
        QTest::newRow("one column") << "Select TrNo From Tmast" << "TrNo";
    }
    void rules()
    {
        QFETCH(QString, query);
        QFETCH(QString, first);
        QCOMPARE(lists::firstColumnOf(query), first);
        QCOMPARE(lists::cutAtBracket(QStringLiteral("AB*C(D")), QStringLiteral("AB"));
        QCOMPARE(lists::cutAtBracket(QStringLiteral("ABC")), QStringLiteral("ABC"));
        QCOMPARE(lists::containsPattern(QStringLiteral("a%b_c\\")), QStringLiteral("%a\\%b\\_c\\\\%"));
    }
};

QTEST_MAIN(tst_Lookup)
#include "tst_lookup.moc"
