/*
 * Puts the six administration window classes into the window registry by name and finds the main
 * window that belongs to a widget.
 */
#include "AdminWindows.h"

#include "core/WindowRegistry.h"
#include "frmChangePassWord.h"
#include "frmChangeYear.h"
#include "frmNewYear.h"
#include "frmRemoveYear.h"
#include "frmUserMaster.h"
#include "frmUserMasterAllCmp.h"
#include "shell/mainwindow/frmMain.h"

#include <QApplication>

void registerAdminWindows()
{
    WindowRegistry::add<frmUserMasterAllCmp>("frmUserMasterAllCmp");
    WindowRegistry::add<frmUserMaster>("frmUserMaster");
    WindowRegistry::add<frmChangePassWord>("frmChangePassWord");
    WindowRegistry::add<frmChangeYear>("frmChangeYear");
    WindowRegistry::add<frmNewYear>("frmNewYear");
    WindowRegistry::add<frmRemoveYear>("frmRemoveYear");
}

frmMain* MainWindowOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* m = qobject_cast<frmMain*>(p))
            return m;
    // Reached when no parent is a frmMain, and also for a null w, which ends the loop above at
    // once; the first match among the top-level widgets is returned.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frmMain*>(top))
            return m;
    return nullptr;
}
