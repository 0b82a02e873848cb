#pragma once
// CShellListHook: how a folder panel view takes part in what happens in the
// list of the shell view it hosts. It is the view's IListViewAccess client:
// label edits mark the panel busy, activation and drags go to the panel
// view first, context menus are offered to it first, selection changes
// reach the panel; the drop target stays registered on the list, also when
// the view replaces its list widget (a view mode switch). A shell view
// replaced from inside its own handler is destroyed later (deleteLater
// semantics), never while its code is on the stack.

#include "platform/com/ComPtr.h"
#include "platform/shell/views/IListViewAccess.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QFontMetrics;
class QKeyEvent;
class QWidget;

namespace pf::dnd {
class IDropTarget;
}
namespace pf::shell {
class IShellView;
}

// What the hook calls on its folder panel view.
class IShellListHookOwner
{
public:
    virtual ~IShellListHookOwner() = default;
    virtual void SetBusy(int pane, bool busy) = 0;
    virtual bool InvokeDefaultOnSelection() = 0;
    virtual bool BeginListDrag(int item, const QPoint &point) = 0;
    virtual bool ShowListMenu(int x, int y) = 0;
    virtual void SetIncludeAll(bool flag) = 0;
    // The engine's archive view hook put back on the view's folder.
    virtual bool ReapplyArchiveViewHook() = 0;
    virtual void RememberViewMode() = 0;
    virtual void MoveOffUnavailableFolder() = 0;
    // The panel's list-changed notice.
    virtual void ListChanged() = 0;
    // A key pressed in the list, before the view's own handling; true when taken.
    virtual bool OnListPasteKey(QKeyEvent *key) = 0;
};

class CShellListHook final : public QObject, public pf::shell::IListViewEvents
{
public:
    static constexpr int BusyPane = 0xA000;

    explicit CShellListHook(IShellListHookOwner *owner);
    ~CShellListHook() override;

    // False when the view offers no list access.
    bool Hook(pf::shell::IShellView *view);
    // Finds the view's list again (it may have made a new one).
    void FindList();
    // The view's list (null when it offers none).
    pf::shell::IListViewAccess *access() const { return m_access.get(); }
    void Unhook(bool listOnly);
    void SetDropTarget(pf::dnd::IDropTarget *target);
    // Takes the view over and destroys its window and reference once the
    // current event has been handled.
    void DestroyLater(pf::shell::IShellView *view);

    QWidget *listWindow() const { return m_list; }
    const pf::u8 *GetItemIdList(int item);
    QString GetItemText(int item);
    int GetCaretSelectedItem();
    bool EnsureVisible(int item);
    QPoint ClientToScreen(const QPoint &point) const;
    QRect ClientToScreen(const QRect &rect) const;
    QPixmap CreateItemDragImage(int item, QPoint *origin);
    // Words that fit the width per line; a word wider than the width is cut.
    static QString SplitTextToWidth(const QFontMetrics &metrics, const QString &text, int width);

    // IListViewEvents
    bool onBeginDrag(int item, bool rightButton) override;
    bool onBeginLabelEdit(int item) override;
    bool onEndLabelEdit(int item, const QString &text) override;
    bool onItemActivate(int item) override;
    void onItemInserted(int item) override;
    void onItemDeleted(int item) override;
    void onItemChanged(int item) override;
    void onSelectionChanged() override;
    void onViewModeChanged() override;
    bool onContextMenu(const QPoint &screen) override;
    void onContextMenuDone() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    IShellListHookOwner *m_owner;
    pf::ComPtr<pf::shell::IShellView> m_view;
    pf::ComPtr<pf::shell::IListViewAccess> m_access;
    pf::ComPtr<pf::dnd::IDropTarget> m_target;
    QPointer<QWidget> m_list;
};
