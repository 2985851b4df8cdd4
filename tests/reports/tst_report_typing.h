#pragma once
// What the tests of the report windows share: a report window opened by its
// name, a named control of a window, and a box typed over as the user does
// (a click into it, all selected, the keys).
#include "Keys.h"
#include "WindowRegistry.h"
#include "framework/ReportWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

namespace qotest {

template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

// The report window of that name, shown and made the active one.
inline std::unique_ptr<reports::ReportWindow> openReport(const QString& name)
{
    auto* w = qobject_cast<reports::ReportWindow*>(WindowRegistry::create(name, nullptr));
    std::unique_ptr<reports::ReportWindow> out(w);
    if (w && !showActive(w))
        qWarning("the report window did not become active");
    return out;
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
