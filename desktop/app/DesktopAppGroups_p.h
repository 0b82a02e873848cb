#pragma once
// Groups of the application object's own steps, kept out of its class: each
// is a helper the application owns, working on the application's members.

#include "desktop/app/DesktopApp.h"

// The single instance and the requests other processes hand over: the
// channel, its messages, a command line passed on and the frame brought
// forward for it.
class CDesktopApp::InstanceRequests
{
public:
    explicit InstanceRequests(CDesktopApp &app)
        : m_app(app)
    {
    }
    // False when this process is not the one to run (another runs, or the
    // channel could not be had: said).
    bool checkSingleInstance();
    void onMessage(const QString &name, qint64 wParam);
    void processCommandText(const QString &text, qint64 wParam);
    void bringMainFrameForward();

private:
    CDesktopApp &m_app;
};

// Where the settings live and what they hold: the portable .ini file or the
// default environment, the damage found in the settings files, the
// program's settings and the password settings.
class CDesktopApp::SettingsSetup
{
public:
    explicit SettingsSetup(CDesktopApp &app)
        : m_app(app)
    {
    }
    bool prepareSettingsLocation();
    bool ReadPortableIni(const QString &path);
    // A settings file was set aside as damaged; told at the next chance.
    void noteDamage(const QString &report) { m_damage.append(report); }
    void tellSettingsDamage();
    void readSettings();
    void readPasswordSettings();

private:
    CDesktopApp &m_app;
    // What the settings files reported damaged, until it is shown.
    QStringList m_damage;
};

// The steps of the start: the instance and its settings, the start desktop
// chosen quietly, from the command line or by the start wizard, the offer to
// be the default browser, the desktop built and shown.
class CDesktopApp::Startup
{
public:
    explicit Startup(CDesktopApp &app)
        : m_app(app)
    {
    }
    bool startInstance();
    bool chooseQuietStartDesktop();
    bool chooseStartFile(pf::u32 *mask);
    bool runStartWizard(CStartWizard &wizard, const QString &proposed, bool checkStreams, int reasonFlags,
        const QString &reasonText);
    void askDefaultBrowser();
    bool BuildDesktop(pf::u32 mask);
    bool loadStartDesktop(pf::u32 mask);
    void ShowDesktop();

private:
    CDesktopApp &m_app;
};
