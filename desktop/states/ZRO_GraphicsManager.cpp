/*
 * Connects the icon and bitmap stores to the object tree through callbacks, each skipped while
 * unset. A factory shared by all instances builds the property pages, which one manager holds from
 * CreatePropertyPages until ReleasePropertyPages. The last row and tab are shared by all instances
 * too, and last until the count of open dialogs returns to zero.
 */
#include "desktop/states/ZRO_GraphicsManager.h"

#include "desktop/objects/ObjectTypes.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ZRO_DesktopSettings.h"

namespace {

CZRO_GraphicsManager::PagesFactory &pagesFactory()
{
    static CZRO_GraphicsManager::PagesFactory factory;
    return factory;
}

// The page last shown and the properties dialogs open, for the program's run.
struct Memory
{
    int row = 0, tab = 0, openDialogs = 0;
};
Memory &memory()
{
    static Memory m;
    return m;
}

} // namespace

CZRO_GraphicsManager::CZRO_GraphicsManager(const DesktopServices &services)
    : CManagerObject(ObjectType::GraphicsManager, services)
{
}

void CZRO_GraphicsManager::Serialize(pf::Archive &ar)
{
    SerializeRootNodeRecord(*this, ar);
}

bool CZRO_GraphicsManager::Attach(CZRO_BaseObject *parent, ResetImages resetImages)
{
    // Attaching again to the same parent adds no second child and just replaces the callback; a
    // refused AddChild leaves the old one.
    if (!parent || (parentObject() != parent && !parent->AddChild(this, INSERT_LAST)))
        return false;
    m_resetImages = std::move(resetImages);
    return true;
}

void CZRO_GraphicsManager::Clear(CProgressSink *)
{
    if (m_resetImages)
        m_resetImages();
}

bool CZRO_GraphicsManager::IsModified(bool recursive) const
{
    return CManagerObject::IsModified(recursive) || (m_unsaved && m_unsaved() != 0);
}

bool CZRO_GraphicsManager::SaveEditState(int)
{
    // A bit test: bitmap changes alone (2 & 1 = 0) cause no redraw, both together (3 & 1 = 1) do.
    if (m_unsaved && (m_unsaved() & iconsChanged) && m_redraw)
        m_redraw();
    return true;
}

void CZRO_GraphicsManager::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

std::pair<int, int> CZRO_GraphicsManager::rememberedTab()
{
    return { memory().row, memory().tab };
}

void CZRO_GraphicsManager::OnPropertiesOpen()
{
    ++memory().openDialogs;
}

void CZRO_GraphicsManager::OnPropertiesClose()
{
    // With two dialogs open, the first close leaves 1 and keeps the page. The reset also zeroes
    // the count, so an unmatched close can't leave it negative.
    if (--memory().openDialogs <= 0)
        memory() = {};
}

void CZRO_GraphicsManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (m_pages || !pagesFactory() || !dialog)
        return;
    std::unique_ptr<IOptionPages> pages = pagesFactory()(this);
    // m_pages is still null after a failed insert, so a later call can try again.
    if (!pages || !pages->insert(dialog))
        return;
    m_pages = std::move(pages);
    m_dialog = dialog;
    m_pages->showStrips(dialog, true, false, false);
    m_pages->openOnTab(dialog, memory().row, memory().tab);
}

bool CZRO_GraphicsManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // One page a row: the tab strip stays hidden while the stores' pages show.
    if (m_pages && dialog && (!page || m_pages->owns(page)))
        m_pages->showStrips(dialog, true, false, !activated);
    return true;
}

void CZRO_GraphicsManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep)
{
    // Nothing to apply: the pages edit the stores themselves.
    if (!m_pages)
        return;
    CCtrlTab2DDlg *d = dialog ? dialog : m_dialog;
    if (d && !keep) {
        int row = -1, tab = -1;
        // Must be read before removeAll takes the pages out. A row still at -1 stores 0, 0.
        m_pages->activeTab(d, &row, &tab);
        memory().row = row < 0 ? 0 : row;
        memory().tab = row < 0 ? 0 : tab;
        m_pages->removeAll(d);
        m_pages->showStrips(d, true, false, true);
    }
    m_pages.reset();
    m_dialog = nullptr;
}
