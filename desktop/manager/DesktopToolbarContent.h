#pragma once
// What the open desktop hands the Toolbar Manager: the cabinets of the
// Duzeved Oruzoza, the drawers and sections of the active panel's cabinet
// for the object bars; and the rebuild of those bars when the active
// panel, its cabinet or its drawer changes.
//
// Ownership: the Desktop Manager owns it and outlives its use.
// Threading: the main thread only.

#include "desktop/toolbars/IToolbarContent.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IContextMenu.h"

class CZRO_BaseObject;
class CZRO_DesktopManager;
class CZR_PanelApp;
class CZR_PanelView;

class CDesktopToolbarContent : public IToolbarContent
{
public:
    explicit CDesktopToolbarContent(CZRO_DesktopManager *manager)
        : m_manager(manager)
    {
    }

    std::vector<Object> cabinets() const override;
    std::vector<Object> drawers(int cabinet) const override;
    QString objectTooltip(unsigned command) const override;
    CGuid sectionIcon(unsigned command) const override;
    std::vector<Object> sections(int cabinet, int drawer) const override;
    bool fillPopup(pf::ui::Menu *popup, unsigned placeholder) override;
    bool updateCommand(unsigned id, bool *enabled, bool *checked) override;
    bool isObjectManagerOpen() const override;
    int activePanelViewKind() const override;
    int activePanelViewMode() const override;
    bool activePanelShowsLinksView() const override;
    bool shellViewItemsAvailable() const override;
    bool buildSelectionMenu(pf::ui::Menu *popup, unsigned first, unsigned last) override;
    bool invokeSelectionCommand(unsigned id) override;
    void releaseSelectionMenu() override;
    void initSelectionSubMenu(pf::ui::Menu *menu, int position) override;
    std::vector<State> states() const override;
    void barVisibilityChanged(int barId, bool visible) override;
    bool insertLink(int position, const QString &address, const QString &title, const QString &script,
        bool copy) override;
    bool insertItem(int position, const pf::u8 *item, bool copy) override;
    bool sectionDialogOnDrop() const override;
    QString dragPageAddress() const override;
    bool openFolder(const QString &path) override;
    bool showObjectMenu(int kind, int index, QPoint globalPos) override;
    bool openFileInPanel(const QString &path) override;
    bool openLinkText(const QString &link, const QString &parameters) override;
    int isProgram(const QString &path) const override;
    void removeShortcuts(unsigned command) override;
    void saveIfModified() override;
    bool offerPopupToPanels(pf::ui::Menu *popup) override;

    // Rebuilds the Cabinet, Drawer and Section Bars for the active panel.
    void RefreshObjectBars();

private:
    // The panel a drop on the Section Bar goes to: the active one, else the first.
    CZR_PanelApp *dropPanel() const;
    // Cabinet `index` of the Duzeved Oruzoza; -1: the active panel's.
    CZRO_BaseObject *cabinetAt(int index) const;
    // The index of the active panel's current drawer in its cabinet; -1.
    int activeDrawerIndex() const;

    CZRO_DesktopManager *m_manager;
    // The selection's shell menu while the File menu holds it: the view it
    // was built for, the menu, its second form and its id range.
    CZR_PanelView *m_selectionView = nullptr;
    pf::ComPtr<pf::shell::IContextMenu> m_selectionMenu;
    pf::ComPtr<pf::shell::IContextMenu2> m_selectionMenu2;
    unsigned m_selectionFirst = 0;
    unsigned m_selectionLast = 0;
};
