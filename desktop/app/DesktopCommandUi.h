#pragma once
// The program's windows as the Desktop Manager's commands see them (the
// command hooks): the main frame, the address bar's edit, the engine and the
// desktop's opener, the application's desktop-file commands and the dialogs.
// The document makes one before its Desktop Manager and hands it over at
// once; the frame and the manager it serves come later (attach) and may go
// first, after which it answers as a program without windows.
//
// Ownership: the document owns it and keeps it alive as long as its Desktop
// Manager. Threading: the main thread only.

#include "desktop/manager/DesktopCommandHooks.h"

#include <QPointer>

class CDesktopApp;
class CDlgNotifyText;
class CDesktopKeyFilter;
class CCtrlXPAddressBarEdit;
class CShellBrowserEngine;
class CZR_MainFrame;
class CZRO_DesktopManager;
class QString;
class QWidget;

class CDesktopCommandUi final : public IDesktopFrame,
                                public IDesktopAddressEdit,
                                public IDesktopOpener,
                                public IDesktopFileCommands,
                                public IDesktopDialogs
{
public:
    explicit CDesktopCommandUi(CDesktopApp *app);
    ~CDesktopCommandUi() override;
    CDesktopCommandUi(const CDesktopCommandUi &) = delete;
    CDesktopCommandUi &operator=(const CDesktopCommandUi &) = delete;

    DesktopCommandHooks hooks() { return { *this, *this, *this, *this, *this }; }
    // The manager whose commands it serves: without the program's windows
    // (a document made without the application) it answers as a desktop
    // without them, and the pop-up menus' commands go to the manager.
    void serve(CZRO_DesktopManager *manager) { m_manager = manager; }
    // The main frame the commands act on, with the program around it.
    void attach(CZR_MainFrame *frame);

    // ---- the main frame
    void postCommand(unsigned id, qintptr lParam) override;
    void postSystemCommand(unsigned systemCommand) override;
    int frameState() const override;
    void raiseFrame() override;
    bool isFullScreen() const override;
    void setFullScreen(bool on) override;
    bool isStatusBarVisible() const override;
    void showStatusBar(bool show) override;
    QRect frameNormalGeometry() const override;
    void setFramePlacement(const QRect &rect, int showState) override;
    bool isFrameVisible() const override;
    void setFrameUpdatesEnabled(bool on) override;
    QByteArray saveFrameDockState(int version) const override;
    bool restoreFrameDockState(const QByteArray &state, int version) override;
    QString frameTitle() const override;
    void setFrameTitle(const QString &title) override;
    QWidget *popupOwner() const override;
    void runMenuCommand(unsigned id) override;
    QWidget *statusWindow() const override;
    bool modalRunning() const override;
    bool popupOpen() const override;
    bool clipboardOffers(const QString &mimeType) const override;
    bool inDialogWindow(QObject *target) const override;

    // ---- the address bar's edit
    QString addressText() const override;
    void setAddressText(const QString &text) override;
    bool addressTyped() const override;
    void clearAddressTyped() override;
    void markAddressTyped() override;
    void selectAddress() override;
    bool addressBarVisible() const override;
    bool addressHasFocus() const override;
    QWidget *addressEdit(QRect *globalRect) const override;
    void addressDropEnded() override;
    void showAddress(const QString &text, int kind) override;

    // ---- the engine and the opener
    bool engineSelectFolder(const QString &folder) override;
    void engineRefreshFolder(const QString &folder) override;
    void engineRefreshTree() override;
    bool engineInvokeVerb(const pf::u8 *list, const QByteArray &verb) override;
    int engineViewSetting(int n) const override;
    void setEngineViewSetting(int n, int value) override;
    bool engineArchiveType(int type) const override;
    bool setEngineArchiveType(int type, bool shown) override;
    bool engineArchiveWatching() const override;
    bool setEngineArchiveWatching(bool on) override;
    void engineApplyArchiveOptions() override;
    bool engineBusy() const override;
    bool openWithDesktop(const QString &target) override;

    // ---- the application's desktop-file commands
    bool isReadOnly() const override;
    void saveDesktop() override;
    void openDesktop() override;
    void saveDesktopAs() override;
    void newDesktop() override;
    void openRecentDesktop(int index) override;
    bool buildRecentDesktops(pf::ui::Menu *menu, pf::u32 first, pf::u32 last) override;
    void saveIfModified() override;
    bool setBusy(bool busy) override;
    void reloadDesktop() override;
    QString desktopName() const override;
    pf::u32 defaultBrowserState(pf::u32 mask) const override;
    void registerDefaultBrowser(pf::u32 word, pf::u32 changed) override;
    bool desktopProtected() const override;
    void setDesktopPassword(const QString &password) override;
    std::pair<int, int> autosave() const override;
    void setAutosave(int mode, int minutes) override;
    int handOverPage(const QString &text, bool toLinks) override;

    // ---- the dialogs
    int mailLinksDialog(MailLinkNode &root, int dialog, int includeComment) override;
    bool sendMail(const QString &subject, const QString &text) override;
    bool canSendMail() const override;
    int aboutDialog() override;
    void tipOfTheDay(bool forced) override;
    QString openLocation() override;
    void showWaitNotice(const QString &text) override;
    bool dialUpConnect(DialUpChoice &choice, const std::function<bool(const QString &)> &settings) override;
    QString folderDropDown(
        QWidget *anchor, const QString &root, const QString &current, int *width, int *height) override;
    QString folderTreeDropDown(QWidget *anchor, const QString &current, int height, unsigned flags) override;

private:
    CCtrlXPAddressBarEdit *edit() const;
    CShellBrowserEngine *engine() const;

    CDesktopApp *m_app;
    QPointer<CZR_MainFrame> m_frame;
    // A child of the frame: it goes with the frame if the frame goes first.
    QPointer<CDlgNotifyText> m_waitNotice;
    CZRO_DesktopManager *m_manager = nullptr;
    bool m_attached = false;
};

// Attaches the document's command hooks to its manager and frame, and
// installs the key filter on the application; the filter, owned by the
// frame, is answered so the document can detach it first.
CDesktopKeyFilter *InstallDesktopCommandUi(
    CDesktopCommandUi &ui, CZRO_DesktopManager *manager, CZR_MainFrame *frame);

// The manager's typed-URL history dropped down under a widget (the section
// link page's address, the links import, the engine's windows); the
// address chosen, empty when cancelled or without a history.
QString ShowUrlHistoryUnder(CZRO_DesktopManager *manager, QWidget *anchor);

// The active panel's location dragged out of the address bar as a link: a
// shell item as its folder gives it, a web address as an Internet
// shortcut; nothing for other locations or without an active panel.
void StartAddressDrag(CZRO_DesktopManager *manager, QWidget *source);
