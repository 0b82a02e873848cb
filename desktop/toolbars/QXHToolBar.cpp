/*
 * Gives a tool bar its tooltips, its choice of image collection and its row separators. Tooltips
 * come from the current Toolbar Manager and images from the shared BarKit, so the bar keeps no
 * state of its own for either.
 */
#include "desktop/toolbars/QXHToolBar.h"

#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"
#include "platform/ui/bars/ToolbarButton.h"

#include <QPainter>

using namespace pf::ui;

PF_IMPLEMENT_SERIAL(CQXHToolBar, ToolBar, 1)

CQXHToolBar::CQXHToolBar() = default;
CQXHToolBar::~CQXHToolBar() = default;

bool CQXHToolBar::GetButtonTooltip(const ToolbarButton &button, QString *text) const
{
    CZRO_ToolbarManager *manager = CZRO_ToolbarManager::current();
    // Without a manager the answer is false and the text is left untouched.
    return manager && manager->GetCommandTooltip(button, text);
}

bool IsInsertionPointCommand(unsigned id)
{
    return dynmenu::IsPlaceholderCommand(id);
}

void CQXHToolBar::RemoveAllButtons(bool keepCustomize)
{
    ToolBar::RemoveAllButtons(keepCustomize);
}

const ImageCollection *CQXHToolBar::imagesFor(const ToolbarButton &button, bool highlight) const
{
    CommandImages &images = BarKit::instance().images;
    const ImageCollection &normal = images.collection(CommandImages::Normal);
    // Tested first, so an empty Normal collection means no images for user buttons either.
    if (normal.isEmpty())
        return nullptr;
    // User buttons have one collection for every look, disabled and cold included.
    if (button.m_userButton)
        return button.m_userImage < 0 ? nullptr : &images.collection(CommandImages::User);
    const bool customize = BarKit::instance().isCustomizeMode();
    // In customize mode disabled buttons are drawn like enabled ones.
    const bool disabledLook = button.IsDisabled() && !customize;
    if (IsMenuBar()) {
        const ImageCollection &dm = images.collection(CommandImages::DisabledMenu);
        const ImageCollection &menu = images.collection(CommandImages::Menu);
        const ImageCollection &disabled = images.collection(CommandImages::Disabled);
        // Here the Menu collection comes before Disabled, so a disabled button uses Disabled only
        // when both menu collections are empty.
        if (disabledLook && !dm.isEmpty())
            return &dm;
        if (!menu.isEmpty())
            return &menu;
        if (disabledLook && !disabled.isEmpty())
            return &disabled;
        return &normal;
    }
    const ImageCollection &disabled = images.collection(CommandImages::Disabled);
    if (disabledLook && !disabled.isEmpty())
        return &disabled;
    const ImageCollection &cold = images.collection(CommandImages::Cold);
    // Cold images are for buttons at rest; a highlighted or pressed one falls through to Normal.
    if (!highlight && !button.IsPressed() && !cold.isEmpty())
        return &cold;
    return &normal;
}

void CQXHToolBar::DoPaint(QPainter &p, QRect clip)
{
    ToolBar::DoPaint(p, clip);
    // A separator that wraps a row of a horizontal bar is a line across it.
    if (!isHorizontal())
        return;
    for (int i = 0; i < GetCount(); ++i) {
        const ToolbarButton *b = GetButton(i);
        if (b->IsSeparator() && b->m_wrap && b->m_rect.isValid()) {
            // The line starts at the separator's last pixel row and spans the whole layout, not
            // just the button. For a separator with top 22 and height 6, it covers rows 27 to 31.
            const QRect line(0, b->m_rect.bottom(), layoutSize().width(), 5);
            Look::current().drawSeparator(p, lookBar(), line, false);
        }
    }
}
