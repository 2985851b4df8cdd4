/*
 * Shows the wait pointer for a guard's lifetime, each guard remembering whether it pushed an
 * override of its own to take back.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

WaitCursor::WaitCursor()
{
    if (haveGui()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

WaitCursor::~WaitCursor()
{
    // After restoreAll() the stack is empty and this does nothing.
    if (m_set && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void WaitCursor::restoreAll()
{
    if (!haveGui())
        return;
    // Override cursors form a stack, and one restore takes off a single level.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
