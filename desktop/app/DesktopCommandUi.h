#pragma once
// Gives the Desktop Manager's commands the program's windows (the command
// hooks) and installs its key filter on the application; the filter,
// owned by the frame, is answered so the document can detach it first.

class CDesktopApp;
class CDesktopKeyFilter;
class CZR_MainFrame;
class CZRO_DesktopManager;

CDesktopKeyFilter *InstallDesktopCommandUi(
    CZRO_DesktopManager *manager, CZR_MainFrame *frame, CDesktopApp *app);
