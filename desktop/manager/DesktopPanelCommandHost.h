#pragma once
// What the panels' commands ask of the Desktop Manager (IPanelCommandHost),
// answered from its managers and its command hooks.
//
// Ownership: the Desktop Manager owns it. Threading: the main thread only.

#include "desktop/panels/IPanelCommandHost.h"

#include <vector>

class CZRO_DesktopManager;

class CDesktopPanelCommandHost : public IPanelCommandHost
{
public:
    explicit CDesktopPanelCommandHost(CZRO_DesktopManager *manager)
        : m_manager(manager)
    {
    }

    CZRO_CabinetManager *cabinets() const override;
    CZRO_BaseObject *root(Root which) const override;
    void showObjectManager(
        CZRO_BaseObject *root, CZRO_BaseObject *select, int row, int tab, int titleId) override;
    bool deleteObject(CZRO_BaseObject *object) override;
    bool moveObject(CZRO_BaseObject *object, int delta) override;
    void saveIfModified() override;
    void postCommand(unsigned id, qintptr lParam) override;
    void whenEngineIdle(std::function<void()> call) override;
    bool isEngineBusy() const override;
    int searchOptions() const override;
    bool engineSelectFolder(const QString &folder) override;
    void engineRefreshFolder(const QString &folder) override;
    void engineRefreshTree() override;
    bool engineInvokeVerb(const pf::u8 *list, const QByteArray &verb) override;
    pf::IUserPrompts &prompts() override;
    void silenceStatus(bool silent) override { m_silent = silent; }
    bool isBlocked() const override;
    bool desktopEditingAllowed() const override;
    void knowMenuCommand(unsigned id) override;
    int extendedMenuSetting() const override;
    CPageOptions *pageOptions() const override;
    bool isPortableEdition() const override;
    bool autoPreview() const override;
    void addDesktopItems(pf::ui::Menu *menu, int x, int y) override;
    QString commandText(unsigned id) const override;
    void showPopupMenu(const pf::ui::Menu &menu, int x, int y, int pane) override;
    bool managerCommand(unsigned id, qintptr lParam) override;
    bool canManagerCommand(unsigned id) const override;
    bool hasLoginManager() const override;
    bool loginCommand(unsigned id, IPreviewer *previewer) override;
    bool playLogin(const QUuid &id, IPreviewer *previewer) override;
    bool fillLoginMenu(pf::ui::Menu *menu, unsigned first, unsigned last, bool logout) override;
    QUuid findLoginForUrl(const QString &url) const override;
    bool desktopHistoryStep(bool forward, bool run) override;
    bool clipboardOffers(const QString &mimeType) const override;
    CZRO_FilterManager *filterManager() const override;
    CZRO_SearchManager *searchManager() const override;
    QStringList filterHistory() const override;
    void addFilterHistory(const QString &text) override;
    PreviewSettings previewSettings() const override;
    int handOverPage(const QString &text, bool toLinks) override;
    bool isClosing() const override;
    void setPreviewLoading(bool loading) override { m_previewLoading = loading; }
    QWidget *previewerWindow() const override;
    QWidget *previewerStatusWindow() const override;
    bool addressBarHasFocus() const override;
    void raiseMainWindow() override;
    void showWaitNotice(const QString &text) override;
    void paneLooksChanged(CZR_Panel *panel) override;
    bool loadSiteIcons(CZR_Panel *panel, IPreviewer *previewer) override;
    ViewerValues viewerValues() const override;
    const CZR_LinkLibraryHost::Application *linkLibraryApplication() const override;
    pf::ComPtr<ILinkItemAccess> linksRoot() const override;
    pf::shell::IdList linksRootList() const override;
    CZRO_Skin *findSkin(const CGuid &guid, bool firstWhenNull) const override;
    void listPanelInSkin(CZRO_Skin *skin, ISkinPanel *panel, bool listed) override;
    bool isPreviewLoading() const { return m_previewLoading; }
    bool sendMailLinks(MailLinkNode &root, int dialog) override;
    bool canSendMailLinks() const override;

    bool isSilent() const { return m_silent; }
    // Whether comments go into the mails; 1 at start, never stored.
    int mailIncludeComment() const { return m_mailIncludeComment; }
    // Runs the calls that waited for the engine (its jobs have ended).
    void RunEngineIdleCalls();
    // Whether the engine is busy, for tests that stand in for its jobs.
    void setEngineBusyTest(std::function<bool()> test) { m_busyTest = std::move(test); }

private:
    CZRO_DesktopManager *m_manager;
    bool m_silent = false;
    bool m_previewLoading = false;
    std::vector<std::function<void()>> m_idleCalls;
    std::function<bool()> m_busyTest;
    int m_mailIncludeComment = 1;
    mutable CZR_LinkLibraryHost::Application m_linkLibrary;
};
