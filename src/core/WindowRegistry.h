#pragma once
// Windows by name and by document code. An earlier subsystem opens a window of
// a later one through here; the program registers every window at start-up.
// A window that is not registered answers with a clear message, never a crash.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace WindowRegistry {

using Factory = std::function<QWidget*(QWidget* parent)>;

void registerWindow(const QString& name, Factory factory);
// Registers a window class whose constructor takes the parent widget.
template <class W> void add(const char* name)
{
    registerWindow(QLatin1String(name), [](QWidget* parent) -> QWidget* { return new W(parent); });
}
// The entry window that opens a record of a document code (drill-down).
void registerDocument(const QString& dbc, const QString& windowName);

bool isRegistered(const QString& name);
// Every registered window's name, as registered, in alphabetical order.
QStringList names();
QString windowForDocument(const QString& dbc);

// A new instance of the window, or nullptr after telling the user that the
// window is not available.
QWidget* create(const QString& name, QWidget* parent = nullptr);
// The message shown for a window that is not available; it never names the
// window's class.
QString notAvailableText();

void clear(); // tests

} // namespace WindowRegistry
