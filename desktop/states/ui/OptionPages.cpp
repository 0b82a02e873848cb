/*
 * Builds the properties pages for the option nodes. RegisterOptionPages installs one factory,
 * which picks a builder by the node's dynamic type; the builder creates the pages over data inside
 * the node and wraps them in a COptionPageRows with a load callback. The pages keep working on
 * that data, so the node must outlive them. The callbacks hold QPointer guards, so a load after a
 * page is gone passes it over.
 */
#include "desktop/states/ui/OptionPages.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ui/DP_Options_Advanced.h"
#include "desktop/states/ui/DP_Options_Desktop.h"
#include "desktop/states/ui/DP_Options_History.h"
#include "desktop/states/ui/DP_Options_Internet.h"
#include "desktop/states/ui/DP_Options_LoadSave.h"
#include "desktop/states/ui/DP_Options_PageTabs.h"
#include "desktop/states/ui/DP_Options_PanelPreviewer.h"
#include "desktop/states/ui/DP_Options_Password.h"
#include "desktop/states/ui/DP_Options_Splitter.h"
#include "desktop/states/ui/DP_Options_Startup.h"
#include "desktop/states/ui/DP_Options_Viewers.h"
#include "desktop/states/ui/OptionPageRows.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"

#include <QFontDialog>
#include <QPointer>

namespace {

// This page gets its data through setBlock and loads with LoadFromBlock, so singlePage, which
// calls LoadFromCopies, doesn't fit it.
std::unique_ptr<IOptionPages> optionsPages(CZRO_OptionsNode *node, pf::IUserPrompts &prompts)
{
    auto *page = new CDP_Options_Desktop(prompts);
    page->setBlock(&node->block());
    QPointer<CDP_Options_Desktop> guard(page);
    // From the outside in, the braces are the list of rows, one row with caption and tip, its list
    // of pages, and one page with its own caption and tip. The ids turn into Text on the way.
    std::vector<COptionPageRows::Row> rows { { IDS_OPTIONS_ROW, IDS_OPTIONS_ROW_TIP,
        { { page, IDS_OPTIONS_ROW, IDS_OPTIONS_ROW_TIP } } } };
    return std::make_unique<COptionPageRows>(std::move(rows), [guard] {
        if (guard)
            guard->LoadFromBlock();
    });
}

// A node of one page in one row, both with the row's texts; the page
// loads from the node's copies.
template <class Page> std::unique_ptr<IOptionPages> singlePage(Page *page, int caption, int tip)
{
    // The guard keeps the concrete type, because LoadFromCopies is called on Page itself. Any page
    // class with that method can be used here.
    QPointer<Page> guard(page);
    std::vector<COptionPageRows::Row> rows { { caption, tip, { { page, caption, tip } } } };
    return std::make_unique<COptionPageRows>(std::move(rows), [guard] {
        if (guard)
            guard->LoadFromCopies();
    });
}

std::unique_ptr<IOptionPages> loadSavePages(CZRO_LoadSaveOptions *node, pf::IUserPrompts &prompts)
{
    // The folder chooser goes in as a function taking a title and a start folder, so the page
    // calls it without knowing which dialog is behind it.
    auto *page = new CDP_Options_LoadSave(
        &node->copies(),
        [](const QString &title, const QString &start) {
            return pf::ui::existingDirectory(nullptr, title, start);
        },
        prompts);
    return singlePage(page, IDS_LOADSAVE_ROW, IDS_LOADSAVE_ROW_TIP);
}

// Seven pages in three rows. Four work on the node's copies as a whole, the three tab pages on the
// pageTabs part, which they share.
std::unique_ptr<IOptionPages> internetPages(CZRO_InternetOptions *node)
{
    auto *browser = new CDP_Options_DefaultBrowser(&node->copies());
    auto *cleanup = new CDP_Options_Cleanup(&node->copies());
    auto *popups = new CDP_Options_Popups(&node->copies());
    auto *zoom = new CDP_Options_PageZoom(&node->copies());
    auto *tabs = new CDP_Options_PageTabs(&node->copies().pageTabs);
    auto *newTabs = new CDP_Options_NewTabs(&node->copies().pageTabs);
    auto *mouse = new CDP_Options_TabMouse(&node->copies().pageTabs);
    // The node is told of its cleanup page directly, besides the page's place in the rows.
    node->setCleanupPage(cleanup);
    // The guards are taken one by one because the pages can be destroyed separately; a single test
    // for all would stop the loading of those still alive.
    QPointer<CDP_Options_DefaultBrowser> browserGuard(browser);
    QPointer<CDP_Options_Cleanup> cleanupGuard(cleanup);
    QPointer<CDP_Options_Popups> popupsGuard(popups);
    QPointer<CDP_Options_PageZoom> zoomGuard(zoom);
    QPointer<CDP_Options_PageTabs> tabsGuard(tabs);
    QPointer<CDP_Options_NewTabs> newTabsGuard(newTabs);
    QPointer<CDP_Options_TabMouse> mouseGuard(mouse);
    // The order on screen comes from this list and not from the order of creation: the cleanup
    // page is made second but stands alone in the last row.
    std::vector<COptionPageRows::Row> rows {
        { IDS_INTERNET_GENERAL_ROW, IDS_INTERNET_GENERAL_ROW_TIP,
            { { browser, IDS_DEFAULT_BROWSER_PAGE, IDS_DEFAULT_BROWSER_PAGE_TIP },
                { popups, IDS_POPUPS_PAGE, IDS_POPUPS_PAGE_TIP },
                { zoom, IDS_ZOOM_PAGE, IDS_ZOOM_PAGE_TIP } } },
        { IDS_PAGE_TABS_ROW, IDS_PAGE_TABS_ROW_TIP,
            { { tabs, IDS_PAGE_TABS_SETTINGS, IDS_PAGE_TABS_SETTINGS_TIP },
                { newTabs, IDS_PAGE_TABS_NEW, IDS_PAGE_TABS_NEW_TIP },
                { mouse, IDS_PAGE_TABS_MOUSE, IDS_PAGE_TABS_MOUSE_TIP } } },
        { IDS_CLEANUP_ROW, IDS_CLEANUP_ROW_TIP, { { cleanup, IDS_CLEANUP_ROW, IDS_CLEANUP_ROW_TIP } } },
    };
    // Loading follows its own order, with cleanup before the tab pages. Every guard is tested just
    // before use.
    return std::make_unique<COptionPageRows>(std::move(rows),
        [browserGuard, cleanupGuard, popupsGuard, zoomGuard, tabsGuard, newTabsGuard, mouseGuard] {
            if (browserGuard)
                browserGuard->LoadFromCopies();
            if (popupsGuard)
                popupsGuard->LoadFromCopies();
            if (zoomGuard)
                zoomGuard->LoadFromCopies();
            if (cleanupGuard)
                cleanupGuard->LoadFromCopies();
            if (tabsGuard)
                tabsGuard->LoadFromCopies();
            if (newTabsGuard)
                newTabsGuard->LoadFromCopies();
            if (mouseGuard)
                mouseGuard->LoadFromCopies();
        });
}

std::unique_ptr<IOptionPages> splitterPages(CZRO_SplitterOptions *node)
{
    // Runs a modal font dialog that starts from the current font. An accepted choice is converted
    // back to a LogFont; a cancelled dialog gives an empty optional, which tells the page that
    // nothing was chosen.
    auto *page = new CDP_Options_Splitter(&node->copies(), [](const pf::ui::LogFont &current) {
        QFontDialog dialog;
        dialog.setCurrentFont(pf::ui::fontFromLogFont(current));
        return pf::ui::execModal(&dialog) == QDialog::Accepted
            ? std::optional(pf::ui::logFontFromFont(dialog.selectedFont()))
            : std::nullopt;
    });
    // Row and page have different texts here, while singlePage uses one pair for both, so the rows
    // are built by hand.
    QPointer<CDP_Options_Splitter> guard(page);
    std::vector<COptionPageRows::Row> rows { { IDS_SPLITTER_ROW, IDS_SPLITTER_ROW_TIP,
        { { page, IDS_SPLITTER_GENERAL, IDS_SPLITTER_GENERAL_TIP } } } };
    return std::make_unique<COptionPageRows>(std::move(rows), [guard] {
        if (guard)
            guard->LoadFromCopies();
    });
}

// The Viewer node's three rows: the order, the extensions and the panel
// previewer, each a page with its row's texts.
std::unique_ptr<IOptionPages> viewerPages(CZRO_ViewerOptions *node, pf::IUserPrompts &prompts)
{
    // The order and extensions pages share the node's one viewers object, so both work on the same
    // data; the previewer page uses the copies instead.
    auto *order = new CDP_Options_ViewerOrder(&node->viewers());
    auto *extensions = new CDP_Options_Extensions(&node->viewers(), prompts);
    auto *preview = new CDP_Options_PanelPreviewer(&node->copies());
    QPointer<CDP_Options_ViewerOrder> orderGuard(order);
    QPointer<CDP_Options_Extensions> extensionsGuard(extensions);
    QPointer<CDP_Options_PanelPreviewer> previewGuard(preview);
    std::vector<COptionPageRows::Row> rows {
        { IDS_VIEWER_ORDER_ROW, IDS_VIEWER_ORDER_ROW_TIP,
            { { order, IDS_VIEWER_ORDER_ROW, IDS_VIEWER_ORDER_ROW_TIP } } },
        { IDS_EXTENSIONS_ROW, IDS_EXTENSIONS_ROW_TIP,
            { { extensions, IDS_EXTENSIONS_ROW, IDS_EXTENSIONS_ROW_TIP } } },
        { IDS_PANEL_PREVIEWER_ROW, IDS_PANEL_PREVIEWER_ROW_TIP,
            { { preview, IDS_PANEL_PREVIEWER_ROW, IDS_PANEL_PREVIEWER_ROW_TIP } } },
    };
    // The three pages load in row order, each only if it still exists.
    return std::make_unique<COptionPageRows>(std::move(rows), [orderGuard, extensionsGuard, previewGuard] {
        if (orderGuard)
            orderGuard->LoadFromCopies();
        if (extensionsGuard)
            extensionsGuard->LoadFromCopies();
        if (previewGuard)
            previewGuard->LoadFromCopies();
    });
}

} // namespace

void RegisterOptionPages(pf::IUserPrompts &prompts)
{
    // The factory keeps this pointer for as long as it is installed, so it is used long after this
    // call has returned.
    pf::IUserPrompts *p = &prompts;
    // The casts are tried from top to bottom and the first match wins. If a node class is ever
    // derived from another one in this list, the derived class must be tested first, or it would
    // get its base's pages.
    COptionNode::setPagesFactory([p](COptionNode *node) -> std::unique_ptr<IOptionPages> {
        if (auto *options = dynamic_cast<CZRO_OptionsNode *>(node))
            return optionsPages(options, *p);
        if (auto *history = dynamic_cast<CZRO_HistoryOptions *>(node))
            return singlePage(
                new CDP_Options_History(&history->copies()), IDS_HISTORY_ROW, IDS_HISTORY_ROW_TIP);
        if (auto *startup = dynamic_cast<CZRO_StartupOptions *>(node))
            return singlePage(
                new CDP_Options_Startup(&startup->copies()), IDS_STARTUP_ROW, IDS_STARTUP_ROW_TIP);
        if (auto *password = dynamic_cast<CZRO_PasswordOptions *>(node))
            return singlePage(
                new CDP_Options_Password(&password->copies()), IDS_PASSWORD_ROW, IDS_PASSWORD_ROW_TIP);
        if (auto *loadSave = dynamic_cast<CZRO_LoadSaveOptions *>(node))
            return loadSavePages(loadSave, *p);
        if (auto *internet = dynamic_cast<CZRO_InternetOptions *>(node))
            return internetPages(internet);
        if (auto *splitter = dynamic_cast<CZRO_SplitterOptions *>(node))
            return splitterPages(splitter);
        // The page class for this node is CDP_Options_Switching; its name doesn't follow the
        // node's.
        if (auto *drops = dynamic_cast<CZRO_DragDropOptions *>(node))
            return singlePage(
                new CDP_Options_Switching(&drops->copies()), IDS_DRAGDROP_ROW, IDS_DRAGDROP_ROW_TIP);
        if (auto *advanced = dynamic_cast<CZRO_AdvancedOptions *>(node))
            return singlePage(
                new CDP_Options_Advanced(&advanced->copies()), IDS_ADVANCED_ROW, IDS_ADVANCED_ROW_TIP);
        if (auto *viewer = dynamic_cast<CZRO_ViewerOptions *>(node))
            return viewerPages(viewer, *p);
        // A node of any other type gets no pages. A null node ends here too, as every dynamic_cast
        // of null gives null.
        return nullptr;
    });
}
