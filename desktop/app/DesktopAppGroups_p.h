#pragma once
// Groups of the application object's own steps, kept out of its class:
// each is a set of functions over the application, with its members.

#include "desktop/app/DesktopApp.h"

// Where the settings live and what they hold: the portable .ini file or the
// default environment, the damage found in the settings files, the
// program's settings and the password settings.
struct CDesktopApp::SettingsSetup
{
    static bool prepareSettingsLocation(CDesktopApp &app);
    static bool ReadPortableIni(CDesktopApp &app, const QString &path);
    static void tellSettingsDamage(CDesktopApp &app);
    static void readSettings(CDesktopApp &app);
    static void readPasswordSettings(CDesktopApp &app);
};

// The steps of the start: the instance and its settings, the start desktop
// chosen quietly, from the command line or by the start wizard, the offer to
// be the default browser, the desktop built and shown.
struct CDesktopApp::Startup
{
    static bool startInstance(CDesktopApp &app);
    static bool chooseQuietStartDesktop(CDesktopApp &app);
    static bool chooseStartFile(CDesktopApp &app, pf::u32 *mask);
    static bool runStartWizard(CDesktopApp &app, CStartWizard &wizard, const QString &proposed,
        bool checkStreams, int reasonFlags, const QString &reasonText);
    static void askDefaultBrowser(CDesktopApp &app);
    static bool BuildDesktop(CDesktopApp &app, pf::u32 mask);
    static void ShowDesktop(CDesktopApp &app);
};
