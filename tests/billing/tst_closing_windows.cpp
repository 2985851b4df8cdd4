// A bill run window that closes runs none of its checks: the focus it hands
// on as it goes is no box left by the clerk. A bill date before the To date
// in the bill date box (or the cash bill window's cash account left empty),
// and the window closed with Escape, by its frame in the main window's area
// with another window there, or with the area itself (the program's end):
// no box is shown and the window goes. Left for another box of the window,
// the same check tells.
#include "BillFixture.h"
#include "Keys.h"
#include "WindowDriver.h"
#include "billing/BillingWindows.h"
#include "core/WindowRegistry.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

using qotest::WindowDriver;

namespace {

enum class End { LeftForAnotherBox, Escape, FrameClosed, AreaDeleted };

} // namespace

class TestClosingWindows : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerBillingWindows();
    }
    void cleanup() { WindowRegistry::clear(); }

    void closingRunsNoCheck_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("end");
        const QString early = QStringLiteral("Bill Date should be greater than equal to 30-04-2024");
        const struct {
            const char* window;
            const char* box;
            const char* typed;
            QString told;
        } boxes[] = {
            {"frmBillGeneration", "txtBillDate", "01-04-2024", early},
            {"frmBillGenerationPlace", "txtBillDate", "01-04-2024", early},
            {"frmBillGenCarting", "txtBillDate", "01-04-2024", early},
            {"frmBillGenerationCASH", "txtBillDate", "01-04-2024", early},
            {"frmCashBillGen", "cmbPcode", "", QStringLiteral("Select Valid Cash A/c")},
        };
        const std::pair<const char*, End> ends[] = {{"left for another box", End::LeftForAnotherBox},
                                                    {"Escape", End::Escape},
                                                    {"its frame closed", End::FrameClosed},
                                                    {"the area deleted", End::AreaDeleted}};
        for (const auto& b : boxes)
            for (const auto& [name, end] : ends)
                QTest::addRow("%s, %s", b.window, name)
                    << QString::fromLatin1(b.window) << QString::fromLatin1(b.box) << QString::fromLatin1(b.typed)
                    << (end == End::LeftForAnotherBox ? b.told : QString()) << int(end);
    }
    void closingRunsNoCheck()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(int, end);
        const End how = End(end);
        BILL_DB(db, int(qotest::Engine::SQLite));
        Ui::ScriptedUi ui;
        auto area = std::make_unique<QMdiArea>();
        area->resize(1200, 700);
        QPointer<QWidget> w = WindowRegistry::create(window, nullptr);
        QVERIFY(w);
        QPointer<QMdiSubWindow> frame;
        if (how == End::FrameClosed || how == End::AreaDeleted) {
            area->addSubWindow(new QLineEdit)->show();
            frame = area->addSubWindow(w);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->show();
            QVERIFY(qotest::showActive(area.get()));
        } else {
            QVERIFY(qotest::showActive(w));
        }
        WindowDriver d(w);
        if (d.find<QLineEdit>("txtTDate"))
            QVERIFY(d.enter("txtTDate", QStringLiteral("30-04-2024")));
        QVERIFY(d.set(qPrintable(box), typed));
        ui.clear();

        switch (how) {
        case End::LeftForAnotherBox: WindowDriver::key(Qt::Key_Tab); break;
        case End::Escape: WindowDriver::key(Qt::Key_Escape); break;
        case End::FrameClosed: QVERIFY(frame->close()); break;
        case End::AreaDeleted: area.reset(); break;
        }
        if (how == End::LeftForAnotherBox) {
            QCOMPARE(ui.messages(), QStringList{told});
            QVERIFY(w->isVisible());
        } else {
            QTRY_VERIFY(!w || !w->isVisible());
            QCOMPARE(ui.messages(), QStringList());
        }
        delete w.data();
    }
};

QTEST_MAIN(TestClosingWindows)
#include "tst_closing_windows.moc"
