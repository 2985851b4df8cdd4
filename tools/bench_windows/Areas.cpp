// The window benchmark's areas: one line each, its cases in a file of its own.
#include "WindowBench.h"

namespace bench {

QList<WindowCase> reportWindowCases();

QList<WindowArea> windowAreas()
{
    return {
        {QStringLiteral("report windows"), reportWindowCases},
    };
}

} // namespace bench
