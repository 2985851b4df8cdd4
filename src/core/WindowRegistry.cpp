/*
 * Looks windows up in function-local maps that share one key form, trimmed and upper-cased, so "
 * frmexport" and "frmExport" reach the same entry. A document code leads to a window name, and
 * that name leads to the factory that builds the window.
 */
#include "WindowRegistry.h"

#include "platform/Ui.h"

#include <QHash>

namespace WindowRegistry {
namespace {
QHash<QString, Factory>& factories()
{
    static QHash<QString, Factory> f;
    return f;
}
// The names as registered, by key.
QHash<QString, QString>& registeredNames()
{
    static QHash<QString, QString> n;
    return n;
}
QHash<QString, QString>& documents()
{
    static QHash<QString, QString> d;
    return d;
}
// Window names and document codes are matched without regard to case.
QString key(const QString& s) { return s.trimmed().toUpper(); }
} // namespace

void registerWindow(const QString& name, Factory factory)
{
    // Registering a name again replaces the earlier factory and its shown spelling; both maps
    // change together, so names() and isRegistered() agree.
    factories().insert(key(name), std::move(factory));
    registeredNames().insert(key(name), name.trimmed());
}

void registerDocument(const QString& dbc, const QString& windowName) { documents().insert(key(dbc), windowName); }

bool isRegistered(const QString& name) { return factories().contains(key(name)); }

QStringList names()
{
    QStringList out = registeredNames().values();
    out.sort(Qt::CaseInsensitive);
    return out;
}

QString windowForDocument(const QString& dbc) { return documents().value(key(dbc)); }

QString notAvailableText() { return QStringLiteral("This window is not available yet."); }

QWidget* create(const QString& name, QWidget* parent)
{
    // An unknown name and a factory that returns nullptr end alike: the message, then nullptr for
    // the caller to check.
    const auto it = factories().constFind(key(name));
    QWidget* w = it == factories().constEnd() ? nullptr : (*it)(parent);
    if (!w)
        Ui::MsgBox(notAvailableText(), Ui::Icon::Information);
    return w;
}

void clear()
{
    factories().clear();
    registeredNames().clear();
    documents().clear();
}

} // namespace WindowRegistry
