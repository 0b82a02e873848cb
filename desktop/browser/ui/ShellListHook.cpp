/*
 * Stands between the list of a shell view and an owner that acts on what happens there. Hook takes
 * the view's list access and registers for its events; an event filter on the list widget adds
 * keys, hiding and closing. The widget can change while the view stays, so many handlers call
 * FindList, which moves the filter and the drop target to the current one. The rest answers
 * questions about items, by index, and draws the image of a dragged item.
 */
#include "desktop/browser/ui/ShellListHook.h"

#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IShellView.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

using namespace pf;
using namespace pf::shell;

CShellListHook::CShellListHook(IShellListHookOwner *owner)
    : m_owner(owner)
{
}

CShellListHook::~CShellListHook()
{
    Unhook(false);
}

bool CShellListHook::Hook(IShellView *view)
{
    if (!view)
        return false;
    // The old view is let go before the new one is asked, so after a failure nothing is hooked.
    Unhook(false);
    IListViewAccess *raw = nullptr;
    if (failed(view->QueryInterface(IID_IListViewAccess, reinterpret_cast<void **>(&raw))) || !raw)
        return false;
    m_view = ComPtr<IShellView>(view);
    m_access = ComPtr<IListViewAccess>::adopt(raw);
    m_access->setEvents(this);
    FindList();
    return true;
}

void CShellListHook::FindList()
{
    if (!m_access)
        return;
    QWidget *now = m_access->listWidget();
    // An unchanged widget ends the call here, which makes it fit to be called from any event
    // without installing the filter or the drop target twice.
    if (now == m_list)
        return;
    if (m_list) {
        m_list->removeEventFilter(this);
        if (m_target)
            dnd::RevokeDragDrop(m_list);
    }
    m_list = now;
    if (!m_list)
        return;
    m_list->installEventFilter(this);
    if (auto *v = qobject_cast<QAbstractItemView *>(m_list.data()))
        v->setSelectionBehavior(QAbstractItemView::SelectRows); // the selection shows always
    if (m_target)
        dnd::RegisterDragDrop(m_list, m_target.get());
}

// With `listOnly` just the widget is let go. View, access and drop target stay, so the next
// FindList can attach them to a new widget.
void CShellListHook::Unhook(bool listOnly)
{
    if (m_list) {
        m_list->removeEventFilter(this);
        if (m_target)
            dnd::RevokeDragDrop(m_list);
    }
    m_list = nullptr;
    if (listOnly)
        return;
    m_target = {};
    // The view must stop sending events here before the access is released, as this object may be
    // on its way out.
    if (m_access)
        m_access->setEvents(nullptr);
    m_access = {};
    m_view = {};
}

void CShellListHook::SetDropTarget(dnd::IDropTarget *target)
{
    FindList();
    // Without a list the target is not kept either, so this has to be called once the view has its
    // widget.
    if (!m_list)
        return;
    if (m_target)
        dnd::RevokeDragDrop(m_list);
    // The old target is revoked before it is replaced; a null target therefore just ends the
    // registration.
    m_target = ComPtr<dnd::IDropTarget>(target);
    if (m_target)
        dnd::RegisterDragDrop(m_list, m_target.get());
}

void CShellListHook::DestroyLater(IShellView *view)
{
    if (!view)
        return;
    if (view == m_view.get())
        Unhook(false);
    // The lambda holds a reference of its own, which keeps the view alive until the event loop
    // runs the call, after the present handler has returned.
    ComPtr<IShellView> held(view);
    QTimer::singleShot(0, this, [held] { held->DestroyViewWindow(); });
}

const u8 *CShellListHook::GetItemIdList(int item)
{
    return m_access ? m_access->itemId(item) : nullptr;
}

QString CShellListHook::GetItemText(int item)
{
    auto *v = qobject_cast<QAbstractItemView *>(m_list.data());
    if (!v || !v->model() || item < 0 || item >= v->model()->rowCount())
        return {};
    return v->model()->index(item, 0).data().toString();
}

int CShellListHook::GetCaretSelectedItem()
{
    if (!m_access)
        return -1;
    // A focused item counts only if it is selected too. With 2 and 5 selected, focus on 5 gives 5,
    // while focus on an unselected 7 gives 2, the first selected. Without a selection the answer
    // is -1.
    const int focused = m_access->nextItem(-1, lvni::FOCUSED | lvni::SELECTED);
    return focused >= 0 ? focused : m_access->nextItem(-1, lvni::SELECTED);
}

bool CShellListHook::EnsureVisible(int item)
{
    auto *v = qobject_cast<QAbstractItemView *>(m_list.data());
    if (!v || !v->model() || item < 0 || item >= v->model()->rowCount())
        return false;
    v->scrollTo(v->model()->index(item, 0));
    return true;
}

QPoint CShellListHook::ClientToScreen(const QPoint &point) const
{
    auto *v = qobject_cast<QAbstractItemView *>(m_list.data());
    return v ? v->viewport()->mapToGlobal(point) : point;
}

QRect CShellListHook::ClientToScreen(const QRect &rect) const
{
    // Only the corner is mapped, as moving to screen coordinates leaves the size alone.
    return QRect(ClientToScreen(rect.topLeft()), rect.size());
}

// Fills lines word by word and breaks a word only if it is too wide by itself. If five equal
// characters fit, "ab cdefghi" becomes "ab", "cdefg" and "hi".
QString CShellListHook::SplitTextToWidth(const QFontMetrics &fm, const QString &text, int width)
{
    QStringList lines;
    QString line;
    const QStringList words = text.split(QLatin1Char(' '));
    for (QString word : words) {
        const QString tried = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(tried) <= width) {
            line = tried;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
            line.clear();
        }
        // A word wider than the line loses characters at its end until it
        // fits; the rest goes on.
        while (fm.horizontalAdvance(word) > width && word.size() > 1) {
            // At least one character is cut off in each pass, even if it is wider than the line,
            // so the loop comes to an end.
            int n = int(word.size()) - 1;
            while (n > 1 && fm.horizontalAdvance(word.left(n)) > width)
                --n;
            lines << word.left(n);
            word = word.mid(n);
        }
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

QPixmap CShellListHook::CreateItemDragImage(int item, QPoint *origin)
{
    auto *v = qobject_cast<QAbstractItemView *>(m_list.data());
    if (!v || !m_access || item < 0 || item >= m_access->itemCount())
        return {};
    const QRect bounds = m_access->itemRect(item);
    if (origin)
        *origin = bounds.topLeft();
    // At least one pixel each way, since a painter can't work on an empty pixmap.
    QPixmap pm(bounds.size().expandedTo(QSize(1, 1)));
    pm.fill(v->palette().color(QPalette::Base));
    QPainter p(&pm);
    p.setFont(v->font());
    const QModelIndex index = v->model()->index(item, 0);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QSize iconSize = v->iconSize().isValid() ? v->iconSize() : QSize(16, 16);
    const QString text = GetItemText(item);
    const QFontMetrics fm(v->font());
    // The text goes under the icon only for large icons in items with room for it: with a 32 pixel
    // icon and a font 16 high, the item must be more than 48 high.
    const bool below = iconSize.width() >= 32 && bounds.height() > iconSize.height() + fm.height();
    QRect label;
    QString shown = text;
    if (below) {
        p.drawPixmap((bounds.width() - iconSize.width()) / 2, 2, icon.pixmap(iconSize));
        label = QRect(0, iconSize.height() + 4, bounds.width(), bounds.height() - iconSize.height() - 4);
        shown = SplitTextToWidth(fm, text, label.width());
    } else {
        p.drawPixmap(0, (bounds.height() - iconSize.height()) / 2, icon.pixmap(iconSize));
        label = QRect(iconSize.width() + 2, 0, bounds.width() - iconSize.width() - 2, bounds.height());
        // Short text narrows the label so that the highlight covers little more than the text;
        // longer text keeps the full width and is elided.
        if (fm.horizontalAdvance(text) + 3 <= label.width())
            label.setWidth(fm.horizontalAdvance(text) + 3);
        else
            shown = fm.elidedText(text, Qt::ElideRight, label.width());
    }
    p.fillRect(label, v->palette().color(QPalette::Highlight));
    p.setPen(v->palette().color(QPalette::HighlightedText));
    p.drawText(label, (below ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter), shown);
    p.end();
    return pm;
}

bool CShellListHook::onBeginDrag(int item, bool)
{
    // The widget is brought up to date first, so the owner starts the drag from the current list.
    FindList();
    return m_owner && m_owner->BeginListDrag(item, m_access ? m_access->itemPosition(item) : QPoint());
}

bool CShellListHook::onBeginLabelEdit(int)
{
    // Paired with onEndLabelEdit, which clears the mark whatever the edit gave.
    if (m_owner)
        m_owner->SetBusy(BusyPane, true);
    return true;
}

bool CShellListHook::onEndLabelEdit(int, const QString &)
{
    if (m_owner)
        m_owner->SetBusy(BusyPane, false);
    return true;
}

bool CShellListHook::onItemActivate(int)
{
    return m_owner && m_owner->InvokeDefaultOnSelection();
}

void CShellListHook::onItemInserted(int)
{
    FindList();
}

void CShellListHook::onItemDeleted(int)
{
    FindList();
}

void CShellListHook::onItemChanged(int) { }

void CShellListHook::onSelectionChanged()
{
    if (m_owner)
        m_owner->ListChanged();
}

void CShellListHook::onViewModeChanged()
{
    FindList();
    if (m_owner)
        m_owner->RememberViewMode();
}

bool CShellListHook::onContextMenu(const QPoint &screen)
{
    if (m_owner && m_owner->ShowListMenu(screen.x(), screen.y()))
        return true;
    // The view shows the shell's own menu, with every item counted while
    // the archive hook is back on its folder, until its command has run.
    if (m_owner)
        m_owner->SetIncludeAll(m_owner->ReapplyArchiveViewHook());
    return false;
}

void CShellListHook::onContextMenuDone()
{
    if (m_owner)
        m_owner->SetIncludeAll(false);
}

bool CShellListHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list) {
        switch (event->type()) {
        case QEvent::Hide:
            if (m_owner)
                QTimer::singleShot(0, this, [this] {
                    // The call runs later from the event loop, so the owner is checked again.
                    if (m_owner)
                        m_owner->MoveOffUnavailableFolder();
                });
            break;
        case QEvent::KeyPress:
            // True ends the event here, so the list doesn't handle a key the owner has used.
            if (m_owner && m_owner->OnListPasteKey(static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::Destroy:
        case QEvent::Close:
            // Only the widget is going, not the view: the access is kept so that a replacement can
            // be found.
            Unhook(true);
            if (m_owner)
                m_owner->ListChanged();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
