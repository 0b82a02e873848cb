#pragma once
// The managers and stores of the open desktop that the Desktop Manager makes
// and owns (CreateDesktopObjects, DestroyManagers): the managers with a type
// code are its children in the object tree, the stores, the state history
// and the link tools are held here only. With them: the built-in icons' ids,
// the link tools' command range, and what ties the content objects to the
// skins and the Alias Manager to the desktop's links.

#include "desktop/content/ContentServices.h"
#include "desktop/text/Guid.h"

#include <array>
#include <memory>

class CDesktopToolbarContent;
class CInternetCleanup;
class CPageOptions;
class CRegHistoryEntries;
class CUrlHistoryDropDown;
class CZRO_AliasManager;
class CZRO_CabinetManager;
class CZRO_DesktopSettings;
class CZRO_DesktopState;
class CZRO_ExportImportManager;
class CZRO_FilterManager;
class CZRO_GraphicsManager;
class CZRO_LinkManager;
class CZRO_LoginManager;
class CZRO_PopupManager;
class CZRO_RSSManager;
class CZRO_SearchManager;
class CZRO_ShortcutManager;
class CZRO_SkinManager;
class CZRO_StateHistory;
class CZRO_StateManager;
class CZRO_TemplateManager;
class CZRO_ToolbarManager;
class CZR_BMPManager;
class CZR_Images;
class CZR_LinkToolList;
class CZR_RasManager;
class IDialUpDialogs;
class CZRO_DesktopManager;

class CDesktopManagerSet
{
public:
    explicit CDesktopManagerSet(CZRO_DesktopManager &owner);
    ~CDesktopManagerSet();
    CDesktopManagerSet(const CDesktopManagerSet &) = delete;
    CDesktopManagerSet &operator=(const CDesktopManagerSet &) = delete;

    // The built-in icons' ids, as LoadBuiltInIcons put them in the icon
    // store (zeroed by ClearManagers).
    static constexpr int builtInIconCount = 8;
    const CGuid &builtInIcon(int index) const { return m_builtInIcons[index]; }
    // The reserved id of an icon: first word the code, the others all ones.
    static CGuid reservedIconId(int code);

    CZRO_StateHistory *stateHistory() const { return m_stateHistory; }
    CUrlHistoryDropDown *urlHistory() const { return m_urlHistory; }
    CZR_BMPManager *bitmapManager() const { return m_bitmapManager; }
    CZRO_FilterManager *filterManager() const { return m_filterManager; }
    CZRO_LinkManager *linkManager() const { return m_linkManager; }
    CZRO_SkinManager *skinManager() const { return m_skinManager; }
    CZRO_TemplateManager *templateManager() const { return m_templateManager; }
    CZRO_StateManager *stateManager() const { return m_stateManager; }
    CZRO_ToolbarManager *toolbarManager() const { return m_toolbarManager; }
    CZRO_ShortcutManager *shortcutManager() const { return m_shortcutManager; }
    CZR_LinkToolList *linkTools() const { return m_linkTools; }
    CZRO_ExportImportManager *exportImportManager() const { return m_exportImportManager; }
    CZRO_AliasManager *aliasManager() const { return m_aliasManager; }
    CZRO_PopupManager *popupManager() const { return m_popupManager; }
    CZRO_LoginManager *loginManager() const { return m_loginManager; }
    CZRO_RSSManager *rssManager() const { return m_rssManager; }
    CZRO_SearchManager *searchManager() const { return m_searchManager; }
    CInternetCleanup *internetCleanup() const { return m_internetCleanup; }
    CZR_RasManager *rasManager() const { return m_rasManager.get(); }
    // The desktop-wide page-tab settings; made by CreateManagers, gone after
    // DestroyManagers.
    CPageOptions *pageOptions() const { return m_pageOptions.get(); }
    // The filter bar's recent expressions, kept in the program's profile
    // ("Filters History"); made by CreateManagers, written by DestroyManagers.
    CRegHistoryEntries *filterHistory() const { return m_filterHistory.get(); }
    CZRO_GraphicsManager *graphicsManager() const { return m_graphicsManager; }
    CZRO_DesktopSettings *desktopSettings() const { return m_desktopSettings; }
    CZRO_DesktopState *currentDesktop() const { return m_currentDesktop; }

    // What the content objects of this desktop need of the rest of the
    // program; its managers and the shell and links library calls are
    // this set's own.
    ContentServices &content();
    const ContentServices &content() const;

    // What the Toolbar Manager's object bars show (made with the manager).
    CDesktopToolbarContent *toolbarContent() const { return m_toolbarContent.get(); }

private:
    friend class CZRO_DesktopManager;
    // Deletes the managers and stores, the tools and web ones first.
    void deleteDesktopObjects();
    void dropToolAndWebManagers();
    // Takes the blocker away from the web views first.
    void dropPopupManager();
    // New skins made without a source copy the Template Manager's skin template.
    void bindSkinTemplate();
    // Gives the content objects the desktop's skins, window and options.
    void bindContentServices();
    // The alias file and the conversion options, once the managers exist.
    void loadAliases();
    CZRO_DesktopManager &m_dm;
    CZRO_StateHistory *m_stateHistory = nullptr;
    CUrlHistoryDropDown *m_urlHistory = nullptr;
    CZR_Images *m_iconStore = nullptr;
    CZR_BMPManager *m_bitmapManager = nullptr;
    CZRO_FilterManager *m_filterManager = nullptr;
    CZRO_LinkManager *m_linkManager = nullptr;
    CZRO_SkinManager *m_skinManager = nullptr;
    CZRO_TemplateManager *m_templateManager = nullptr;
    CZRO_CabinetManager *m_cabinetManager = nullptr;
    CZRO_StateManager *m_stateManager = nullptr;
    CZRO_ToolbarManager *m_toolbarManager = nullptr;
    CZRO_ShortcutManager *m_shortcutManager = nullptr;
    CZR_LinkToolList *m_linkTools = nullptr;
    CZRO_ExportImportManager *m_exportImportManager = nullptr;
    CZRO_AliasManager *m_aliasManager = nullptr;
    CZRO_PopupManager *m_popupManager = nullptr;
    CZRO_LoginManager *m_loginManager = nullptr;
    CZRO_RSSManager *m_rssManager = nullptr;
    CZRO_SearchManager *m_searchManager = nullptr;
    CInternetCleanup *m_internetCleanup = nullptr;
    // The connect dialog as the program's dialogs give it (outlives the manager).
    std::unique_ptr<IDialUpDialogs> m_dialUpDialogs;
    std::unique_ptr<CZR_RasManager> m_rasManager;
    std::unique_ptr<CPageOptions> m_pageOptions;
    std::unique_ptr<CRegHistoryEntries> m_filterHistory;
    // What the Toolbar Manager's object bars show (made with the manager).
    std::unique_ptr<CDesktopToolbarContent> m_toolbarContent;
    CZRO_GraphicsManager *m_graphicsManager = nullptr;
    CZRO_DesktopSettings *m_desktopSettings = nullptr;
    CZRO_DesktopState *m_currentDesktop = nullptr;
    std::array<CGuid, builtInIconCount> m_builtInIcons;
};
