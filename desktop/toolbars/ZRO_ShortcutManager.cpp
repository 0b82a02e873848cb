/*
 * Connects the dialog's shortcut pages with the hotkey table, which is borrowed through
 * setHotkeys. CreatePropertyPages builds the catalog and the pages and brings back the last tab.
 * SaveEditState carries marked changes into the accelerators and the reserved snapshot, while
 * RestoreEditState reverts them. ReleasePropertyPages saves first and then takes the pages out.
 * The pages factory and the remembered tab are shared program-wide.
 */
#include "desktop/toolbars/ZRO_ShortcutManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/toolbars/HotkeyTable.h"
#include "platform/serial/Archive.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShortcutManager, "vr.desktop.toolbars.shortcuts")

namespace {

CZRO_ShortcutManager::PagesFactory &pagesFactory()
{
    static CZRO_ShortcutManager::PagesFactory factory;
    return factory;
}

int s_rememberedRow = -1;
int s_rememberedTab = -1;

} // namespace

CZRO_ShortcutManager::CZRO_ShortcutManager(const DesktopServices &services)
    : CManagerObject(ObjectType::ShortcutManager, services)
{
}

CZRO_ShortcutManager::~CZRO_ShortcutManager() = default;

void CZRO_ShortcutManager::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

void CZRO_ShortcutManager::setHotkeys(CHotkeyTable *table, std::function<bool()> resetShortcuts)
{
    m_hotkeys = table;
    m_resetShortcuts = std::move(resetShortcuts);
}

bool CZRO_ShortcutManager::ResetShortcuts()
{
    return m_resetShortcuts ? m_resetShortcuts() : false;
}

int CZRO_ShortcutManager::rememberedRow()
{
    return s_rememberedRow;
}

int CZRO_ShortcutManager::rememberedTab()
{
    return s_rememberedTab;
}

void CZRO_ShortcutManager::setRemembered(int row, int tab)
{
    s_rememberedRow = row;
    s_rememberedTab = tab;
}

void CZRO_ShortcutManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1);
    } else {
        pf::u8 version = 0;
        ar >> version;
    }
    ClearModified(true);
}

int CZRO_ShortcutManager::GetImageIndex(bool) const
{
    return 22;
}

void CZRO_ShortcutManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (!pagesFactory() || !m_hotkeys || m_pages)
        return;
    try {
        m_catalog.Build();
        m_pages = pagesFactory()(this, dialog);
    } catch (const std::exception &e) {
        // A failure leaves m_pages null, so the methods that need pages return early and the
        // program runs on without them.
        qCWarning(lcShortcutManager) << "the shortcut pages could not be made:" << e.what();
        m_pages.reset();
        return;
    }
    if (!dialog || !m_pages)
        return;
    // The tab shown when the pages were last released comes back.
    int row = -1, tab = -1;
    m_pages->activeTab(dialog, &row, &tab);
    const bool valid = s_rememberedRow >= 0 && s_rememberedTab >= 0;
    // Equal and valid: the tab is open already, so its notification is made by hand to hide the
    // tab strip. Both -1, -1: nothing is open or remembered, so the first tab opens.
    if (row == s_rememberedRow && tab == s_rememberedTab) {
        if (valid) {
            if (CCtrlTab2DDlgPage *shown = m_pages->activePage(dialog))
                OnPageNotify(dialog, shown, true);
        } else {
            m_pages->openOnTab(dialog, 0, 0);
        }
    } else if (valid) {
        m_pages->openOnTab(dialog, s_rememberedRow, s_rememberedTab);
    }
}

bool CZRO_ShortcutManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // While m_busy is set the pages are being taken out, so the base class answers instead of
    // them.
    if (m_busy || !m_pages || !m_pages->isOwnPage(page))
        return CManagerObject::OnPageNotify(dialog, page, activated);
    m_pages->showTabStrip(dialog, !activated);
    return true;
}

bool CZRO_ShortcutManager::SaveEditState(int)
{
    if (!m_pages || !m_hotkeys)
        return true;
    // The marks are cleared after the work, so a second call without new edits does not rebuild
    // anything.
    if (m_pages->shortcutsChanged()) {
        m_hotkeys->BuildAccelerators(false);
        m_pages->clearShortcutsChanged();
    }
    if (m_pages->reservedChanged()) {
        m_hotkeys->SnapshotReserved();
        m_pages->clearReservedChanged();
    }
    return true;
}

void CZRO_ShortcutManager::RestoreEditState(CZR_ObjectManager *)
{
    if (!m_pages || !m_hotkeys)
        return;
    // The table goes back first, because resetPages reloads the lists from it.
    if (m_pages->shortcutsChanged() || m_pages->reservedChanged())
        m_hotkeys->RevertChanges();
    m_pages->resetPages();
}

bool CZRO_ShortcutManager::IsFocusInKeyField() const
{
    return m_pages && m_pages->focusInKeyField();
}

bool CZRO_ShortcutManager::AllowDefaultEscape()
{
    return !(m_pages && m_pages->focusInShortcutsKeyField());
}

bool CZRO_ShortcutManager::AllowDefaultReturn()
{
    return !(m_pages && m_pages->focusInShortcutsKeyField());
}

bool CZRO_ShortcutManager::ApplyPage(CCtrlTab2DDlgPage *)
{
    if (!m_pages)
        return false;
    SetModified();
    return true;
}

void CZRO_ShortcutManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    if (!m_pages)
        return;
    SaveEditState(0);
    if (pagesRemoved)
        return;
    // The tab strip is shown again before the removal; once m_busy is set, this notification would
    // pass the pages by.
    if (CCtrlTab2DDlgPage *shown = dialog ? m_pages->activePage(dialog) : nullptr)
        OnPageNotify(dialog, shown, false);
    m_busy = true;
    m_pages->removeFromDialog(dialog);
    m_pages.reset();
    m_busy = false;
    m_catalog.RemoveAll();
}
