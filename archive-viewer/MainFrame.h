#pragma once
// The viewer's window: the menu bar, the standard toolbar with the address
// combo on its row, the Folders bar with the archive folder tree, the status
// bar and the view host. Commands go to the tree first; menus are filled
// from the shell view's menus as they open.

#include "platform/core/Types.h"

#include <QComboBox>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

class CArchiveFolderTree;
class CShellViewHost;
class CQXHToolBar;
class QDockWidget;
class QMenu;
class QShortcut;
namespace pf::ui {
class BarContainer;
class Menu;
class ToolbarButton;
} // namespace pf::ui

// The address combo: a drop-down list of the current folder's path.
class CAddressCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit CAddressCombo(CArchiveFolderTree *tree, QWidget *parent = nullptr);
    void showPopup() override;
    void hidePopup() override;

private:
    QPointer<CArchiveFolderTree> m_tree;
};

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    CArchiveFolderTree *tree() const { return m_tree; }
    CShellViewHost *viewHost() const { return m_host; }
    CAddressCombo *addressCombo() const { return m_combo; }
    QDockWidget *foldersBar() const { return m_folders; }
    pf::ui::BarContainer *toolbar() const { return m_toolbarContainer; }
    CQXHToolBar *toolbarModel() const { return m_toolbar.get(); }

    // Builds the bars and panes; false when one cannot be made.
    bool Create();
    // Attaches the tree of the opened archive to the frame's windows.
    bool AttachTree();
    // Runs a command as the menus and buttons do: the tree first.
    void OnCommand(pf::u32 id);
    // The command's state as menus and buttons show it.
    void OnUpdateCommand(pf::u32 id, bool *enabled, bool *checked);
    // The viewer's activation request: to the front, restored.
    void Activate();
    // The pop-up a top menu shows now (tests): the menu model after merging.
    std::unique_ptr<pf::ui::Menu> PreparePopup(int topIndex);
    std::unique_ptr<pf::ui::Menu> PrepareViewTypePopup();
    // The main menu (resource 128) and the bars menu (131).
    static std::unique_ptr<pf::ui::Menu> MainMenu();
    static std::unique_ptr<pf::ui::Menu> BarsMenu();
    // The status bar's prompt for a command (the first part of its string).
    void ShowPrompt(pf::u32 id);
    void UpdateToolbarButtons();

protected:
    void closeEvent(QCloseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void buildToolbar();
    void buildMenus();
    void fillMenu(QMenu *qmenu, pf::ui::Menu *menu);
    void showButtonPopup(pf::ui::ToolbarButton *button, QPoint at);
    void toggleFolders();
    void idle();
    void showAbout();
    void mailToSupport();

    CArchiveFolderTree *m_tree = nullptr;
    CShellViewHost *m_host = nullptr;
    CAddressCombo *m_combo = nullptr;
    QDockWidget *m_folders = nullptr;
    QToolBar *m_addressBand = nullptr;
    std::unique_ptr<CQXHToolBar> m_toolbar;
    pf::ui::BarContainer *m_toolbarContainer = nullptr;
    std::unique_ptr<pf::ui::Menu> m_mainMenu;
    QList<QMenu *> m_topMenus;
    int m_openPopups = 0;
    QTimer m_idle;
    QShortcut *m_foldersKey = nullptr;
    bool m_closing = false;
};
