#include "Keys.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <memory>

namespace qotest {

bool showActive(QWidget* w)
{
    w->show();
    w->raise();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

void pressOnNextBox(int key)
{
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, key, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* focus = QApplication::focusWidget();
        const bool ready = box && box->isVisible() && focus && box->isAncestorOf(focus);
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

} // namespace qotest
