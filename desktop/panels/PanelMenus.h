#pragma once
// The panel's context menus and generated lists: the pane and page tab
// menus, the lists of drawers, sections, pages and history the placeholders
// name, and the panel's own items of a folder view's item menu. The panel
// app owns one.
//
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CZR_PanelApp;
class CZR_PanelView;
class CZRO_Cabinet;

namespace pf::ui {
class Menu;
}

class CPanelMenus
{
public:
    explicit CPanelMenus(CZR_PanelApp &app)
        : m_app(app)
    {
    }
    CPanelMenus(const CPanelMenus &) = delete;
    CPanelMenus &operator=(const CPanelMenus &) = delete;

    // The panel's own items at the end of a folder view's item menu, from
    // `firstId` up to `lastId`: "Create a Tab from Section" (verb
    // "AddTab"). Its command (or the verb) runs with the keys held.
    void AppendExtendedMenu(pf::ui::Menu *menu, pf::u32 firstId, pf::u32 lastId, bool hasNode);
    bool RunExtendedCommand(pf::u32 id, pf::u32 firstId, const QByteArray &verb, pf::u32 keys);
    bool ExtendedMenuHelpText(pf::u32 id, pf::u32 firstId, QString *text) const;
    static bool IsExtendedMenuVerb(const QByteArray &verb) { return verb == "AddTab"; }
    // Builds the menu (plain 582 or extended 849) for the pane, hit kind and
    // index: false when no menu opens. `menu` receives the submenu.
    bool BuildPanelMenu(int pane, int hitKind, int index, pf::ui::Menu *menu);
    // The page tab menu for a page of the pane (the preview pane's page 0
    // lacks "Close Page-Tab", its other pages "Close Section View").
    bool BuildPageMenu(int pane, int index, pf::ui::Menu *menu);
    void FillDrawerSectionsMenu(pf::ui::Menu *menu, unsigned first, unsigned end, CZRO_Cabinet *cabinet);
    void FillPagesMenu(pf::ui::Menu *menu, unsigned first);
    // Back (true) or forward history of the web viewer, from its texts.
    void FillHistoryMenu(pf::ui::Menu *menu, bool back, const QStringList &entries);
    // Whichever list the placeholder names; false for another one.
    bool FillPlaceholder(pf::ui::Menu *menu, unsigned placeholder);
    // "&Add as Section" with the given id (after a separator when asked),
    // greyed while the desktop may not be edited.
    void AppendAddAsSectionItem(pf::ui::Menu *menu, unsigned id, bool separator);
    // A pop-up of the bars offered to the panel first: true when the panel
    // filled it (its page tabs' pop-ups).
    bool OnShowPopupMenu(pf::ui::Menu *popup);
    // A command the panel put into a menu, made known to the bar kit.
    void knowCommand(unsigned id);

    // What a menu's commands act on: the pane, section and drawer the menu
    // was opened for, else the current ones.
    int contextPane() const;
    // The view of (currentRow, the context section).
    CZR_PanelView *contextView() const;
    int contextSectionIndex() const;
    int contextDrawerIndex() const;

private:
    CZR_PanelApp &m_app;
};
