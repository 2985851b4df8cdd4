// The record-entry machinery's lists: combo filling, on-line add of a master
// record from a combo box or a grid cell, the record list of the View button
// and the monthly chart.
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/BarChart.h"
#include "core/entry/RecordList.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "tst_entry_window.h"

#include <QListWidget>
#include <QTableWidget>
#include <QTest>

using qotest::TestEntryWindow;

namespace {

// Stands in for the record list window: keeps what it was given.
class FakeRecordList : public QDialog, public RecordListWindow {
public:
    void setRecordList(const RecordListRequest& r) override { request = r; }
    RecordListRequest request;
};

RecordListRequest g_lastRequest;

void registerWindows()
{
    WindowRegistry::clear();
    WindowRegistry::registerWindow("frmTestMaster", [](QWidget* p) { return new TestEntryWindow(false, p); });
    WindowRegistry::registerWindow("frmView", [](QWidget* p) {
        auto* w = new FakeRecordList;
        w->setParent(p, Qt::Dialog);
        w->setObjectName("frmView");
        return w;
    });
}

// The master window's part of an on-line add: load, type a name, then Save
// (or Cancel). Records the mode and caption the window had.
struct MasterScript {
    explicit MasterScript(const QString& n, bool s = true) : name(n), save(s) {}
    QString name;
    bool save = true;
    int mode = -1;
    QString caption;
    int operator()(QWidget* w)
    {
        auto* m = dynamic_cast<TestEntryWindow*>(w);
        if (!m)
            return 0;
        m->load();
        mode = m->Mode;
        caption = m->windowTitle();
        m->txtName->setText(name);
        (save ? m->cmdSave : m->cmdCancel)->click();
        return 0;
    }
};

QStringList items(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemText(i);
    return out;
}

} // namespace

class tst_EntryLists : public QObject {
    Q_OBJECT

private slots:
    void init() { registerWindows(); }
    void cleanup() { WindowRegistry::clear(); }

    void fillCombos_data() { QO_ENGINE_DATA(); }
    void fillCombos()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstPair (A INTEGER, B INTEGER, Name VARCHAR(30))")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstPair (A, B, Name) VALUES (12, 3, 'Lime'), (1, 23, 'Sand'), "
                                      "(5, 0, NULL)")));
        ClsEntry e;
        QComboBox cmb;
        QComboBox cmb1;
        cmb.addItem("old");
        cmb.setCurrentIndex(0);
        QVERIFY(e.FillCombo(&cmb, SqlCond(QStringLiteral("SELECT Name, A FROM tstPair ORDER BY A")), true, "a", &cmb1));
        QCOMPARE(items(cmb), QStringList({"Sand", "", "Lime"}));
        QCOMPARE(items(cmb1), items(cmb));
        QCOMPARE(cmb.itemData(2).toInt(), 12);
        QCOMPARE(cmb1.itemData(0).toInt(), 1);
        QCOMPARE(cmb.currentIndex(), -1);

        // A list box takes the same; without FillId no item data.
        QListWidget list;
        QVERIFY(e.FillCombo(&list, SqlCond(QStringLiteral("SELECT Name FROM tstPair WHERE A > ? ORDER BY A"), {4}),
                            false, QString()));
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(1)->text(), QStringLiteral("Lime"));
        QVERIFY(!list.item(1)->data(Qt::UserRole).isValid());

        // No rows: the boxes are empty.
        QVERIFY(e.FillCombo(&cmb, SqlCond(QStringLiteral("SELECT Name, A FROM tstPair WHERE A < 0")), true, "A", &cmb1));
        QCOMPARE(cmb.count(), 0);
        QCOMPARE(cmb1.count(), 0);

        // Two keys that must not run together: 12 and 3 against 1 and 23.
        QVERIFY(e.NFillCombo(&cmb, SqlCond(QStringLiteral("SELECT Name, B, A FROM tstPair WHERE Name IS NOT NULL "
                                                          "ORDER BY A")),
                             true, "A", "B", &cmb1));
        QCOMPARE(cmb.itemText(0), QStringLiteral("Sand") + QString(26, ' ') + QStringLiteral("|23"));
        QCOMPARE(cmb.itemText(1), QStringLiteral("Lime") + QString(26, ' ') + QStringLiteral("|3"));
        QVERIFY(cmb.itemData(0) != cmb.itemData(1));
        QCOMPARE(cmb.itemData(1).toList().value(0).toInt(), 12);
        QCOMPARE(cmb.itemData(1).toList().value(1).toInt(), 3);
        QCOMPARE(items(cmb1), QStringList({"Sand", "Lime"}));

        // Each entry at the position its second value names.
        QVERIFY(e.mFillCombo(&cmb, SqlCond(QStringLiteral("SELECT Name, B FROM tstPair ORDER BY A")), "B", &cmb1));
        QCOMPARE(items(cmb), QStringList({"", "Sand", "Lime"}));
        QCOMPARE(items(cmb1), QStringList({"Sand", "", "Lime"}));

        // A failing query empties the box and says why.
        Ui::ScriptedUi ui;
        QVERIFY(!e.FillCombo(&cmb, SqlCond(QStringLiteral("SELECT Name FROM tstNone")), false, QString()));
        QCOMPARE(cmb.count(), 0);
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
    }

    // A box whose change handler looks something up on the same connection
    // (as a tax type list does) gets every row, and its handler never sees a
    // half-filled list; the same for a list box and the second box.
    void fillWithChangeHandler_data() { QO_ENGINE_DATA(); }
    void fillWithChangeHandler()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstKind (Id INTEGER, Name VARCHAR(30))")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstKind (Id, Name) VALUES (1, 'GST 5%'), (2, 'IGST 5%'), "
                                      "(3, 'Tax Free'), (4, 'GST 18%'), (5, 'IGST 18%')")));
        const QStringList all{"GST 5%", "IGST 5%", "Tax Free", "GST 18%", "IGST 18%"};
        QList<int> seenCounts;
        QStringList looked;
        auto lookUp = [&](int count, const QString& name) {
            seenCounts << count;
            if (!name.isEmpty())
                looked << c.scalar(QStringLiteral("SELECT Id FROM tstKind WHERE Name = ?"), {name}).toString();
        };
        QComboBox cmb, second;
        QListWidget list;
        connect(&cmb, &QComboBox::currentIndexChanged, &cmb, [&] { lookUp(cmb.count(), cmb.currentText()); });
        connect(&second, &QComboBox::currentIndexChanged, &second, [&] { lookUp(second.count(), second.currentText()); });
        connect(&list, &QListWidget::currentRowChanged, &list, [&] {
            lookUp(list.count(), list.currentItem() ? list.currentItem()->text() : QString());
        });
        const SqlCond kinds(QStringLiteral("SELECT Name, Id FROM tstKind ORDER BY Id"));
        ClsEntry e;
        for (int round = 0; round < 2; ++round) { // the second round refills full boxes
            QVERIFY(e.FillCombo(&cmb, kinds, true, "Id", &second));
            QVERIFY(e.FillCombo(&list, kinds, true, "Id"));
            QVERIFY(e.mFillCombo(&list, kinds, "Id"));
            QCOMPARE(items(cmb), all);
            QCOMPARE(items(second), all);
            QCOMPARE(list.count(), all.size());
            QCOMPARE(cmb.itemData(4).toInt(), 5);
            for (int n : seenCounts)
                QVERIFY2(n == 0 || n == all.size(), qPrintable(QString::number(n)));
        }
        // A person choosing an entry afterwards: the handler's look-up works.
        looked.clear();
        cmb.setCurrentIndex(3);
        QCOMPARE(looked, QStringList({"4"}));
    }

    void onLineAdd_data() { QO_ENGINE_DATA(); }
    void onLineAdd()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::createEntryTables(c));
        QVERIFY(qotest::addEntry(c, 1, "Alpha Stone"));
        ClsEntry e;
        QComboBox cmb;
        cmb.setEditable(true);
        QVERIFY(e.FillCombo(&cmb, SqlCond(QStringLiteral("SELECT Name, Id FROM tstEntry ORDER BY Name")), true, "Id"));
        Recordset list;
        QVERIFY(list.open(c, SqlCond(QStringLiteral("SELECT Name FROM tstEntry"))));
        Ui::ScriptedUi ui;

        // Cancelled: nothing changes.
        MasterScript cancel(QStringLiteral("Quartz"), false);
        ui.onModal(std::ref(cancel));
        e.OnLineAdd("frmTestMaster", &cmb, &list);
        QCOMPARE(cancel.mode, 1);
        QCOMPARE(cancel.caption, QStringLiteral("Test Master - [ Add Mode ]"));
        QCOMPARE(items(cmb), QStringList{"Alpha Stone"});
        QVERIFY(ls().OnLineAddName.isEmpty());
        QCOMPARE(ls().OnLineAddId, -1);
        QCOMPARE(list.count(), 1);

        // Saved: appended, selected, with its key; the caller's list read again.
        MasterScript save(QStringLiteral("Basalt"));
        ui.onModal(std::ref(save));
        e.OnLineAdd("frmTestMaster", &cmb, &list);
        QCOMPARE(items(cmb), QStringList({"Alpha Stone", "Basalt"}));
        QCOMPARE(cmb.currentIndex(), 1);
        QCOMPARE(cmb.currentText(), QStringLiteral("Basalt"));
        QCOMPARE(cmb.itemData(1).toInt(), 2);
        QCOMPARE(list.count(), 2);
        QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM tstEntry WHERE Id = 2")).toString(), QStringLiteral("Basalt"));

        // An earlier entry that begins with the new name is the one selected.
        MasterScript prefix(QStringLiteral("Alpha"));
        ui.onModal(std::ref(prefix));
        e.OnLineAdd("frmTestMaster", &cmb);
        QCOMPARE(cmb.count(), 3);
        QCOMPARE(cmb.currentIndex(), 0);
        QCOMPARE(cmb.currentText(), QStringLiteral("Alpha Stone"));

        // A window not registered: a clear message, the box as it was.
        ui.clear();
        e.OnLineAdd("frmNoSuchMaster", &cmb);
        QCOMPARE(ui.messages(), QStringList{WindowRegistry::notAvailableText()});
        QCOMPARE(cmb.count(), 3);
    }

    void callMaster_data() { QO_ENGINE_DATA(); }
    void callMaster()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::createEntryTables(c));
        QVERIFY(qotest::addEntry(c, 1, "Alpha Stone"));
        ClsEntry e;
        QComboBox cmb;
        cmb.setEditable(true);
        cmb.addItem("Alpha Stone", 1);
        Ui::ScriptedUi ui;

        // A chosen entry or a blank text asks nothing.
        cmb.setCurrentIndex(0);
        e.CallMaster(&cmb, "frmTestMaster", "Add this party?");
        cmb.setCurrentIndex(-1);
        cmb.setEditText("   ");
        e.CallMaster(&cmb, "frmTestMaster", "Add this party?");
        QVERIFY(ui.shown().empty());

        // No: the typed text goes.
        cmb.setEditText("Granite");
        ui.answer(Ui::Answer::No);
        e.CallMaster(&cmb, "frmTestMaster", "Add this party?");
        QCOMPARE(ui.last()->text, QStringLiteral("Add this party?"));
        QCOMPARE(ui.last()->title, QStringLiteral("New Value"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Question);
        QVERIFY(cmb.currentText().isEmpty());

        // Yes: the master window adds it.
        cmb.setEditText("Granite");
        ui.answer(Ui::Answer::Yes);
        MasterScript save(QStringLiteral("Granite"));
        ui.onModal(std::ref(save));
        e.CallMaster(&cmb, "frmTestMaster", "Add this party?");
        QCOMPARE(cmb.currentText(), QStringLiteral("Granite"));
        QCOMPARE(cmb.currentData().toInt(), 2);
    }

    void onLineAddFromGrid_data() { QO_ENGINE_DATA(); }
    void onLineAddFromGrid()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::createEntryTables(db.main()));
        ClsEntry e;
        QTableWidget grd(3, 2);
        grd.setCurrentCell(1, 1);
        Ui::ScriptedUi ui;
        MasterScript cancel(QStringLiteral("Sand"), false);
        ui.onModal(std::ref(cancel));
        e.OnLineAddFromGrid("frmTestMaster", &grd);
        QVERIFY(!grd.item(1, 1));

        MasterScript save(QStringLiteral("Sand"));
        ui.onModal(std::ref(save));
        e.OnLineAddFromGrid("frmTestMaster", &grd);
        QCOMPARE(grd.item(1, 1)->text(), QStringLiteral("Sand"));

        // With a grid window, its item grid takes the name.
        QWidget bill;
        auto* grdItem = new QTableWidget(2, 2, &bill);
        grdItem->setObjectName("grdItem");
        grdItem->setCurrentCell(0, 1);
        MasterScript second(QStringLiteral("Grit"));
        ui.onModal(std::ref(second));
        e.OnLineAddFromGrid("frmTestMaster", &grd, nullptr, &bill);
        QCOMPARE(grdItem->item(0, 1)->text(), QStringLiteral("Grit"));
        QCOMPARE(grd.item(1, 1)->text(), QStringLiteral("Sand"));

        // The program's grid, numbered with its heading row.
        Grid g;
        g.setCols(3);
        g.setRows(3);
        g.setCurrentCell(2, 1);
        MasterScript third(QStringLiteral("Dust"));
        ui.onModal(std::ref(third));
        e.OnLineAddFromGrid("frmTestMaster", &g);
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("Dust"));
    }

    void getView_data() { QO_ENGINE_DATA(); }
    void getView()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::seedEntries(c, {1, 2, 5}));
        Ui::ScriptedUi ui;
        TestEntryWindow w;
        w.load();
        ClsEntry e;
        const SqlCond list(QStringLiteral("SELECT Id, Name FROM tstEntry WHERE Dbc = ? ORDER BY Name"), {QStringLiteral("A")});

        ui.onModal([](QWidget* v) {
            g_lastRequest = dynamic_cast<FakeRecordList*>(v)->request;
            ls().ViewSelectedId = QStringLiteral("2");
            return 1;
        });
        e.GetView(w, "Id", list, "tstEntry");
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));
        QCOMPARE(w.rs.text("Name"), QStringLiteral("Name 2"));
        QCOMPARE(g_lastRequest.Qry.values, list.values);
        QCOMPARE(g_lastRequest.ReturnField, QStringLiteral("Id"));
        QCOMPARE(g_lastRequest.IntSortKey, 1);
        QVERIFY(!g_lastRequest.ShowReturnField);
        QCOMPARE(g_lastRequest.Cn, &c);
        QCOMPARE(w.Mode, 0);

        // Closed without a choice: the shown record stays.
        ui.onModal([](QWidget*) { return 0; });
        e.GetView(w, "Id", list, "tstEntry");
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));

        // A disabled View button does nothing at all.
        ui.clear();
        w.cmdView->setEnabled(false);
        e.GetView(w, "Id", list, "tstEntry");
        QVERIFY(ui.shown().empty());

        // The window's own connection serves the list and the row (the
        // offline windows work on the local database).
        Connection& local = db.local();
        QVERIFY(qotest::createEntryTables(local));
        QVERIFY(qotest::addEntry(local, 7, "Local Seven"));
        TestEntryWindow offline;
        offline.Cn = &local;
        offline.load();
        QVERIFY(qotest::WindowDriver::worksEnded()); // the opening's reads, as the clerk waits for them
        QCOMPARE(offline.lblID->text(), QStringLiteral("7"));
        offline.cmdPrev->setEnabled(true);
        ui.onModal([](QWidget* v) {
            g_lastRequest = dynamic_cast<FakeRecordList*>(v)->request;
            ls().ViewSelectedId = QStringLiteral("7");
            return 1;
        });
        offline.txtName->clear();
        e.GetView(offline, "Id", list, "tstEntry");
        QCOMPARE(g_lastRequest.Cn, &local);
        QCOMPARE(offline.txtName->text(), QStringLiteral("Local Seven"));

        // The View button of the window runs the same with its list query.
        ui.onModal([](QWidget*) {
            ls().ViewSelectedId = QStringLiteral("5");
            return 1;
        });
        w.cmdView->setEnabled(true);
        w.cmdView->click();
        QCOMPARE(w.lblID->text(), QStringLiteral("5"));

        // Not registered: a clear message.
        WindowRegistry::clear();
        ui.clear();
        e.GetView(w, "Id", list, "tstEntry");
        QCOMPARE(ui.messages(), QStringList{WindowRegistry::notAvailableText()});
    }

    void showGraph_data() { QO_ENGINE_DATA(); }
    void showGraph()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstMonth (mnth INTEGER, Yr INTEGER, Amt NUMERIC(18,2))")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstMonth (mnth, Yr, Amt) VALUES (1, 2024, 1250), (2, 2024, 300.5), "
                                      "(12, 2023, -20)")));
        BarChart chart;
        ClsEntry e;
        e.ShowGraph(SqlCond(QStringLiteral("SELECT mnth, Yr, Amt FROM tstMonth WHERE Yr >= ? ORDER BY Yr, mnth"), {2023}),
                    &chart);
        QCOMPARE(chart.labels(), QStringList({"Dec-23 Rs-20.00", "Jan-24 Rs1250.00", "Feb-24 Rs300.50"}));
        QCOMPARE(chart.values().value(1), Decimal(1250));
        QVERIFY(chart.showValues());

        // No rows: the chart keeps its data.
        e.ShowGraph(SqlCond(QStringLiteral("SELECT mnth, Yr, Amt FROM tstMonth WHERE Yr > 3000")), &chart);
        QCOMPARE(chart.labels().size(), 3);

        // It draws: bars in the bar colour above and below the base line.
        chart.resize(400, 240);
        const QImage img = chart.grab().toImage();
        int bar = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(70, 110, 180))
                    ++bar;
        QVERIFY(bar > 100);
    }
};

QTEST_MAIN(tst_EntryLists)
#include "tst_entry_lists.moc"
