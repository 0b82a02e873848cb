/*
 * Builds the two shortcut pages over one shared hotkey table, puts them into the dialog as two new
 * rows and passes the Shortcut Manager's questions and resets on to them. The page pointers hold
 * from construction until removeFromDialog, which clears them; after that the state queries answer
 * false and the resets do nothing. RegisterShortcutPages supplies the maker through which the
 * manager gets such an object.
 */
#include "desktop/toolbars/ui/ShortcutPages.h"

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/toolbars/HotkeyTable.h"
#include "desktop/toolbars/ui/AssignedShortcutsPage.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrToolbars.h"

using pf::loadString;

CShortcutPages::CShortcutPages(CZRO_ShortcutManager *manager, CCtrlTab2DDlg *dialog)
{
    CHotkeyTable *table = manager->hotkeys();
    m_shortcuts = new CShortcutsPage(manager, table);
    table->SnapshotReserved();
    m_assigned = new CAssignedShortcutsPage(table, m_shortcuts);
    // Without a dialog the pages are in no container, and removeFromDialog(nullptr) is what
    // deletes them; the destructor does not.
    if (!dialog)
        return;
    // The rows go after those already there: in a dialog with three rows, the pages get rows 3 and
    // 4, counted from 0.
    const int first = dialog->rowCount();
    dialog->InsertRow(first, loadString(IDS_TAB_SHORTCUTS), loadString(IDS_TAB_SHORTCUTS_DESC));
    dialog->InsertPage(
        first, 0, loadString(IDS_TAB_SHORTCUTS), loadString(IDS_TAB_SHORTCUTS_DESC), m_shortcuts);
    dialog->InsertRow(
        first + 1, loadString(IDS_TAB_RESERVED_SHORTCUTS), loadString(IDS_TAB_RESERVED_SHORTCUTS_DESC));
    dialog->InsertPage(first + 1, 0, loadString(IDS_TAB_RESERVED_SHORTCUTS),
        loadString(IDS_TAB_RESERVED_SHORTCUTS_DESC), m_assigned);
    // The container is looked up at each call, not at construction, and may be null then. The
    // captured row number holds as long as no row before it is added or removed.
    m_assigned->showShortcutsPage = [dialog, first] {
        if (CCtrlTab2DDlgCont *tabs = dialog->container())
            tabs->SelectTab(first, 0);
    };
}

CShortcutPages::~CShortcutPages() = default;

bool CShortcutPages::shortcutsChanged() const
{
    return m_shortcuts && m_shortcuts->HasChanges();
}

bool CShortcutPages::reservedChanged() const
{
    return m_assigned && m_assigned->HasChanges();
}

void CShortcutPages::clearShortcutsChanged()
{
    if (m_shortcuts)
        m_shortcuts->ClearChanges();
}

void CShortcutPages::clearReservedChanged()
{
    if (m_assigned)
        m_assigned->ClearChanges();
}

void CShortcutPages::resetPages()
{
    if (m_shortcuts)
        m_shortcuts->ResetPage(false);
    if (m_assigned)
        m_assigned->ResetPage(false);
}

bool CShortcutPages::focusInShortcutsKeyField() const
{
    return m_shortcuts && m_shortcuts->IsFocusInKeyField();
}

bool CShortcutPages::focusInKeyField() const
{
    return focusInShortcutsKeyField() || (m_assigned && m_assigned->IsFocusInKeyField());
}

bool CShortcutPages::focusInDescription() const
{
    return m_assigned && m_assigned->IsFocusInDescription();
}

void CShortcutPages::removeFromDialog(CCtrlTab2DDlg *dialog)
{
    if (dialog) {
        // The active tab has to be read before the pages go, for the manager to remember it.
        int row = -1, tab = -1;
        dialog->GetActivePageIndex(&row, &tab);
        CZRO_ShortcutManager::setRemembered(row, tab);
        dialog->RemoveAllPages(true);
    } else {
        delete m_shortcuts;
        delete m_assigned;
    }
    m_shortcuts = nullptr;
    m_assigned = nullptr;
}

bool CShortcutPages::isOwnPage(CCtrlTab2DDlgPage *page) const
{
    // The null test comes first because the members are null after removeFromDialog, and a null
    // page would otherwise count as one of them.
    return page
        && (page == static_cast<CCtrlTab2DDlgPage *>(m_shortcuts)
            || page == static_cast<CCtrlTab2DDlgPage *>(m_assigned));
}

void CShortcutPages::showTabStrip(CCtrlTab2DDlg *dialog, bool show)
{
    if (dialog && dialog->container())
        dialog->container()->ShowTabStrip(show);
}

void CShortcutPages::activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const
{
    *row = *tab = -1;
    if (dialog)
        dialog->GetActivePageIndex(row, tab);
}

CCtrlTab2DDlgPage *CShortcutPages::activePage(CCtrlTab2DDlg *dialog) const
{
    return dialog ? dialog->GetActivePage() : nullptr;
}

void CShortcutPages::openOnTab(CCtrlTab2DDlg *dialog, int row, int tab)
{
    if (!dialog)
        return;
    // The initial row and tab serve a dialog that is yet to be shown; one already visible is
    // switched at once below, provided the row exists.
    dialog->InitialRow = row;
    dialog->InitialTab = tab;
    if (dialog->isVisible() && dialog->container() && row < dialog->rowCount())
        dialog->container()->SelectTab(row, tab);
}

void RegisterShortcutPages()
{
    CZRO_ShortcutManager::setPagesFactory([](CZRO_ShortcutManager *manager, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IShortcutPages>(std::make_unique<CShortcutPages>(manager, dialog));
    });
}
