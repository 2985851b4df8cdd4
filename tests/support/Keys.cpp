/*
 * Drives windows by keyboard as a person would: shows a window and waits for its lists, answers a
 * message box, moves the focus by Tab and types at a set pace. Timers do the work that must happen
 * while the test's own call is busy in an event loop.
 */
#include "Keys.h"

#include "platform/grid/GridFeed.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <memory>

namespace qotest {

bool showActive(QWidget* w)
{
    w->show();
    w->raise();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        return false;
    QElapsedTimer waited;
    waited.start();
    // Reads that are held would not finish by waiting, so they end the wait as well.
    while (GridFeed::readsUnderWay() > 0 && !GridFeed::readsHeld()) {
        if (waited.elapsed() > 300000) {
            qWarning("showActive: the lists of the window's opening have not come");
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

// Returns at once, so call it before the step that opens the box: the timer then fires inside the
// box's own event loop.
void pressOnNextBox(int key)
{
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, key, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* focus = QApplication::focusWidget();
        const bool ready = box && box->isVisible() && focus && box->isAncestorOf(focus);
        // At 20 ms a look, 250 looks give about five seconds. After that the key goes to the box
        // itself if there is one, else nowhere.
        if (!ready && ++*tries < 250)
            return;
        timer->stop();
        timer->deleteLater();
        if (ready)
            QTest::keyClick(focus, Qt::Key(key));
        else if (box)
            QTest::keyClick(box, Qt::Key(key));
    });
    timer->start(20);
}

bool tabTo(const char* name, bool backwards)
{
    const QString wanted = QLatin1String(name);
    // Bounded, since Tab goes round in a circle and may never meet the name.
    for (int i = 0; i < 60; ++i) {
        if (focusName() == wanted)
            return true;
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return focusName() == wanted;
}

QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

bool typeAtPace(QWindow* into, const QString& keys, int gapMs)
{
    int sent = 0;
    // The keys' timers end with this call: the keys a wait that gave up did
    // not see typed are never typed (nor counted in `sent`, gone by then).
    QObject typing;
    for (int i = 0; i < keys.size(); ++i) {
        const char ch = keys.at(i).toLatin1();
        // Each key has its own time from the start: with a gap of 50 the first three come at 50,
        // 100 and 150 ms.
        QTimer::singleShot(gapMs * (i + 1), &typing, [into = QPointer<QWindow>(into), ch, &sent] {
            if (!into)
                return;
            if (ch == '\r')
                QTest::keyClick(into, Qt::Key_Return);
            else
                QTest::keyClick(into, ch);
            ++sent;
        });
    }
    // A key may open a modal dialog whose loop keeps this call from returning; three seconds after
    // the last key's time, visible dialogs other than the target are rejected.
    QTimer::singleShot(gapMs * (int(keys.size()) + 1) + 3000, into, [into] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowHandle() != into)
                d->reject();
    });
    return QTest::qWaitFor([&] { return sent == keys.size(); }, 10000);
}

} // namespace qotest
