#pragma once
// Visual-styles access: three theme operations every control may call
// unconditionally. With the theme library "loaded" they draw with the
// current QStyle; without it opening a theme gives null and drawing or
// closing answers E_FAIL, so callers take their classic path.

#include "platform/core/HResult.h"

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

struct ThemeData;
using HTHEME = ThemeData *;

// True once loaded (kept for the process); a failed load is tried again at
// the next call.
bool LoadThemeLibrary();
// Tests switch the library off to run the classic path (and on again).
void SetThemeLibraryUsable(bool usable);

// Parts of the class "BUTTON": 1 push button, 2 radio button, 3 check box.
HTHEME ThemeOpen(QWidget *window, const QString &className);
pf::HResult ThemeDrawBackground(
    HTHEME theme, QPainter *painter, int part, int state, const QRect &rect, const QRect *clip);
pf::HResult ThemeClose(HTHEME theme);
