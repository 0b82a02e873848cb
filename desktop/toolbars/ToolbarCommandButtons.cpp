/*
 * Keeps the pictures and texts of command buttons in step with the command table, the desktop
 * states and the settings. LoadCommandImages draws and binds the image strips and notes each
 * command's image; RefreshButtonImages later writes those notes back into the kit's table and from
 * there onto the buttons, so it has use only after a load. The other methods walk every toolbar
 * the kit knows, change the matching buttons, and update only the bars they touched.
 */
#include "desktop/toolbars/ToolbarCommandButtons.h"

#include "desktop/toolbars/CommandImageStrips.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/ToolbarOptions.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarMenuButton.h"

#include <QLoggingCategory>

// The manager's category: these messages were its own.
Q_LOGGING_CATEGORY(lcCommandButtons, "vr.desktop.toolbars.manager")

using namespace pf::ui;

namespace {
// The icon-store picture a button shows in place of a command image.
bool hasOwnIcon(const ToolbarButton &b)
{
    // An empty GUID means that the button has no icon of its own and shows the command image.
    if (const auto *own = dynamic_cast<const CQXHToolbarButton *>(&b))
        return !(own->GetIconGuid() == CGuid());
    if (const auto *menu = dynamic_cast<const CQXHToolbarMenuButton *>(&b))
        return !(menu->GetIconGuid() == CGuid());
    return false;
}

bool hasCommand(const ToolbarButton &b)
{
    return b.m_id != 0 && b.m_id != ToolbarButton::noCommand;
}

// The commands of a menu button (nested pop-ups too) take the command
// table's images.
void RefreshMenuButtonImages(ToolbarMenuButton &button)
{
    // Buttons marked as user buttons keep their picture in a separate field, so the flag chooses
    // both the field written and the table asked.
    CommandImages &images = BarKit::instance().images;
    for (const auto &item : button.commands()) {
        if (!item || item->IsSeparator())
            continue;
        if (item->IsMenuButton() && !hasCommand(*item))
            RefreshMenuButtonImages(static_cast<ToolbarMenuButton &>(*item));
        else if (hasCommand(*item))
            (item->m_userButton ? item->m_userImage : item->m_image)
                = images.imageOf(item->m_id, item->m_userButton);
    }
}

// The nested items of a menu button without command, at every depth.
bool renameInMenuButton(ToolbarMenuButton *menu, unsigned id, const QString &oldText, const QString &newText)
{
    // A menu button with a command of its own is not searched, and neither is a null from the
    // failed cast of a plain button.
    if (!menu || (menu->m_id != 0 && menu->m_id != ToolbarButton::noCommand))
        return false;
    bool touched = false;
    for (const auto &item : menu->commands()) {
        if (item->m_id == id && item->m_text == oldText) {
            item->m_text = newText;
            touched = true;
        }
        // The recursive call stands before the "or" so that it runs even when something was
        // already renamed; the other way round, later pop-ups would be skipped.
        touched = renameInMenuButton(dynamic_cast<ToolbarMenuButton *>(item.get()), id, oldText, newText)
            || touched;
    }
    return touched;
}
} // namespace

void CToolbarCommandButtons::LoadCommandImages()
{
    m_mapCommandImages.clear();
    BarKit &kit = BarKit::instance();
    // The size follows the setting the bars were built with, not the one chosen for the next
    // build: 22 by 20 for large images, otherwise 16 by 15.
    const QSize size = m_manager.m_bLargeImagesActive ? QSize(22, 20) : QSize(16, 15);
    for (const std::vector<unsigned> &group : cmdimages::groups()) {
        ToolbarStrips strips;
        strips.normal = cmdimages::drawStrip(group, size, false);
        strips.cold = m_manager.m_bHotImagesActive ? cmdimages::drawStrip(group, size, true) : QImage();
        strips.menu = cmdimages::drawStrip(group, kit.menuImageSize, false);
        // A group that cannot be bound is left out of the map, so RefreshButtonImages does not
        // touch its commands' entries.
        if (!RegisterToolbarImages(int(group.size()), group.data(), strips, false)) {
            qCWarning(lcCommandButtons) << "a command image strip could not be bound";
            continue;
        }
        // A command that stands in two groups keeps the image noted for the first one.
        for (const unsigned id : group)
            if (!m_mapCommandImages.contains(id))
                m_mapCommandImages.insert(id, kit.images.imageOf(id));
    }
    // The -1 makes RefreshButtonImages remove the command's image; a command that got one from a
    // group keeps it.
    for (const unsigned id : cmdimages::imagelessCommands())
        if (!m_mapCommandImages.contains(id))
            m_mapCommandImages.insert(id, -1);
}

void CToolbarCommandButtons::RefreshButtonImages()
{
    CommandImages &images = BarKit::instance().images;
    // The table is put back first, because the loop over the bars below reads each image from it.
    for (auto it = m_mapCommandImages.cbegin(); it != m_mapCommandImages.cend(); ++it) {
        if (it.value() < 0)
            images.removeImage(it.key());
        else
            images.setImage(it.key(), it.value());
    }
    for (ToolBar *bar : m_manager.barSet().bars()) {
        bool relayout = false;
        for (int i = bar->GetCount() - 1; i >= 0; --i) {
            ToolbarButton *b = bar->GetButton(i);
            if (!b || b->IsSeparator() || b == bar->customizeButton())
                continue;
            // A pure pop-up has no command image to take, so only its items are refreshed.
            if (b->IsMenuButton() && !hasCommand(*b)) {
                RefreshMenuButtonImages(static_cast<ToolbarMenuButton &>(*b));
                continue;
            }
            // User and state commands draw their own pictures, as do icon-store buttons.
            if (!hasCommand(*b) || (b->m_id >= dynmenu::userCommandFirst && b->m_id <= dynmenu::stateLast)
                || hasOwnIcon(*b))
                continue;
            const int now = images.imageOf(b->m_id, b->m_userButton);
            int &shown = b->m_userButton ? b->m_userImage : b->m_image;
            if (now == shown)
                continue;
            shown = now;
            // Without image and text the button would be blank, so it changes to its label. Its
            // size changes with that, hence the new layout.
            if (now == -1 && !b->m_showText) {
                b->m_showText = true;
                b->m_showImage = false;
                relayout = true;
            }
        }
        if (relayout)
            bar->AdjustLayout();
        m_manager.barSet().notifyBar(bar);
    }
}

void CToolbarCommandButtons::UpdateStateButtons(unsigned id)
{
    // Stays false when there is no content or no state with this command, and then the buttons
    // show their labels.
    bool stateIcon = false;
    if (m_manager.content())
        for (const IToolbarContent::State &state : m_manager.content()->states())
            if (state.command == id)
                stateIcon = !(state.icon == CGuid());
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        bool touched = false;
        for (int i = 0; i < bar->GetCount(); ++i) {
            // The cast gives null for separators and other kinds of button, so only state buttons
            // pass.
            auto *b = dynamic_cast<CQXHToolbarZRButton *>(bar->GetButton(i));
            if (b && b->m_id == id && !b->m_showText && !stateIcon) {
                b->m_showText = true;
                touched = true;
            }
        }
        if (touched) {
            bar->AdjustLayout();
            m_manager.barSet().notifyBar(bar);
        }
    }
}

// The old text must match as well as the command, so a button whose label was changed by hand
// keeps that label.
void CToolbarCommandButtons::RenameCommandButtons(unsigned id, const QString &oldText, const QString &newText)
{
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        bool touched = false;
        for (int i = 0; i < bar->GetCount(); ++i) {
            ToolbarButton *b = bar->GetButton(i);
            if (auto *state = dynamic_cast<CQXHToolbarZRButton *>(b);
                state && state->m_id == id && state->m_text == oldText) {
                state->m_text = newText;
                touched = true;
            }
            // A state command can also sit inside a pop-up, so each button is tried as a menu as
            // well. The search comes before the "or" so that it always runs.
            touched
                = renameInMenuButton(dynamic_cast<ToolbarMenuButton *>(b), id, oldText, newText) || touched;
        }
        if (touched) {
            bar->AdjustLayout();
            m_manager.barSet().notifyBar(bar);
        }
    }
}

void CToolbarCommandButtons::ApplyUserCmdAutoSelect()
{
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        bool touched = false;
        for (int i = 0; i < bar->GetCount(); ++i) {
            auto *dd = dynamic_cast<CQXHUserCmdDropDownMenuButton *>(bar->GetButton(i));
            // Drop-downs without a pop-up list are left alone.
            if (dd && dd->hasPopup()) {
                dd->m_menuOnly = m_manager.m_bUserCmdNoAutoSelect;
                touched = true;
            }
        }
        if (touched)
            bar->notifyChanged();
    }
}
