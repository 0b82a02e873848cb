#pragma once
// What the Desktop Manager's commands share: the managers that stand in
// for commands whose subsystem is not built, the manager windows they open,
// the question before all views close, the status texts of the commands,
// the generated lists of the menus, the count of modal dialogs and the open
// Desktop Management window.

#include "platform/ui/menu/Menu.h"
#include <QString>

class CManagerObject;
class CZR_ObjectManager;
class CZR_PanelApp;
class QString;
class CZRO_DesktopManager;

class CDesktopCommandSupport
{
public:
    explicit CDesktopCommandSupport(CZRO_DesktopManager &owner)
        : m_dm(owner)
    {
    }
    CDesktopCommandSupport(const CDesktopCommandSupport &) = delete;
    CDesktopCommandSupport &operator=(const CDesktopCommandSupport &) = delete;

    // "New Filter..." / "New Filter Group...": one at the end of its list,
    // shown in the Desktop Management window; false when the list is full
    // (after its message).
    bool NewFilterCommand(bool group);
    // Told before (true) and after (false) a context menu is tracked; the
    // program-wide notice of the menus comes here for the current manager.
    void NotifyPopupMenu(bool open);
    // The status text of a list command; empty for none.
    QString GetCommandText(unsigned id) const;
    bool GetStateCommandText(unsigned id, bool prefix, QString *text) const;
    // Fills the generated list of a placeholder: false when none is ours.
    bool FillPopup(pf::ui::Menu *menu, unsigned placeholder);
    void FillFindMenu(pf::ui::Menu *menu);
    // The active panel's previewer's commands (firstId..lastId), or a
    // disabled "Empty" item.
    void FillPreviewMenu(pf::ui::Menu *menu, unsigned firstId, unsigned lastId);
    // Which manager carries a command whose subsystem is not built yet;
    // null for every other command.
    CManagerObject *standInManagerOf(unsigned id) const;
    // The panel that holds the focus, else the active panel.
    CZR_PanelApp *commandPanel() const;
    // Raised around every modal dialog a command runs.
    int modalCount() const { return m_modalCount; }
    void enterModal() { ++m_modalCount; }
    void leaveModal() { --m_modalCount; }
    // The Desktop Management window's two saved values: handed to the
    // window that opens, taken back from the one that closes (either may be
    // null).
    void exchangeObjectManagerValues(CZR_ObjectManager *closing, CZR_ObjectManager *opening);
    // The open Desktop Management window (not owned), null while none is.
    CZR_ObjectManager *objectManager() const { return m_objectManager; }
    // The window opened (the splitter's active cell is remembered) or
    // closed (FinishDesktopUpdate).
    void setObjectManager(CZR_ObjectManager *manager);

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    void runStandIn(unsigned id);
    int showManagerWindow(unsigned id);
    // The question before every view of both panels closes (keeping each
    // panel's current one or not); true to close.
    bool confirmCloseAllViews(bool keepCurrent);
    // "Panel Views" over the open views of both panels.
    void ShowPanelViews();
    int m_modalCount = 0;
    CZR_ObjectManager *m_objectManager = nullptr;
};
