// The group code help window: the grid read from GRHELP with the group
// names, the list-number checks while editing, Enter and the row-adding
// routine, the delete rules, the one-side rule before a save, the save that
// rewrites GRHELP and the parties' groups, and a failing save.
#include "FailingInsert.h"
#include "TestDb.h"
#include "masters/grouphelp/frmGrhelp.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
enum Col { AcType, Description, Debit, Credit, Address, SumLed, SumBl, SchNo };

bool makeFixture(Connection& cn)
{
    const QList<std::pair<const char*, QVariantList>> rows = {
        {"INSERT INTO GMastd (gcoded, Gname) VALUES (?,?)", {"D01", "Sundry Debtors"}},
        {"INSERT INTO GMastd (gcoded, Gname) VALUES (?,?)", {"D02", "Loans & Advances"}},
        {"INSERT INTO GMastC (gcodec, Gname) VALUES (?,?)", {"C01", "Sundry Creditors"}},
        {"INSERT INTO GRHELP (Id, AcType, Description, gcoded, gcodec, displayaddress, SumLed, SumBl, SchNo) "
         "VALUES (?,?,?,?,?,?,?,?,?)",
         {2, 2, "Creditors", "", "C01", 0, 1, 0, 0}},
        {"INSERT INTO GRHELP (Id, AcType, Description, gcoded, gcodec, displayaddress, SumLed, SumBl, SchNo) "
         "VALUES (?,?,?,?,?,?,?,?,?)",
         {1, 1, "Debtors", "D01", "", 1, 0, 0, 3}},
        {"INSERT INTO GRHELP (Id, AcType, Description, displayaddress, SumLed, SumBl) VALUES (?,?,?,?,?,?)",
         {7, 7, "Misc", 0, 0, 1}},
        {"INSERT INTO pmast (pcode, pname, actype, Gcoded, Gcodec) VALUES (?,?,?,?,?)", {1, "Shah", 1, "D01", ""}},
        {"INSERT INTO pmast (pcode, pname, actype, Gcoded, Gcodec) VALUES (?,?,?,?,?)", {2, "Patel", 2, "", "C01"}},
        {"INSERT INTO pmast (pcode, pname, actype, Gcoded, Gcodec) VALUES (?,?,?,?,?)", {3, "Mehta", 1, "OLD", "X"}},
        // a party with no groups at all, of a type not in the grid
        {"INSERT INTO pmast (pcode, pname, actype, Gcoded, Gcodec) VALUES (?,?,?,?,?)", {4, "Joshi", 99, "", ""}},
    };
    for (const auto& [sql, values] : rows)
        if (!cn.exec(QString::fromLatin1(sql), values))
            return false;
    return true;
}

// GRHELP as "AcType|Id|Description|gcoded|gcodec|flags|SchNo", by AcType.
QStringList grhelp(Connection& cn)
{
    QStringList out;
    QSqlQuery q = cn.query(QStringLiteral("SELECT AcType, Id, Description, gcoded, gcodec, displayaddress, SumLed, "
                                          "SumBl, SchNo FROM GRHELP ORDER BY AcType"));
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < 9; ++i)
            f << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// The parties' groups as "pcode:Gcoded/Gcodec", by pcode.
QStringList partyGroups(Connection& cn)
{
    QStringList out;
    QSqlQuery q = cn.query(QStringLiteral("SELECT pcode, Gcoded, Gcodec FROM pmast ORDER BY pcode"));
    while (q.next())
        out << QStringLiteral("%1:%2/%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return out;
}

QStringList column(const Grid* g, int c)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << g->textMatrix(r, c);
    return out;
}

// Appends a row typed as the user would leave it.
int addTypedRow(frmGrhelp& w, const QString& acType, const QString& description)
{
    Grid* g = w.grid();
    const int r = g->addRow({acType, description});
    for (int c : {Address, SumLed, SumBl})
        g->gridModel()->setCheckState(r, c, Qt::Unchecked);
    return r;
}
// A database with the fixture, the scripted answers, and the window opened
// on them.
struct Opened {
    qotest::TestDb db;
    bool ok = db.ok() && makeFixture(db.main());
    Ui::ScriptedUi ui;
    frmGrhelp w;
    explicit Opened(int engine = int(qotest::Engine::SQLite)) : db(static_cast<qotest::Engine>(engine)) {}
    bool show()
    {
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }
};
} // namespace

class tst_GroupHelp : public QObject {
    Q_OBJECT

private slots:
    void load_data() { QO_ENGINE_DATA(); }
    void load()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Group Code Help"));
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("cmdSave")));
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("cmdClose")));
        Grid* g = w.findChild<Grid*>(QStringLiteral("grdGroup"));
        QVERIFY(g);
        QCOMPARE(g->cols(), 8);
        QCOMPARE(g->textMatrix(0, Debit), QStringLiteral("Debit Side\nUnder Group"));
        QCOMPARE(g->toolTip(), QStringLiteral("Ctrl-P For Grid Printing"));

        QCOMPARE(column(g, AcType), QStringList({"1", "2", "7"}));
        QCOMPARE(column(g, Description), QStringList({"Debtors", "Creditors", "Misc"}));
        QCOMPARE(column(g, Debit), QStringList({"Sundry Debtors", "", ""}));
        QCOMPARE(column(g, Credit), QStringList({"", "Sundry Creditors", ""}));
        QCOMPARE(column(g, SchNo), QStringList({"3", "0", "0"})); // Null as 0
        GridModel* m = g->gridModel();
        QCOMPARE(m->checkState(1, Address), Qt::Checked);
        QCOMPARE(m->checkState(2, SumLed), Qt::Checked);
        QCOMPARE(m->checkState(3, SumBl), Qt::Checked);
        QCOMPARE(m->checkState(3, Address), Qt::Unchecked);
        QCOMPARE(m->backColor(2, Description), Colors::fromOleColor(0x0080FFFF));
        QCOMPARE(g->colComboList(Debit), QStringList({"Sundry Debtors\tD01", "Loans & Advances\tD02", " "}));
        QCOMPARE(g->colComboList(Credit), QStringList({"Sundry Creditors\tC01", " "}));
    }

    void bothSidesRefused_data() { QO_ENGINE_DATA(); }
    void bothSidesRefused()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        const QStringList before = grhelp(db.main());
        w.grid()->setTextMatrix(1, Description, QStringLiteral("Debtors changed"));
        w.grid()->setTextMatrix(3, Debit, QStringLiteral("Loans & Advances"));
        w.grid()->setTextMatrix(3, Credit, QStringLiteral("Sundry Creditors"));
        w.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        QCOMPARE(ui.messages(), QStringList({"Select Only Single Side Group Either Debit Side Or Credit Side"}));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QCOMPARE(ui.last()->title, QStringLiteral("Single Group"));
        QCOMPARE(grhelp(db.main()), before);
        QCOMPARE(partyGroups(db.main()), QStringList({"1:D01/", "2:/C01", "3:OLD/X", "4:/"}));
    }

    void saveWritesGroupsAndParties_data() { QO_ENGINE_DATA(); }
    void saveWritesGroupsAndParties()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        Grid* g = w.grid();
        g->setTextMatrix(1, Debit, QStringLiteral("Loans & Advances"));
        g->setTextMatrix(2, Credit, QStringLiteral(" ")); // the blank item clears the group
        g->gridModel()->setCheckState(2, SumBl, Qt::Checked);
        addTypedRow(w, QStringLiteral("9"), QString());                  // no description: left out
        addTypedRow(w, QString(), QStringLiteral("No number"));          // no list number: left out
        const int r = addTypedRow(w, QStringLiteral("12"), QStringLiteral("Twelve's"));
        g->setTextMatrix(r, Debit, QStringLiteral("sundry debtors"));
        g->setTextMatrix(r, SchNo, QStringLiteral("4"));
        w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList({"Record hase been saved"}));
        QCOMPARE(ui.last()->title, QStringLiteral("Saved"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        QCOMPARE(grhelp(db.main()), QStringList({"1|1|Debtors|D02||1|0|0|3", "2|2|Creditors|||0|1|1|0",
                                                  "7|7|Misc|||0|0|1|0", "12|12|Twelve's|D01||0|0|0|4"}));
        // Every party of a saved type takes the row's groups, the empty side
        // cleared; others are left alone.
        QCOMPARE(partyGroups(db.main()), QStringList({"1:D02/", "2:/", "3:D02/", "4:/"}));
        QCOMPARE(g->rows(), 7); // the grid stays as it was
    }

    void failingSaveChangesNothing_data() { QO_ENGINE_DATA(); }
    void failingSaveChangesNothing()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        Connection& cn = db.main();
        // GRHELP refuses the row of type 7 (after types 1 and 2 went in).
        qotest::FailingInsert refuse(cn, QStringLiteral("GRHELP"), QStringLiteral("NEW.AcType = 7"));
        QVERIFY2(refuse.ok(), qPrintable(refuse.error()));
        const QStringList before = grhelp(cn);
        w.grid()->setTextMatrix(1, Debit, QStringLiteral("Loans & Advances"));
        w.cmdSave_Click();
        QCOMPARE(ui.shown().size(), size_t(1));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QVERIFY2(ui.last()->text.contains(QLatin1String("refused by the test")), qPrintable(ui.last()->text));
        QCOMPARE(grhelp(cn), before);
        QCOMPARE(partyGroups(cn), QStringList({"1:D01/", "2:/C01", "3:OLD/X", "4:/"}));
        QVERIFY(!cn.inTransaction());
    }

    void listNumberChecks()
    {
        Opened o;
        QVERIFY(o.ok && o.show());
        auto& [db, ok, ui, w] = o;
        Grid* g = w.grid();
        // A list number once given is not typed over.
        QVERIFY(!g->editCell(1, AcType));

        const int r = addTypedRow(w, QString(), QString());
        QVERIFY(g->editCell(r, AcType));
        QTest::keyClicks(g->editorWidget(), QStringLiteral("2x5"));
        QCOMPARE(g->editText(), QStringLiteral("25")); // digits only, three at most
        g->setEditText(QStringLiteral("2"));
        QTest::keyClick(g->editorWidget(), Qt::Key_Return);
        QCOMPARE(ui.messages(), QStringList({"List No Already Exist In List"}));
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        QVERIFY(g->isEditing());

        // 0 is always refused: the row being typed counts as 0, once per row.
        addTypedRow(w, QString(), QStringLiteral("another"));
        ui.clear();
        g->setEditText(QStringLiteral("0"));
        QVERIFY(!g->finishEditing());
        QCOMPARE(ui.messages(), QStringList({"List No Already Exist In List", "List No Already Exist In List"}));

        ui.clear();
        g->setEditText(QStringLiteral("15"));
        QVERIFY(g->finishEditing());
        QCOMPARE(g->textMatrix(r, AcType), QStringLiteral("15"));
        QVERIFY(ui.messages().isEmpty());

        // An edit of the debit group sets the edit length to 30 for good.
        QVERIFY(g->editCell(r, Debit));
        QCOMPARE(g->editMaxLength(), 30);
        g->cancelEditing();
    }

    void enterAndRows()
    {
        Opened o;
        QVERIFY(o.ok && o.show());
        auto& [db, ok, ui, w] = o;
        Grid* g = w.grid();
        GridModel* m = g->gridModel();

        // Enter moves right; in the address column it flips the box first.
        g->setCurrentCell(2, Credit);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->col(), int(Address));
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(m->checkState(2, Address), Qt::Checked);
        QCOMPARE(g->col(), int(SumLed));
        // From the last column: the description of the next row ...
        g->setCurrentCell(2, SchNo);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->row(), 3);
        QCOMPARE(g->col(), int(Description));
        // ... and on the last row a new row.
        g->setCurrentCell(3, SchNo);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->rows(), 5);
        QCOMPARE(g->row(), 4);
        QCOMPARE(g->col(), int(AcType));
        QCOMPARE(m->backColor(4, Description), Colors::fromOleColor(0x0080FFFF));
        QVERIFY(m->hasCheck(4, SumBl));
        // No second row while the new one has no list number.
        g->setTextMatrix(4, Description, QStringLiteral("typed first"));
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->rows(), 5);
        // Down on a last row with a list number and a description adds one.
        g->setTextMatrix(4, AcType, QStringLiteral("8"));
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->rows(), 6);

        // Rows without a list number go when the grid loses the focus.
        g->setTextMatrix(6, Description, QStringLiteral("no number"));
        w.RemoveBlankRows();
        QCOMPARE(column(g, AcType), QStringList({"1", "2", "7", "8"}));
    }

    void deleteRules_data() { QO_ENGINE_DATA(); }
    void deleteRules()
    {
        QFETCH(int, engine);
        Opened o(engine);
        QVERIFY(o.ok);
        auto& [db, ok, ui, w] = o;
        Grid* g = w.grid();
        g->setCurrentCell(3, AcType);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(ui.messages(), QStringList({"Can't Delete"}));
        QCOMPARE(ui.last()->title, QStringLiteral("Validation"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QCOMPARE(g->rows(), 4);

        // 26 data rows: a type no party uses may go, once.
        for (int n = 20; g->rows() < 27; ++n)
            addTypedRow(w, QString::number(n), QStringLiteral("Type %1").arg(n));
        // Refused: a type that parties have, and a type without parties
        // whose credit group a party has.
        for (const bool byGroup : {false, true}) {
            ui.clear();
            if (byGroup)
                g->setTextMatrix(3, Credit, QStringLiteral("Sundry Creditors"));
            g->setCurrentCell(byGroup ? 3 : 1, AcType);
            QTest::keyClick(g, Qt::Key_Delete);
            QCOMPARE(ui.messages(), QStringList({"Can't Delete,Exist in Party Master"}));
            QCOMPARE(g->rows(), 27);
        }
        g->setTextMatrix(3, Credit, QString());
        // Type 7 has no parties and no groups: parties without groups do not hold it.
        ui.clear();
        ui.answer(Ui::Answer::No);
        g->setCurrentCell(3, AcType);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(ui.messages(), QStringList({"Are you sure you want to delete this item?"}));
        QCOMPARE(ui.last()->title, QStringLiteral("Carefull"));
        QCOMPARE(g->rows(), 27);
        ui.answer(Ui::Answer::Yes);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(g->rows(), 26);
        QVERIFY(!column(g, AcType).contains(QStringLiteral("7")));
        // Back at 25 data rows: no more deletes.
        ui.clear();
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(ui.messages(), QStringList({"Can't Delete"}));
        QCOMPARE(g->rows(), 26);
        // Nothing reached the table.
        QCOMPARE(grhelp(db.main()).size(), 3);
    }
};

QTEST_MAIN(tst_GroupHelp)
#include "tst_grouphelp.moc"
