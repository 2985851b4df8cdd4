// Linked into every test program (never into the program itself): the
// machine's printers are neither listed nor printed on, so a test runs alike
// on a machine with printers and on one without; a test that needs printers
// puts stand-ins in their place (Printers::setStandIn with a job folder).
#include "platform/print/Printers.h"

namespace {
const bool g_noMachinePrinters = [] {
    Printers::setStandIn({}, {});
    return true;
}();
} // namespace
