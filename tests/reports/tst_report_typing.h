#pragma once
// What the print tests of the report windows share: a named control of a
// window, and a box typed over as the user does (a click into it, all
// selected, the keys).
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace qotest {

template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

inline void typeOver(QWidget* box, const QString& keys)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f == box);
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f, keys);
}

} // namespace qotest
