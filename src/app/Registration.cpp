#include "Registration.h"

#include "WindowRegistry.h"
#include "lists/ListWindows.h"
#include "settings/frmMsCommPW.h"

namespace {
template <class W> void add(const char* name)
{
    WindowRegistry::registerWindow(QLatin1String(name), [](QWidget* parent) -> QWidget* { return new W(parent); });
}
} // namespace

void RegisterAllWindows()
{
    // Record lists and lookups
    registerListWindows();

    // Weighbridge
    add<frmMsCommPW>("frmMsCommPW");
}
