#pragma once
// The desktop view's panes as the Desktop Manager arranges them: the
// splitter window, the pane table of which panel view each cell shows, and
// the changes of the layout (hide, add at a corner, change the view, expand,
// move) with the text of the last one, the pane to focus again after the
// Desktop Management window, and the main frame's title the panes give.

#include "desktop/manager/DesktopPaneTable.h"
#include <QString>

class CZR_PanelApp;
class IDesktopSplitter;
class QWidget;
class CZRO_DesktopManager;

class CDesktopPaneLayout
{
public:
    explicit CDesktopPaneLayout(CZRO_DesktopManager &owner)
        : m_dm(owner)
    {
    }
    CDesktopPaneLayout(const CDesktopPaneLayout &) = delete;
    CDesktopPaneLayout &operator=(const CDesktopPaneLayout &) = delete;

    // ---- the desktop view's panes
    // The splitter window of the desktop view (not owned; none headless).
    void setSplitter(IDesktopSplitter *splitter) { m_splitter = splitter; }
    IDesktopSplitter *splitter() const { return m_splitter; }
    // The text of the last layout notice (the swap's "Panels swap").
    QString lastLayoutText() const { return m_lastLayoutText; }
    CZR_PanelApp *panelAt(int index) const;
    // Which panel view each cell of the desktop view shows.
    CDesktopPaneTable &paneTable() { return m_paneTable; }
    const CDesktopPaneTable &paneTable() const { return m_paneTable; }
    // The Desktop Management window opened: the splitter's active cell is
    // remembered; after it closed that cell (or the first one shown) has
    // the focus again.
    void objectManagerOpened();
    void refocusSavedPane();
    // The main frame's title for the desktop's name: with the active
    // panel's name and caption while the panes show no captions.
    QString MakeTitle(const QString &desktopName) const;

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    QWidget *paneWindowOf(const PaneEntry &entry) const;
    // FocusActivePane's choice of the cell to activate.
    bool FocusSomePane();
    // The entry's window as a cell takes it (a preview pane previews again).
    QWidget *showPaneWindow(const PaneEntry &entry);
    void layoutChanged(const QString &text = {});
    bool hidePane(int pane);
    bool addPaneAtCorner(int corner, int panel, int view);
    bool changePaneView(int pane, int panel, int view);
    bool expandPane(int k);
    void movePane(int from, int to);
    CDesktopPaneTable m_paneTable;
    IDesktopSplitter *m_splitter = nullptr;
    QString m_lastLayoutText;
    int m_savedActiveCell = -1;
};
