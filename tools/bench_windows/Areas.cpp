// The window benchmark's areas: one line each, its cases in a file of its own.
#include "WindowBench.h"

namespace bench {

QList<WindowCase> reportWindowCases();
QList<WindowCase> listWindowCases();

QList<WindowArea> windowAreas()
{
    return {
        {QStringLiteral("report windows"), reportWindowCases},
        {QStringLiteral("long lists"), listWindowCases},
    };
}

} // namespace bench
