#pragma once
// The program's set-up in the system at start and its clean-up at exit:
// the sibling libraries registered (in-process, pf::com::registerServer) and
// unregistered again, the archive library registered when asked (-a), and in
// portable mode (-m, or the program folder on a removable or CD-ROM volume)
// a self-contained environment: the user's settings restored from
// "UserReg.dat" beside the program (or portable defaults that point into the
// program's "Velunor Data" folder), the web profile's storage and the
// Favorites folder pointed into the program folder for the run (-r c, -r f:
// nothing is written), and at exit the settings saved back and every key of
// the run taken away.
//
// A sibling library the build does not make shows as not installed and
// fails nothing; one the build makes must be in the program folder, fit the
// program's version and give its class after registration.
//
// The exit clean-up runs only after a set-up that succeeded, and undoes only
// what this run did: the " Roamix" keys go only after "UserReg.dat" was
// saved (else they stay for the next start to save), the machine's archive
// key only when it was absent at start.
//
// Threading: the UI thread. Errors: message boxes (through the program's
// message function) and the results below.

#include "platform/core/Guid.h"
#include "platform/core/Types.h"

#include <QList>
#include <QString>

#include <functional>

class DesktopServices;

class QWidget;

class CPortableEnvironment
{
public:
    struct Sibling
    {
        QString library; // "VrLink.dll"
        pf::Guid clsid; // must be creatable after registration; null: none
        bool built = false; // the build makes it: its absence fails the start
        bool versioned = true; // its version must be the program's
    };
    // The application's side; unset members do nothing.
    struct Hooks
    {
        // The default-browser integration: the types (of the mask) that
        // hold, and registering `set` of `touch` for a program (empty: this).
        std::function<unsigned(unsigned mask)> integrationState;
        std::function<void(unsigned set, unsigned touch, const QString &program)> setIntegration;
        QWidget *owner = nullptr;
    };

    // `programFolder` empty: this program's folder. Its errors reach the
    // user through the services' prompts (not owned, outliving it; asked
    // for them only when it tells something).
    explicit CPortableEnvironment(const DesktopServices &services, QString programFolder = {});
    ~CPortableEnvironment();

    void SetPortableFlags(bool portable);
    // With a "Cookies" ("Favorites") folder in the program folder, the web
    // profile's storage (the Favorites folder) is that folder for this run.
    void RedirectCookiesFolder();
    void RedirectFavoritesFolder();
    // False ends the start (its message has been shown).
    bool SetupPortableEnvironment(bool portable, bool registerArchive, bool registerArchiveTypes);
    // Nothing and false unless the set-up succeeded.
    bool CleanupPortableEnvironment();
    bool LoadUserSettings();
    bool SaveUserSettings();
    // Registers or unregisters a library of the program folder; true when
    // its registration entry answered success.
    bool RunRegsvr32(const QString &library, bool unregister);
    // Entries matching "*.<extension>" in the folder; -1 when it is no folder.
    static int CountFilesWithExtension(const QString &folder, const QString &extension);

    bool isPortableMode() const { return m_bPortable || m_bRemovable; }
    bool isRemovable() const { return m_bRemovable; }
    bool isSetupDone() const { return m_bSetupDone; }
    bool archiveRegistered() const { return m_bArchiveRegistered; }
    bool freshPortableSettings() const { return m_bFreshPortableSettings; }
    QString programFolder() const { return m_strProgramFolder; }
    // The extensions this run took over, and those the installed archive
    // library had registered.
    pf::u32 registeredExtensions() const { return m_nRegisteredExtensions; }
    pf::u32 installedExtensions() const { return m_nInstalledExtensions; }
    void setProgramFolder(const QString &folder) { m_strProgramFolder = folder; }
    QString userSettingsPath() const;
    // The mount root of the program folder ("$DRIVE$").
    QString drive() const;

    // The sibling libraries registered in every mode (tests replace them).
    QList<Sibling> m_siblings;
    QString m_strArchiveLibrary = QStringLiteral("VrArchive.dll");
    Hooks m_hooks;
    // The volume roots and whether a root is removable or a CD-ROM (tests
    // give fixed ones); empty: the mounted volumes.
    std::function<bool(const QString &root)> m_isRemovableRoot;

private:
    const DesktopServices &m_services;
    bool present(const QString &library) const;
    // Points the folder into the program folder's `name` when that exists.
    bool redirect(int csidl, const QString &name);
    void showError(const QString &text);
    void writeDefaultSettings();
    void restoreBrowserIntegration();
    void deleteRunKeys();
    // The library whose file-type exports run: ours when this run registered
    // it, else the installed one; empty when there is none.
    QString archiveTypesLibrary() const;
    // Loads the library by name and calls the export; 0 when either is missing.
    static pf::u32 callArchiveExport(
        const QString &library, const char *name, const std::function<pf::u32(void *)> &call);
    template <class Fn, class Call>
    static pf::u32 CallArchiveExport(const QString &library, const char *name, Call call)
    {
        return callArchiveExport(
            library, name, [&](void *p) { return pf::u32(call(reinterpret_cast<Fn>(p))); });
    }

    QString m_strProgramFolder;
    bool m_bPortable = false;
    bool m_bRemovable = false;
    bool m_bDesktopKeyExisted = false;
    bool m_bArchiveKeyExisted = false;
    bool m_bMachineArchiveKeyExisted = false;
    bool m_bVolumesKeyExisted = false;
    bool m_bSetupDone = false;
    // The exit took the run's keys away: what the program's objects write
    // under them as they go (after the exit's save) goes too.
    bool m_bRunKeysTaken = false;
    bool m_bArchiveRegistered = false;
    pf::u32 m_nRegisteredExtensions = 0;
    // What the installed archive library has registered (read at set-up).
    pf::u32 m_nInstalledExtensions = 0;
    QString m_strInstalledArchiveLibrary;
    unsigned m_nInstalledIntegration = 0;
    QString m_strInstalledBrowserProgram;
    bool m_bCookiesRedirected = false;
    bool m_bFavoritesRedirected = false;
    bool m_bFreshPortableSettings = false;
    QList<QString> m_registered;
};
