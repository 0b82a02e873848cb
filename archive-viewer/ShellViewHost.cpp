/*
 * Keeps the library's view window filling a pane and watches it through an event filter. Adopt and
 * the resize and focus handlers pass geometry and focus down to the hosted window. Attach starts
 * the watch on that window, and AttachList narrows it to the list now in use, its viewport and its
 * selection model. From then on eventFilter and the selection signal report back to the tree, and
 * a replaced list is picked up by a queued call to AttachList.
 */
#include "archive-viewer/ShellViewHost.h"

#include "archive-viewer/ArchiveFolderTree.h"
#include "archive-viewer/ArchiveTreeLabelEdit.h"
#include "archive-viewer/ViewerCommands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QResizeEvent>

CShellViewHost::CShellViewHost(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QString::number(avctl::VIEW_HOST));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void CShellViewHost::Adopt(QWidget *window)
{
    // Null only clears the pointer; the window adopted before is neither hidden nor reparented
    // here.
    m_hosted = window;
    if (!window)
        return;
    // Qt hides a widget when its parent changes, so show() has to come after setParent.
    window->setParent(this);
    window->setGeometry(rect());
    window->show();
}

void CShellViewHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_hosted)
        m_hosted->setGeometry(rect());
}

void CShellViewHost::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The frame's focus goes into the view's list.
    if (m_hosted) {
        if (auto *list = m_hosted->findChild<QAbstractItemView *>(); list && list->isVisible())
            list->setFocus();
        else
            m_hosted->setFocus();
    }
}

CWndShellFrame::CWndShellFrame(CArchiveFolderTree *tree)
    : m_tree(tree)
{
}

bool CWndShellFrame::Attach(QWidget *viewWindow)
{
    // Dropping the old window first keeps its events from reaching this filter after the switch.
    Detach(false);
    m_window = viewWindow;
    if (!viewWindow)
        return false;
    viewWindow->installEventFilter(this);
    // The result is ignored because a view may have no list yet; the events of the window bring a
    // later one in.
    AttachList();
    return true;
}

bool CWndShellFrame::AttachList()
{
    if (!m_window)
        return false;
    releaseList();
    // The visible list of the view: a mode switch shows another one.
    QAbstractItemView *found = nullptr;
    // isHidden() is true only for a widget hidden explicitly, so a list counts even while the
    // window around it is not on screen yet.
    for (QAbstractItemView *v : m_window->findChildren<QAbstractItemView *>())
        if (!v->isHidden()) {
            found = v;
            break;
        }
    if (!found)
        return false;
    m_list = found;
    found->installEventFilter(this);
    if (found->viewport())
        found->viewport()->installEventFilter(this);
    if (QItemSelectionModel *model = found->selectionModel())
        m_selection = connect(model, &QItemSelectionModel::selectionChanged, this,
            [this] { m_tree->invalidateCommandState(); });
    return true;
}

void CWndShellFrame::releaseList()
{
    disconnect(m_selection);
    if (m_list) {
        m_list->removeEventFilter(this);
        if (m_list->viewport())
            m_list->viewport()->removeEventFilter(this);
    }
    m_list = nullptr;
}

void CWndShellFrame::Detach(bool listOnly)
{
    releaseList();
    if (!listOnly && m_window) {
        m_window->removeEventFilter(this);
        m_window = nullptr;
    }
}

bool CWndShellFrame::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        // The view may have shown another list (a new view mode).
        if (watched == m_window || watched == m_list) {
            // Queued, so the check runs after the view has finished its switch. Several events may
            // queue several checks; once a list that is not hidden is attached, the rest do
            // nothing.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_window && (!m_list || m_list->isHidden()))
                        AttachList();
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::ChildPolished:
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Paint:
        if (m_list) {
            // Label editing in the list: the frame's keys go to the editor.
            QWidget *focus = QApplication::focusWidget();
            // An item view's editor is a child of its viewport, so a focused QLineEdit with that
            // parent is a label being edited.
            const bool editing
                = focus && focus->parentWidget() == m_list->viewport() && qobject_cast<QLineEdit *>(focus);
            // The tree is told only when the state flips, not at each paint or key.
            if (editing != m_wasEditing) {
                m_wasEditing = editing;
                m_tree->labelEdit().setEditing(editing);
            }
        }
        break;
    case QEvent::Destroy:
        if (watched == m_list)
            m_tree->invalidateCommandState();
        break;
    default:
        break;
    }
    return false;
}
