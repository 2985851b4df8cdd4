// The stationery designer on the record-entry machinery: a layout added with
// three fields typed into the grid, edited (a field deleted after its
// question), a layout another station deleted meanwhile refused with a
// rollback, and a layout deleted after its question.
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "tst_slip_driver.h"
#include "weight_slips/stationery/frmPrintSetting.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <tuple>


namespace {

using qotest::WindowDriver;

int count(const char* sql, const QVariantList& values = {})
{
    return CnMain().scalar(QLatin1String(sql), values).toInt();
}

QStringList fields(int id)
{
    QStringList out;
    Connection& cn = CnMain();
    QSqlQuery q = cn.query(QStringLiteral("SELECT srno, %1, %2, Align, FontBold FROM PSETM WHERE MastId = ? ORDER BY srno")
                               .arg(cn.dialect().ident(QStringLiteral("Desc")), cn.dialect().ident(QStringLiteral("Width"))),
                           {id});
    while (q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toString())
                   .arg(q.value(2).toInt())
                   .arg(q.value(3).toInt())
                   .arg(q.value(4).toInt());
    return out;
}

} // namespace

class tst_print_setting : public QObject {
    Q_OBJECT
private slots:
    void addEditDelete_data();
    void addEditDelete();
    void linesUnreadRefuseTheSave_data();
    void linesUnreadRefuseTheSave();
};

void tst_print_setting::addEditDelete_data()
{
    QO_ENGINE_DATA();
}

void tst_print_setting::addEditDelete()
{
    QO_ENGINE_DB(db);
    Ui::ScriptedUi ui;
    frmPrintSetting w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    w.load();
    qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
    QVERIFY(qotest::showActive(&w));
    QVERIFY(!w.cmdEdit->isEnabled());

    // A layout of three fields: the first typed with its width, the others
    // taking the width of the field above.
    QVERIFY(qotest::WindowDriver(&w).press("cmdAdd"));
    QCOMPARE(w.Mode, int(EntryWindow::Adding));
    QVERIFY(qotest::WindowDriver(&w).set("txtPrintName", QStringLiteral("  CHALLAN A5 ")));
    Grid* g = w.grdItem;
    QVERIFY(WindowDriver::clickInto(g));
    QCOMPARE(g->rows(), 2); // the grid's first field, when it gets the focus
    QVERIFY(WindowDriver::clickCell(g, 1, frmPrintSetting::Description));
    WindowDriver::type(QStringLiteral("Party Name"));
    for (int c = frmPrintSetting::Description; c < frmPrintSetting::Width; ++c)
        WindowDriver::key(Qt::Key_Tab);
    QCOMPARE(g->col(), int(frmPrintSetting::Width));
    WindowDriver::type(QStringLiteral("30"));
    WindowDriver::key(Qt::Key_Tab);
    for (const char* next : {"Vehicle No", "Net Weight"}) {
        WindowDriver::key(Qt::Key_Down);
        QCOMPARE(g->col(), int(frmPrintSetting::Description));
        WindowDriver::type(QLatin1String(next));
        WindowDriver::key(Qt::Key_Tab);
    }
    QCOMPARE(g->rows(), 4);
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    const int id = count("SELECT MAX(ID) FROM PSET");
    QCOMPARE(w.lblID->text(), QString::number(id));
    QCOMPARE(CnMain().scalar("SELECT PrintName FROM PSET WHERE ID = ?", {id}).toString(), QStringLiteral("CHALLAN A5"));
    QCOMPARE(fields(id), (QStringList{"1|Party Name|30|2|0", "2|Vehicle No|30|2|0", "3|Net Weight|30|2|0"}));

    // Edited: the second field deleted after its question; the numbers of
    // the others stay.
    QVERIFY(qotest::WindowDriver(&w).press("cmdEdit"));
    QVERIFY(WindowDriver::clickCell(g, 2, frmPrintSetting::Description));
    ui.answer(Ui::Answer::Yes);
    WindowDriver::key(Qt::Key_Delete);
    QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this item?"});
    QCOMPARE(g->rows(), 3);
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QCOMPARE(fields(id), (QStringList{"1|Party Name|30|2|0", "3|Net Weight|30|2|0"}));
    QCOMPARE(g->textMatrix(2, frmPrintSetting::Alignment), QStringLiteral("vbCenter"));

    // Another station deletes the layout while it is edited: the save is
    // refused, the field rows stay, the window keeps its mode.
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdEdit"));
    QVERIFY(qotest::WindowDriver(&w).set("txtPrintName", QStringLiteral("CHANGED")));
    {
        std::unique_ptr<Connection> other = db.openSecond();
        QVERIFY(other);
        QVERIFY(other->exec(QStringLiteral("DELETE FROM PSET WHERE ID = ?"), {id}));
    }
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QCOMPARE(ui.messages(),
             QStringList{"Some one has Delete this Record or this Record is in Use or may be Some Problem"});
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    QCOMPARE(count("SELECT COUNT(*) FROM PSETM WHERE MastId = ?", {id}), 2);
    QVERIFY(qotest::WindowDriver(&w).press("cmdCancel"));

    // A layout deleted after its question.
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdAdd"));
    QVERIFY(qotest::WindowDriver(&w).set("txtPrintName", QStringLiteral("TICKET")));
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QCOMPARE(count("SELECT COUNT(*) FROM PSET"), 1);
    ui.answer(Ui::Answer::Yes);
    QVERIFY(qotest::WindowDriver(&w).press("cmdDelete"));
    QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
    QCOMPARE(count("SELECT COUNT(*) FROM PSET"), 0);
}

void tst_print_setting::linesUnreadRefuseTheSave_data()
{
    QO_ENGINE_DATA();
}

// A layout shown while its lines could not be read (their table renamed by
// another station) is told so, and its save is refused rather than writing
// the layout without them; shown again once they read, it saves as ever.
void tst_print_setting::linesUnreadRefuseTheSave()
{
    QO_ENGINE_DB(db);
    Connection& cn = CnMain();
    const QString desc = cn.dialect().ident(QStringLiteral("Desc")), width = cn.dialect().ident(QStringLiteral("Width"));
    for (const char* name : {"CHALLAN", "TICKET"})
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO PSET (PrintName) VALUES (?)"), {QString::fromLatin1(name)}));
    const int first = count("SELECT ID FROM PSET WHERE PrintName = 'CHALLAN'");
    const int last = count("SELECT ID FROM PSET WHERE PrintName = 'TICKET'");
    const std::tuple<int, int, const char*> lines[] = {
        {first, 1, "Party Name"}, {first, 2, "Net Weight"}, {last, 1, "Vehicle No"}};
    for (const auto& [mast, sr, text] : lines)
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO PSETM (MastId, PrintName, srno, %1, %2, Align, FontBold) "
                                       "VALUES (?, 'x', ?, ?, 20, 2, 0)")
                            .arg(desc, width),
                        {mast, sr, QString::fromLatin1(text)}));
    const QStringList stored{"1|Party Name|20|2|0", "2|Net Weight|20|2|0"};
    QCOMPARE(fields(first), stored);

    Ui::ScriptedUi ui;
    frmPrintSetting w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    w.load();
    QVERIFY(qotest::showActive(&w));
    WindowDriver d(&w);
    QCOMPARE(w.lblID->text(), QString::number(last)); // the window opens on its last setting
    std::unique_ptr<Connection> other = db.openSecond();
    QVERIFY(other);
    QVERIFY(other->exec(QStringLiteral("ALTER TABLE PSETM RENAME TO PSETMGone")));
    auto back = qScopeGuard([&] { other->exec(QStringLiteral("ALTER TABLE PSETMGone RENAME TO PSETM")); });
    QVERIFY(d.press("cmdFirst"));
    QCOMPARE(w.lblID->text(), QString::number(first));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.last()->text.startsWith(QStringLiteral("The lines of the print setting could not be read.\n")),
             qPrintable(ui.last()->text));
    QCOMPARE(w.grdItem->rows(), w.grdItem->fixedRows());
    QVERIFY(other->exec(QStringLiteral("ALTER TABLE PSETMGone RENAME TO PSETM")));
    back.dismiss();

    ui.clear();
    QVERIFY(d.press("cmdEdit"));
    QVERIFY(d.set("txtPrintName", QStringLiteral("CHALLAN B")));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"The lines of the print setting could not be read, so it is not saved.\n"
                                        "Show the setting again before changing it."});
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    QCOMPARE(fields(first), stored);
    QCOMPARE(cn.scalar(QStringLiteral("SELECT PrintName FROM PSET WHERE ID = ?"), {first}).toString(), QStringLiteral("CHALLAN"));
    QVERIFY(d.press("cmdCancel"));

    // shown again with its lines: saved, the lines kept
    ui.clear();
    QVERIFY(d.press("cmdLast"));
    QVERIFY(d.press("cmdFirst"));
    QCOMPARE(w.grdItem->rows(), w.grdItem->fixedRows() + 2);
    QVERIFY(d.press("cmdEdit"));
    QVERIFY(d.set("txtPrintName", QStringLiteral("CHALLAN B")));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(fields(first), stored);
    QCOMPARE(cn.scalar(QStringLiteral("SELECT PrintName FROM PSET WHERE ID = ?"), {first}).toString(), QStringLiteral("CHALLAN B"));
}

QTEST_MAIN(tst_print_setting)
#include "tst_print_setting.moc"
