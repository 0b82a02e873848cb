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
