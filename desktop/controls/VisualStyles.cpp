/*
 * Draws button parts through the window's QStyle behind theme handles. LoadThemeLibrary must have
 * succeeded before ThemeOpen gives a handle, and drawing and closing check the same s_loaded flag.
 * ThemeClose frees a handle only while that flag is set, so handles are closed before
 * SetThemeLibraryUsable is called.
 */
#include "desktop/controls/VisualStyles.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

struct ThemeData
{
    // Not owned; it has to outlive the handle's last drawing.
    QWidget *window = nullptr;
    QString className;
};

namespace {
bool s_usable = true;
bool s_loaded = false;
} // namespace

bool LoadThemeLibrary()
{
    // The library is the current QStyle: it is there unless switched off.
    if (s_loaded)
        return true;
    s_loaded = s_usable;
    return s_loaded;
}

void SetThemeLibraryUsable(bool usable)
{
    s_usable = usable;
    // Cleared even for true, so LoadThemeLibrary has to run again before handles work.
    s_loaded = false;
}

HTHEME ThemeOpen(QWidget *window, const QString &className)
{
    if (!s_loaded)
        return nullptr;
    return new ThemeData { window, className };
}

pf::HResult ThemeDrawBackground(
    HTHEME theme, QPainter *p, int part, int state, const QRect &rect, const QRect *clip)
{
    if (!s_loaded || !theme || !p)
        return pf::E_FAIL;
    QWidget *w = theme->window;
    QStyle *style = w ? w->style() : nullptr;
    if (!style)
        return pf::E_FAIL;
    p->save();
    if (clip)
        p->setClipRect(*clip);
    // States: 1 normal, 2 hot, 3 pressed, 4 disabled, 5 default (push);
    // check and radio add 4 when checked and 8 when indeterminate.
    const int base = part == 1 ? state : ((state - 1) % 4) + 1;
    const int checkedness = part == 1 ? 0 : (state - 1) / 4;
    QStyleOptionButton opt;
    if (w)
        opt.initFrom(w);
    opt.rect = rect;
    // initFrom took over the widget's own state; it is cleared so that `state` alone decides the
    // look.
    opt.state = QStyle::State_None;
    if (base != 4)
        opt.state |= QStyle::State_Enabled;
    if (base == 2)
        opt.state |= QStyle::State_MouseOver;
    if (base == 3)
        opt.state |= QStyle::State_Sunken;
    else
        opt.state |= QStyle::State_Raised;
    if (checkedness == 1)
        opt.state |= QStyle::State_On;
    else if (checkedness == 2)
        opt.state |= QStyle::State_NoChange;
    else
        opt.state |= QStyle::State_Off;
    switch (part) {
    case 1:
        if (state == 5)
            opt.features |= QStyleOptionButton::DefaultButton;
        style->drawControl(QStyle::CE_PushButtonBevel, &opt, p, w);
        break;
    case 2:
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &opt, p, w);
        break;
    case 3:
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, w);
        break;
    default:
        // The save above needs its restore on this way out too.
        p->restore();
        return pf::E_FAIL;
    }
    p->restore();
    return pf::S_OK;
}

pf::HResult ThemeClose(HTHEME theme)
{
    if (!s_loaded || !theme)
        return pf::E_FAIL;
    delete theme;
    return pf::S_OK;
}
