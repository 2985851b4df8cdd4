#include "ProgramEnd.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace platform {

namespace {
bool g_forGood = false;
QList<QPointer<const QObject>> g_ending; // the main windows whose end has begun
} // namespace

void programEnds(const QObject* main)
{
    if (!main)
        g_forGood = true;
    else
        g_ending.append(main);
}

bool programEnding()
{
    if (g_forGood)
        return true;
    g_ending.removeAll(nullptr);
    return !g_ending.isEmpty();
}

} // namespace platform
