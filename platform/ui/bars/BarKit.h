#pragma once
// The kit's global state, one per process: the options every bar and menu
// reads (tooltips, large icons, menu animation and kin), sizes of buttons
// and images, the customisation mode, the list of all toolbars, the basic
// commands, the commands that may not be customised, and the command
// images, usage counter and user tools the bars share.
//
// Threading: the UI thread only. Tests reset it with BarKit::reset().

#include "platform/core/Types.h"
#include "platform/ui/bars/CommandImages.h"
#include "platform/ui/bars/KeyboardManager.h"
#include "platform/ui/bars/UsageCounter.h"
#include "platform/ui/bars/UserTool.h"
#include "platform/ui/menu/LogFont.h"

#include <QColor>
#include <QSize>

#include <set>
#include <vector>

namespace pf::ui {

class ToolBar;

struct BarKitOptions
{
    bool showTooltips = true;
    bool showShortcutKeys = true;
    bool largeIcons = false;
    i32 hotTextColor = -1; // COLORREF; -1: the system colour
    i32 menuAnimation = 0;
    bool recentlyUsedMenus = true;
    bool menuShadows = true;
    bool showAllMenusAfterDelay = true;
    bool wrapText = true; // labels under images may wrap
    bool focusOnPopup = true; // a bar takes the focus when its pop-up opens
    bool altCustomize = false; // Alt-drag moves buttons between bars
};

class BarKit
{
public:
    BarKit();
    static BarKit &instance();
    // The width of a label in the bar font; without a GUI application (the
    // models in a headless program) a fixed advance per character stands in.
    int textWidth(const QString &text) const;
    static bool canMeasureText();
    // Back to a fresh kit (tests; a new desktop keeps the kit).
    static void reset();

    BarKitOptions options;
    LogFont menuFont; // horizontal bars and menus
    LogFont verticalMenuFont;
    QSize buttonSize { 22, 21 };
    QSize imageSize { 16, 15 };
    QSize menuButtonSize { 22, 21 };
    QSize menuImageSize { 16, 15 };

    // Customisation mode: every bar draws and behaves as being customised.
    bool isCustomizeMode() const { return m_customize; }
    void setCustomizeMode(bool on) { m_customize = on; }

    CommandImages images;
    UsageCounter usage;
    KeyboardManager keyboard;
    UserToolsManager *userTools() const { return m_userTools.get(); }
    void setUserToolsManager(std::unique_ptr<UserToolsManager> tools) { m_userTools = std::move(tools); }

    // Commands that menus show even when they show only recently used ones.
    const std::vector<u32> &basicCommands() const { return m_basic; }
    void setBasicCommands(std::vector<u32> ids) { m_basic = std::move(ids); }
    bool isBasicCommand(u32 id) const;
    void addBasicCommand(u32 id);
    // Commands that no customisation may place or remove.
    std::set<u32> nonCustomizable;

    // Every toolbar alive (bars enter when made, leave when deleted).
    const std::vector<ToolBar *> &allToolbars() const { return m_bars; }
    void addToolbar(ToolBar *bar);
    void removeToolbar(ToolBar *bar);

    QColor hotTextColor() const;

private:
    bool m_customize = false;
    std::unique_ptr<UserToolsManager> m_userTools;
    std::vector<u32> m_basic;
    std::vector<ToolBar *> m_bars;
};

} // namespace pf::ui
