#pragma once
// The program's windows as a test gives them to a Desktop Manager: every
// command hook answers as a program without windows would and records what
// it was asked (the posted commands, the file commands, the addresses shown
// and opened). A test overrides the calls it watches; a program test that
// changes one call of the real windows derives from the Forwarding* kinds.

#include "desktop/manager/DesktopCommandHooks.h"

#include <QFileInfo>
#include <QStringList>

#include <functional>

#include <utility>
#include <vector>

class TestCommandUi : public IDesktopFrame,
                      public IDesktopAddressEdit,
                      public IDesktopOpener,
                      public IDesktopFileCommands,
                      public IDesktopDialogs
{
public:
    DesktopCommandHooks hooks() { return { *this, *this, *this, *this, *this }; }

    // ---- the main frame
    void postCommand(unsigned id, qintptr lParam) override { posted.emplace_back(id, lParam); }
    void postSystemCommand(unsigned command) override { systemCommands.push_back(command); }
    int frameState() const override { return state; }
    void raiseFrame() override { ++raised; }
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override { fullScreen = on; }
    bool isStatusBarVisible() const override { return statusBar; }
    void showStatusBar(bool show) override { statusBar = show; }
    QRect frameNormalGeometry() const override { return {}; }
    void setFramePlacement(const QRect &, int) override { }
    bool isFrameVisible() const override { return false; }
    void setFrameUpdatesEnabled(bool) override { }
    QByteArray saveFrameDockState(int) const override { return {}; }
    bool restoreFrameDockState(const QByteArray &, int) override { return false; }
    QString frameTitle() const override { return title; }
    void setFrameTitle(const QString &text) override { title = text; }
    QWidget *popupOwner() const override { return nullptr; }
    void runMenuCommand(unsigned id) override
    {
        menuCommands.push_back(id);
        if (runCommand)
            runCommand(id);
    }
    QWidget *statusWindow() const override { return nullptr; }
    bool modalRunning() const override { return false; }
    bool popupOpen() const override { return false; }
    bool clipboardOffers(const QString &) const override { return false; }
    bool inDialogWindow(QObject *) const override { return false; }

    // ---- the address bar's edit (none shown)
    QString addressText() const override { return address; }
    void setAddressText(const QString &text) override { address = text; }
    bool addressTyped() const override { return typed; }
    void clearAddressTyped() override { typed = false; }
    void markAddressTyped() override { typed = true; }
    void selectAddress() override { ++addressSelected; }
    bool addressBarVisible() const override { return false; }
    bool addressHasFocus() const override { return false; }
    QWidget *addressEdit(QRect *) const override { return nullptr; }
    void addressDropEnded() override { }
    void showAddress(const QString &text, int kind) override { shown.emplace_back(text, kind); }

    // ---- no engine: a folder is found when it exists; the archive options
    // are kept here
    bool engineSelectFolder(const QString &folder) override { return QFileInfo(folder).isDir(); }
    void engineRefreshFolder(const QString &) override { }
    void engineRefreshTree() override { }
    bool engineInvokeVerb(const pf::u8 *, const QByteArray &) override { return false; }
    int engineViewSetting(int) const override { return -1; }
    void setEngineViewSetting(int, int) override { }
    bool engineArchiveType(int type) const override
    {
        return type > 0 && type < 32 && (archiveTypes & (1u << type));
    }
    bool setEngineArchiveType(int type, bool show) override
    {
        if (type <= 0 || type >= 32 || engineArchiveType(type) == show)
            return false;
        archiveTypes ^= 1u << type;
        return true;
    }
    bool engineArchiveWatching() const override { return archiveWatching; }
    bool setEngineArchiveWatching(bool on) override { return std::exchange(archiveWatching, on) != on; }
    void engineApplyArchiveOptions() override { }
    bool engineBusy() const override { return false; }
    bool openWithDesktop(const QString &target) override
    {
        opened << target;
        return false;
    }

    // ---- the application
    bool isReadOnly() const override { return readOnly; }
    void saveDesktop() override { fileCommands << QStringLiteral("save"); }
    void openDesktop() override { fileCommands << QStringLiteral("open"); }
    void saveDesktopAs() override { fileCommands << QStringLiteral("save as"); }
    void newDesktop() override { fileCommands << QStringLiteral("new"); }
    void openRecentDesktop(int index) override { fileCommands << QStringLiteral("recent %1").arg(index); }
    bool buildRecentDesktops(pf::ui::Menu *, pf::u32, pf::u32) override { return false; }
    void saveIfModified() override { ++savesIfModified; }
    bool setBusy(bool on) override { return std::exchange(busy, on); }
    void reloadDesktop() override { ++reloads; }
    QString desktopName() const override { return {}; }
    pf::u32 defaultBrowserState(pf::u32) const override { return 0; }
    void registerDefaultBrowser(pf::u32, pf::u32) override { }
    bool desktopProtected() const override { return false; }
    void setDesktopPassword(const QString &) override { }
    std::pair<int, int> autosave() const override { return { 0, 10 }; }
    void setAutosave(int, int) override { }
    int handOverPage(const QString &, bool) override { return 2; }

    // ---- the dialogs: each one cancelled
    int mailLinksDialog(MailLinkNode &, int, int) override { return -1; }
    bool sendMail(const QString &, const QString &) override { return false; }
    bool canSendMail() const override { return mailer; }
    int aboutDialog() override { return 0; }
    void tipOfTheDay(bool) override { ++tips; }
    QString openLocation() override { return {}; }
    QString folderDropDown(QWidget *, const QString &, const QString &, int *, int *) override { return {}; }

    std::vector<std::pair<unsigned, qintptr>> posted;
    std::vector<unsigned> systemCommands;
    std::vector<unsigned> menuCommands;
    // Where the pop-up menus' commands run (the manager's OnCommand, as
    // without a frame); none: only written down.
    std::function<void(unsigned id)> runCommand;
    std::vector<std::pair<QString, int>> shown;
    QStringList opened;
    QStringList fileCommands;
    int state = Normal;
    bool fullScreen = false;
    bool statusBar = true;
    bool readOnly = false;
    bool typed = false;
    bool busy = false;
    bool archiveWatching = false;
    bool mailer = false;
    pf::u32 archiveTypes = 0;
    int raised = 0;
    int addressSelected = 0;
    int savesIfModified = 0;
    int reloads = 0;
    int tips = 0;
    QString title;
    QString address;
};

// A base first in a test manager's bases, so its command hooks are made
// before the manager and outlive it.
struct WithTestCommandUi
{
    TestCommandUi commandUi;
};
