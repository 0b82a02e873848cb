/*
 * Fills the menu bar with buttons made from a Menu and remembers the buttons of each menu as
 * serialized bytes, keyed by the menu's address. CreateFromMenu saves the outgoing menu's buttons,
 * then restores the record of the incoming one, and builds from the menu's items only when no
 * record can be read.
 */
#include "desktop/toolbars/QXHMenuBar.h"

#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/menu/Menu.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMenuBar, "vr.desktop.toolbars")

using namespace pf::ui;

PF_IMPLEMENT_SERIAL(CQXHMenuBar, ToolBar, 1)
PF_IMPLEMENT_SERIAL(CQXHPopupMenuBar, ToolBar, 1)

CQXHMenuBar::CQXHMenuBar()
{
    setTitle(QStringLiteral("Menu Bar"));
}

CQXHMenuBar::~CQXHMenuBar() = default;

void CQXHMenuBar::forgetMenus()
{
    // The kept records stay. With no current menu, the next CreateFromMenu has nothing to save
    // first.
    m_current = m_default = nullptr;
}

bool CQXHMenuBar::MenuBarCacheSave(const Menu *menu)
{
    if (GetCount() == 0 || !menu)
        return false;
    try {
        pf::MemFile file;
        {
            // The archive has its own scope so that it is closed and gone before the file's bytes
            // are detached.
            pf::Archive ar(&file, pf::Archive::store);
            Serialize(ar);
            ar.Close();
        }
        m_cache.insert(menu, file.Detach());
        return true;
    } catch (const pf::Exception &e) {
        qCWarning(lcMenuBar) << "menu bar not kept for its menu:" << e.message();
        // An older record is dropped too, so the next switch to this menu builds from its items.
        m_cache.remove(menu);
        return false;
    }
}

bool CQXHMenuBar::MenuBarCacheLoad(const Menu *menu)
{
    const auto it = m_cache.constFind(menu);
    if (it == m_cache.constEnd())
        return false;
    try {
        pf::MemFile file;
        file.Attach(*it);
        pf::Archive ar(&file, pf::Archive::load);
        Serialize(ar);
        return true;
    } catch (const pf::Exception &e) {
        qCWarning(lcMenuBar) << "kept menu bar not readable:" << e.message();
        return false;
    }
}

void CQXHMenuBar::CreateFromMenu(const Menu *menu, bool defaultMenu, int force)
{
    if (menu == m_current && !BarKit::instance().isCustomizeMode() && force == 0)
        return;
    // This must come before m_current changes, since the buttons on the bar still belong to the
    // outgoing menu.
    if (m_current)
        MenuBarCacheSave(m_current);
    m_current = menu;
    if (defaultMenu)
        m_default = menu;
    if (MenuBarCacheLoad(menu)) {
        AdjustLayout();
        notifyChanged();
        return;
    }
    // Also clears whatever a failed restore may have left on the bar.
    RemoveAllButtons(true);
    if (menu) {
        for (int pos = 0; pos < menu->count(); ++pos) {
            const Menu::Item *it = menu->itemAt(pos);
            if (it->isSeparator()) {
                InsertSeparator();
                continue;
            }
            if (it->subMenu) {
                // Pop-ups with id 0, such as those of the main menu, become noCommand, get image
                // -1 and show text alone.
                const unsigned id = it->id == 0 ? ToolbarButton::noCommand : it->id;
                const int image = (id == 0 || id == ToolbarButton::noCommand)
                    ? -1
                    : BarKit::instance().images.imageOf(id);
                auto button = std::make_unique<CQXHToolbarMenuButton>(id, it->subMenu.get(), image, it->text);
                button->m_showText = true;
                button->m_showImage = image >= 0;
                InsertButton(std::move(button));
                continue;
            }
            auto button = std::make_unique<ToolbarButton>(normalizeCommandId(it->id), -1, it->text);
            button->m_showText = true;
            button->m_showImage = true;
            InsertButton(std::move(button));
        }
    }
    AdjustLayout();
    notifyChanged();
}

void RemoveRedundantPopupSeparators(ToolBar *bar)
{
    if (!bar)
        return;
    bool nextIsSeparator = false;
    // Walking backwards keeps the unvisited indexes valid after a removal. For A, sep, sep, B, sep
    // the last one goes, then the one at index 1, leaving A, sep, B. Index 0 is left to the loop
    // below.
    for (int i = bar->GetCount() - 1; i >= 1; --i) {
        const bool sep = bar->GetButton(i)->IsSeparator();
        if (sep && (nextIsSeparator || i == bar->GetCount() - 1)) {
            bar->RemoveButton(i);
            continue;
        }
        nextIsSeparator = sep;
    }
    while (bar->GetCount() > 0 && bar->GetButton(0)->IsSeparator())
        bar->RemoveButton(0);
}
