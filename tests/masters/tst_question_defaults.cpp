// The questions of the built windows that preselect a button other than the
// first: the scripted responder records the preselected button, an
// unanswered question takes it, and Enter on the real box answers it, so
// Enter on a delete question deletes nothing while Yes deletes.
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "masters/grouphelp/frmGrhelp.h"
#include "masters/listmasters/ListMasters.h"
#include "masters/tax/frmVatTax.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "shell/admin/frmUserMasterAllCmp.h"

#include <QApplication>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A window of the table, opened on its rows, and how a person asks it to
// delete one (the first data row, or the shown record).
struct Case {
    const char* name;
    QString text;
    QString title;
    std::function<bool(Connection&)> seed;
    std::function<QWidget*()> open;
    std::function<void(QWidget*)> askDelete;
    // What a delete lessens: the grid's rows, or the stored records.
    std::function<int(QWidget*, Connection&)> count;
};

// Delete on the first data row of the window's grid.
std::function<void(QWidget*)> deleteFirstRow(Grid* (*grid)(QWidget*))
{
    return [grid](QWidget* w) {
        Grid* g = grid(w);
        QVERIFY(qotest::WindowDriver::clickCell(g, g->fixedRows(), 1 % g->cols()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    };
}

std::function<int(QWidget*, Connection&)> gridRows(Grid* (*grid)(QWidget*))
{
    return [grid](QWidget* w, Connection&) { return grid(w)->rows(); };
}

Grid* vatGrid(QWidget* w) { return static_cast<frmVatTax*>(w)->grdTax; }
Grid* listGrid(QWidget* w) { return static_cast<ListMasterWindow*>(w)->grid(); }
Grid* groupGrid(QWidget* w) { return static_cast<frmGrhelp*>(w)->grid(); }

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"GST rate line", QStringLiteral("Are you sure you want to delete this item?"), QStringLiteral("Carefull"),
         [](Connection& c) {
             return c.exec(QStringLiteral("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES "
                                          "(1, 'B.GST 5.00%', 2.5, 2.5, 5), (2, 'B.GST 18.00%', 9, 9, 18)"));
         },
         [] { return static_cast<QWidget*>(new frmVatTax); }, deleteFirstRow(vatGrid), gridRows(vatGrid)},
        {"district list line", QStringLiteral("Are you sure you want to delete this item?"),
         QStringLiteral("Carefull"),
         [](Connection& c) {
             return c.exec(QStringLiteral("INSERT INTO DistMast (Name) VALUES ('RAJKOT')"))
                 && c.exec(QStringLiteral("INSERT INTO DistMast (Name) VALUES ('MORBI')"));
         },
         [] { return static_cast<QWidget*>(new frmDistMast); }, deleteFirstRow(listGrid), gridRows(listGrid)},
        {"account group line", QStringLiteral("Are you sure you want to delete this item?"),
         QStringLiteral("Carefull"),
         [](Connection& c) {
             // More lines than the fewest the window keeps.
             for (int n = 1; n <= 26; ++n)
                 if (!c.exec(QStringLiteral("INSERT INTO GRHELP (Id, AcType, Description, displayaddress, SumLed, "
                                            "SumBl) VALUES (?, ?, ?, 0, 0, 0)"),
                             {n, n, QStringLiteral("Type %1").arg(n)}))
                     return false;
             return true;
         },
         [] { return static_cast<QWidget*>(new frmGrhelp); }, deleteFirstRow(groupGrid), gridRows(groupGrid)},
        {"user", QStringLiteral("Are you Sure you want to Delete this Record"), QStringLiteral("Carefull!!"),
         [](Connection& c) {
             return c.exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, FullName, Designation, "
                                          "Password, BalDisp, ShowOpBal, ChlnEdit, ChangeRate, ChangeWeight, ExpBill) "
                                          "VALUES (2, 'clerk', 'Clerk', 'Clerk', '', 0, 0, 0, 0, 0, 0)"));
         },
         [] {
             auto* w = new frmUserMasterAllCmp;
             w->CanAdd = w->CanEdit = w->CanDelete = true;
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) {
             QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdDelete")), Qt::LeftButton);
         },
         [](QWidget*, Connection& c) {
             return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserAccount")).toInt();
         }},
    };
    return table;
}

} // namespace

class tst_QuestionDefaults : public QObject {
    Q_OBJECT

private slots:
    void deleteQuestionsPreselectNo_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(cases().size()); ++i)
            QTest::newRow(cases()[size_t(i)].name) << i;
    }
    void deleteQuestionsPreselectNo()
    {
        QFETCH(int, index);
        const Case& k = cases()[size_t(index)];
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(k.seed(db.main()));
        Ui::ScriptedUi ui;
        std::unique_ptr<QWidget> w(k.open());
        QVERIFY(qotest::showActive(w.get()));
        const int before = k.count(w.get(), db.main());

        // Unanswered, the question takes its preselected button: No.
        k.askDelete(w.get());
        QVERIFY(ui.last());
        QCOMPARE(ui.last()->text, k.text);
        QCOMPARE(ui.last()->title, k.title);
        QCOMPARE(ui.last()->buttons, Ui::Buttons::YesNo);
        QCOMPARE(ui.last()->defaultButton, Ui::Answer::No);
        QCOMPARE(k.count(w.get(), db.main()), before);

        // Enter on the real box answers No as well.
        ui.clear();
        ui.showRealBox();
        qotest::pressOnNextBox(Qt::Key_Return);
        k.askDelete(w.get());
        QCOMPARE(ui.messages(), QStringList{k.text});
        QCOMPARE(k.count(w.get(), db.main()), before);
        QVERIFY(qotest::showActive(w.get())); // the box gave the activation away

        // Yes deletes.
        ui.answer(Ui::Answer::Yes);
        k.askDelete(w.get());
        QCOMPARE(k.count(w.get(), db.main()), before - 1);
    }

    // A question that names no default keeps the first button, on the real
    // box too; a default that is not the first is pressed by Enter.
    void realBoxDefaults_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("named");    // -1: none
        QTest::addColumn<int>("expected");
        using B = Ui::Buttons;
        using A = Ui::Answer;
        QTest::newRow("Yes/No") << int(B::YesNo) << -1 << int(A::Yes);
        QTest::newRow("Yes/No, No") << int(B::YesNo) << int(A::No) << int(A::No);
        QTest::newRow("Ok/Cancel, Cancel") << int(B::OkCancel) << int(A::Cancel) << int(A::Cancel);
        QTest::newRow("Yes/No/Cancel, Cancel") << int(B::YesNoCancel) << int(A::Cancel) << int(A::Cancel);
        QTest::newRow("Abort/Retry/Ignore, Ignore") << int(B::AbortRetryIgnore) << int(A::Ignore) << int(A::Ignore);
    }
    void realBoxDefaults()
    {
        QFETCH(int, buttons);
        QFETCH(int, named);
        QFETCH(int, expected);
        const auto b = static_cast<Ui::Buttons>(buttons);
        const std::optional<Ui::Answer> def =
            named < 0 ? std::nullopt : std::optional<Ui::Answer>(static_cast<Ui::Answer>(named));
        Ui::ScriptedUi ui;
        QCOMPARE(int(Ui::MsgBox(QStringLiteral("Go on?"), Ui::Icon::Question, b, QString(), def)), expected);
        QCOMPARE(int(ui.last()->defaultButton), expected);
        ui.showRealBox();
        qotest::pressOnNextBox(Qt::Key_Return);
        QCOMPARE(int(Ui::MsgBox(QStringLiteral("Go on?"), Ui::Icon::Question, b, QString(), def)), expected);
    }

    // A short message's box is wide enough for its whole title.
    void realBoxFitsItsTitle()
    {
        Ui::ScriptedUi ui;
        ui.showRealBox();
        int width = 0, needed = -1;
        QString title;
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [&, timer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            timer->stop();
            width = box->width();
            needed = Ui::titleRoom(*box);
            title = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        timer->start(20);
        Ui::MsgBox(QStringLiteral("Saved."), Ui::Icon::Information);
        delete timer;
        QCOMPARE(title, Ui::programTitle());
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(tst_QuestionDefaults)
#include "tst_question_defaults.moc"
