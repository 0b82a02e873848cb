#pragma once
// The Alias Manager: the user's path aliases ("%UA_3%" for a folder,
// "%RM_1%" for a removable medium wherever it is mounted), kept in a file of
// their own ("Aliases.zra", one per user), and the tracking of removable
// media that mounts and unmounts the medium aliases.
//
// Alias file: a checksummed (32-bit byte sum at the end), compressed MFC
// archive: "Alias Data Ver.1.1", then the manager's record: byte 1; i32 ask
// before removing a medium, ask before removing a user alias, action for an
// added drive, action for inserted media, search at start-up; i32 N and N
// medium records; the id pool; i32 M and M user records; 26 bytes of drive
// types (A to Z). A wrong sum loads nothing and leaves the file; a file that
// cannot be read (wrong header, damaged data) is moved aside under a telling
// name and the aliases are reset in memory only. Saves go to a temporary
// file renamed over the old one, so a crash keeps the old file.
//
// Drives: a "drive" is a mount point with a letter from the platform's
// letter map ("C" is "/"); a medium is known by its volume serial. Scans run
// before every alias lookup, at most one per 2000 ms (an injectable clock);
// mount changes from the mount watch scan at once.
//
// Paths compare with case; alias names are upper-case tokens, looked up
// after upper-casing.
//
// Windows: the pages, dialogs and boxes go through IAliasManagerUi, made by
// the factory the widgets install; without one nothing is shown or asked.
//
// Threading: the main thread only (the mount watch posts to it).

#include "desktop/content/ContentServices.h"
#include "desktop/content/IAliasManagerUi.h"
#include "desktop/content/ZR_Alias.h"
#include "desktop/objects/ManagerObject.h"
#include "platform/fs/VolumeSerials.h"
#include "platform/shell/IdList.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CProgressSink;

namespace pf::fs {
class MountWatch;
}

class CZRO_AliasManager : public CManagerObject, public ContentServicesHolder
{
public:
    static constexpr pf::u8 storedVersion = 1;
    static constexpr int userIdCount = 999;
    static constexpr int scanInterval = 2000;
    // Drive types as the system gives them.
    enum DriveType : pf::u32 { NoRoot = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5 };
    // Drive events.
    enum DriveEvent : int {
        DriveRemoved = 0x80,
        DriveAdded = 0x100,
        MediaInserted = 0x20,
        MediaRemoved = 0x40,
        LabelChanged = 0x10000
    };
    // Results of LoadSaveFile.
    enum FileResult : int {
        FileOk = 1,
        FileFailed = 0,
        FileWrongVersion = -1,
        FileCancelled = -3,
        FileBadSum = -4,
        FileDenied = -5
    };

    // The services are not owned (null: nothing is shown).
    explicit CZRO_AliasManager(const DesktopServices &services);
    ~CZRO_AliasManager() override;

    void Serialize(pf::Archive &ar) override;
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    bool SaveEditState(int reserved) override;
    int GetImageIndex(bool selected) const override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;

    // ---- windows
    using UiFactory = std::function<std::unique_ptr<IAliasManagerUi>(CZRO_AliasManager *)>;
    // The widgets' factory for every manager made afterwards and for those
    // that have not made their windows yet.
    static void SetUiFactory(UiFactory factory);
    // Null without a factory.
    IAliasManagerUi *ui();
    // The six options as the pages show them.
    AliasOptions options() const;

    // ---- life
    bool Init(CZRO_BaseObject *desktopManager);
    // The alias file; the default is <user data>/Velunor Data/Aliases.zra.
    void SetFilePath(const QString &path) { m_filePath = path; }
    QString filePath() const;
    static QString defaultFilePath();
    // The path the program chose (portable settings, portable mode); empty
    // for the user's data folder.
    static void SetDefaultFilePath(const QString &path);
    int LoadSaveFile(bool load, CProgressSink *progress = nullptr, QWidget *window = nullptr);
    void Start();
    void Shutdown();

    // ---- queries
    CZR_Alias *FindAlias(const QString &name) const;
    QString GetAliasNameAt(int index) const;
    int aliasCount() const { return int(m_media.size() + m_users.size()); }
    CZR_Alias *ParseAliasToken(const QString &text, QString *token, QString *rest) const;
    QString GetAliasValue(const QString &text);
    pf::shell::IdList ExpandAliasPath(const QString &text);
    int CollectContractions(const QString &path, QStringList &names, QStringList &values);
    int FindUserAliasByPath(const QString &path) const;
    int FindRemovableMediaBySerial(pf::u32 serial) const;
    QString MakeAliasName(int kind) const;
    bool GetMediaInfo(const QString &root, QString *label, QString *serialText, pf::u32 *serial);
    int ListRemovableDrives(QStringList *roots);

    // ---- changes
    bool AddRemovableMedia(QWidget *window, const QString &name, const QString &root, const QString &comment);
    bool AddUserAlias(QWidget *window, const QString &name, const QString &path, const QString &comment);
    // Ask first while the class-wide ask flag of the kind is set.
    bool RemoveRemovableMedia(CZR_RemovableMediaAlias *alias, QWidget *window = nullptr);
    bool RemoveUserAlias(CZR_UserAlias *alias, QWidget *window = nullptr);
    bool EditRemovableMedia(CZR_RemovableMediaAlias *alias, QWidget *window = nullptr);
    bool EditUserAlias(CZR_UserAlias *alias, QWidget *window = nullptr);
    bool ShowAddRemovableMediaDialog(QWidget *window, const QString &root);
    bool ShowNewUserAliasDialog(QWidget *window);
    // The conversion dialog, then the links rewritten: the count, -1 after
    // Cancel. The texts come back as confirmed.
    int RunConversion(QWidget *window, QString &source, QString &target, bool sourceFixed, bool targetFixed);
    // RunConversion with both texts fixed (or, while s_askConvert is off,
    // the conversion at once), then the report.
    void ConvertPathToAlias(QWidget *window, const QString &path, const QString &alias);
    void ConvertAliasToPath(QWidget *window, const QString &alias, const QString &path);
    // Rewrites the links whose path is the source or lies below it to begin
    // with the target, with the auto-conversion off meanwhile; the count.
    int ConvertLinks(const QString &source, const QString &target);
    // A name the alias takes (the map re-keyed); false when another has it.
    bool RenameAlias(CZR_Alias *alias, const QString &name);
    void CountUsage();
    void RefreshUserAliasState();
    void MountKnownMedia();
    void ResetAll();

    // ---- tracking
    void ScanDrives(bool force = false);
    void OnDriveEvent(int code, QChar letter, bool startup);
    void OnNewDrive(const QString &root);
    void OnMediaInserted(const QString &root);
    // Tests give their own volumes and clock.
    void SetVolumeProvider(pf::fs::VolumeProvider *provider) { m_provider = provider; }
    void SetClock(std::function<pf::u64()> clock) { m_clock = std::move(clock); }
    // Called for an alias whose links changed availability (name, mounted).
    std::function<void(const QString &name, bool mounted)> refreshAliasLinks;
    // The Desktop Manager's walks over every link of the desktop; without
    // them the Link Manager's pool stands for the desktop.
    std::function<int(const QString &source, const QString &target)> markLinksWithPath;
    std::function<void(const QString &prefix, const std::function<void(const QString &)> &callback)>
        forEachLinkWithPrefix;
    // The profile's "Alias Auto Replace" from the three auto-conversion
    // options (predefined, media, user), written by SaveEditState.
    std::function<void(bool predefined, bool media, bool user)> saveAutoReplace;
    // The window a dialog of the tracking belongs to; null shows none.
    std::function<QWidget *()> mainWindow;
    pf::fs::DriveLetterMap &letters() { return m_letters; }
    int scanCount() const { return m_scans; }

    // ---- lists and options
    const std::vector<std::unique_ptr<CZR_RemovableMediaAlias>> &media() const { return m_media; }
    const std::vector<std::unique_ptr<CZR_UserAlias>> &users() const { return m_users; }
    const CZR_AliasIdPool &idPool() const { return m_pool; }
    int actionAdded = 2;
    int actionInserted = 2;
    bool searchAtStart = true;
    bool useMediaAliases = true;
    bool useUserAliases = true;
    static bool s_askRemoveMedia;
    static bool s_askRemoveUser;
    // The conversion dialog of the two fixed-text conversions; while off
    // they convert at once. For the program's run: the alias file holds
    // only the two removal flags.
    static bool s_askConvert;
    // The page shown when the properties were last closed.
    static int s_activeRow;
    static int s_activeTab;

private:
    struct Drive
    {
        pf::u32 type = 0;
        pf::u8 typeAtSave = 0;
        pf::u32 serial = 0;
        QString label;
    };
    pf::u32 driveTypeOf(QChar letter) const;
    QString rootOf(QChar letter) const { return m_letters.rootOf(letter); }
    void refreshVolumes();
    void resetDriveTable();
    void saveLetters() const;
    void loadLetters();
    bool enterName(CZR_Alias *alias);
    void error(QWidget *window, int textId, const QString &text) const;
    int message(QWidget *window, const QString &text, int titleId, unsigned style);
    bool askRemove(bool &askFlag, const QString &text, QWidget *window);
    int loadFile(CProgressSink *progress);
    int saveFile(CProgressSink *progress);
    void keepAside(const QString &path) const;

    std::vector<std::unique_ptr<CZR_RemovableMediaAlias>> m_media;
    std::vector<std::unique_ptr<CZR_UserAlias>> m_users;
    CZR_AliasIdPool m_pool;
    QHash<QString, CZR_Alias *> m_names;
    Drive m_drives[26];
    pf::u64 m_lastScan = 0;
    bool m_scanned = false;
    bool m_startup = true;
    bool m_stopped = false;
    int m_scans = 0;
    QString m_filePath;
    pf::fs::DriveLetterMap m_letters;
    pf::fs::VolumeProvider m_ownProvider;
    pf::fs::VolumeProvider *m_provider = &m_ownProvider;
    QList<pf::fs::VolumeWithSerial> m_volumes;
    std::function<pf::u64()> m_clock;
    std::unique_ptr<pf::fs::MountWatch> m_watch;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<IAliasManagerUi> m_ui;
    AliasOptions m_saved;
    bool m_closing = false;
};
