#pragma once
// Where the named settings of a skin's two-level tab control record lie
// (CSkinSettings): the first strip's words, the second strip's, the common
// words and the five bitmaps. The words between them are not edited.

#include <cstddef>

namespace skinfield {
namespace strip {
constexpr size_t borderWidthH = 0, borderWidthV = 1, borderFill = 2, borderColor = 3, borderUseBitmap = 4,
                 drawerBackUseBitmap = 5, drawerInactiveUseBitmap = 6, drawerBackColor = 8,
                 drawerInactiveColor = 9, drawerActiveColor = 10, drawerInactiveTextColor = 11,
                 drawerActiveTextColor = 12, drawerHoverTextColor = 13, drawerMargin = 16,
                 drawerBoldActive = 18, drawerFlyby = 19;
} // namespace strip
namespace second {
constexpr size_t drawerIconPosition = 0, drawerStart = 1, drawerEnd = 2, sectionBackColor = 8,
                 sectionInactiveColor = 9, sectionActiveColor = 10, sectionInactiveTextColor = 11,
                 sectionActiveTextColor = 12, sectionHoverTextColor = 13, sectionBackUseBitmap = 14,
                 sectionInactiveUseBitmap = 15, sectionMargin = 18, sectionBoldActive = 19, sectionFlyby = 20;
} // namespace second
namespace common {
constexpr size_t sectionIconPosition = 0, sectionStart = 1, sectionEnd = 2;
}
namespace bitmap {
constexpr size_t border = 0, drawerBack = 1, drawerInactive = 2, sectionBack = 3, sectionInactive = 4;
}
} // namespace skinfield
