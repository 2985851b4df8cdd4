// Every window the main menus and the toolbar open is registered by the
// program's registration, or is on the list of windows not built yet. That
// list only shrinks: a window on it that is registered, or that no menu or
// toolbar entry names any more, fails the test until its line goes.
#include "app/Registration.h"
#include "core/WindowRegistry.h"
#include "core/menu/MenuMap.h"

#include <QSet>
#include <QTest>

namespace {

// Named by the menus or the toolbar, not built yet. Remove a line when its
// window is registered; never add one.
const QSet<QString>& notBuiltYet()
{
    static const QSet<QString> names = {
    };
    return names;
}

// What is wrong with the menus' window names against the registered ones
// and the not-built-yet list, one line per fault; empty when all is well.
QStringList faults(const std::vector<QString>& targets, const QStringList& registered, const QSet<QString>& planned)
{
    QStringList out;
    const QSet<QString> known(registered.begin(), registered.end());
    const QSet<QString> named(targets.begin(), targets.end());
    for (const QString& t : targets)
        if (!known.contains(t) && !planned.contains(t))
            out << QStringLiteral("not registered: ") + t;
    for (const QString& p : planned) {
        if (known.contains(p))
            out << QStringLiteral("built, take it off the list: ") + p;
        if (!named.contains(p))
            out << QStringLiteral("no menu names it, take it off the list: ") + p;
    }
    out.sort();
    return out;
}

QStringList registeredNames()
{
    WindowRegistry::clear();
    RegisterAllWindows();
    const QStringList names = WindowRegistry::names();
    WindowRegistry::clear();
    return names;
}

} // namespace

class tst_RegistryComplete : public QObject {
    Q_OBJECT

private slots:
    void everyMenuWindowIsRegisteredOrPlanned()
    {
        const QStringList faultsFound = faults(menuTargets(), registeredNames(), notBuiltYet());
        QVERIFY2(faultsFound.isEmpty(), qPrintable(faultsFound.join(QLatin1Char('\n'))));
    }

    // The check itself: a menu entry naming a window nobody registered and
    // that is not on the list fails it, and so do stale lines of the list.
    void madeUpEntriesFail()
    {
        std::vector<QString> targets = menuTargets();
        const QStringList registered = registeredNames();
        targets.push_back(QStringLiteral("frmMadeUpWindow"));
        QCOMPARE(faults(targets, registered, notBuiltYet()),
                 QStringList{QStringLiteral("not registered: frmMadeUpWindow")});

        QSet<QString> planned = notBuiltYet();
        planned << QStringLiteral("frmMadeUpWindow");
        QCOMPARE(faults(targets, registered, planned), QStringList());
        planned << QStringLiteral("frmPMast") << QStringLiteral("frmNeverInAMenu");
        QCOMPARE(faults(targets, registered, planned),
                 (QStringList{QStringLiteral("built, take it off the list: frmPMast"),
                              QStringLiteral("no menu names it, take it off the list: frmNeverInAMenu")}));
    }
};

QTEST_MAIN(tst_RegistryComplete)
#include "tst_registry_complete.moc"
