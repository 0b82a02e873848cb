/*
 * Keeps a tree of drawers and their sections, with pane icons, pane captions, a skin and at most
 * one section sought as Home. Serialize reads or writes the whole tree, and Clone, Assign and the
 * drawer operations copy or rearrange it. An operation that takes a drawer out of the cabinet
 * first moves the Home section to another drawer, and undoing a deletion brings it back. Changes
 * reach the views through NotifyViews, which passes numbered notices to the parent manager once
 * the cabinet is attached. Skins and icons are shared, so the code that takes one up or gives it
 * up also tells the skin callbacks or goes through moveIconRef.
 */
#include "desktop/content/ZRO_Cabinet.h"

#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/ChildIntake.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ContentText.h"
#include "desktop/content/SkinSettings.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/MessageDialogs.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "platform/core/Exception.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

// One value for all cabinets; asking is on until SetConfirmDelete turns it off.
bool CZRO_Cabinet::s_confirmDelete = true;

namespace {

// The default guid stands for "no skin" and "no icon" throughout, so it is tested before a skin
// user is added or removed.
bool isNull(const CGuid &g)
{
    return g == CGuid();
}

// An older caption: i32 length and that many bytes.
QString readCountedText(pf::Archive &ar)
{
    pf::i32 length = 0;
    ar >> length;
    // Tested before the cast to an unsigned size: a length of -1 would otherwise ask for
    // 18446744073709551615 bytes.
    if (length < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException, QString());
    if (length == 0)
        return {};
    return QString::fromUtf8(ar.readBytes(pf::u64(length)));
}

// Tells the views where a child stands by naming the sibling before it: a child at index 3 gives
// the pointer to child 2. Index 0, and a negative index for an object that is no child, both give
// INSERT_FIRST.
qintptr positionArgument(const CZRO_BaseObject *parent, const CZRO_BaseObject *child)
{
    const int index = parent->IndexOfChild(child);
    return index <= 0 ? qintptr(INSERT_FIRST) : qintptr(parent->GetChildAt(index - 1));
}

} // namespace

CZRO_Cabinet::CZRO_Cabinet(CZRO_BaseObject *parent, bool isTemplate)
    : CContentContainer(parent, isTemplate)
{
    m_typeCode = isTemplate ? ObjectType::CabinetTemplate : ObjectType::Cabinet;
}

CZRO_Cabinet::~CZRO_Cabinet()
{
    // The children go while this is still a whole cabinet; by the time the base destructor runs,
    // the members below are gone and virtual calls no longer reach this class.
    DeleteAllChildren();
    // A cabinet no tree ever held was no skin's user.
    ContentServices *s = findContentServices(this);
    if (s && !isNull(m_skin) && s->removeSkinUser)
        s->removeSkinUser(m_skin, this);
    // Exchanging each icon for the null guid gives up the references taken by setPaneIcon,
    // serializeDisplay and copyDisplay.
    for (CGuid *icon : { &m_treeIcon, &m_listIcon, &m_previewIcon })
        *icon = moveIconRef(*icon, CGuid());
}

bool CZRO_Cabinet::homeHints() const
{
    return contentOf(this).homeHints;
}

// Shows a notice about the Home section while hints are on and there is a window to own the box;
// otherwise the caller simply carries on.
void CZRO_Cabinet::hint(QWidget *window, const QString &text, int textId) const
{
    // The notice's box, confirmed with OK, ends the hints.
    bool &shown = contentOf(this).homeHints;
    if (!shown || !window)
        return;
    bool dontShow = false;
    const int answer = contentOf(this).userPrompts().askDontShow(
        { .text = text,
            .textId = textId,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING,
            .style = pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION,
            .owner = window,
            .dialogId = messagedialog::WarningNotice },
        &dontShow);
    // The flag is a reference into the shared services, so this ends the hints for all cabinets
    // using them. A box left any other way than by OK changes nothing, even with the tick set.
    if (answer == pf::ui::IDOK)
        shown = !dontShow;
}

// Null when the child is not a drawer, so callers test the result before using it.
CZRO_Drawer *CZRO_Cabinet::drawerAt(int index) const
{
    return dynamic_cast<CZRO_Drawer *>(GetChildAt(index));
}

// ---- panes

CGuid CZRO_Cabinet::paneIcon(int pane) const
{
    switch (pane) {
    case TreePane:
        return m_treeIcon;
    case ListPane:
        return m_listIcon;
    case PreviewPane:
        return m_previewIcon;
    default:
        return {};
    }
}

// An unknown pane changes nothing. The slot takes what moveIconRef returns, which can differ from
// the icon asked for when the store does not know it.
void CZRO_Cabinet::setPaneIcon(int pane, const CGuid &icon)
{
    CGuid *slot = pane == TreePane ? &m_treeIcon
        : pane == ListPane         ? &m_listIcon
        : pane == PreviewPane      ? &m_previewIcon
                                   : nullptr;
    if (slot)
        *slot = moveIconRef(*slot, icon);
}

QString CZRO_Cabinet::paneCaption(int pane) const
{
    return pane == TreePane   ? m_treeCaption
        : pane == ListPane    ? m_listCaption
        : pane == PreviewPane ? m_previewCaption
                              : QString();
}

void CZRO_Cabinet::setPaneCaption(int pane, const QString &caption)
{
    if (pane == TreePane)
        m_treeCaption = caption;
    else if (pane == ListPane)
        m_listCaption = caption;
    else if (pane == PreviewPane)
        m_previewCaption = caption;
}

// Returns the number of panels after the addition. The pointers are only kept, never deleted here,
// and the same panel added twice counts twice.
int CZRO_Cabinet::AddPanel(void *panel)
{
    m_panels.push_back(panel);
    return int(m_panels.size());
}

// Removes the first match only and returns how many panels are left, so 0 means the last one has
// gone and -1 that the panel was not listed.
int CZRO_Cabinet::RemovePanel(void *panel)
{
    const auto it = std::find(m_panels.begin(), m_panels.end(), panel);
    if (it == m_panels.end())
        return -1;
    m_panels.erase(it);
    return int(m_panels.size());
}

// ---- the record

void CZRO_Cabinet::serializeDisplay(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << displayVersion << m_treeIcon << m_listIcon << m_previewIcon << m_skin;
        ar << m_treeCaption << m_listCaption << m_previewCaption;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // Everything is read into locals first, so an archive that throws halfway leaves the cabinet's
    // icons, skin and captions as they were.
    CGuid icons[3];
    CGuid skin = m_skin;
    QString captions[3] = { m_treeCaption, m_listCaption, m_previewCaption };
    if (version >= 2) {
        ar >> icons[0] >> icons[1] >> icons[2] >> skin;
        ar >> captions[0] >> captions[1] >> captions[2];
    } else if (version == 1) {
        // Version 1 has no skin guid but a long inline look between the icons and the captions.
        // All of it must be consumed at its exact size, or the captions and the drawers after it
        // would be read from the wrong place.
        ar >> icons[0] >> icons[1] >> icons[2];
        // The older inline look is read and dropped.
        for (int i = 0; i < 2; ++i) {
            CSkinData look;
            look.Serialize(ar);
        }
        CBackgroundSettings background;
        background.Serialize(ar);
        // Eight optional blocks, each led by a presence byte: a zero takes 1 byte from the
        // archive, anything else 97.
        for (int i = 0; i < 8; ++i) {
            pf::u8 present = 0;
            ar >> present;
            if (present)
                ar.readBytes(96);
        }
        for (int i = 0; i < 23; ++i) {
            pf::i32 ignored = 0;
            ar >> ignored;
        }
        for (QString &c : captions)
            c = readCountedText(ar);
        // With no skin named by this version, settleSkin or EnsureSkinAndContent can put the first
        // available one in.
        skin = CGuid();
    } else {
        // Version 0 carries no fields, so the current display stays untouched.
        return;
    }
    // Icons the store does not know are cleared.
    m_treeIcon = moveIconRef(m_treeIcon, icons[0]);
    m_listIcon = moveIconRef(m_listIcon, icons[1]);
    m_previewIcon = moveIconRef(m_previewIcon, icons[2]);
    m_skin = skin;
    m_treeCaption = captions[0];
    m_listCaption = captions[1];
    m_previewCaption = captions[2];
}

// Makes the skin just read usable and registers the cabinet as its user. A skin that hasSkin
// denies is treated as none, and none is replaced by the first skin; without the hasSkin callback
// the guid is kept as read. It adds a user but removes none, so it suits a cabinet that is not yet
// registered.
void CZRO_Cabinet::settleSkin()
{
    ContentServices &s = contentOf(this);
    if (!isNull(m_skin) && s.hasSkin && !s.hasSkin(m_skin))
        m_skin = CGuid();
    if (isNull(m_skin) && s.firstSkin)
        m_skin = s.firstSkin();
    if (!isNull(m_skin) && s.addSkinUser)
        s.addSkinUser(m_skin, this);
}

void CZRO_Cabinet::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        serializeDisplay(ar);
        // The count and the loop must leave out the same children, because the reader expects
        // exactly this many drawer records.
        ar << pf::i32(CountIncludedChildren());
        for (CZRO_BaseObject *drawer : children())
            if (drawer->IsIncluded())
                drawer->Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // A version 0 record ends here: no base data, display or drawers follow.
    if (version == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    serializeDisplay(ar);
    // Version 1 has an extra number in this place, which must be read to reach the drawer count.
    // Its skin is not settled here.
    if (version == 1) {
        pf::i32 ignored = 0;
        ar >> ignored;
    } else {
        settleSkin();
    }
    pf::i32 count = 0;
    ar >> count;
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException, QString());
    CChildIntake intake(this);
    for (pf::i32 i = 0; i < count; ++i) {
        auto *drawer = new CZRO_Drawer(nullptr, false);
        // Read before it joins: its sections' links go into this tree's pool.
        drawer->rememberContentServices(findContentServices(this));
        // Until the intake accepts the drawer, this loop owns it, so both a failed read and a
        // refused add must delete it before throwing.
        try {
            drawer->Serialize(ar);
        } catch (...) {
            deleteOwned(drawer);
            throw;
        }
        if (!intake.add(drawer)) {
            deleteOwned(drawer);
            throw pf::MemoryException();
        }
    }
    // Only version 2 records are completed this way: if no drawer holds a Home section, one goes
    // into the first drawer, and a cabinet without drawers first gets one named "System".
    if (version == 2 && !FindHomeSection()) {
        CZRO_Drawer *first = drawerAt(0);
        if (!first) {
            first = new CZRO_Drawer(nullptr, false);
            first->SetName(QStringLiteral("System"), true);
            AddChild(first, INSERT_LAST);
        }
        AddHomeSection(first);
    }
}

// ---- the base's operations

void CZRO_Cabinet::OnAttach()
{
    if (m_template)
        return;
    attachChildren();
}

// Leaves the skin out on purpose of its callers: CopyFrom copies only the guid, while Assign also
// has to tell the skin callbacks.
void CZRO_Cabinet::copyDisplay(const CZRO_Cabinet &other)
{
    m_treeIcon = moveIconRef(m_treeIcon, other.m_treeIcon);
    m_listIcon = moveIconRef(m_listIcon, other.m_listIcon);
    m_previewIcon = moveIconRef(m_previewIcon, other.m_previewIcon);
    m_treeCaption = other.m_treeCaption;
    m_listCaption = other.m_listCaption;
    m_previewCaption = other.m_previewCaption;
}

// The skin guid is copied without registering a user. Code that calls this on a cabinet meant to
// live on must add the user itself, as Clone does.
void CZRO_Cabinet::CopyFrom(const CZRO_BaseObject *other)
{
    CZRO_BaseObject::CopyFrom(other);
    if (const auto *cabinet = dynamic_cast<const CZRO_Cabinet *>(other)) {
        copyDisplay(*cabinet);
        m_skin = cabinet->m_skin;
    }
}

// Builds a parentless copy that is never a template, whatever the source is. Any exception ends as
// a null result, so callers must test it.
CZRO_BaseObject *CZRO_Cabinet::Clone() const
{
    auto *copy = new CZRO_Cabinet(nullptr, false);
    copy->rememberContentServices(findContentServices(this));
    try {
        copy->CopyFrom(this);
        // Set after CopyFrom, so that this guid is the one the copy keeps.
        CGuid guid;
        guid.Init(1);
        copy->setObjectGuid(guid);
        for (CZRO_BaseObject *drawer : children()) {
            CZRO_BaseObject *clone = drawer->Clone();
            // AttachChild takes over the clone only on success; a refused one still belongs to
            // this loop.
            if (clone && !copy->AttachChild(clone, true, false))
                deleteOwned(clone);
        }
        // Home is marked again by position: if the source has it in drawer 1, section 0, the
        // copy's section at the same place gets the mark.
        int d = -1, s = -1;
        if (FindHomeSection(&d, &s))
            if (CZRO_Section *home = copy->GetSectionAt(d, s))
                home->setHome(true);
        ContentServices &services = contentOf(this);
        if (!isNull(copy->m_skin) && services.addSkinUser)
            services.addSkinUser(copy->m_skin, copy);
    } catch (...) {
        deleteOwned(copy);
        return nullptr;
    }
    return copy;
}

CGuid CZRO_Cabinet::GetDefaultIconGuid() const
{
    return reservedGuid(-511);
}

int CZRO_Cabinet::GetImageIndex(bool) const
{
    return 13;
}

QString CZRO_Cabinet::GetDescription() const
{
    return describeObject(QStringLiteral("Open Cabinet"), this);
}

QString CZRO_Cabinet::GetKindName() const
{
    return pf::StringTable::text(m_template ? IDS_CABINET_TEMPLATE : IDS_CABINET);
}

QString CZRO_Cabinet::GetTitle() const
{
    return m_template ? GetKindName() : QStringLiteral("Cabinet: %1").arg(m_name);
}

int CZRO_Cabinet::MoveChild(CZRO_BaseObject *child, int delta)
{
    const int moved = CZRO_BaseObject::MoveChild(child, delta);
    // The views are told the drawer's new place, not how far it went.
    if (moved && !m_template)
        NotifyViews(11, child, 0, IndexOfChild(child));
    return moved;
}

void CZRO_Cabinet::SetConfirmDelete(bool ask)
{
    s_confirmDelete = ask;
}

bool CZRO_Cabinet::GetConfirmDelete() const
{
    return s_confirmDelete;
}

pf::u32 CZRO_Cabinet::GetKindFlags()
{
    return 0x80000000;
}

// ---- notices

void CZRO_Cabinet::NotifyViews(int code, CZRO_BaseObject *object, qintptr argument1, qintptr argument2)
{
    if (m_template)
        return;
    if (!m_attached) {
        ++m_pending;
        return;
    }
    if (auto *manager = dynamic_cast<CZRO_CabinetManager *>(parentObject()))
        manager->NotifyViews(this, code, object, argument1, argument2);
}

// ---- drawers

CZRO_Section *CZRO_Cabinet::AddHomeSection(CZRO_Drawer *drawer)
{
    if (!drawer)
        return nullptr;
    CZRO_TemplateManager *templates = contentOf(this).templates;
    CZRO_Section *source = templates ? templates->GetSectionTemplate(true) : nullptr;
    CZRO_Section *home = source ? dynamic_cast<CZRO_Section *>(source->Clone()) : nullptr;
    if (!home) {
        home = new CZRO_Section(nullptr, false, true);
        home->SetName(QStringLiteral("Home"), true);
        home->SetCaption(QStringLiteral("Home"));
        home->SetTooltip(QStringLiteral("Default Cabinet Section"));
        CGuid guid;
        guid.Init(1);
        home->setObjectGuid(guid);
    }
    home->setHome(true);
    home->setAutoFlags(false, false, false);
    // The drawer may already have a child of this name, so a free one is chosen before the section
    // joins.
    if (drawer->FindChildByName(home->GetName()))
        home->SetName(drawer->GetUniqueChildName(home->GetName()), false);
    if (!drawer->AddChild(home, INSERT_FIRST)) {
        deleteOwned(home);
        return nullptr;
    }
    home->OnAttach();
    // A section that still has no link after attaching is pointed at the desktop folder. This step
    // needs the shell service to be set.
    if (!home->link()) {
        const IdList desktop = contentOf(this).shell->SpecialFolder(0);
        home->SetLinkFromPidl(desktop.data(), true);
    }
    drawer->SetModified();
    return home;
}

// Inserts a clone, never the source itself; without a source the template manager's drawer is
// used. An invalid position means the front here, while AddNewDrawer puts the drawer at the end.
CZRO_Drawer *CZRO_Cabinet::InsertDrawer(
    ChildPosition position, CZRO_Drawer *source, CZR_ObjectManager *manager, unsigned flags, QWidget *window)
{
    if (!CZRO_CabinetManager::CheckCapacity(this, window))
        return nullptr;
    if (!position.isValid())
        position = INSERT_FIRST;
    if (!source && contentOf(this).templates)
        source = contentOf(this).templates->GetNewObjectTemplateChild();
    if (!source)
        return nullptr;
    auto *drawer = dynamic_cast<CZRO_Drawer *>(source->InsertCloneInto(this, position));
    if (!drawer)
        return nullptr;
    if (manager) {
        if (flags & PasteSelect)
            manager->SelectObject(drawer, false);
        if (flags & PasteEditLabel)
            manager->EditLabel(drawer);
    }
    // A caller that sends its own notice later passes noNotify to keep the views from hearing of
    // the drawer twice.
    if (!(flags & CZRO_Drawer::noNotify))
        NotifyViews(7, drawer, positionArgument(this, drawer), 0);
    return drawer;
}

// Needs a name and a drawer template. An empty caption falls back to the name.
CZRO_Drawer *CZRO_Cabinet::AddNewDrawer(ChildPosition position, const QString &name, const QString &caption,
    const QString &tooltip, const QString &comment, const CGuid &icon, QWidget *window)
{
    if (name.isEmpty() || !CZRO_CabinetManager::CheckCapacity(this, window))
        return nullptr;
    if (!position.isValid())
        position = INSERT_LAST;
    CZRO_Drawer *source
        = contentOf(this).templates ? contentOf(this).templates->GetNewObjectTemplateChild() : nullptr;
    if (!source)
        return nullptr;
    auto *drawer = dynamic_cast<CZRO_Drawer *>(source->InsertCloneInto(this, position));
    if (!drawer)
        return nullptr;
    // The texts and the icon are set before the notice, so the views find the finished drawer when
    // code 7 arrives.
    drawer->SetName(name, true);
    drawer->SetCaption(caption.isEmpty() ? name : caption);
    drawer->SetTooltip(tooltip);
    drawer->setComment(comment);
    drawer->SetIconGuid(icon);
    NotifyViews(7, drawer, positionArgument(this, drawer), 0);
    return drawer;
}

// Copies a drawer into a cabinet, which may be this one, without its Home section, then copies the
// link library data of its sections. The target's views hear of it once, when the copy is
// complete.
bool CZRO_Cabinet::CopyDrawer(CZRO_Drawer *drawer, CZRO_Cabinet *target, ChildPosition position,
    unsigned flags, CZR_ObjectManager *manager, QWidget *window)
{
    if (!drawer || !target || !CZRO_CabinetManager::CheckCapacity(target, window))
        return false;
    if (!position.isValid())
        position = INSERT_FIRST;
    auto *copy = dynamic_cast<CZRO_Drawer *>(drawer->InsertCloneInto(target, position));
    if (!copy)
        return false;
    const int home = drawer->FindHomeSection();
    if (home >= 0) {
        // The copy must not carry a second Home section.
        const bool wasAttached = target->m_attached;
        // While the target counts as unattached, NotifyViews only counts, so the views see neither
        // the filler section nor the removal of the copied Home.
        target->m_attached = false;
        // If Home is the only section, another is added first so the copy does not end up empty.
        // It goes last, which keeps the index of Home valid for the removal below.
        if (copy->children().size() == 1)
            copy->InsertSection(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify);
        if (CZRO_BaseObject *homeCopy = copy->GetChildAt(home))
            deleteOwned(homeCopy);
        target->m_attached = wasAttached;
    }
    for (int i = int(copy->children().size()) - 1; i >= 0; --i) {
        CZRO_Section *section = copy->sectionAt(i);
        if (!section || !section->libraryKind())
            continue;
        section->RegisterWithLinkLibrary();
        // The copy lacks the Home section, so from its place on the source index is one higher.
        // With Home at 1 in a source of four, copy sections 0, 1 and 2 match source sections 0, 2
        // and 3.
        const int sourceIndex = home >= 0 && i >= home ? i + 1 : i;
        if (section->libraryKind() == CZRO_Section::ContainerSection)
            if (CZRO_Section *from = drawer->sectionAt(sourceIndex))
                contentOf(this).linkLibrary->CopyContainer(from->objectGuid(), section->objectGuid());
    }
    target->NotifyViews(7, copy, positionArgument(target, copy), 0);
    if (manager) {
        if (flags & PasteSelect)
            manager->SelectObject(copy, false);
        if (flags & PasteEditLabel)
            manager->EditLabel(copy);
    }
    return true;
}

// Moves Home out of a drawer about to leave, to the front of the first drawer that stays: drawer
// 0, or drawer 1 when drawer 0 is the one leaving. Does nothing without Home or without another
// drawer, so callers check for two drawers first.
void CZRO_Cabinet::rescueHome(CZRO_Drawer *leaving)
{
    const int index = leaving->FindHomeSection();
    if (index < 0)
        return;
    CZRO_Drawer *first = drawerAt(0);
    CZRO_Drawer *to = first == leaving ? drawerAt(1) : first;
    if (to)
        leaving->MoveSection(leaving->sectionAt(index), to, INSERT_FIRST, nullptr, true);
}

// A move within the same cabinet is a plain change of order: the rules about the last drawer and
// Home do not apply, and no notices are sent from here.
bool CZRO_Cabinet::MoveDrawer(
    CZRO_Drawer *drawer, CZRO_Cabinet *target, ChildPosition position, QWidget *window)
{
    if (!drawer || !target || IndexOfChild(drawer) < 0)
        return false;
    // A cabinet keeps one drawer and its Home section.
    if (target != this && children().size() < 2)
        return false;
    if (target != this && drawer->FindHomeSection() >= 0) {
        hint(window,
            QStringLiteral(
                "The Drawer carrying the current Cabinet's \"Home\" Section was moved to a different "
                "Cabinet.\nThe \"Home\" Section cannot leave this Cabinet and is therefore placed in "
                "the first Drawer."));
        rescueHome(drawer);
    }
    if (!CZRO_CabinetManager::CheckCapacity(target, window))
        return false;
    if (!drawer->MoveToParent(target, position.isValid() ? position : ChildPosition(INSERT_FIRST)))
        return false;
    if (target != this) {
        NotifyViews(9, drawer, 0, 0);
        target->NotifyViews(7, drawer, positionArgument(target, drawer), 0);
        NotifyViews(10, drawer, 0, 0);
    }
    return true;
}

bool CZRO_Cabinet::DeleteChild(CZRO_BaseObject *child)
{
    auto *drawer = dynamic_cast<CZRO_Drawer *>(child);
    // ConfirmDelete stands last, so the user is asked only about a deletion that can go ahead.
    if (!drawer || children().size() < 2 || IndexOfChild(drawer) < 0 || !drawer->ConfirmDelete())
        return false;
    const int home = drawer->FindHomeSection();
    // Noted before rescueHome takes the section away, since UndoRemoveChild needs the old place.
    // It is negative when the drawer does not hold Home.
    drawer->setHomeSectionIndex(home);
    if (home >= 0) {
        hint(contentOf(this).mainWindow, pf::StringTable::text(IDS_HOME_DRAWER_REMOVED),
            IDS_HOME_DRAWER_REMOVED);
        rescueHome(drawer);
    }
    NotifyViews(9, drawer, 0, 0);
    RemoveChild(drawer, true);
    NotifyViews(10, drawer, 0, 0);
    return true;
}

bool CZRO_Cabinet::UndoRemoveChild(CZR_ObjectManager *manager)
{
    // Taken before the base's undo runs, because the drawer is needed again afterwards.
    auto *held = dynamic_cast<CZRO_Drawer *>(m_heldChild);
    if (m_template || !held || !CZRO_BaseObject::UndoRemoveChild(manager))
        return false;
    const int index = IndexOfChild(held);
    NotifyViews(7, held, index <= 0 ? 0 : qintptr(GetChildAt(index - 1)), 0);
    const int homeIndex = held->homeSectionIndex();
    if (homeIndex != -1) {
        hint(contentOf(this).mainWindow,
            QStringLiteral("The last deleted Drawer used to hold the current Cabinet \"Home\" Section.\nThe "
                           "\"Home\" Section had been moved to a different Drawer."));
        int d = -1, s = -1;
        if (CZRO_Section *home = FindHomeSection(&d, &s)) {
            CZRO_Drawer *from = drawerAt(d);
            // Home goes back behind the section that preceded it. With an old index of 2 and
            // sections A, B, C left, it lands after B at index 1; the limit covers a drawer that
            // now holds fewer sections. An old index of 0 means the front.
            CZRO_BaseObject *after = homeIndex > 0
                ? held->GetChildAt(std::min(homeIndex - 1, int(held->children().size()) - 1))
                : nullptr;
            from->MoveSection(
                home, held, after ? ChildPosition(after) : ChildPosition(INSERT_FIRST), nullptr, true);
        }
        // Cleared so that this note cannot move Home a second time.
        held->setHomeSectionIndex(-1);
    }
    SetModified();
    return true;
}

// Searches from the last drawer and section backwards, so if two sections were marked the later
// one would win. The indexes are optional and are written only on success, which is why callers
// preset them to -1.
CZRO_Section *CZRO_Cabinet::FindHomeSection(int *drawerIndex, int *sectionIndex) const
{
    for (int d = int(children().size()) - 1; d >= 0; --d) {
        const CZRO_Drawer *drawer = drawerAt(d);
        if (!drawer)
            continue;
        for (int s = int(drawer->children().size()) - 1; s >= 0; --s) {
            CZRO_Section *section = drawer->sectionAt(s);
            if (section && section->isHome()) {
                if (drawerIndex)
                    *drawerIndex = d;
                if (sectionIndex)
                    *sectionIndex = s;
                return section;
            }
        }
    }
    return nullptr;
}

// Sections are numbered on through all drawers, starting at first. With first 100 and drawers of 3
// and 2 sections, the drawers cover 100 to 102 and 103 to 104, so 104 gives drawer 1, section 1.
// An empty drawer takes up no number, and a number out of range leaves both results untouched.
bool CZRO_Cabinet::FindSectionByNumber(int first, int number, int &drawerIndex, int &sectionIndex) const
{
    int n = first;
    for (int d = 0; d < int(children().size()); ++d) {
        const int count = int(children()[size_t(d)]->children().size());
        if (number < n + count && number >= n) {
            drawerIndex = d;
            sectionIndex = number - n;
            return true;
        }
        n += count;
    }
    return false;
}

CZRO_Section *CZRO_Cabinet::GetSectionAt(int drawerIndex, int sectionIndex) const
{
    const CZRO_Drawer *drawer = drawerAt(drawerIndex);
    return drawer ? drawer->sectionAt(sectionIndex) : nullptr;
}

// False means nothing changed: the skin is already set, is unknown, or cannot be checked because
// hasSkin is missing.
bool CZRO_Cabinet::SetSkin(const CGuid &skin)
{
    ContentServices &s = contentOf(this);
    if (skin == m_skin || !s.hasSkin || !s.hasSkin(skin))
        return false;
    // The old user must be removed while m_skin still names the old skin.
    if (!isNull(m_skin) && s.removeSkinUser)
        s.removeSkinUser(m_skin, this);
    m_skin = skin;
    if (s.addSkinUser)
        s.addSkinUser(m_skin, this);
    return true;
}

void CZRO_Cabinet::Assign(const CZRO_Cabinet &other)
{
    ContentServices &s = contentOf(this);
    const CGuid oldSkin = m_skin;
    // The base's copy is called directly, because this class's CopyFrom would overwrite m_skin
    // before its user is removed.
    CZRO_BaseObject::CopyFrom(&other);
    if (other.m_skin != m_skin && !isNull(m_skin) && s.removeSkinUser)
        s.removeSkinUser(m_skin, this);
    copyDisplay(other);
    m_skin = other.m_skin;
    if (isNull(m_skin) && s.firstSkin)
        m_skin = s.firstSkin();
    if (m_skin != oldSkin && !isNull(m_skin) && s.addSkinUser)
        s.addSkinUser(m_skin, this);
}

// Names content that already exists, such as what EnsureSkinAndContent creates. A missing drawer
// or section is skipped, and the cabinet itself is renamed in any case.
bool CZRO_Cabinet::MakeDefaultContent()
{
    if (CZRO_Section *first = GetSectionAt(0, 0))
        first->setHome(true);
    if (CZRO_Drawer *drawer = drawerAt(0)) {
        drawer->SetName(QStringLiteral("System"), true);
        drawer->SetCaption(QStringLiteral("System"));
        drawer->SetTooltip(QStringLiteral("System"));
    }
    SetName(QStringLiteral("Private"), true);
    SetCaption(QStringLiteral("Private"));
    SetTooltip(QStringLiteral("My private Cabinet"));
    return true;
}

// Returns true only when a drawer and a section were created; choosing a skin alone still gives
// false.
bool CZRO_Cabinet::EnsureSkinAndContent()
{
    ContentServices &s = contentOf(this);
    if (isNull(m_skin) && s.firstSkin) {
        m_skin = s.firstSkin();
        if (!isNull(m_skin) && s.addSkinUser)
            s.addSkinUser(m_skin, this);
    }
    if (!children().empty())
        return false;
    auto *drawer = new CZRO_Drawer(nullptr, false);
    auto *section = new CZRO_Section(nullptr, false, true);
    CGuid guid;
    guid.Init(1);
    section->setObjectGuid(guid);
    section->SetName(QStringLiteral("Home"), true);
    // Initialised again so that the drawer does not share the guid just given to its section.
    guid.Init(1);
    drawer->setObjectGuid(guid);
    drawer->SetName(QStringLiteral("New Drawer"), true);
    drawer->AddChild(section, INSERT_LAST);
    AddChild(drawer, INSERT_LAST);
    return true;
}

// Pairs sections with the source's by drawer and section index, so both cabinets must have the
// same layout, as after a clone. With a null source the sections are only registered. The result
// is the number of drawers, not of containers copied.
int CZRO_Cabinet::CopyLinkLibraryData(const CZRO_Cabinet *source)
{
    for (int d = int(children().size()) - 1; d >= 0; --d) {
        CZRO_Drawer *drawer = drawerAt(d);
        if (!drawer)
            continue;
        for (int i = int(drawer->children().size()) - 1; i >= 0; --i) {
            CZRO_Section *section = drawer->sectionAt(i);
            if (!section || !section->libraryKind())
                continue;
            section->RegisterWithLinkLibrary();
            if (section->libraryKind() == CZRO_Section::ContainerSection && source)
                if (CZRO_Section *from = source->GetSectionAt(d, i))
                    contentOf(this).linkLibrary->CopyContainer(from->objectGuid(), section->objectGuid());
        }
    }
    return int(children().size());
}

bool CZRO_Cabinet::CanRestoreSection() const
{
    for (int d = 0; d < int(children().size()); ++d)
        if (const CZRO_Drawer *drawer = drawerAt(d); drawer && drawer->holdsRemovedSection())
            return true;
    return false;
}

// Restores one section per call, from the last drawer that holds a removed one, and returns that
// drawer's result without trying the others.
bool CZRO_Cabinet::RestoreSection()
{
    for (int d = int(children().size()) - 1; d >= 0; --d)
        if (CZRO_Drawer *drawer = drawerAt(d); drawer && drawer->holdsRemovedSection())
            return drawer->UndoRemoveChild(nullptr);
    return false;
}

// Both arguments are bit sets: what has 1 for the display settings and 2 for the icon alignment,
// where has 1 for drawers and 2 for sections. So what 3 with where 2 resets both, on sections
// only. The result counts changed objects, not changed settings.
int CZRO_Cabinet::ResetDrawersAndSections(int what, int where)
{
    const auto reset = [what](CZRO_BaseObject *object) {
        bool changed = false;
        if (what & 1) {
            for (int kind = 1; kind <= 5; ++kind) {
                // Only settings that differ are written, so an object already at its defaults is
                // neither marked modified, counted nor announced.
                if (object->GetDisplaySetting(kind) != -1) {
                    object->SetDisplaySetting(kind, -1);
                    changed = true;
                }
            }
        }
        if ((what & 2) && object->iconAlignment() != 0) {
            object->setIconAlignment(0);
            changed = true;
        }
        if (changed)
            object->SetModified();
        return changed;
    };
    int count = 0;
    for (CZRO_BaseObject *drawer : children()) {
        if ((where & 1) && reset(drawer)) {
            ++count;
            NotifyViews(8, drawer, 0, 0);
        }
        if (where & 2) {
            for (CZRO_BaseObject *section : drawer->children()) {
                if (reset(section)) {
                    ++count;
                    // Names the drawer as the object and passes the section as an argument, unlike
                    // notice 8, where the object is itself the one reset.
                    NotifyViews(13, drawer, qintptr(section), 0);
                }
            }
        }
    }
    return count;
}
