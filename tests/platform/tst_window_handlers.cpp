// A window's handlers of a box left (handlers::onLeave), of a line edit's
// editingFinished (handlers::connect) and of a grid's edit and lost focus run
// while the window is shown and whole: when the clerk leaves the box for
// another of the window, never with the focus the window hands on as it
// closes or is destroyed, however it ends (Escape, its frame closed in an
// area of windows, deleted while shown on its own, in an area of windows, or
// inside another window); nor when a message box comes up over the window
// and takes the focus from the box (the box is left once the clerk moves
// on), nor while the window's work holds it.
#include "Keys.h"
#include "WindowDriver.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using qotest::WindowDriver;

namespace {

// What the handlers told: each run, and whether the window's own class had
// been destroyed by then (a handler must never run once it has).
struct Told {
    QStringList runs;
    bool windowGone = false;
    bool ranAfterGone = false;
};
Told* g_told = nullptr;

// A window whose boxes tell when they are left: "date" through onLeave,
// "number" through its editingFinished, and the entry grid "grid" its edit
// checked and kept and the grid left, through the grid's signals. A dialog
// hides itself as it is destroyed (after its own class is gone); a plain
// window inside another is destroyed shown.
template <class Base> class Window : public Base {
public:
    explicit Window(QWidget* parent = nullptr) : Base(parent)
    {
        auto* l = new QVBoxLayout(this);
        for (const char* name : {"date", "number", "other"}) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QLatin1String(name));
            l->addWidget(box);
        }
        auto* grid = new Grid(this);
        grid->setObjectName(QStringLiteral("grid"));
        grid->setCols(1);
        grid->setTextMatrix(0, 0, QStringLiteral("Name"));
        grid->addRow({QStringLiteral("name1")});
        grid->setEditable(true);
        l->addWidget(grid);
        QObject::connect(grid, &Grid::validateEdit, this,
                         [this](int, int, bool&) { ran(QStringLiteral("grid edit checked")); });
        QObject::connect(grid, &Grid::afterEdit, this, [this](int, int) { ran(QStringLiteral("grid edit kept")); });
        QObject::connect(grid, &Grid::lostFocus, this, [this] { ran(QStringLiteral("grid left")); });
        handlers::onLeave(this, this->template findChild<QLineEdit*>("date"),
                          [this] { ran(QStringLiteral("date left")); });
        handlers::connect(this, this->template findChild<QLineEdit*>("number"), &QLineEdit::editingFinished,
                          [this] { ran(QStringLiteral("number finished")); });
    }
    ~Window() override { g_told->windowGone = true; }

private:
    void ran(const QString& what)
    {
        g_told->runs << what + QStringLiteral(" in ") + this->objectName();
        g_told->ranAfterGone = g_told->ranAfterGone || g_told->windowGone;
    }
};

enum class End {
    LeftForAnotherBox,
    WindowOverThenLeft, // a message box comes up over the window and goes, then the box is left
    LeftWhileHeld,      // the box left while the window's work holds it
    Escape,
    FrameClosed,
    DeletedAlone,
    DeletedInArea,
    DeletedInsideAnother
};

} // namespace

class TestWindowHandlers : public QObject {
    Q_OBJECT

private slots:
    void init() { g_told = &m_told; }
    void cleanup()
    {
        m_told = Told();
        g_told = nullptr;
    }

    void handlersRunWhileShownAndWhole_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("box");
        for (const char* box : {"date", "number", "grid"}) {
            QTest::addRow("%s, left for another box", box) << int(End::LeftForAnotherBox) << box;
            QTest::addRow("%s, a message box over it, then left", box) << int(End::WindowOverThenLeft) << box;
            QTest::addRow("%s, left while the window is held", box) << int(End::LeftWhileHeld) << box;
            QTest::addRow("%s, Escape", box) << int(End::Escape) << box;
            QTest::addRow("%s, its frame closed", box) << int(End::FrameClosed) << box;
            QTest::addRow("%s, deleted while shown", box) << int(End::DeletedAlone) << box;
            QTest::addRow("%s, its area deleted while shown", box) << int(End::DeletedInArea) << box;
            QTest::addRow("%s, deleted inside another window", box) << int(End::DeletedInsideAnother) << box;
        }
    }
    void handlersRunWhileShownAndWhole()
    {
        QFETCH(int, end);
        QFETCH(QString, box);
        const End how = End(end);
        // An area of windows with another window in it, where the focus goes
        // when a window's frame closes; or a window holding this one.
        auto area = std::make_unique<QMdiArea>();
        area->resize(800, 600);
        auto* another = new QLineEdit;
        another->setObjectName(QStringLiteral("another"));
        QPointer<QWidget> w;
        QPointer<QMdiSubWindow> frame;
        std::unique_ptr<QWidget> holder;
        if (how == End::FrameClosed || how == End::DeletedInArea) {
            area->addSubWindow(another)->show();
            w = new Window<QDialog>;
            frame = area->addSubWindow(w);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->show();
            QVERIFY(qotest::showActive(area.get()));
        } else if (how == End::DeletedInsideAnother) {
            holder = std::make_unique<QWidget>();
            auto* l = new QVBoxLayout(holder.get());
            l->addWidget(another);
            w = new Window<QWidget>(holder.get());
            l->addWidget(w);
            QVERIFY(qotest::showActive(holder.get()));
        } else {
            delete another;
            w = new Window<QDialog>;
            QVERIFY(qotest::showActive(w));
        }
        w->setObjectName(QStringLiteral("the window"));
        auto* grid = w->findChild<Grid*>(QStringLiteral("grid"));
        if (box == QLatin1String("grid")) {
            // An edit open in the grid's cell: clicked, then typed into.
            QVERIFY(WindowDriver(w).show());
            QVERIFY(WindowDriver::clickCell(grid, 1, 0));
            WindowDriver::type(QStringLiteral("1234"));
            QVERIFY(grid->isEditing());
        } else {
            QVERIFY(WindowDriver(w).set(qPrintable(box), QStringLiteral("1234")));
            QCOMPARE(QApplication::focusWidget()->objectName(), box);
        }
        m_told.runs.clear(); // the first box, where the window began, was left

        switch (how) {
        case End::LeftForAnotherBox: QVERIFY(WindowDriver(w).set("other", QStringLiteral("5"))); break;
        case End::WindowOverThenLeft: {
            // The box the focus comes back to is left once, when the clerk
            // moves on.
            Ui::ScriptedUi ui;
            ui.showRealBox();
            qotest::pressOnNextBox(Qt::Key_Return);
            Ui::MsgBox(QStringLiteral("A word from another window"));
            QCOMPARE(ui.messages(), QStringList{"A word from another window"});
            QCOMPARE(m_told.runs, QStringList());
            QVERIFY(WindowDriver(w).set("other", QStringLiteral("5")));
            break;
        }
        case End::LeftWhileHeld:
            handlers::setHeld(w, true);
            QVERIFY(WindowDriver(w).set("other", QStringLiteral("5")));
            handlers::setHeld(w, false);
            break;
        case End::Escape:
            // An edit open: the first Escape drops it, the next closes the window.
            if (grid->isEditing()) {
                WindowDriver::key(Qt::Key_Escape);
                QVERIFY(!grid->isEditing());
            }
            WindowDriver::key(Qt::Key_Escape);
            break;
        case End::FrameClosed: QVERIFY(frame->close()); break;
        case End::DeletedAlone: delete w.data(); break;
        case End::DeletedInArea: area.reset(); break;
        case End::DeletedInsideAnother: delete w.data(); break;
        }
        const bool left = how == End::LeftForAnotherBox || how == End::WindowOverThenLeft;
        QTRY_VERIFY(left || how == End::LeftWhileHeld || !w || !w->isVisible());
        QStringList ran;
        if (left) {
            if (box == QLatin1String("date"))
                ran = QStringList{QStringLiteral("date left")};
            else if (box == QLatin1String("number"))
                ran = QStringList{QStringLiteral("number finished")};
            else
                ran = QStringList{QStringLiteral("grid edit checked"), QStringLiteral("grid edit kept"),
                                  QStringLiteral("grid left")};
            for (QString& r : ran)
                r += QStringLiteral(" in the window");
        }
        QCOMPARE(m_told.runs, ran);
        if (left && grid)
            QCOMPARE(grid->textMatrix(1, 0),
                     box == QLatin1String("grid") ? QStringLiteral("1234") : QStringLiteral("name1"));
        QVERIFY(!m_told.ranAfterGone);
        delete w.data();
    }

private:
    Told m_told;
};

QTEST_MAIN(TestWindowHandlers)
#include "tst_window_handlers.moc"
