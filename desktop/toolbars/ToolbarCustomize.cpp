// The Toolbar Manager around its customisation pages: the pages in the
// properties dialog, the customisation mode while the Toolbars or General
// page shows, applying and cancelling the pages' copies, and the reset
// operations of buttons, bars, texts and the command-usage counts.

#include "desktop/toolbars/ZRO_ToolbarManager.h"

#include "commands/CommandIds.h"
#include "desktop/content/SkinSettings.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/MessageDialogs.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/IToolbarFrame.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/QXHToolBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "platform/core/IUserPrompts.h"
#include "platform/registry/Profile.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/Look.h"
#include "platform/ui/bars/Rebar.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarMenuButton.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Customize.h"
#include "strings/VrDesktop.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCustomize, "vr.desktop.toolbars.customize")

using namespace pf::ui;
using pf::commandSubString;
using pf::loadString;

namespace {

// A static inside the function exists from the first call, whatever the order in which other
// static objects are made. While the factory is empty, CreatePropertyPages makes no pages.
CZRO_ToolbarManager::PagesFactory &pagesFactory()
{
    static CZRO_ToolbarManager::PagesFactory factory;
    return factory;
}

// SetCustomizeMode calls this hook with the new mode; an empty one is skipped.
std::function<void(bool)> &customizeHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

// The row and tab showing when the pages were last released, -1 until then. They belong to the
// program, not to one manager, and are not stored between runs here.
int s_lastRow = -1;
int s_lastTab = -1;

// Every "%s" in the string is replaced in one pass, so a "%s" inside the name itself stays as it
// is. "Reset %s?" with the name "Views" gives "Reset Views?".
QString withName(int format, const QString &name)
{
    return loadString(format).replace(QStringLiteral("%s"), name);
}

// Takes everything from the first user command to the last state command as one span. Their labels
// come from the user's own tools and states, not from the string table, so the text reset must
// leave them alone.
bool isUserOrStateCommand(pf::u32 id)
{
    return id >= dynmenu::userCommandFirst && id <= ID_STATE_LAST;
}

// Called after a change to a bar's buttons. The layout comes first, so that the frame and those
// who listen to the bar find its new arrangement.
void relayout(ToolBar *bar)
{
    bar->AdjustLayout();
    if (IToolbarFrame *frame = CZRO_ToolbarManager::frame())
        frame->barChanged(bar);
    bar->notifyChanged();
}

CToolbarHooks::ButtonAppearanceEditor &appearanceEditor()
{
    static CToolbarHooks::ButtonAppearanceEditor editor;
    return editor;
}

bool isStateCommand(pf::u32 id)
{
    return id >= ID_STATE_FIRST && id <= ID_STATE_LAST;
}

bool isUserCommand(pf::u32 id)
{
    return id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast;
}

// Something to show as the image: a kit image, an icon of the store, or the
// icon a user command draws itself.
bool hasAnImage(const ToolbarButton *b)
{
    // A user command whose tool no longer exists falls through to the ordinary test for a kit
    // image or a store icon.
    if (isUserCommand(b->m_id) && BarKit::instance().userTools()
        && BarKit::instance().userTools()->findTool(b->m_id))
        return true;
    return b->GetImage() >= 0 || !(ToolbarButtonIconGuid(b) == CGuid());
}

std::function<void()> &beepHook()
{
    static std::function<void()> hook;
    return hook;
}

// The slot gives up its use of its bitmap and takes one of the new one.
void replaceBitmapUse(CGuid &slot, const CGuid &value)
{
    // The slot keeps what addBitmapUse returns. SaveEditState calls this only for a different
    // bitmap; with the same one, the use would be given up before it is taken again.
    releaseBitmapUse(slot);
    slot = addBitmapUse(value);
}

void beep()
{
    if (const auto &hook = beepHook())
        hook();
}

// The texts of the menu button's commands (nested pop-ups too) that differ
// from the command table's; unless counting only, they take the table's.
int ResetMenuButtonTexts(ToolbarMenuButton *button, bool countOnly, int *count)
{
    // The recursion passes the result of a cast, so an item without a command that is no menu
    // button ends here and adds nothing.
    if (!button)
        return 0;
    int differences = 0;
    for (const std::unique_ptr<ToolbarButton> &item : button->commands()) {
        // Counts each item, separators and pop-ups included, and adds to the caller's number,
        // which must therefore be set beforehand.
        if (count)
            ++*count;
        if (item->IsSeparator())
            continue;
        if (item->m_id == 0 || item->m_id == ToolbarButton::noCommand) {
            differences
                += ResetMenuButtonTexts(dynamic_cast<ToolbarMenuButton *>(item.get()), countOnly, count);
            continue;
        }
        if (isUserOrStateCommand(item->m_id))
            continue;
        // Menu items use the second part of the command string; toolbar buttons use the third. An
        // empty part means the table has no text, and the item keeps its own.
        const QString text = commandSubString(loadString(int(item->m_id)), 2);
        if (!text.isEmpty() && text != item->m_text) {
            ++differences;
            if (!countOnly)
                item->m_text = text;
        }
    }
    return differences;
}

} // namespace

void CZRO_ToolbarManager::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

void CToolbarHooks::setCustomizeModeHook(std::function<void(bool)> hook)
{
    customizeHook() = std::move(hook);
}

void CToolbarHooks::setBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

// Hands out a reference on purpose: askQuestion writes the "don't show again" answer straight into
// these switches, which then holds for later questions.
CToolbarHooks::Warnings &CToolbarHooks::warnings()
{
    static Warnings w;
    return w;
}

int CToolbarHooks::rememberedRow()
{
    return s_lastRow;
}

int CToolbarHooks::rememberedTab()
{
    return s_lastTab;
}

// The ask switch goes in and out: it becomes false when the box was ticked. Answering No with the
// box ticked returns false and also turns the question off. The function does not test the switch
// itself, so callers check it first.
bool CToolbarCustomizing::askQuestion(int textId, const QString &text, bool &ask, unsigned style)
{
    bool dontShow = false;
    const int answer = m_manager.prompts().askDontShow(
        { .text = text, .textId = textId, .style = style, .dialogId = messagedialog::WarningQuestion },
        &dontShow);
    // Escape leaves the box unread.
    if (answer != pf::ui::IDCANCEL)
        ask = !dontShow;
    // Yes and OK both count as agreement, so the same function serves questions and plain notices.
    return answer == pf::ui::IDYES || answer == pf::ui::IDOK;
}

int CZRO_ToolbarManager::GetImageIndex(bool) const
{
    return 8;
}

bool CToolbarCustomizing::IsCustomizing()
{
    return BarKit::instance().isCustomizeMode();
}

bool CToolbarCustomizing::CanResetBar(const ToolBar *bar)
{
    return bar && bar->CanBeRestored();
}

// With full false the kit's mode stays as it is, but the hook still runs and the bars are still
// updated. The shell menu buttons come back only when none are there, so that switching off twice
// does not add them twice.
bool CToolbarCustomizing::SetCustomizeMode(bool on, bool full)
{
    BarKit &kit = BarKit::instance();
    // A shell view's menus are no bar buttons to customise: off while the
    // mode is on, back after it.
    if (on && full)
        m_manager.shellMenus().RemoveInPlaceMenuButtons();
    else if (!on && m_manager.shellMenus().extraButtonCount() == 0)
        m_manager.shellMenus().AddInPlaceMenuButtons();
    if (full)
        kit.setCustomizeMode(on);
    if (const auto &hook = customizeHook())
        hook(on);
    // An insertion mark left from a drag must not outlive the change of mode.
    for (ToolBar *bar : m_manager.barSet().bars()) {
        bar->setInsertIndex(-1);
        bar->notifyChanged();
    }
    return true;
}

// ---- the pages

void CZRO_ToolbarManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    // A second call while the pages exist does nothing, so the edits in progress are not
    // overwritten.
    if (!pagesFactory() || m_customizing.m_pages)
        return;
    // The catalogue, the snapshot and the page data are filled before the factory runs, so the
    // pages find them ready. If a step throws, the pages and the catalogue are dropped again and
    // the dialog goes on without them.
    try {
        m_catalog.Build();
        SnapshotOptions();
        ConnectPages();
        m_customizing.m_bPagesGoingAway = false;
        m_customizing.m_bPagesChanged = false;
        m_customizing.m_pages = pagesFactory()(this, dialog);
    } catch (const std::exception &e) {
        qCWarning(lcCustomize) << "the customisation pages could not be made:" << e.what();
        m_customizing.m_pages.reset();
        m_catalog.RemoveAll();
        return;
    }
    m_customizing.setPagesOpen(true);
    if (!dialog)
        return;
    // The tab shown when the pages were last released comes back.
    int row = -1, tab = -1;
    m_customizing.m_pages->activeTab(dialog, &row, &tab);
    // The remembered tab is already showing, so there is nothing to switch.
    if (row == s_lastRow && tab == s_lastTab && row >= 0 && tab >= 0)
        return;
    // At first opening both values are -1, which leads to row 0, tab 0.
    const bool valid = s_lastRow >= 0 && s_lastTab >= 0;
    m_customizing.m_pages->openOnTab(dialog, valid ? s_lastRow : 0, valid ? s_lastTab : 0);
}

void CToolbarCustomizing::LoadToolbarOptionsCopy()
{
    const BarKit &kit = BarKit::instance();
    CToolbarPagesData &d = m_pageData;
    // One index holds two settings, and the rebar wins: 2 for the rebar whatever the look, 1 for
    // the 2000 look without it, otherwise 0.
    d.styleIndex = m_manager.m_bUseReBar ? 2 : (Look::current().look2000() ? 1 : 0);
    // Packs two switches into one number: large images with small icons give 2, small images with
    // large icons 1, both large 3.
    d.sizeIndex = 2 * int(m_manager.m_bLargeImages) + int(m_manager.m_bKitLargeIconsAtBuild);
    d.colorIndex = m_manager.m_bHotImages ? 1 : 0;
    d.tooltips = kit.options.showTooltips;
    d.shortcutsInTooltips = kit.options.showShortcutKeys;
}

// Copies the current settings into the data the pages edit. RestoreEditState calls it again to
// throw edits away, so a setting added to SaveEditState needs its line here too.
void CZRO_ToolbarManager::ConnectPages()
{
    BarKit &kit = BarKit::instance();
    CToolbarPagesData &d = m_customizing.pageData();
    m_customizing.LoadToolbarOptionsCopy();
    d.useBackground = m_bToolbarBackground;
    d.background = m_guidToolbarBackground;
    d.look = m_nMenuLook;
    d.lookBitmap = m_guidMenuBackground;
    d.font = kit.menuFont;
    d.highlight = kit.options.hotTextColor;
    d.animation = kit.options.menuAnimation;
    d.shadows = kit.options.menuShadows;
    d.recentlyUsed = kit.options.recentlyUsedMenus;
    d.fullMenuDelay = kit.options.showAllMenusAfterDelay;
    d.shortcutBarPosition = m_nShortcutBarPosition;
    d.cabinetNoInstantSelect = m_bCabinetNoInstantSelect;
    d.drawerNoInstantSelect = m_bDrawerNoInstantSelect;
    d.addressWidth = m_nAddressWidth;
    d.showGoButton = m_bShowGoButton;
    // The page holds this switch as a choice of 0 or 1; SaveEditState turns 1 back into true.
    d.openMode = m_bOpenFoldersInWindow ? 1 : 0;
    d.userCmdNoAutoSelect = m_bUserCmdNoAutoSelect;
    d.checkSubfolderContent = m_bCheckSubfolderContent;
    d.basicCommands = m_lstBasicCommands;
}

// Notes the values a cancel goes back to. ApplyGeneralPage changes the toolbar options before the
// final save, so the page copy alone could not bring them back. SaveEditState takes a new
// snapshot, which makes each save the new point of return.
void CZRO_ToolbarManager::SnapshotOptions()
{
    const BarKit &kit = BarKit::instance();
    CToolbarOptionSnapshot &snapshot = m_customizing.optionSnapshot();
    snapshot.look2000 = Look::current().look2000();
    snapshot.tooltips = kit.options.showTooltips;
    snapshot.shortcutsInTooltips = kit.options.showShortcutKeys;
    snapshot.largeIcons = kit.options.largeIcons;
    snapshot.menuAnimation = kit.options.menuAnimation;
    snapshot.addressWidth = m_nAddressWidth;
    snapshot.largeImages = m_bLargeImages;
    snapshot.useReBar = m_bUseReBar;
    snapshot.hotImages = m_bHotImages;
}

void CZRO_ToolbarManager::OnAddressWidthChanged(int width)
{
    // Width changes outside the customisation mode are ignored here, as are those
    // SetAddressBarWidth turns down.
    if (!CToolbarCustomizing::IsCustomizing() || !SetAddressBarWidth(width))
        return;
    // The Bars page shows the dragged width, so that applying it keeps it.
    m_customizing.pageData().addressWidth = m_nAddressWidth;
    // The page is marked as changed because SaveEditState takes the width only from a marked page.
    if (m_customizing.m_pages) {
        m_customizing.m_pages->reload(ToolbarPage::BarOptions, true);
        m_customizing.m_pages->markChanged(ToolbarPage::BarOptions);
    }
}

bool CZRO_ToolbarManager::ApplyPage(CCtrlTab2DDlgPage *page)
{
    const bool changed = ApplyGeneralPage(page);
    // This flag makes ReleasePropertyPages save when the dialog closes.
    if (changed)
        m_customizing.m_bPagesChanged = true;
    return changed;
}

bool CZRO_ToolbarManager::ApplyGeneralPage(CCtrlTab2DDlgPage *page)
{
    if (!m_customizing.m_pages)
        return false;
    const ToolbarPage kind = m_customizing.m_pages->kindOf(page);
    // The page kinds differ in when they take effect. Those that return false have nothing to
    // apply here; the default ones only mark the manager as modified and wait for SaveEditState;
    // the toolbar options are taken over at once below.
    switch (kind) {
    case ToolbarPage::GeneralCommands:
    case ToolbarPage::UserCommands:
    case ToolbarPage::Toolbars:
    case ToolbarPage::None:
        return false;
    case ToolbarPage::ToolbarOptions:
        break;
    default:
        SetModified();
        return true;
    }
    const CToolbarPagesData &d = m_customizing.pageData();
    BarKit &kit = BarKit::instance();
    CToolbarHooks::Warnings &w = CToolbarHooks::warnings();
    bool changed = false;
    bool reload = false;
    // Each question is asked only when the value differs from what the bars
    // were built with: going back to it needs no reload.
    if (d.rebar() != m_bUseReBar) {
        // Two comparisons: with the setting, to see whether anything changed, and with the running
        // bars, to see whether a reload is needed. If the bars run without a rebar, the rebar was
        // chosen earlier and is now taken back, the setting changes without a question.
        if (d.rebar() != m_bReBarActive && w.rebarStyle
            && !m_customizing.askQuestion(
                IDS_ASK_TOOLBAR_STYLE, loadString(IDS_ASK_TOOLBAR_STYLE), w.rebarStyle)) {
            reload = true;
        } else {
            m_bUseReBar = d.rebar();
            changed = true;
        }
    }
    // Rebar and look come from the same choice on the page, so a refused rebar change leaves the
    // look alone as well.
    if (d.look2000() != Look::current().look2000() && !reload) {
        Look::current().setLook2000(d.look2000());
        changed = true;
    }
    // Image size and icon size share one question, so changing both at once asks only once.
    bool askedSize = false;
    if (d.largeImages() != m_bLargeImages) {
        bool yes = true;
        // A question that was turned off counts as a yes: the new size is stored without asking.
        if (d.largeImages() != m_bLargeImagesActive && w.iconSize) {
            askedSize = true;
            yes = m_customizing.askQuestion(IDS_ASK_ICON_SIZE, loadString(IDS_ASK_ICON_SIZE), w.iconSize);
        }
        if (yes) {
            m_bLargeImages = d.largeImages();
            changed = true;
        } else {
            reload = true;
        }
    }
    if (d.largeIcons() != m_bKitLargeIconsAtBuild) {
        bool yes = true;
        if (d.largeIcons() != kit.options.largeIcons && w.iconSize && !askedSize)
            yes = m_customizing.askQuestion(IDS_ASK_ICON_SIZE, loadString(IDS_ASK_ICON_SIZE), w.iconSize);
        if (yes)
            m_bKitLargeIconsAtBuild = d.largeIcons();
        else
            reload = true;
        changed = true;
    }
    if (d.hotImages() != m_bHotImages) {
        if (d.hotImages() != m_bHotImagesActive && w.imageColor
            && !m_customizing.askQuestion(
                IDS_ASK_IMAGE_COLOR, loadString(IDS_ASK_IMAGE_COLOR), w.imageColor)) {
            reload = true;
        } else {
            m_bHotImages = d.hotImages();
            changed = true;
        }
    }
    // Tooltips need no reload, so they go straight into the kit's options without a question.
    if (d.tooltips != kit.options.showTooltips || d.shortcutsInTooltips != kit.options.showShortcutKeys) {
        kit.options.showTooltips = d.tooltips;
        kit.options.showShortcutKeys = d.shortcutsInTooltips;
        changed = true;
    }
    if (reload) {
        // A refused change shows the old value again.
        m_customizing.LoadToolbarOptionsCopy();
        m_customizing.m_pages->reload(ToolbarPage::ToolbarOptions, false);
    }
    // AskReloadAfterChanges reads this flag later to decide whether to offer a reload.
    if (changed) {
        m_bBarsChanged = true;
        SetModified();
    }
    return changed;
}

// Takes the page data over into the manager and the kit, one page at a time and only for pages
// marked as changed, and clears each mark. Without pages there is nothing to save, and that counts
// as success.
bool CZRO_ToolbarManager::SaveEditState(int)
{
    if (!m_customizing.m_pages)
        return true;
    const auto pageChanged = [this](ToolbarPage kind) { return m_customizing.m_pages->isChanged(kind); };
    const auto clear = [this](ToolbarPage kind) { m_customizing.m_pages->clearChanged(kind); };
    const CToolbarPagesData &d = m_customizing.pageData();
    BarKit &kit = BarKit::instance();
    if (pageChanged(ToolbarPage::BasicCommands)) {
        m_lstBasicCommands = d.basicCommands;
        SetBasicCommands();
        clear(ToolbarPage::BasicCommands);
    }
    // Only the mark is cleared, because ApplyGeneralPage has already stored these options.
    clear(ToolbarPage::ToolbarOptions);
    if (pageChanged(ToolbarPage::Appearance)) {
        // The use of the bitmap moves only when the GUID differs, and before ApplyRebarBackground,
        // which reads the new GUID and the new switch.
        if (!(d.background == m_guidToolbarBackground))
            replaceBitmapUse(m_guidToolbarBackground, d.background);
        m_bToolbarBackground = d.useBackground;
        ApplyRebarBackground();
        const bool lookChanged = d.look != m_nMenuLook;
        const bool bitmapChanged = !(d.lookBitmap == m_guidMenuBackground);
        if (bitmapChanged)
            replaceBitmapUse(m_guidMenuBackground, d.lookBitmap);
        if (lookChanged)
            m_nMenuLook = d.look;
        // A new bitmap alone matters only while the look is 6. With look 3 unchanged it is stored,
        // but the look is not applied again. The look has been updated above, so the test sees the
        // new value.
        if (lookChanged || (bitmapChanged && m_nMenuLook == 6))
            ApplyMenuLook();
        // The vertical font is derived from the chosen one, so both change together.
        if (!(d.font == kit.menuFont)) {
            kit.menuFont = d.font;
            LogFont vertical = d.font;
            vertical.escapement = 2700;
            vertical.orientation = 900;
            vertical.outPrecision = 7;
            kit.verticalMenuFont = vertical;
        }
        kit.options.hotTextColor = d.highlight;
        clear(ToolbarPage::Appearance);
    }
    if (pageChanged(ToolbarPage::MenuOptions)) {
        kit.options.menuAnimation = d.animation;
        kit.options.menuShadows = d.shadows;
        kit.options.recentlyUsedMenus = d.recentlyUsed;
        kit.options.showAllMenusAfterDelay = d.fullMenuDelay;
        clear(ToolbarPage::MenuOptions);
    }
    if (pageChanged(ToolbarPage::BarOptions)) {
        // The setting is kept even when there is no address bar to show it on.
        if (d.showGoButton != m_bShowGoButton) {
            m_bShowGoButton = d.showGoButton;
            if (CQXH_AddressBar *address = m_bars.addressBar()) {
                address->ShowGoButton(m_bShowGoButton);
                m_bars.notifyBar(address);
            }
        }
        int width = d.addressWidth;
        SetAddressBarWidth(width);
        // The menu button is built anew only when its switch really changed; the drawer switch
        // below works in the same way.
        if (d.cabinetNoInstantSelect != m_bCabinetNoInstantSelect) {
            m_bCabinetNoInstantSelect = d.cabinetNoInstantSelect;
            BuildCabinetsMenuButton();
        }
        if (d.drawerNoInstantSelect != m_bDrawerNoInstantSelect) {
            m_bDrawerNoInstantSelect = d.drawerNoInstantSelect;
            BuildDrawersMenuButton(-1); // the active panel's cabinet
        }
        // The Shortcut Bar slot is never filled: only its position is kept.
        m_nShortcutBarPosition = d.shortcutBarPosition;
        clear(ToolbarPage::BarOptions);
    }
    if (pageChanged(ToolbarPage::LinkButtons)) {
        m_bOpenFoldersInWindow = d.openMode == 1;
        m_bUserCmdNoAutoSelect = d.userCmdNoAutoSelect;
        // The drop-downs already on the bars take the switch too.
        m_commandButtons.ApplyUserCmdAutoSelect();
        m_bCheckSubfolderContent = d.checkSubfolderContent;
        clear(ToolbarPage::LinkButtons);
    }
    // From here on a cancel returns to the values just saved, and the bars are refreshed with all
    // of them in place.
    m_customizing.m_bPagesChanged = false;
    SnapshotOptions();
    RefreshBars();
    return true;
}

void CZRO_ToolbarManager::RestoreEditState(CZR_ObjectManager *)
{
    if (!m_customizing.m_pages)
        return;
    // These options were written when the page was applied, so they must come back from the
    // snapshot. This has to happen before ConnectPages, which copies the manager's values into the
    // page data.
    if (m_customizing.m_pages->isChanged(ToolbarPage::ToolbarOptions)) {
        BarKit &kit = BarKit::instance();
        const CToolbarOptionSnapshot &snapshot = m_customizing.optionSnapshot();
        m_bLargeImages = snapshot.largeImages;
        m_bUseReBar = snapshot.useReBar;
        m_bHotImages = snapshot.hotImages;
        Look::current().setLook2000(snapshot.look2000);
        kit.options.largeIcons = snapshot.largeIcons;
        kit.options.showTooltips = snapshot.tooltips;
        kit.options.showShortcutKeys = snapshot.shortcutsInTooltips;
    }
    // For values still waiting in the page data, filling it afresh is enough to discard them.
    ConnectPages();
    // Reloads each kind of page; this needs the kinds to be numbered from 0 with None after the
    // last one.
    for (int k = 0; k < int(ToolbarPage::None); ++k)
        m_customizing.m_pages->reload(ToolbarPage(k), false);
    m_customizing.m_bPagesChanged = false;
}

bool CZRO_ToolbarManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // While the pages are being removed, their notices go to the base class, so that they cannot
    // switch the mode on again.
    if (m_customizing.m_bPagesGoingAway || !m_customizing.m_pages)
        return CManagerObject::OnPageNotify(dialog, page, activated);
    const ToolbarPage kind = m_customizing.m_pages->kindOf(page);
    if (kind == ToolbarPage::None)
        return CManagerObject::OnPageNotify(dialog, page, activated);
    const bool customizing = kind == ToolbarPage::Toolbars || kind == ToolbarPage::GeneralCommands;
    // Only a page that opens switches the mode. Moving from the Toolbars page to the General page
    // therefore leaves it on, instead of turning it off and on again.
    if (activated) {
        if (customizing && !CToolbarCustomizing::IsCustomizing())
            m_customizing.SetCustomizeMode(true, true);
        else if (!customizing && CToolbarCustomizing::IsCustomizing())
            m_customizing.SetCustomizeMode(false, true);
    }
    // The Toolbars row has one page: its tab strip only takes room.
    if (kind == ToolbarPage::Toolbars && dialog) {
        // The strip is hidden while the page shows and returns when it is left. The flag lets
        // ReleasePropertyPages bring it back if the dialog closes on this page.
        m_customizing.m_pages->showTabStrip(dialog, !activated);
        m_customizing.m_bTabStripHidden = activated;
    }
    return true;
}

void CZRO_ToolbarManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    if (!m_customizing.m_pages)
        return;
    // Saving comes first: SaveEditState reads the marks from the pages and does nothing once they
    // are gone.
    if (m_customizing.m_bPagesChanged)
        SaveEditState(0);
    if (CToolbarCustomizing::IsCustomizing())
        m_customizing.SetCustomizeMode(false, true);
    if (m_customizing.m_bTabStripHidden && dialog)
        m_customizing.m_pages->showTabStrip(dialog, true);
    m_customizing.m_bTabStripHidden = false;
    // In this case the pages object, the catalogue and the remembered tab stay as they are.
    if (pagesRemoved)
        return;
    // Set before removeFromDialog, so that OnPageNotify passes on any notice that arrives during
    // the removal.
    m_customizing.m_bPagesGoingAway = true;
    // The active tab must be read while the pages are still in the dialog. CreatePropertyPages
    // opens on it next time.
    if (dialog)
        m_customizing.m_pages->activeTab(dialog, &s_lastRow, &s_lastTab);
    m_customizing.m_pages->removeFromDialog(dialog);
    m_customizing.m_pages.reset();
    m_catalog.RemoveAll();
    m_customizing.setPagesOpen(false);
    m_customizing.m_bPagesGoingAway = false;
}

// False while the focus is in a control of the pages that wants Enter for itself; without pages
// the dialog's default holds. AllowDefaultEscape asks the same for Escape.
bool CZRO_ToolbarManager::AllowDefaultReturn()
{
    return !(m_customizing.m_pages && m_customizing.m_pages->focusOwnsDefaultKeys(false));
}

bool CZRO_ToolbarManager::AllowDefaultEscape()
{
    return !(m_customizing.m_pages && m_customizing.m_pages->focusOwnsDefaultKeys(true));
}

bool CZRO_ToolbarManager::AskReloadAfterChanges()
{
    // Compares what is set with what the bars were built with. Turning large images on and off
    // again before closing leaves no difference, so no reload is offered.
    const bool differs = m_bUseReBar != m_bReBarActive || m_bLargeImages != m_bLargeImagesActive
        || m_bHotImages != m_bHotImagesActive
        || m_bKitLargeIconsAtBuild != BarKit::instance().options.largeIcons;
    const bool answer = m_bBarsChanged && differs;
    // Cleared whatever the answer, so one round of changes leads to one question at most.
    m_bBarsChanged = false;
    if (!answer)
        return false;
    CToolbarHooks::Warnings &w = CToolbarHooks::warnings();
    // With the question turned off, the reload goes ahead without asking.
    if (!w.reload)
        return true;
    return m_customizing.askQuestion(
        IDS_ASK_RELOAD_AFTER_TOOLBAR_CHANGES, loadString(IDS_ASK_RELOAD_AFTER_TOOLBAR_CHANGES), w.reload);
}

// ---- resets

int CZRO_ToolbarManager::RestoreButtonText(ToolBar *bar, ToolbarButton *button)
{
    // The return value is the number of texts restored, 0 or 1. Pop-ups without a command have no
    // text to look up and keep theirs.
    if (!button || button->m_id == 0 || button->m_id == ToolbarButton::noCommand)
        return 0;
    // A user command's label belongs to its tool, not to the string table; if the tool is gone,
    // the old text stays.
    if (button->m_id >= dynmenu::userCommandFirst && button->m_id <= dynmenu::userCommandLast) {
        const UserTool *tool = BarKit::instance().userTools()
            ? BarKit::instance().userTools()->findTool(button->m_id)
            : nullptr;
        if (!tool)
            return 0;
        button->m_text = tool->m_strLabel;
        return 1;
    }
    // A menu bar takes the second part of the command string, other bars, or no bar at all, the
    // third.
    const QString text = commandSubString(loadString(int(button->m_id)), bar && bar->IsMenuBar() ? 2 : 3);
    if (text.isEmpty())
        return 0;
    button->m_text = text;
    return 1;
}

int CZRO_ToolbarManager::ResetButton(ToolBar *bar, int index)
{
    ToolbarButton *b = bar ? bar->GetButton(index) : nullptr;
    if (!b)
        return 0;
    const bool userCommand = b->m_id >= dynmenu::userCommandFirst && b->m_id <= dynmenu::userCommandLast;
    // The button's own icon has to go first, since it is shown in place of the command image.
    if (auto *own = dynamic_cast<CQXHToolbarButton *>(b))
        own->SetIconGuid(CGuid());
    else if (auto *menu = dynamic_cast<CQXHToolbarMenuButton *>(b))
        menu->SetIconGuid(CGuid());
    CommandImages &images = BarKit::instance().images;
    if (!userCommand) {
        const int image = images.defaultImageOf(b->m_id);
        // A command without a default image keeps its present image and flags.
        if (image >= 0) {
            b->m_userButton = false;
            b->m_image = image;
            b->m_showImage = true;
        }
    } else {
        b->m_showImage = true;
    }
    // Makes sure that something is visible: a command whose GetImage gives -1 gets its text. On
    // the menu bar and for user commands the text is shown in any case.
    if (bar->IsMenuBar() || !b->m_showImage || b->GetImage() < 0 || userCommand)
        b->m_showText = true;
    RestoreButtonText(bar, b);
    // Also takes the command's user-made image out of the kit's table, which other buttons may
    // share.
    images.removeImage(b->m_id, true);
    relayout(bar);
    return 1;
}

void CToolbarHooks::setButtonAppearanceEditor(ButtonAppearanceEditor editor)
{
    appearanceEditor() = std::move(editor);
}

bool CZRO_ToolbarManager::EditButtonAppearance(ToolBar *bar, ToolbarButton *button, QWidget *parent)
{
    const CToolbarHooks::ButtonAppearanceEditor &editor = appearanceEditor();
    if (!bar || !button || !editor)
        return false;
    // The editor's false means that nothing was accepted, so the bar is neither laid out nor
    // reported as changed.
    if (!editor(button, bar->IsPopupMenuBar(), parent, this))
        return false;
    relayout(bar);
    return true;
}

void CToolbarCustomizing::OnCustomizeButtonMenu(
    ToolBar *bar, QPoint barPoint, QPoint globalPos, QWidget *owner)
{
    using enum CZRO_ToolbarManager::ButtonMenuCommand;
    // The bar must not be null here. The object bars get their buttons from the content, so they
    // have no button menu.
    const int barId = bar->controlId();
    if (barId == CZRO_ToolbarManager::idCabinetBar || barId == CZRO_ToolbarManager::idDrawerBar
        || barId == CZRO_ToolbarManager::idSectionBar)
        return;
    // The right button selects, as the left one does in this mode.
    const int hit = bar->HitTest(barPoint);
    ToolbarButton *under = bar->GetButton(hit);
    if (under && under != bar->customizeButton() && !under->IsSeparator()) {
        bar->setSelectedIndex(hit);
        bar->notifyChanged();
    }
    // The menu works on the selected button, not on the spot clicked: a right click beside the
    // buttons acts on the one selected before.
    const int index = bar->selectedIndex();
    ToolbarButton *b = bar->GetButton(index);
    if (!b || b == bar->customizeButton() || b->IsSeparator())
        return;

    // The pointer goes into the local list below, so that list must stay unchanged for as long as
    // the pointer is used.
    const IToolbarContent::State *state = nullptr;
    std::vector<IToolbarContent::State> states;
    auto *stateButton = dynamic_cast<CQXHToolbarZRButton *>(b);
    if (stateButton && isStateCommand(b->m_id) && m_manager.content()) {
        states = m_manager.content()->states();
        for (const IToolbarContent::State &s : states)
            if (s.command == b->m_id)
                state = &s;
    }

    Menu menu;
    // A 0 stands for a separator. The other values serve twice, as menu command and as number of
    // the string to load.
    static constexpr unsigned items[] = { idButtonMenuReset, idButtonMenuDelete, 0, idButtonMenuAppearance,
        idButtonMenuImage, idButtonMenuText, idButtonMenuImageAndText, 0, idButtonMenuStartGroup };
    for (unsigned id : items) {
        if (id == 0)
            menu.appendSeparator();
        else
            menu.append(mf::STRING, id, loadString(int(id)));
    }
    const auto disable = [&menu](unsigned id) { menu.setFlags(id, mf::GRAYED, mf::GRAYED); };
    const auto check = [&menu](unsigned id) { menu.setFlags(id, mf::CHECKED, mf::CHECKED); };

    // A locked button or one without a command has no default to go back to.
    if (b->m_locked || b->m_id == 0 || b->m_id == ToolbarButton::noCommand)
        disable(idButtonMenuReset);
    if (b->m_id >= ID_SYSTEM_FILE_ITEMS && b->m_id <= ID_SYSTEM_ITEMS_LAST) {
        disable(idButtonMenuReset);
        disable(idButtonMenuAppearance);
    }
    // A state button with no icon from its state, and either its image hidden or no icon of its
    // own, has no picture to offer. The three display choices are then greyed out.
    bool imageless = false;
    if (stateButton && !(state && !(state->icon == CGuid()))
        && (!b->m_showImage || stateButton->GetIconGuid() == CGuid())) {
        imageless = true;
        disable(idButtonMenuImage);
        disable(idButtonMenuText);
        disable(idButtonMenuImageAndText);
    }
    // A text-below button shows its text whenever the bar lies horizontally.
    const bool textShown = b->m_showText || (b->m_textBelow && bar->isHorizontal());
    // Exactly one of the three choices is checked. A text-below button with an image counts as
    // image and text on a horizontal bar; on a vertical bar with its text switched off it counts
    // as image only.
    if (textShown && b->m_showImage && !imageless)
        check(idButtonMenuImageAndText);
    else if (textShown)
        check(idButtonMenuText);
    else
        check(idButtonMenuImage);
    // On a horizontal bar the text below cannot be hidden, so image alone is not offered.
    if (b->m_textBelow && bar->isHorizontal())
        disable(idButtonMenuImage);
    if (bar->IsPopupMenuBar()) {
        disable(idButtonMenuImage);
        disable(idButtonMenuText);
        disable(idButtonMenuImageAndText);
    }
    // A separator just before the button is what makes it start a group. The first button has
    // nothing before it, so the choice is greyed out.
    const ToolbarButton *before = bar->GetButton(index - 1);
    if (index == 0)
        disable(idButtonMenuStartGroup);
    else if (before && before->IsSeparator())
        check(idButtonMenuStartGroup);

    const pf::u32 chosen
        = trackPopupMenu(menu, tpm::RIGHTBUTTON | tpm::RETURNCMD, globalPos.x(), globalPos.y(), owner);
    // The menu ran its own loop: the button may be gone.
    b = bar->GetButton(index);
    // No choice was made, or no button stands at this index any more.
    if (!chosen || !b)
        return;

    const CGuid stateIcon = state ? state->icon : CGuid();
    const QString stateName = state ? state->name : QString();
    // Without an image the dialog opens; cancelling it takes the button's
    // previous appearance back.
    const bool oldText = b->m_showText, oldImage = b->m_showImage;
    const QString oldLabel = b->m_text;
    const auto imageOrDialog = [&](ToolbarButton *button) {
        if (hasAnImage(button) || m_manager.EditButtonAppearance(bar, button, owner))
            return;
        button->m_showText = oldText;
        button->m_showImage = oldImage;
        button->m_text = oldLabel;
    };
    switch (chosen) {
    case idButtonMenuReset:
        // State buttons go back to their state's name and icon, which ResetButton does not know.
        // If the state is no longer found, icon and label stay, but both are shown.
        if (stateButton) {
            if (state) {
                stateButton->SetIconGuid(stateIcon);
                stateButton->m_text = stateName;
            }
            stateButton->m_showImage = true;
            stateButton->m_showText = true;
        } else {
            m_manager.ResetButton(bar, index);
        }
        break;
    case idButtonMenuDelete:
        bar->RemoveButton(index);
        // After the removal this index belongs to the next button, which must not appear selected.
        bar->setSelectedIndex(-1);
        break;
    case idButtonMenuAppearance:
        m_manager.EditButtonAppearance(bar, b, owner);
        break;
    case idButtonMenuImage:
        // No dialog is needed for a state button: without a picture this choice was greyed out.
        if (stateButton) {
            if (state && stateButton->GetIconGuid() == CGuid())
                stateButton->SetIconGuid(stateIcon);
            b->m_showImage = true;
            b->m_showText = false;
            break;
        }
        b->m_showImage = true;
        b->m_showText = false;
        imageOrDialog(b);
        break;
    case idButtonMenuText:
        if (stateButton) {
            if (b->m_text.isEmpty())
                b->m_text = stateName;
            b->m_showText = true;
            b->m_showImage = false;
            break;
        }
        // Tries in turn the button's own text, the default text and the dialog. If the text is
        // still empty, the button beeps and goes back to its image, so that it does not end up
        // blank.
        if (b->m_text.isEmpty())
            m_manager.RestoreButtonText(bar, b);
        b->m_showText = true;
        b->m_showImage = false;
        if (b->m_text.isEmpty())
            m_manager.EditButtonAppearance(bar, b, owner);
        if (b->m_text.isEmpty()) {
            beep();
            b->m_showText = false;
            b->m_showImage = true;
        }
        break;
    case idButtonMenuImageAndText:
        if (stateButton) {
            if (state && stateButton->GetIconGuid() == CGuid())
                stateButton->SetIconGuid(stateIcon);
            if (b->m_text.isEmpty())
                b->m_text = stateName;
            b->m_showImage = true;
            b->m_showText = true;
            break;
        }
        if (b->m_text.isEmpty())
            m_manager.RestoreButtonText(bar, b);
        b->m_showImage = true;
        b->m_showText = true;
        imageOrDialog(b);
        break;
    case idButtonMenuStartGroup:
        // The selection follows the button. With the button at 5, removing the separator at 4
        // moves it to 4; inserting one at 5 moves it to 6.
        if (before && before->IsSeparator()) {
            bar->RemoveButton(index - 1);
            bar->setSelectedIndex(index - 1);
        } else {
            bar->InsertSeparator(index);
            bar->setSelectedIndex(index + 1);
        }
        break;
    default:
        return;
    }
    // Reached by every handled choice, even when its dialog was cancelled, because the flags may
    // have been set and put back on the way.
    m_manager.SetModified();
    relayout(bar);
}

// Returns 1 when the bar was reset, and 0 when there is no bar, the question was refused or the
// bar cannot be reset. With noConfirm no question is asked, but a bar without a default still
// beeps.
int CZRO_ToolbarManager::ResetToolbar(ToolBar *bar, bool noConfirm)
{
    if (!bar)
        return 0;
    CToolbarHooks::Warnings &w = CToolbarHooks::warnings();
    if (!noConfirm && w.resetToolbar) {
        // The same number names the question and its text, with the bar's title filled in.
        const int format = bar->IsMenuBar() ? IDS_ASK_RESET_MENU : IDS_ASK_RESET_TOOLBAR;
        if (!m_customizing.askQuestion(format, withName(format, bar->title()), w.resetToolbar))
            return 0;
    }
    switch (bar->controlId()) {
    case idCommandsBar:
    case idFiltersBar:
    case idNavigationBar:
    case idNavigationMiniBar:
    case idViewsBar:
    case idWebBrowserBar:
        m_barMaker.FillToolbar(bar->controlId());
        relayout(bar);
        SetModified();
        return 1;
    // The address bar and the object bars are not filled from default buttons, so they are passed
    // over without a beep.
    case idAddressBar:
    case idSectionBar:
    case idDrawerBar:
    case idCabinetBar:
        return 0;
    default:
        break;
    }
    // The menu bar is built again from the main menu kept in the bar set. Its customize button is
    // enabled after that, on the finished bar.
    if (bar == m_bars.m_pMenuBar && m_bars.m_mainMenu) {
        m_bars.m_pMenuBar->CreateFromMenu(m_bars.m_mainMenu.get(), true, 2);
        EnableToolbarCustomizeButton(m_bars.m_pMenuBar);
        relayout(m_bars.m_pMenuBar);
        SetModified();
        return 1;
    }
    // A user-defined toolbar has no built state to go back to.
    beep();
    return 0;
}

int CZRO_ToolbarManager::ResetAllToolbars(bool noConfirm)
{
    CToolbarHooks::Warnings &w = CToolbarHooks::warnings();
    if (!noConfirm && w.resetAll
        && !m_customizing.askQuestion(
            IDS_ASK_RESET_ALL_TOOLBARS, loadString(IDS_ASK_RESET_ALL_TOOLBARS), w.resetAll))
        return 0;
    // The image table goes back first, so that the buttons made below find the default images.
    BarKit::instance().images.restoreDefaults();
    // The menu bar is included whatever CanBeRestored says. The question was asked once above, so
    // each bar is reset without another.
    for (ToolBar *bar : m_bars.bars()) {
        if (bar->CanBeRestored() || bar == m_bars.m_pMenuBar)
            ResetToolbar(bar, true);
    }
    return 1;
}

// Compares the buttons' texts with the string table and returns how many differ; with countOnly
// nothing is changed. The count, when given, is added to, so the caller must start it at 0.
int CZRO_ToolbarManager::ResetCommandTexts(bool countOnly, int *count, bool noConfirm)
{
    if (!noConfirm && !countOnly) {
        // A local switch, so ticking "don't show again" has no lasting effect and the question
        // comes back next time.
        bool ask = true;
        if (!m_customizing.askQuestion(
                IDS_ASK_RESET_COMMAND_TEXTS, loadString(IDS_ASK_RESET_COMMAND_TEXTS), ask))
            return 0;
    }
    int differences = 0;
    for (ToolBar *bar : m_bars.bars()) {
        bool changed = false;
        for (int i = 0; i < bar->GetCount(); ++i) {
            ToolbarButton *b = bar->GetButton(i);
            if (!b || b->IsSeparator() || b == bar->customizeButton())
                continue;
            if (count)
                ++*count;
            auto *menu = b->IsMenuButton() ? dynamic_cast<ToolbarMenuButton *>(b) : nullptr;
            // A pop-up without a command has no table text of its own, so only its items are
            // compared.
            if (b->m_id == 0 || b->m_id == ToolbarButton::noCommand) {
                const int n = ResetMenuButtonTexts(menu, countOnly, count);
                differences += n;
                changed = changed || n > 0;
                continue;
            }
            if (isUserOrStateCommand(b->m_id))
                continue;
            // A menu button with a command is checked twice: its items here, its own label below.
            if (menu) {
                const int n = ResetMenuButtonTexts(menu, countOnly, count);
                differences += n;
                changed = changed || n > 0;
            }
            const QString text = commandSubString(loadString(int(b->m_id)), 3);
            if (!text.isEmpty() && text != b->m_text) {
                ++differences;
                if (!countOnly) {
                    b->m_text = text;
                    changed = true;
                }
            }
        }
        // While counting, differing items inside pop-ups also set the flag, so countOnly must be
        // tested again to keep the bar from being laid out.
        if (changed && !countOnly)
            relayout(bar);
    }
    return differences;
}

bool CZRO_ToolbarManager::CheckToolbarLanguage()
{
    pf::Profile &profile = pf::Profile::program();
    const QString section = QStringLiteral("Settings"), entry = QStringLiteral("Check TB Language");
    // A missing entry counts as 1, so the check runs until it is turned off.
    if (profile.GetProfileInt(section, entry, 1) == 0)
        return false;
    int total = 0;
    const int mismatches = ResetCommandTexts(true, &total, true);
    // The notice appears only when more than half of the texts differ. With 10 counted, 5
    // mismatches give 10 >= 10 and no notice; 6 give 10 >= 12, which fails, and it is shown.
    if (total >= 2 * mismatches)
        return false;
    bool ask = true;
    // A notice: OK only.
    m_customizing.askQuestion(IDS_TOOLBARS_MENUS_DESKTOP_WERE_PROBABLY,
        loadString(IDS_TOOLBARS_MENUS_DESKTOP_WERE_PROBABLY), ask,
        pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
    // Ticking the box stores 0, and the test at the top then ends later checks early.
    if (!ask)
        profile.WriteProfileInt(section, entry, 0);
    return true;
}

int CZRO_ToolbarManager::OfferToolbarUpdate()
{
    if (m_bToolbarUpdateDone)
        return 0;
    bool ask = true;
    const bool yes
        = m_customizing.askQuestion(IDS_TOOLBAR_UPDATE_OFFER, loadString(IDS_TOOLBAR_UPDATE_OFFER), ask);
    // A plain No or Escape leaves the offer open for the next call; a Yes, or a No with the box
    // ticked, settles it for good.
    if (yes || !ask)
        m_bToolbarUpdateDone = true;
    if (!yes)
        return 0;
    // The bars get their default buttons first; the second call then corrects the texts of those
    // left standing, such as buttons on user toolbars.
    ResetAllToolbars(true);
    ResetCommandTexts(false, nullptr, true);
    return 1;
}

int CZRO_ToolbarManager::ResetCommandUsage(bool confirm)
{
    CToolbarHooks::Warnings &w = CToolbarHooks::warnings();
    // The question needs both the caller's wish and its switch; if either is off, the counts are
    // reset at once.
    if (confirm && w.resetUsage
        && !m_customizing.askQuestion(IDS_ASK_RESET_USAGE, loadString(IDS_ASK_RESET_USAGE), w.resetUsage))
        return 0;
    BarKit::instance().usage.reset();
    return 1;
}

void CZRO_ToolbarManager::ApplyRebarBackground()
{
    // Needs the running rebar, not just the setting for the next build.
    if (!m_bReBarActive || !m_bars.m_pReBar)
        return;
    // Stays a null image when the background is switched off or there is no bitmap store, and the
    // bars are given that in place of their old background.
    QImage image;
    if (CZR_BMPManager *store = CZR_BMPManager::currentStore(); store && m_bToolbarBackground)
        image = store->GetBitmap(m_guidToolbarBackground);
    for (const Rebar::Band &band : m_bars.m_pReBar->bands()) {
        // A band finds its bar by control id; a band whose child is not in the bar set is skipped.
        if (ToolBar *bar = m_bars.barById(band.childId)) {
            bar->setBandBackground(image);
            m_bars.notifyBar(bar);
        }
    }
}
