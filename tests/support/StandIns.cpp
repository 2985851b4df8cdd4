/*
 * Registers simple windows with WindowRegistry under names the test chooses, and records what is
 * handed to them. The records sit in function-local statics that registerAs() resets, so a test
 * registers first, lets the program open the window, and then reads them.
 */
#include "StandIns.h"

#include "core/WindowRegistry.h"

namespace qotest {

GridOutputStandIn::GridOutputStandIn(QWidget* parent, const QString& name) : QDialog(parent) { setObjectName(name); }

void GridOutputStandIn::take(const contracts::GridOutputRequest& request)
{
    // Kept outside the dialog, so the test can read it after the dialog is gone.
    last() = request;
    ++taken();
}

contracts::GridOutputRequest& GridOutputStandIn::last()
{
    static contracts::GridOutputRequest r;
    return r;
}

int& GridOutputStandIn::taken()
{
    static int n = 0;
    return n;
}

void GridOutputStandIn::registerAs(const QString& name)
{
    last() = {};
    taken() = 0;
    WindowRegistry::registerWindow(name, [name](QWidget* parent) -> QWidget* { return new GridOutputStandIn(parent, name); });
}

BookStandIn::BookStandIn(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    // The QPointer turns null by itself when this window is deleted.
    last() = this;
}

QPointer<BookStandIn>& BookStandIn::last()
{
    static QPointer<BookStandIn> w;
    return w;
}

void BookStandIn::registerAs(const QString& name)
{
    last() = nullptr;
    WindowRegistry::registerWindow(name, [name](QWidget* parent) -> QWidget* { return new BookStandIn(parent, name); });
}

} // namespace qotest
