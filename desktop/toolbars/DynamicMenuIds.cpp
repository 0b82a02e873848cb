#include "desktop/toolbars/DynamicMenuIds.h"
#include "commands/CommandIds.h"

#include <utility>

namespace dynmenu {

unsigned GetPlaceholderItemId(unsigned command)
{
    static constexpr std::pair<unsigned, unsigned> table[]
        = { { 32818, 38913 }, { 32819, 38914 }, { 34574, 38930 }, { 37621, 38911 }, { 37622, 38912 },
              { 37714, 38910 }, { 39368, 38915 }, { 39369, 38916 }, { 39370, 38917 }, { 39371, 38918 },
              { 39372, 38919 }, { 39373, 38921 }, { 39374, 38922 }, { 39375, 38923 }, { 39376, 38924 },
              { 39377, 38925 }, { 39378, 38926 }, { 39379, 38927 }, { 39380, 38928 }, { 39381, 38929 },
              { 39383, 38909 }, { 39384, 38907 }, { 39385, 38908 }, { 39386, 38906 } };
    for (const auto &[cmd, placeholder] : table)
        if (cmd == command)
            return placeholder;
    return 0;
}

bool IsHistoryMenuCommand(unsigned command)
{
    switch (command) {
    case ID_DESKTOP_BACK:
    case ID_DESKTOP_FORWARD:
    case ID_VIEW_TYPE:
    case ID_WEB_BACK:
    case ID_WEB_FORWARD:
    case ID_WEB_ENCODING:
        return true;
    default:
        return false;
    }
}

bool IsPlaceholderCommand(unsigned command)
{
    return (command >= 39348 && command <= 39357) || (command >= 39389 && command <= 39409);
}

} // namespace dynmenu
