#pragma once
// The archive viewer's folder tree: it opens the archive file as the archive
// library's shell folder, shows the archive and its sub-folders, hosts the
// library's shell view of the current folder as its shell browser, follows
// the changes the library and the change bus report, and fills the address
// combo. Commands, keys and menus of the tree are in TreeCommands.cpp; the
// menu merging in ShellMenuMerger, drag and drop in CArchiveTreeDrags, label
// editing in CArchiveTreeLabelEdit.
//
// Items are filled on first expansion. Every change to the archive goes
// through the library's folders, views and verbs; the tree only shows them.
// User-interface thread only.

#include "platform/com/ComPtr.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/IdList.h"

#include "archive-viewer/ShellViewHost.h"

#include <QComboBox>
#include <QPoint>
#include <QPointer>
#include <QStatusBar>
#include <QTreeWidget>

#include <functional>
#include <memory>

class IArchiveFolder;
class QFileSystemWatcher;
class CShellMenuMerger;
class CArchiveTreeDrags;
class CArchiveTreeLabelEdit;
namespace pf::shell {
class IContextMenu;
class IContextMenu2;
} // namespace pf::shell

// The data of one tree item.
class ArchiveTreeItem : public QTreeWidgetItem
{
public:
    pf::ComPtr<pf::shell::IShellFolder> parentFolder;
    pf::shell::IdList relative;
    pf::shell::IdList absolute;
    pf::u32 attributes = 0;
    bool root = false;
    bool expandedOnce = false;
    bool markedCut = false;
};

class CArchiveFolderTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CArchiveFolderTree(QWidget *parent = nullptr);
    ~CArchiveFolderTree() override;

    // The archive extensions the viewer opens, and their folder classes.
    static bool opensExtensionOf(const QString &path);

    // Opens the archive as the library's folder; false (with the reason's
    // string id in *reasonId) when it cannot be shown. Reads the archive, so
    // that a damaged one is refused here and not shown empty.
    bool Open(const QString &path, int *reasonId = nullptr);
    // Takes the frame's windows, makes the root, selects it (the first view),
    // and starts following changes. False when no archive is open.
    bool Attach(CShellViewHost *host, QStatusBar *status, QComboBox *combo);
    bool SelectFolder(ArchiveTreeItem *item);
    void FillChildren(ArchiveTreeItem *item);
    bool RefreshItem(ArchiveTreeItem *item, bool recurse);
    void OnArchiveChange(pf::u32 event, const pf::u8 *list1, const pf::u8 *list2);
    // Stores the view settings and lets the view go; run before the frame closes.
    void Close();
    void FillAddressList();
    void FillAddressCurrent();

    // ---- commands, keys and menus (TreeCommands.cpp)
    bool OnCommand(pf::u32 id);
    // Whether the tree decides the state of `id`; *enabled and *checked then hold it.
    bool OnUpdateCommand(pf::u32 id, bool *enabled, bool *checked);
    bool TrackItemMenu(QPoint screen, ArchiveTreeItem *item, const char *verb);
    bool Extract();
    // A key for the tree or the view; true when it was handled.
    bool HandleKey(QKeyEvent *key, QWidget *focus);
    void markCut(ArchiveTreeItem *item);
    // The label editing of the tree's items and whether a label is edited.
    CArchiveTreeLabelEdit &labelEdit() { return *m_labelEdit; }
    const CArchiveTreeLabelEdit &labelEdit() const { return *m_labelEdit; }
    void invalidateCommandState();

    // ---- state
    QString archivePath() const { return m_path; }
    IArchiveFolder *archiveFolder() const;
    ArchiveTreeItem *rootItem() const;
    ArchiveTreeItem *currentFolderItem() const { return m_current; }
    bool currentIsRoot() const { return m_currentIsRoot; }
    pf::shell::IShellView *shellView() const { return m_view.get(); }
    QWidget *viewWindow() const { return m_viewWindow; }
    CShellViewHost *viewHost() const { return m_host; }
    QStatusBar *statusBar() const { return m_status; }
    QComboBox *addressCombo() const { return m_combo; }
    pf::shell::IShellBrowser *browser() const;
    CShellMenuMerger *merger() const { return m_merger.get(); }
    // Whether the archive cannot be changed (asked once).
    bool isReadOnly();
    pf::shell::FolderSettings folderSettings() const { return m_settings; }
    // Whether the keyboard focus is in the tree.
    bool treeHasFocus() const;
    // Depth-first search of loaded items (see the change events).
    ArchiveTreeItem *FindItem(const pf::u8 *list, bool expand, bool nearest);
    // The folder that holds an item's children: the archive for the root.
    pf::ComPtr<pf::shell::IShellFolder> bindFolder(ArchiveTreeItem *item) const;
    // The item's display name in its parent folder.
    QString displayNameOf(pf::shell::IShellFolder *parent, const pf::u8 *relative, pf::u32 flags) const;
    // A sound for a command that cannot act (asterisk 0x40, exclamation 0x30);
    // tests count them.
    void beep(pf::u32 type);
    std::function<void(pf::u32 type)> beepHook;
    // The main window commands are posted to (keys E and N); null: none.
    std::function<void(pf::u32 id)> postCommand;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class Browser;
    friend class CShellMenuMerger;
    friend class CArchiveTreeLabelEdit;

    ArchiveTreeItem *InsertChild(
        ArchiveTreeItem *parent, pf::shell::IShellFolder *folder, const pf::u8 *relative);
    void rebuildLists(ArchiveTreeItem *item, const pf::u8 *newRelative);
    void deleteChildren(ArchiveTreeItem *item);
    void clearExpanded(ArchiveTreeItem *item);
    void readAttributes(ArchiveTreeItem *item, pf::u32 mask);
    void sortChildrenOf(ArchiveTreeItem *item);
    void refreshAll();
    void removeCurrentView();
    void onItemExpanded(QTreeWidgetItem *item);
    void onCurrentChanged(QTreeWidgetItem *current);
    bool runVerbOnCurrent(const char *verb);
    void goUp();
    void sendViewCommand(pf::u32 id);

    pf::ComPtr<pf::shell::IShellFolder> m_folder;
    QString m_path;
    pf::shell::IdList m_list;
    int m_readOnly = -1; // -1 not asked yet
    pf::shell::FolderSettings m_settings { 0, 0 };
    ArchiveTreeItem *m_current = nullptr;
    bool m_currentIsRoot = false;
    pf::ComPtr<pf::shell::IShellView> m_view;
    QPointer<QWidget> m_viewWindow;
    QPointer<CShellViewHost> m_host;
    QPointer<QStatusBar> m_status;
    QPointer<QComboBox> m_combo;
    std::unique_ptr<Browser> m_browser;
    std::unique_ptr<CWndShellFrame> m_frame;
    std::unique_ptr<CShellMenuMerger> m_merger;
    pf::u32 m_watch = 0;
    QFileSystemWatcher *m_fileWatch = nullptr;
    bool m_notifyRegistered = false;
    bool m_filling = false;
    QPointer<QObject> m_clipboardWatch;
    ArchiveTreeItem *m_cutItem = nullptr;
    std::unique_ptr<CArchiveTreeLabelEdit> m_labelEdit;
    // Last: its destructor takes the drop target back while the tree stands.
    std::unique_ptr<CArchiveTreeDrags> m_drags;
};
