#include "desktop/panels/PanelNewObjects.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/dnd/DataObject.h"
#include "platform/shell/IdList.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/PanelDrops.h"
#include "strings/VrDesktop.h"

#include <QHash>

#include <functional>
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

// After a new object went again: the parent's modified flag as it was. When
// the window's closing saved the desktop with the object still in it, the
// removal is a change the file must get too.
void settleRemoval(CZRO_BaseObject *parent, bool wasModified, bool savedWithObject)
{
    if (savedWithObject) {
        parent->SetModified();
        if (const auto &save = contentOf(parent).saveIfModified)
            save();
        return;
    }
    if (!wasModified)
        parent->ClearModified(false);
}

// Takes a new section out again without asking. No view knew it, and it is
// nothing to restore: a section or drawer the user deleted before stays
// restorable.
void removeMade(CZRO_Drawer *drawer, CZRO_Section *section, bool wasModified, bool savedWithObject = false)
{
    drawer->DiscardNewChild(section);
    settleRemoval(drawer, wasModified, savedWithObject);
}

// The object manager's window on a new object in its new-object mode: true
// when it was confirmed (or there is no window to ask). `savedWithObject`
// tells whether the desktop was saved while the window was open.
bool confirmedInObjectManager(CZRO_BaseObject *object, int title, bool *savedWithObject)
{
    *savedWithObject = false;
    const ContentServices &content = contentOf(object);
    if (!content.ui.showObjectManager)
        return true;
    // A save clears every modified flag, this one too.
    object->SetModified();
    CZRO_BaseObject *top = content.cabinets;
    // A new drawer or section is marked while its dialog is open: what the
    // user edits there reaches no view before the object is kept.
    const bool hold = !dynamic_cast<CZRO_Cabinet *>(object);
    if (hold)
        CZRO_CabinetManager::SetNotificationHold(object, true);
    // Over the cabinets (not the whole desktop) the window is fixed: it has
    // Cancel, and no Apply or Undo that would keep half an object.
    const bool kept
        = content.ui.showObjectManager(content.mainWindow, top, object, -1, -1, pf::StringTable::text(title),
              omflag::TreeShown | omflag::Modal | omflag::EnterCloses | omflag::EscapeCancels
                  | omflag::TreeFixed)
        != nullptr;
    if (hold)
        CZRO_CabinetManager::SetNotificationHold(object, false);
    *savedWithObject = !object->IsModified(false);
    return kept;
}

// The new section shown in the object manager; false when the user cancelled
// (the section is gone again then).
bool confirmNewSection(CZRO_Drawer *drawer, CZRO_Section *section, bool dialog, bool wasModified)
{
    bool saved = false;
    if (!dialog || confirmedInObjectManager(section, IDS_NEW_SECTION_TITLE, &saved))
        return true;
    removeMade(drawer, section, wasModified, saved);
    return false;
}

// The notices' reference of a child: the sibling before it, or the front.
qintptr referenceOf(CZRO_BaseObject *parent, CZRO_BaseObject *child)
{
    const int index = parent->IndexOfChild(child);
    return index <= 0 ? qintptr(INSERT_FIRST) : qintptr(parent->GetChildAt(index - 1));
}

// Step 8 of a new section: shown when the option says so, or when it went
// into the current drawer while that has no section selected.
void selectNewSection(CZR_Panel *panel, CZRO_Drawer *drawer, CZRO_Section *section)
{
    CPanelTabsModel *tabs = panel->treeTabs();
    int row = -1;
    for (int r = 0; r < tabs->RowCount(); ++r)
        if (tabs->RowDrawer(r) == drawer)
            row = r;
    if (row < 0)
        return;
    const bool current = row == tabs->CurRow() && tabs->CurTab() < 0;
    if (!newObjectOptions().selectNewSection && !current)
        return;
    const int tab = drawer->IndexOfChild(section);
    if (tab >= 0 && tab < tabs->TabCount(row))
        panel->SelectTab(row, tab, true, true);
}

// `needsLink`: a section made for an item or address that ended up without a link goes again.
// `name` names it from its link once it has siblings to be unique among, before its window
// opens: the window shows that name, and what the user types there stays.
CZRO_Section *insertMade(CZRO_Drawer *drawer, int position, CZRO_Section *made, bool dialog, bool needsLink,
    const std::function<void(CZRO_Section *)> &name = {})
{
    const bool wasModified = drawer->IsModified(false);
    CZRO_Section *section
        = drawer->InsertSection(positionIn(drawer, position), made, nullptr, CZRO_Drawer::noNotify);
    if (!section)
        return nullptr;
    if (needsLink && !section->link()) {
        removeMade(drawer, section, wasModified);
        return nullptr;
    }
    if (name) {
        // No view knows the section yet.
        CZRO_CabinetManager::SetNotificationHold(section, true);
        name(section);
        CZRO_CabinetManager::SetNotificationHold(section, false);
    }
    if (!confirmNewSection(drawer, section, dialog, wasModified))
        return nullptr;
    drawer->NotifyViews(12, qintptr(section), referenceOf(drawer, section));
    return section;
}

std::unique_ptr<CZRO_Section> cloneTemplate(const ContentServices &content)
{
    CZRO_TemplateManager *templates = content.templates;
    CZRO_Section *model = templates ? templates->GetSectionTemplate(false) : nullptr;
    if (!model)
        return {};
    return std::unique_ptr<CZRO_Section>(dynamic_cast<CZRO_Section *>(model->Clone()));
}

} // namespace

NewObjectOptions &newObjectOptions()
{
    static NewObjectOptions options;
    return options;
}

CZRO_Section *AddSectionFromItem(CZR_Panel *panel, int drawer, int position, const pf::u8 *item, bool dialog)
{
    ContentServices *content = panel ? &panel->content() : nullptr;
    CContentShell *shell = content ? content->shell : nullptr;
    // An item inside an archive has an archive parsing name; only folders there make sections.
    // Only an item inside an archive is checked: every item has a parsing name.
    if (const QString name
        = item && shell && IsArchiveFolderPidl(item) ? shell->ArchiveParsingName(item) : QString();
        !name.isEmpty()) {
        if (!name.endsWith(QLatin1Char('/'))) {
            content->userPrompts().warning({ .text = pf::StringTable::text(IDS_ARCHIVE_FILE_NOT_SECTION),
                .textId = IDS_ARCHIVE_FILE_NOT_SECTION,
                .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_ERROR),
                .captionId = IDS_VELUNOR_DESKTOP_ERROR,
                .owner = content->mainWindow });
            return nullptr;
        }
    }
    CZRO_Drawer *target = drawerAt(panel, drawer);
    if (!target)
        return nullptr;
    // Without an item the drawer makes its section from the template itself.
    std::unique_ptr<CZRO_Section> made;
    if (item) {
        made = cloneTemplate(*content);
        if (!made || !made->SetLinkFromPidl(item, false))
            return nullptr;
    }
    const auto fromLink = [](CZRO_Section *section) {
        section->AutoRenameName(true);
        section->AutoRenameCaption(true);
        section->AutoRenameTooltip(true);
    };
    CZRO_Section *section = insertMade(target, position, made.get(), dialog, item != nullptr,
        item ? fromLink : std::function<void(CZRO_Section *)>());
    if (section && item)
        selectNewSection(panel, target, section);
    // Nobody confirmed it in a window, so the desktop is saved as the autosave would.
    if (section && !dialog && content->saveIfModified)
        content->saveIfModified();
    return section;
}

CZRO_Section *AddSectionFromUrl(CZR_Panel *panel, int drawer, int position, const QString &address,
    const QString &title, const QString &script, int extra, bool dialog, const CGuid &login)
{
    Q_UNUSED(extra);
    CZRO_Drawer *target = drawerAt(panel, drawer);
    if (!target || address.isEmpty())
        return nullptr;
    std::unique_ptr<CZRO_Section> made = cloneTemplate(contentOf(target));
    if (!made || !made->SetWebLink(address, script, QString(), login, false))
        return nullptr;
    if (!title.isEmpty()) {
        made->SetName(title, true);
        made->SetCaption(title);
    }
    const auto fromLink = [](CZRO_Section *section) {
        section->AutoRenameName(true);
        section->AutoRenameCaption(true);
    };
    CZRO_Section *section = insertMade(target, position, made.get(), dialog, true,
        title.isEmpty() ? fromLink : std::function<void(CZRO_Section *)>());
    if (section)
        selectNewSection(panel, target, section);
    return section;
}

CZRO_Drawer *NewDrawer(CZR_Panel *panel, ChildPosition position)
{
    CZRO_Cabinet *cabinet = panel ? panel->cabinet() : nullptr;
    if (!cabinet)
        return nullptr;
    const bool wasModified = cabinet->IsModified(false);
    // The views hear of the drawer only once the user kept it.
    CZRO_Drawer *drawer = cabinet->InsertDrawer(
        position, nullptr, nullptr, CZRO_Drawer::noNotify, contentOf(cabinet).mainWindow);
    if (!drawer)
        return nullptr;
    bool saved = false;
    if (!confirmedInObjectManager(drawer, IDS_NEW_DRAWER_TITLE, &saved)) {
        // Gone without a trace: no question, nothing kept for "Restore Deleted Drawer".
        cabinet->DiscardNewChild(drawer);
        settleRemoval(cabinet, wasModified, saved);
        return nullptr;
    }
    cabinet->NotifyViews(7, drawer, referenceOf(cabinet, drawer), 0);
    if (newObjectOptions().selectNewDrawer && panel->cabinet() == cabinet) {
        CPanelTabsModel *tabs = panel->treeTabs();
        for (int r = 0; r < tabs->RowCount(); ++r)
            if (tabs->RowDrawer(r) == drawer)
                panel->SelectTab(r, -1, true, true);
    }
    return drawer;
}

CZRO_Cabinet *NewCabinet(CZR_Panel *panel)
{
    if (!panel)
        return nullptr;
    const ContentServices &content = panel->content();
    CZRO_CabinetManager *cabinets = content.cabinets;
    if (!cabinets)
        return nullptr;
    const bool wasModified = cabinets->IsModified(false);
    CZRO_Cabinet *cabinet
        = cabinets->InsertCabinet(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify, content.mainWindow);
    if (!cabinet)
        return nullptr;
    bool saved = false;
    if (!confirmedInObjectManager(cabinet, IDS_NEW_CABINET_TITLE, &saved)) {
        // Taken out directly, so the removal asks nothing and keeps nothing for undo.
        cabinets->DiscardNewChild(cabinet);
        settleRemoval(cabinets, wasModified, saved);
        return nullptr;
    }
    cabinets->NotifyViews(cabinet, 2, cabinet, INSERT_LAST, 0);
    if (content.rebuildToolbars)
        content.rebuildToolbars();
    if (newObjectOptions().showNewCabinet && panel)
        panel->ShowCabinet(cabinet, -1, -1);
    return cabinet;
}

namespace {
QHash<CZR_Panel *, SectionDropper> &droppers()
{
    static QHash<CZR_Panel *, SectionDropper> all;
    return all;
}
} // namespace

void setSectionDropper(CZR_Panel *panel, SectionDropper dropper)
{
    if (!panel)
        return;
    if (dropper)
        droppers().insert(panel, std::move(dropper));
    else
        droppers().remove(panel);
}

const SectionDropper *sectionDropper(CZR_Panel *panel)
{
    const auto it = droppers().constFind(panel);
    return it == droppers().constEnd() ? nullptr : &it.value();
}

bool CZR_PanelApp::AddPageAsSection(const QString &text, pf::i64 first, pf::i64 second, pf::u32 keys)
{
    const bool ours = text == QLatin1String("AddTab") || (!text.isEmpty() && first == 0)
        || (text.isEmpty() && first == second);
    if (!ours)
        return false;
    CZR_PanelView *view = activeView();
    const int pane = activePane();
    if (!view || (pane != TreePane && pane != ListPane))
        return true;
    pf::shell::IdList item;
    pf::dnd::IDataObject *raw = nullptr;
    const bool found = view->GetPaneItem(pane, &item, &raw);
    auto data = pf::ComPtr<pf::dnd::IDataObject>::adopt(raw);
    if (!found || item.isNull())
        return true;
    constexpr pf::u32 shift = 0x4; // MK_SHIFT
    if (const SectionDropper *drop = data ? sectionDropper(this) : nullptr) {
        (*drop)(data.get(), keys & shift);
        return true;
    }
    // Every item becomes a section: the only shortcuts here are symbolic links, which are file-system
    // items, and the links library's items are folders.
    AddSectionFromItem(this, -1, -1, item.data(), s_newSectionDialogOnDrop || (keys & shift));
    return true;
}

CZRO_Section *CZR_PanelApp::AddLink(int page, int position, const QString &address, const QString &title,
    const QString &script, const QString &extraText, bool properties)
{
    Q_UNUSED(page); // every page of a panel shows the current drawer's sections
    // The script's extra text is only the recorder's page data; the link keeps address and script.
    Q_UNUSED(extraText);
    // A login recorded for the page's site goes with the new link.
    IPanelCommandHost *h = host();
    const QUuid login = h ? h->findLoginForUrl(address) : QUuid();
    CZRO_Section *section = AddSectionFromUrl(this, -1, position, address, title, script, 0, properties,
        login.isNull() ? CGuid() : CGuid(pf::Guid::fromQUuid(login)));
    // Nobody confirmed it in a window, so the desktop is saved as the autosave would.
    if (section && !properties && content().saveIfModified)
        content().saveIfModified();
    return section;
}

void CPanelMenus::AppendExtendedMenu(pf::ui::Menu *menu, pf::u32 firstId, pf::u32 lastId, bool)
{
    if (!menu || lastId < firstId)
        return;
    menu->append(pf::ui::mf::STRING, firstId, pf::StringTable::text(IDS_TAB_FROM_SECTION));
}

bool CPanelMenus::RunExtendedCommand(pf::u32 id, pf::u32 firstId, const QByteArray &verb, pf::u32 keys)
{
    if (id != firstId && !IsExtendedMenuVerb(verb))
        return false;
    return m_app.AddPageAsSection(QStringLiteral("AddTab"), 1, 2, keys);
}

bool CPanelMenus::ExtendedMenuHelpText(pf::u32 id, pf::u32 firstId, QString *text) const
{
    if (!text || id != firstId)
        return false;
    *text = pf::StringTable::text(IDS_TAB_FROM_SECTION);
    return true;
}
