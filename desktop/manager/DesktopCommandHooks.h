#pragma once
// What the Desktop Manager's commands need of the program's windows, one
// interface per concern: the main frame, the address bar's edit, the engine
// and the desktop's opener, the application's desktop-file commands, and the
// dialogs. The program hands all five to the Desktop Manager when it makes
// it (desktop/app); tests give recording fakes. Each is a reference: a host
// that forgets one does not build.
//
// Ownership: the host owns the implementations and keeps them alive as long
// as the Desktop Manager. Threading: the main thread only.

#include "desktop/manager/IDesktopAddressEdit.h"
#include "desktop/manager/IDesktopDialogs.h"
#include "desktop/manager/IDesktopFileCommands.h"
#include "desktop/manager/IDesktopFrame.h"
#include "desktop/manager/IDesktopOpener.h"

struct DesktopCommandHooks
{
    IDesktopFrame &frame;
    IDesktopAddressEdit &addressBar;
    IDesktopOpener &opener;
    IDesktopFileCommands &application;
    IDesktopDialogs &dialogs;
};
