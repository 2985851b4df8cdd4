// The window benchmark's areas: one line each, its cases in a file of its own.
#include "WindowBench.h"

namespace bench {

QList<WindowCase> reportWindowCases(const WindowContext& cx);
QList<WindowCase> listWindowCases(const WindowContext& cx);
QList<WindowCase> openingWindowCases(const WindowContext& cx);
QList<WindowCase> everyOpeningCases(const WindowContext& cx);

QList<WindowArea> windowAreas()
{
    return {
        {QStringLiteral("report windows"), reportWindowCases},
        {QStringLiteral("long lists"), listWindowCases},
        {QStringLiteral("windows that read as they open"), openingWindowCases},
        {QStringLiteral("every window's opening"), everyOpeningCases},
    };
}

} // namespace bench
