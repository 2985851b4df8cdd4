#pragma once
// The main window of a station, shown maximized, with the windows of the
// given families registered (registerReportWindows, ...); the internet
// taken as there, and a confirmed exit ending no test run.
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "shell/mainwindow/frmMain.h"

#include <initializer_list>
#include <memory>

namespace qotest {

inline std::unique_ptr<frmMain> mainWindowShown(std::initializer_list<void (*)()> registers)
{
    WindowRegistry::clear();
    for (void (*add)() : registers)
        add();
    AppEnv::forceInternet(true);
    auto m = std::make_unique<frmMain>();
    m->quitOnExit = false;
    m->showMaximized();
    return m;
}

} // namespace qotest
