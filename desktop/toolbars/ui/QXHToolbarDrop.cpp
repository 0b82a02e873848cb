/*
 * Handles drags over the toolbars, both of command buttons in customise mode and of outside data.
 * Outside data dragged with Alt held switches on a temporary customise mode, kept in the manager's
 * static flag and ended by leaving or dropping. dragMove stores the insert position in the bar,
 * and drop reads it from there. A command button is inserted at once, while work for outside data
 * is copied out of the event and run from a zero timer. The free functions turn mime data into a
 * button, an item or an address.
 */
#include "desktop/toolbars/ui/QXHToolbarDrop.h"

#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/IToolbarFrame.h"
#include "desktop/toolbars/QXHToolBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/ToolbarOptions.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

using namespace pf::ui;
using pf::commandSubString;
using pf::loadString;

namespace {

bool altHeld(const QDropEvent *event)
{
    return event->modifiers() & Qt::AltModifier;
}

bool holdsButton(const QMimeData *data)
{
    return data && data->hasFormat(CQXHToolbarDrop::buttonMimeType());
}

// The payload is the command id as decimal text. The caller must have checked holdsButton first,
// as the data pointer is used unchecked.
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
    return CZRO_ToolbarManager::s_bExternalDragCustomize;
}

void CQXHToolbarDrop::endTemporaryMode()
{
    // Customise mode that was not started by an Alt drag leaves the flag false, so it survives
    // this call.
    if (!CZRO_ToolbarManager::s_bExternalDragCustomize)
        return;
    CZRO_ToolbarManager::s_bExternalDragCustomize = false;
    BarKit::instance().setCustomizeMode(false);
    // Every bar is cleared and told of the change, not just the one under the drag, because
    // customise mode applies to them all.
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        bar->setInsertIndex(-1);
        bar->notifyChanged();
    }
}

QString DroppedLinkTitle(const QString &text)
{
    QString title = text;
    // The prefix is matched without regard to case and only for plain http; other schemes stay in
    // the title. One trailing slash goes, and the result is cut to 259 characters.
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
    // Such a bar keeps its first button in front: a drop at 0 lands at 1.
    if (index == 0 && own && own->m_bNoDropBeforeFirst)
        index = 1;
    // Nothing goes behind a shell view's menus at the end of the menu bar.
    if (index >= 0 && bar->IsMenuBar()) {
        // With 10 buttons, of which one is the customise button and two belong to the shell view,
        // the end is 10 - 1 - 2 = 7. Index 7 is still allowed, just before the shell menus; 8
        // becomes -1, which callers treat as no drop.
        int end = bar->GetCount() - (bar->customizeButton() ? 1 : 0);
        if (CZRO_ToolbarManager *m = CZRO_ToolbarManager::current())
            end -= m->shellMenus().extraButtonCount();
        if (index > end)
            index = -1;
    }
    return index;
}

bool CQXHToolbarDrop::dragEnter(ToolBar *bar, QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (bar->controlId() == CZRO_ToolbarManager::idAddressBar) {
        event->ignore();
        return true;
    }
    // A dragged command button never starts the temporary mode; it is taken only when customise
    // mode is already on.
    if (altHeld(event) && IsExternalDropData(data) && !holdsButton(data)) {
        CZRO_ToolbarManager::s_bExternalDragCustomize = true;
        BarKit::instance().setCustomizeMode(true);
    } else if (!CZRO_ToolbarManager::s_bExternalDragCustomize && !BarKit::instance().isCustomizeMode()) {
        event->ignore();
        return true;
    }
    // Ordinary customise mode accepts command buttons only; outside data needs the temporary mode
    // as well.
    if (!holdsButton(data) && !CZRO_ToolbarManager::s_bExternalDragCustomize) {
        event->ignore();
        return true;
    }
    event->acceptProposedAction();
    // The enter event is also a move event, so dragMove sets the first insert mark and may still
    // refuse what was just accepted.
    dragMove(bar, event);
    return true;
}

void CQXHToolbarDrop::dragMove(ToolBar *bar, QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (bar->controlId() == CZRO_ToolbarManager::idAddressBar) {
        event->ignore();
        return;
    }
    if (!CZRO_ToolbarManager::s_bExternalDragCustomize && altHeld(event) && IsExternalDropData(data)
        && !holdsButton(data)) {
        CZRO_ToolbarManager::s_bExternalDragCustomize = true;
        BarKit::instance().setCustomizeMode(true);
    }
    const QPoint point = event->position().toPoint();
    if (holdsButton(data)) {
        // Insertion points belong on menus only.
        if (IsInsertionPointCommand(draggedCommand(data))) {
            event->ignore();
            return;
        }
    } else if (!CZRO_ToolbarManager::s_bExternalDragCustomize || bar->isLocked()) {
        event->ignore();
        return;
    }
    const int index = dropIndex(bar, point);
    // The bar is notified only when the mark moves, not on every mouse move.
    if (index != bar->insertIndex()) {
        bar->setInsertIndex(index);
        bar->notifyChanged();
    }
    bar->SetHotButton(bar->HitTest(point));
    if (index < 0) {
        event->ignore();
        return;
    }
    // The cursor shows a copy for a command button and a link for outside data.
    event->setDropAction(holdsButton(data) ? Qt::CopyAction : Qt::LinkAction);
    event->accept();
}

void CQXHToolbarDrop::dragLeave(ToolBar *bar)
{
    bar->setInsertIndex(-1);
    bar->SetHotButton(-1);
    bar->notifyChanged();
    // Leaving the bar ends the Alt mode, so the next bar has to start it again from its own drag
    // events.
    endTemporaryMode();
}

void CQXHToolbarDrop::drop(ToolBar *bar, QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    // The position comes from the last dragMove and must be read before the mark is cleared. A
    // negative one means that nothing may be dropped here.
    const int index = bar->insertIndex();
    bar->setInsertIndex(-1);
    // No leave event follows a drop: the button last under the drag is
    // hot no more.
    bar->SetHotButton(-1);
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
        std::unique_ptr<ToolbarButton> button = DroppedCommandButton(id, bar->IsMenuBar());
        // A negative answer means the bar did not take the button, so the drop is refused before
        // any layout or modified mark.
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
    // The flag has to be saved first, because endTemporaryMode clears it and the branches below
    // depend on it.
    const bool external = CZRO_ToolbarManager::s_bExternalDragCustomize;
    endTemporaryMode();
    // The Section Bar hands items and links to the active panel.
    if (external && manager && bar->controlId() == CZRO_ToolbarManager::idSectionBar && manager->content()) {
        IToolbarContent *content = manager->content();
        const SectionBarDrop dropped = DroppedSectionBarData(data, content->dragPageAddress());
        // Shift asks for the copy variant; the content can also demand it for every drop.
        const bool copy = content->sectionDialogOnDrop() || (event->modifiers() & Qt::ShiftModifier);
        if (!dropped.item.isNull() || !dropped.address.isEmpty()) {
            // The section's dialog may open: the drop is over first.
            event->setDropAction(Qt::CopyAction);
            event->accept();
            bar->setSelectedIndex(-1);
            refresh(bar);
            // The position is one less than the bar index: index 3 becomes 2. The data is captured
            // by value, since the mime data belongs to the drag, and manager and content are
            // fetched anew because either may be gone when the timer fires.
            QTimer::singleShot(0, [dropped, copy, position = index - 1] {
                CZRO_ToolbarManager *m = CZRO_ToolbarManager::current();
                IToolbarContent *c = m ? m->content() : nullptr;
                if (!c)
                    return;
                if (!dropped.item.isNull())
                    c->insertItem(position, dropped.item.data(), copy);
                else
                    c->insertLink(position, dropped.address, dropped.title, dropped.script, copy);
            });
            return;
        }
    }
    // Section Bar data that gave neither item nor address also arrives here and gets a second try
    // as a user command.
    if (!external || !manager || bar->controlId() == CZRO_ToolbarManager::idAddressBar) {
        event->ignore();
        return;
    }
    // No dialog runs inside the drop: what is needed is copied, the drop is
    // accepted, and the user command is made once the drag has ended.
    CZRO_ToolbarManager::DroppedData dropped = DroppedUserCommandData(data, event->modifiers());
    if (dropped.item.isNull() && dropped.address.isEmpty()) {
        event->ignore();
        return;
    }
    // The id is kept instead of the pointer: the bar may be destroyed before the timer fires, and
    // barById then finds nothing.
    const int barId = bar->controlId();
    event->setDropAction(Qt::LinkAction);
    event->accept();
    QTimer::singleShot(0, [dropped = std::move(dropped), barId, index] {
        CZRO_ToolbarManager *m = CZRO_ToolbarManager::current();
        if (!m)
            return;
        std::unique_ptr<ToolbarButton> button = m->DropOnToolbar(dropped);
        ToolBar *target = m->barSet().barById(barId);
        if (!button || !target)
            return;
        // The bar may have lost buttons meanwhile: index 5 on a bar that now has 4 is inserted at
        // 4.
        if (target->InsertButton(std::move(button), std::min(index, target->GetCount())) < 0)
            return;
        target->AdjustLayout();
        target->setSelectedIndex(-1);
        refresh(target);
        m->SetModified();
    });
}

std::unique_ptr<ToolbarButton> DroppedCommandButton(unsigned id, bool menuBar)
{
    BarKit &kit = BarKit::instance();
    std::unique_ptr<ToolbarButton> button;
    // The catalogue is searched first and its first button with this id is cloned, which keeps the
    // catalogue's own button in place. The inner loop stops as soon as a clone exists.
    if (const CZRO_ToolbarManager *m = CZRO_ToolbarManager::current()) {
        for (const QString &category : m->m_catalog.categories()) {
            const CZR_CommandCatalog::ButtonList *list = m->m_catalog.buttons(category);
            for (size_t i = 0; list && !button && i < list->size(); ++i)
                if ((*list)[i] && (*list)[i]->m_id == id)
                    button.reset((*list)[i]->clone());
            if (button)
                break;
        }
    }
    // Without a manager or a catalogue entry the command still gets a plain button, with its usual
    // image and no text yet.
    if (!button)
        button = std::make_unique<CQXHToolbarButton>(id, kit.images.imageOf(id), QString());
    ConvertToOwnButton(button, true);
    if (id >= dynmenu::stateFirst && id <= dynmenu::stateLast) {
        // The text from the tab on is cut, so "Name\tCtrl+N" keeps only "Name".
        const qsizetype tab = button->m_text.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            button->m_text.truncate(tab);
        const auto *own = dynamic_cast<const CQXHToolbarButton *>(button.get());
        const bool icon = own && !(own->GetIconGuid() == CGuid());
        // Exactly one of the two is shown: the picture when the button has an icon GUID, the text
        // otherwise.
        button->m_showImage = icon;
        button->m_showText = !icon;
    } else if (id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast) {
        button->m_showText = true;
        button->m_showImage = true;
    }
    // A history command needs a menu button instead of a plain one. Its pop-up holds a single
    // placeholder entry, and the text is saved before the old button is replaced.
    if (IsHistoryMenuCommand(id)) {
        Menu popup;
        popup.append(mf::STRING, GetPlaceholderItemId(id), QStringLiteral("Popup Dummy Item"));
        const QString text = button->m_text;
        button = std::make_unique<CQXHToolbarMenuButton>(id, &popup, kit.images.imageOf(id), text);
    }
    // The command's string can hold a separate label, part 2 for the menu bar and part 3 for other
    // bars. It overrides any text set above; an empty part leaves that text alone.
    const QString label = commandSubString(loadString(int(id)), menuBar ? 2 : 3);
    if (!label.isEmpty())
        button->m_text = label;
    button->m_fromCollection = false;
    return button;
}

SectionBarDrop DroppedSectionBarData(const QMimeData *data, const QString &dragPageAddress)
{
    SectionBarDrop out;
    if (!data)
        return out;
    // adopt takes over the reference that dataObjectFor returns, so the object is released on
    // every way out.
    const auto object = pf::ComPtr<pf::dnd::IDataObject>::adopt(pf::dnd::dataObjectFor(data));
    out.item = pf::dnd::GetDroppedItemPidl(object.get());
    // When the data object gives no shell item, the first URL is tried as a local file; further
    // URLs are not looked at.
    if (out.item.isNull() && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        out.item = PidlFromPath(data->urls().first().toLocalFile());
    if (!out.item.isNull())
        return out;
    // Only a shortcut the source gave (a web address alone is offered as
    // one too, titled by its address).
    QString url;
    // The format must be present and the address readable; if either fails, the URL and text tries
    // below still run.
    if (data->hasFormat(pf::dnd::mimeTypeForName(QStringLiteral("FileContents")))
        && pf::dnd::GetDroppedInternetShortcutUrl(object.get(), &url, 2048)) {
        pf::dnd::GetDroppedFileDescriptorName(object.get(), &out.title, 260, false);
        out.address = url;
        // For a script link the whole text goes to the script field, and the address becomes that
        // of the page it was dragged from.
        if (url.toLower().contains(QLatin1String("javascript:"))) {
            out.script = url;
            out.address = dragPageAddress;
        }
        return out;
    }
    // Plain text counts only when there is no URL. Both are cut to 2047 characters.
    if (data->hasUrls() && !data->urls().isEmpty())
        out.address = data->urls().first().toString().left(2047);
    else if (data->hasText())
        out.address = data->text().left(2047);
    if (!out.address.isEmpty())
        out.title = DroppedLinkTitle(out.address);
    return out;
}

CZRO_ToolbarManager::DroppedData DroppedUserCommandData(const QMimeData *data, Qt::KeyboardModifiers keys)
{
    CZRO_ToolbarManager::DroppedData out;
    // Shift counts only without Ctrl and Alt: Shift+Ctrl gives false.
    out.shift = (keys & Qt::ShiftModifier) && !(keys & (Qt::ControlModifier | Qt::AltModifier));
    if (!data)
        return out;
    const QString idListType = pf::dnd::mimeTypeForName(QStringLiteral("Shell IDList Array"));
    // Only the first item of the shell list is used; a drag of several items makes one command.
    if (data->hasFormat(idListType))
        out.item = pf::dnd::idListArrayItem(data->data(idListType), 0);
    if (out.item.isNull() && data->hasUrls() && !data->urls().isEmpty()) {
        const QUrl url = data->urls().first();
        if (url.isLocalFile())
            out.item = PidlFromPath(url.toLocalFile());
        else
            out.address = url.toString();
    }
    if (!out.item.isNull())
        return out;
    const QString contentsType = pf::dnd::mimeTypeForName(QStringLiteral("FileContents"));
    // Shortcut contents are read only when no web URL was found, the reverse of the order in
    // DroppedSectionBarData.
    if (out.address.isEmpty() && data->hasFormat(contentsType)) {
        QString url;
        if (pf::dnd::internetShortcutUrl(data->data(contentsType), &url, 2048))
            out.address = url;
    }
    if (out.address.isEmpty() && data->hasText()) {
        const QString text = data->text().trimmed().left(2047);
        // A leading slash marks a file path, which yields an item and no title. Other text gives
        // an address from its first line alone, so a title on a second line is dropped. If nothing
        // results, item and address both stay empty and drop() refuses the data.
        if (text.startsWith(QLatin1Char('/')))
            out.item = PidlFromPath(text);
        else
            out.address = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    if (!out.address.isEmpty())
        out.title = DroppedLinkTitle(out.address);
    return out;
}
