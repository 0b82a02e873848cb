#pragma once
// The program's menu bar: a bar of menu buttons made from a menu, keeping
// a separate set of buttons per menu it shows (the user's changes survive a
// switch to another menu and back: the bar's record per menu is kept in
// memory), closable when floating. Also the pop-up's item bar, which can
// skip command updates while the Toolbar Manager enumerates a folder.

#include "platform/ui/bars/ToolBar.h"

#include <QByteArray>
#include <QHash>

namespace pf::ui {
class Menu;
}

class CQXHMenuBar : public pf::ui::ToolBar
{
    PF_DECLARE_RUNTIME_CLASS(CQXHMenuBar)
public:
    CQXHMenuBar();
    ~CQXHMenuBar() override;

    bool IsMenuBar() const override { return true; }
    bool CanBeClosed() const override { return true; }
    bool AllowShowTextLabels() const override { return false; }
    // Rebuilds the bar from the menu (force 1 rebuilds the same menu again).
    void CreateFromMenu(const pf::ui::Menu *menu, bool defaultMenu, int force);
    const pf::ui::Menu *currentMenu() const { return m_current; }
    const pf::ui::Menu *defaultMenu() const { return m_default; }
    void forgetMenus();

    bool MenuBarCacheSave(const pf::ui::Menu *menu);
    bool MenuBarCacheLoad(const pf::ui::Menu *menu);

private:
    const pf::ui::Menu *m_current = nullptr;
    const pf::ui::Menu *m_default = nullptr;
    QHash<const pf::ui::Menu *, QByteArray> m_cache;
};

class CQXHPopupMenuBar : public pf::ui::ToolBar
{
    PF_DECLARE_RUNTIME_CLASS(CQXHPopupMenuBar)
public:
    bool IsPopupMenuBar() const override { return true; }
    bool m_bNoUpdateCmdUI = false;
};

// Removes doubled separators and those at either end of a pop-up's bar.
void RemoveRedundantPopupSeparators(pf::ui::ToolBar *popupBar);
