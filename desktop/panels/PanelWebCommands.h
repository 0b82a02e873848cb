#pragma once
// The panel's web commands on the page they act on: the previewer chosen
// for "the current page", Web Search, the Favorites folder, the page's
// encodings and history lists, and the logins played in a previewer. The
// panel app owns one.
//
// Threading: the main thread only.

#include "desktop/panels/IPanelCommandHost.h"

#include <QUuid>

class CZR_PanelApp;
class IPreviewer;

namespace pf::ui {
class Menu;
}

class CPanelWebCommands
{
public:
    explicit CPanelWebCommands(CZR_PanelApp &app)
        : m_app(app)
    {
    }
    CPanelWebCommands(const CPanelWebCommands &) = delete;
    CPanelWebCommands &operator=(const CPanelWebCommands &) = delete;

    // The previewer of the active view's page (null when it has none).
    IPreviewer *ActiveViewPage(int index) const;
    // The previewer "the current page" commands act on: a page menu's page,
    // else (with `focus`) by the active pane, else the active view's page
    // or the preview pane's previewer; the preview pane's only while it is
    // shown. Null when there is none.
    IPreviewer *FocusedItemPreviewer(bool focus) const;
    // Web commands 37621..37770 on that previewer; false without one.
    bool RunWebCommand(int id);
    // The page Web Search opens the search page in: a new page tab when the
    // page options say so, else the active view's current page, else the
    // preview pane's page by the preview mode; null for none.
    IPreviewer *WebSearchPage();
    // Web Search: in that page, else in a browser window of its own.
    bool RunWebSearch();
    // The Favorites folder in the system's file manager; a failure is told.
    bool OrganizeFavorites();
    // The page's encodings (38028..) or its web history list (37771..,
    // nearest first) appended to `menu`; false when there is nothing.
    bool FillWebMenu(pf::ui::Menu *menu, bool encodings, bool back);
    // The login list: the Login Manager's login of that number.
    static int loginIndexOfCommand(unsigned id) { return int(id) - int(kFirstLoginCommand); }
    // A link's recorded login played in the previewer; false when the
    // desktop has no such login (the link then opens as it is).
    bool PlayLinkLogin(const QUuid &login, IPreviewer *previewer);

private:
    CZR_PanelApp &m_app;
};
