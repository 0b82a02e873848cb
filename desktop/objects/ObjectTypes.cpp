#include "desktop/objects/ObjectTypes.h"

#include "platform/ui/StringTable.h"

#include <algorithm>
#include <array>

namespace {

using Info = ObjectTypeInfo;
using namespace ObjectType;

constexpr std::array kTable {
    Info { Unkinded, "CZRO_BaseObject", 0, Info::NoText, 0 },
    Info { Filter, "CZRO_Filter", 52088, Info::KindName, 0 },
    Info { FilterGroup, "CZRO_FilterGroup", 52089, Info::KindName, 0 },
    Info { FilterList, "CZRO_FilterList", 55401, Info::ObjectName, 0 },
    Info { FilterGroupList, "CZRO_FilterGroupList", 55402, Info::ObjectName, 0 },
    Info { FilterManager, "CZRO_FilterManager", 55400, Info::ObjectName, 0 },
    Info { CabinetManager, "CZRO_CabinetManager", 55403, Info::ObjectName, 0 },
    Info { DesktopManager, "CZRO_DesktopManager", 55404, Info::ObjectName, 0 },
    Info { LinkManager, "CZRO_LinkManager", 55405, Info::ObjectName, 0 },
    Info { Section, "CZRO_Section", 52090, Info::KindName, 0 },
    Info { Drawer, "CZRO_Drawer", 52092, Info::KindName, 0 },
    Info { StateManager, "CZRO_StateManager", 55408, Info::ObjectName, 0 },
    Info { DesktopSettings, "CZRO_DesktopSettings", 55409, Info::ObjectName, 0 },
    Info { GraphicsManager, "CZRO_GraphicsManager", 55410, Info::ObjectName, 0 },
    Info { TemplateManager, "CZRO_TemplateManager", 55411, Info::ObjectName, 0 },
    Info { SectionTemplate, "CZRO_Section", 52159, Info::KindName, Section },
    Info { DrawerTemplate, "CZRO_Drawer", 52158, Info::KindName, Drawer },
    Info { Cabinet, "CZRO_Cabinet", 52091, Info::KindName, 0 },
    Info { CabinetTemplate, "CZRO_Cabinet", 52173, Info::KindName, Cabinet },
    Info { FilterTemplate, "CZRO_Filter", 52157, Info::KindName, Filter },
    Info { FilterGroupTemplate, "CZRO_FilterGroup", 52348, Info::KindName, FilterGroup },
    Info { SkinManager, "CZRO_SkinManager", 55412, Info::ObjectName, 0 },
    Info { Skin, "CZRO_Skin", 52160, Info::KindName, 0 },
    Info { SkinTemplate, "CZRO_Skin", 52182, Info::KindName, Skin },
    Info { CurrentDesktop, "CZRO_DesktopState", 55414, Info::ObjectName, 0 },
    Info { DesktopState, "CZRO_DesktopState", 52349, Info::KindName, 0 },
    Info { StateTemplate, "CZRO_DesktopState", 52301, Info::KindName, DesktopState },
    Info { ToolbarManager, "CZRO_ToolbarManager", 55415, Info::ObjectName, 0 },
    Info { ShortcutManager, "CZRO_ShortcutManager", 55416, Info::ObjectName, 0 },
    Info { ExportImportManager, "CZRO_ExportImportManager", 55417, Info::ObjectName, 0 },
    Info { AliasManager, "CZRO_AliasManager", 55418, Info::ObjectName, 0 },
    Info { SplitterOptions, "CZRO_SplitterOptions", 55420, Info::ObjectName, 0 },
    Info { DragDropOptions, "CZRO_DragDropOptions", 55421, Info::ObjectName, 0 },
    Info { OptionsNode, "CZRO_OptionsNode", 55419, Info::ObjectName, 0 },
    Info { HistoryOptions, "CZRO_HistoryOptions", 55422, Info::ObjectName, 0 },
    Info { ViewerOptions, "CZRO_ViewerOptions", 55423, Info::ObjectName, 0 },
    Info { LoadSaveOptions, "CZRO_LoadSaveOptions", 55424, Info::ObjectName, 0 },
    Info { AdvancedOptions, "CZRO_AdvancedOptions", 55425, Info::ObjectName, 0 },
    Info { StartupOptions, "CZRO_StartupOptions", 55426, Info::ObjectName, 0 },
    Info { PopupManager, "CZRO_PopupManager", 55427, Info::ObjectName, 0 },
    Info { InternetOptions, "CZRO_InternetOptions", 55428, Info::ObjectName, 0 },
    Info { PasswordOptions, "CZRO_PasswordOptions", 55429, Info::ObjectName, 0 },
    Info { LoginManager, "CZRO_LoginManager", 55430, Info::ObjectName, 0 },
    Info { RssManager, "CZRO_RSSManager", 55431, Info::ObjectName, 0 },
    Info { SearchManager, "CZRO_SearchManager", 55432, Info::ObjectName, 0 },
};

static_assert(std::is_sorted(
                  kTable.begin(), kTable.end(), [](const Info &a, const Info &b) { return a.code < b.code; }),
    "the table is searched by code");

} // namespace

std::span<const ObjectTypeInfo> objectTypeTable()
{
    return kTable;
}

const ObjectTypeInfo *findObjectType(int code)
{
    const auto it = std::lower_bound(
        kTable.begin(), kTable.end(), code, [](const Info &info, int c) { return info.code < c; });
    return it != kTable.end() && it->code == code ? &*it : nullptr;
}

QString objectTypeText(int code)
{
    const ObjectTypeInfo *info = findObjectType(code);
    return info && info->textId ? pf::loadString(info->textId) : QString();
}
