/*
 * Registers each window class under a text equal to its class name; the five list names also match
 * the window texts in ListKind.cpp.
 */
#include "ListMasterWindows.h"

#include "ListMasters.h"
#include "core/WindowRegistry.h"
#include "masters/grouphelp/frmGrhelp.h"

void registerListMasterWindows()
{
    WindowRegistry::add<frmDistMast>("frmDistMast");
    WindowRegistry::add<frmTalukaMast>("frmTalukaMast");
    WindowRegistry::add<frmDcAppMast>("frmDcAppMast");
    WindowRegistry::add<frmSSPMast>("frmSSPMast");
    WindowRegistry::add<frmTerms>("frmTerms");
    WindowRegistry::add<frmGrhelp>("frmGrhelp");
}
