#pragma once
// The type codes of desktop objects: each constructor sets its kind's code,
// and the code tells kinds apart wherever the class is not known (IsSameType,
// the sibling-name rule, change notices, search, export). Kinds that exist as
// objects and as templates have two codes. Codes 10, 12, 22, 28 and those
// above 48 belong to no class.
//
// The table also names each kind's text in the string table: managers and
// option nodes store it as their name, user objects answer it from
// GetKindName.

#include "strings/VrDesktop.h"

#include <QString>

#include <span>

namespace ObjectType {
enum Code : int {
    Unkinded = 0, // panels, panel views, the state history, a plain base object
    Filter = 1,
    FilterGroup = 2,
    FilterList = 3,
    FilterGroupList = 4,
    FilterManager = 5,
    CabinetManager = 6,
    DesktopManager = 7,
    LinkManager = 8,
    Section = 9,
    Drawer = 11,
    StateManager = 13,
    DesktopSettings = 14,
    GraphicsManager = 15,
    TemplateManager = 16,
    SectionTemplate = 17,
    DrawerTemplate = 18,
    Cabinet = 19,
    CabinetTemplate = 20,
    FilterTemplate = 21,
    FilterGroupTemplate = 23,
    SkinManager = 24,
    Skin = 25,
    SkinTemplate = 26,
    CurrentDesktop = 27,
    DesktopState = 29,
    StateTemplate = 30,
    ToolbarManager = 31,
    ShortcutManager = 32,
    ExportImportManager = 33,
    AliasManager = 34,
    SplitterOptions = 35,
    DragDropOptions = 36,
    OptionsNode = 37,
    HistoryOptions = 38,
    ViewerOptions = 39,
    LoadSaveOptions = 40,
    AdvancedOptions = 41,
    StartupOptions = 42,
    PopupManager = 43,
    InternetOptions = 44,
    PasswordOptions = 45,
    LoginManager = 46,
    RssManager = 47,
    SearchManager = 48,
};

// The home section's template is named by this text instead of its kind's.
inline constexpr int homeSectionTemplateNameId = IDS_HOME_SECTION_TEMPLATE;
} // namespace ObjectType

struct ObjectTypeInfo
{
    enum TextRole { NoText, ObjectName, KindName };

    int code;
    // The class that sets the code.
    const char *className;
    // String id of its text; 0 with NoText.
    int textId;
    // ObjectName: the constructor stores the text as the object's name;
    // KindName: GetKindName answers it.
    TextRole role;
    // For a template: the code of the kind it is a template of; else 0.
    int templateOf;
};

// Every code a class sets, in ascending order.
std::span<const ObjectTypeInfo> objectTypeTable();
// Null for a code no class sets.
const ObjectTypeInfo *findObjectType(int code);
// The code's text from the string table; empty for a code without one.
QString objectTypeText(int code);
