#include "desktop/panels/PanelNewObjects.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/panels/ZR_Panel.h"
#include "platform/ui/StringTable.h"
#include "strings/PanelDrops.h"
#include "strings/VrDesktop.h"

#include <memory>

namespace {

CZRO_Drawer *drawerAt(CZR_Panel *panel, int drawer)
{
    if (drawer < 0)
        drawer = panel->treeTabs()->CurRow();
    return dynamic_cast<CZRO_Drawer *>(panel->treeTabs()->RowDrawer(drawer));
}

ChildPosition positionIn(CZRO_Drawer *drawer, int position)
{
    if (position == 0)
        return INSERT_FIRST;
    if (position < 0 || position > int(drawer->children().size()))
        return INSERT_LAST;
    return ChildPosition(drawer->children().at(size_t(position - 1)));
}

// Takes a new section out again without asking, the drawer's modified flag as it was.
void removeMade(CZRO_Drawer *drawer, CZRO_Section *section, bool wasModified)
{
    drawer->SetConfirmDelete(false);
    drawer->DeleteChild(section);
    drawer->SetConfirmDelete(true);
    if (!wasModified)
        drawer->ClearModified(false);
}

// The new section shown in the object manager; false when the user cancelled
// (the section is gone again then).
bool confirmNewSection(CZRO_Drawer *drawer, CZRO_Section *section, bool dialog, bool wasModified)
{
    if (!dialog || !contentServices().ui.showObjectManager)
        return true;
    CZRO_BaseObject *top = contentServices().cabinets;
    const CZRO_BaseObject *chosen = contentServices().ui.showObjectManager(contentServices().mainWindow, top,
        section, -1, -1, pf::StringTable::text(IDS_NEW_SECTION_TITLE),
        omflag::TreeShown | omflag::Modal | omflag::EnterCloses | omflag::EscapeCancels);
    if (chosen)
        return true;
    removeMade(drawer, section, wasModified);
    return false;
}

CZRO_Section *insertMade(CZRO_Drawer *drawer, int position, CZRO_Section *made, bool dialog)
{
    const bool wasModified = drawer->IsModified(false);
    CZRO_Section *section
        = drawer->InsertSection(positionIn(drawer, position), made, nullptr, CZRO_Drawer::noNotify);
    if (!section)
        return nullptr;
    if (!section->link()) {
        removeMade(drawer, section, wasModified);
        return nullptr;
    }
    if (!confirmNewSection(drawer, section, dialog, wasModified))
        return nullptr;
    const int index = drawer->IndexOfChild(section);
    drawer->NotifyViews(
        12, qintptr(section), index == 0 ? qintptr(INSERT_FIRST) : qintptr(drawer->GetChildAt(index - 1)));
    return section;
}

std::unique_ptr<CZRO_Section> cloneTemplate()
{
    CZRO_TemplateManager *templates = contentServices().templates;
    CZRO_Section *model = templates ? templates->GetSectionTemplate(false) : nullptr;
    if (!model)
        return {};
    return std::unique_ptr<CZRO_Section>(dynamic_cast<CZRO_Section *>(model->Clone()));
}

} // namespace

CZRO_Section *AddSectionFromItem(CZR_Panel *panel, int drawer, int position, const pf::u8 *item, bool dialog)
{
    CContentShell *shell = contentServices().shell;
    // An item inside an archive has an archive parsing name; only folders there make sections.
    if (const QString name = item && shell ? shell->ArchiveParsingName(item) : QString(); !name.isEmpty()) {
        if (!name.endsWith(QLatin1Char('/'))) {
            if (contentServices().warn)
                contentServices().warn(contentServices().mainWindow,
                    pf::StringTable::text(IDS_ARCHIVE_FILE_NOT_SECTION),
                    pf::StringTable::text(IDS_VELUNOR_DESKTOP_ERROR));
            return nullptr;
        }
    }
    CZRO_Drawer *target = drawerAt(panel, drawer);
    if (!target)
        return nullptr;
    std::unique_ptr<CZRO_Section> made = cloneTemplate();
    if (!made || !item || !made->SetLinkFromPidl(item, false))
        return nullptr;
    CZRO_Section *section = insertMade(target, position, made.get(), dialog);
    if (section) {
        section->AutoRenameName(true);
        section->AutoRenameCaption(true);
        section->AutoRenameTooltip(true);
    }
    return section;
}

CZRO_Section *AddSectionFromUrl(CZR_Panel *panel, int drawer, int position, const QString &address,
    const QString &title, const QString &script, int extra, bool dialog)
{
    Q_UNUSED(extra);
    CZRO_Drawer *target = drawerAt(panel, drawer);
    if (!target || address.isEmpty())
        return nullptr;
    std::unique_ptr<CZRO_Section> made = cloneTemplate();
    if (!made || !made->SetWebLink(address, script, QString(), CGuid(), false))
        return nullptr;
    if (!title.isEmpty()) {
        made->SetName(title, true);
        made->SetCaption(title);
    }
    CZRO_Section *section = insertMade(target, position, made.get(), dialog);
    if (section && title.isEmpty()) {
        section->AutoRenameName(true);
        section->AutoRenameCaption(true);
    }
    return section;
}
