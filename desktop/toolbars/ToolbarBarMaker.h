#pragma once
// How the Toolbar Manager makes its bars: the default buttons of the six
// fixed toolbars, the empty object bars the content fills, and the bands of
// the rebar in rebar mode; and which bars the layout record carries. The
// manager owns one; the bars it makes are held by the manager's bar set.
// Threading: the main thread only.

class CZRO_ToolbarManager;

namespace pf::ui {
class ToolBar;
}

class CToolbarBarMaker
{
public:
    explicit CToolbarBarMaker(CZRO_ToolbarManager &manager)
        : m_manager(manager)
    {
    }
    CToolbarBarMaker(const CToolbarBarMaker &) = delete;
    CToolbarBarMaker &operator=(const CToolbarBarMaker &) = delete;

    // The default buttons of the fixed toolbar (all others go).
    void FillToolbar(int controlId);
    pf::ui::ToolBar *makeObjectBar(int controlId, int title);
    void buildRebar();
    // A bar stored with the fixed toolbars of the layout record.
    bool isRecordedFixedBar(const pf::ui::ToolBar *bar) const;
    // The layout record carries the bar's own visibility (a fixed or a
    // user-defined toolbar); for the others only their band tells.
    bool hasOwnRecord(const pf::ui::ToolBar *bar) const;

private:
    CZRO_ToolbarManager &m_manager;
};
