#pragma once
// What the print tests of the report windows share: a named control of a
// window.
#include <QWidget>

namespace qotest {

template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

} // namespace qotest
