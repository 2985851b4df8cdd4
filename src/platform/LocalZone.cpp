#include "LocalZone.h"

#include <QtGlobal>

#include <ctime>

namespace LocalZone {

void readOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The file the C library reads when TZ is not set, named.
    qputenv("TZ", ":/etc/localtime");
    ::tzset();
}

} // namespace LocalZone
