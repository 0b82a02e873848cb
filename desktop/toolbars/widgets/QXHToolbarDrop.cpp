/*
 * Decides whether a drag may land on a bar, tracks the insertion index while it moves and carries
 * out the drop. An admitted dragEnter continues into dragMove, which stores the index on the bar;
 * drop reads it back from there and does not compute it again. Drags of outside data depend on a
 * file-wide flag that is raised together with BarKit's customise mode, and endTemporaryMode clears
 * both.
 */
#include "desktop/toolbars/widgets/QXHToolbarDrop.h"

#include "desktop/toolbars/QXHToolBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/ToolbarFrame.h"
#include "desktop/toolbars/ToolbarOptions.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>

using namespace pf::ui;
using pf::commandSubString;
using pf::loadString;

namespace {
// Raised when an Alt drag of outside data turned customise mode on. While it is clear,
// endTemporaryMode leaves that mode alone.
bool g_bExternalDragCustomize = false;

bool altHeld(const QDropEvent *event)
{
    return event->modifiers() & Qt::AltModifier;
}

bool holdsButton(const QMimeData *data)
{
    return data && data->hasFormat(CQXHToolbarDrop::buttonMimeType());
}

// Callers check holdsButton first, as data must not be null here. Text that is no decimal number
// gives 0.
unsigned draggedCommand(const QMimeData *data)
{
    return data->data(CQXHToolbarDrop::buttonMimeType()).toUInt();
}

void refresh(ToolBar *bar)
{
    if (IToolbarFrame *frame = CZRO_ToolbarManager::frame())
        frame->barChanged(bar);
    bar->notifyChanged();
}
} // namespace

QString CQXHToolbarDrop::buttonMimeType()
{
    return QStringLiteral("application/x-velunor-BCGToolbarButton");
}

bool CQXHToolbarDrop::externalDragCustomize()
{
    return g_bExternalDragCustomize;
}

void CQXHToolbarDrop::endTemporaryMode()
{
    // dragLeave calls this for button drags too; without the test, leaving a bar would switch off
    // a customise mode started elsewhere.
    if (!g_bExternalDragCustomize)
        return;
    g_bExternalDragCustomize = false;
    BarKit::instance().setCustomizeMode(false);
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        bar->setInsertIndex(-1);
        bar->notifyChanged();
    }
}

QString DroppedLinkTitle(const QString &text)
{
    QString title = text;
    // The lower-case copy serves the test only, so the prefix matches in any case and the title
    // keeps its own. A 300-character text with prefix and trailing slash shrinks to 293, then 292,
    // and is cut to 259.
    if (title.toLower().startsWith(QLatin1String("http://")))
        title = title.mid(7);
    if (title.endsWith(QLatin1Char('/')))
        title.chop(1);
    return title.left(259);
}

int CQXHToolbarDrop::dropIndex(ToolBar *bar, QPoint point) const
{
    int index = bar->FindDropIndex(point);
    auto *own = dynamic_cast<CQXHToolBar *>(bar);
    // Index 0 becomes 1 on such a bar, so its first button keeps its place. A negative index
    // passes through and means that nothing can be dropped at this point.
    if (index == 0 && own && own->m_bNoDropBeforeFirst)
        index = 1;
    return index;
}

bool CQXHToolbarDrop::dragEnter(ToolBar *bar, QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (altHeld(event) && IsExternalDropData(data) && !holdsButton(data)) {
        g_bExternalDragCustomize = true;
        BarKit::instance().setCustomizeMode(true);
    } else if (!g_bExternalDragCustomize && !BarKit::instance().isCustomizeMode()) {
        // A refusal also returns true; the event's ignored state is what carries it.
        event->ignore();
        return true;
    }
    // Customise mode may be on for another reason; outside data that came without Alt is still
    // turned away.
    if (!holdsButton(data) && !g_bExternalDragCustomize) {
        event->ignore();
        return true;
    }
    event->acceptProposedAction();
    // Runs the per-position checks at once, so an insertion point command or a locked bar can
    // still revoke the acceptance above.
    dragMove(bar, event);
    return true;
}

void CQXHToolbarDrop::dragMove(ToolBar *bar, QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!g_bExternalDragCustomize && altHeld(event) && IsExternalDropData(data) && !holdsButton(data)) {
        g_bExternalDragCustomize = true;
        BarKit::instance().setCustomizeMode(true);
    }
    const QPoint point = event->position().toPoint();
    if (holdsButton(data)) {
        // Insertion points belong on menus only.
        if (IsInsertionPointCommand(draggedCommand(data))) {
            event->ignore();
            return;
        }
    } else if (!g_bExternalDragCustomize || bar->isLocked()) {
        // Once the temporary mode is on, Alt need not stay held, but a locked bar still refuses
        // outside data.
        event->ignore();
        return;
    }
    const int index = dropIndex(bar, point);
    // Move events come in quick succession; the bar is notified only when the index differs.
    if (index != bar->insertIndex()) {
        bar->setInsertIndex(index);
        bar->notifyChanged();
    }
    bar->SetHotButton(bar->HitTest(point));
    if (index < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(holdsButton(data) ? Qt::CopyAction : Qt::LinkAction);
    event->accept();
}

void CQXHToolbarDrop::dragLeave(ToolBar *bar)
{
    bar->setInsertIndex(-1);
    bar->notifyChanged();
    endTemporaryMode();
}

void CQXHToolbarDrop::drop(ToolBar *bar, QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Taken before the reset below, which removes the mark whatever the outcome of the drop.
    const int index = bar->insertIndex();
    bar->setInsertIndex(-1);
    CZRO_ToolbarManager *manager = CZRO_ToolbarManager::current();
    if (index < 0) {
        endTemporaryMode();
        event->ignore();
        return;
    }
    if (holdsButton(data)) {
        const unsigned id = draggedCommand(data);
        if (IsInsertionPointCommand(id)) {
            event->ignore();
            return;
        }
        // Only the command id travels with the drag, so image and text are looked up again here.
        auto button = std::make_unique<CQXHToolbarButton>(id, BarKit::instance().images.imageOf(id),
            commandSubString(loadString(int(id)), bar->IsMenuBar() ? 2 : 3));
        // A negative result means the bar did not take the button; layout, notification and the
        // modified mark are then skipped.
        if (bar->InsertButton(std::move(button), index) < 0) {
            event->ignore();
            return;
        }
        bar->AdjustLayout();
        refresh(bar);
        if (manager)
            manager->SetModified();
        event->acceptProposedAction();
        return;
    }
    // Saved first because endTemporaryMode clears the flag, and the link branch below would then
    // never run.
    const bool external = g_bExternalDragCustomize;
    endTemporaryMode();
    // The Section Bar hands links to the active panel.
    if (external && manager && bar->controlId() == CZRO_ToolbarManager::idSectionBar && manager->content()) {
        // The first URL wins; plain text counts only when there are no URLs.
        QString address;
        if (data->hasUrls() && !data->urls().isEmpty())
            address = data->urls().first().toString();
        else if (data->hasText())
            address = data->text().left(2047);
        if (!address.isEmpty()) {
            const bool copy = true;
            // The panel's position is one lower than the bar's: a drop at bar index 3 is passed on
            // as 2.
            manager->content()->insertLink(index - 1, address, DroppedLinkTitle(address), QString(), copy);
            bar->setSelectedIndex(-1);
            refresh(bar);
            event->setDropAction(Qt::CopyAction);
            event->accept();
            return;
        }
    }
    // Deferred: outside data turned into a user-command button (user
    // commands issue); until then such drops are refused.
    event->ignore();
}
