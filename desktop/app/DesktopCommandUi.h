#pragma once
// Gives the Desktop Manager's commands the program's windows (the command
// hooks) and installs its key filter on the application; the filter,
// owned by the frame, is answered so the document can detach it first.

class CDesktopApp;
class CDesktopKeyFilter;
class CZR_MainFrame;
class CZRO_DesktopManager;
class QString;
class QWidget;

CDesktopKeyFilter *InstallDesktopCommandUi(
    CZRO_DesktopManager *manager, CZR_MainFrame *frame, CDesktopApp *app);

// The manager's typed-URL history dropped down under a widget (the section
// link page's address, the links import, the engine's windows); the
// address chosen, empty when cancelled or without a history.
QString ShowUrlHistoryUnder(CZRO_DesktopManager *manager, QWidget *anchor);

// The active panel's location dragged out of the address bar as a link: a
// shell item as its folder gives it, a web address as an Internet
// shortcut; nothing for other locations or without an active panel.
void StartAddressDrag(CZRO_DesktopManager *manager, QWidget *source);
