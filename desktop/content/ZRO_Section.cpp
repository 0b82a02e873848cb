/*
 * Gives a section its target in one of two forms: attached, it uses a link shared through the
 * tree's link manager (m_link); detached, it owns a copy (m_privateLink). OnDetach and OnAttach
 * switch between them. The sharing operations pass the present link and the section to the manager
 * and store the answer in m_link, since the old link may be deleted by then. OnLinkChanged carries
 * a link's new title and path into name, caption and tooltip as far as the automatic flags allow,
 * then tells the cabinet.
 */
#include "desktop/content/ZRO_Section.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ContentText.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ComPtr.h"
#include "platform/fs/Volumes.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

// One value for all sections: SetConfirmDelete on one changes the answer of the others, templates
// included.
bool CZRO_Section::s_confirmDelete = true;

namespace {

QString withoutExtension(const QString &name)
{
    // A dot at position 0 does not start an extension: ".profile" stays whole, while
    // "report.final.pdf" becomes "report.final".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// The name a link offers a section: a page's, a feed's or a query's title
// is a title, not a file name, so a dot in it ("RSS 2.0") stays.
QString offeredName(const CZR_Link &link)
{
    const QString shown = link.GetDisplayName();
    if (link.kind() & (LinkKind::Web | LinkKind::Recording | LinkKind::LinkLibraryMask))
        return shown;
    return withoutExtension(shown);
}

// The icon code of a file by its extension.
pf::i32 extensionCode(const QString &path)
{
    // Only the part after the last slash counts, so the dot in "/a.b/file" is not taken for an
    // extension and the answer is -495. Without a slash lastIndexOf gives -1 and the whole text is
    // used.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return -495;
    const QString ext = name.mid(dot).toLower();
    static const struct
    {
        const char *ext;
        pf::i32 code;
    } table[] = { { ".pdf", -462 }, { ".doc", -461 }, { ".xls", -460 }, { ".ppt", -459 }, { ".bmp", -458 },
        { ".tif", -457 }, { ".gif", -456 }, { ".jpg", -448 } };
    // The match is exact after lowering the case: ".PDF" gives -462, but ".docx" is not ".doc" and
    // falls through to -495.
    for (const auto &e : table)
        if (ext == QLatin1String(e.ext))
            return e.code;
    return -495;
}

// The icon code of a folder target by where it lies.
pf::i32 folderCode(CContentShell &shell, const QString &path)
{
    QString p = path;
    NormalizePath(p, true);
    const QString desktop = GetPidlPath(shell.SpecialFolder(16).data());
    if (!p.isEmpty() && p == desktop)
        return -463;
    if (p.isEmpty())
        return -496;
    const QList<pf::fs::Volume> volumes = pf::fs::mountedVolumes();
    const QString root = pf::fs::volumeRootOf(p, volumes);
    // Stays Fixed when no mounted volume has this root, so an unknown place is treated like a
    // local disk.
    pf::fs::Volume::Type type = pf::fs::Volume::Type::Fixed;
    for (const pf::fs::Volume &v : volumes)
        if (v.root == root)
            type = v.type;
    // A volume's root has its own codes by type. Below the root only remote volumes differ: a
    // folder on a CD gets -496, like one on a fixed disk.
    if (p == root)
        return type == pf::fs::Volume::Type::Remote ? -472
            : type == pf::fs::Volume::Type::CdRom   ? -473
                                                    : -474;
    return type == pf::fs::Volume::Type::Remote ? -471 : -496;
}

} // namespace

CZRO_LinkManager *sectionLinkManager(const CZRO_BaseObject *section)
{
    // Links shared outside the tree's own manager would be released into
    // another one: a tree without one is a wiring fault.
    CZRO_LinkManager *manager = contentOf(section).linkManager;
    // qFatal ends the program, so callers use the answer without testing for null.
    if (!manager)
        qFatal("a section's tree has no link manager");
    return manager;
}

// A Home section starts with the three automatic flags off, so its name, caption and tooltip do
// not follow its link unless a rename is forced.
CZRO_Section::CZRO_Section(CZRO_BaseObject *parent, bool isTemplate, bool home)
    : CZRO_BaseObject(parent, true)
    , m_autoCaption(!home)
    , m_autoName(!home)
    , m_autoTooltip(!home)
    , m_template(isTemplate)
    , m_home(home)
{
    m_typeCode = isTemplate ? ObjectType::SectionTemplate : ObjectType::Section;
}

CZRO_Section::~CZRO_Section()
{
    ReleaseLinks();
}

void CZRO_Section::ReleaseLinks()
{
    if (m_link) {
        CZR_Link *link = m_link;
        m_link = nullptr;
        // Goes through the link's own owner and not sectionLinkManager, which would end the
        // program in a tree without a manager. When the pool has gone first, the link has no
        // owner, and the section applies the same rule itself: delete once no user and no hold is
        // left.
        if (CZRO_LinkManager *owner = link->owner())
            owner->ReleaseLink(link, this);
        else if (link->RemoveUser(this) && link->userCount() == 0 && link->holdCount() <= 0)
            delete link;
    }
    m_privateLink.reset();
}

void CZRO_Section::setShared(CZR_Link *link)
{
    // Stores the pointer only; registering the section with the new link and releasing the old one
    // is up to the caller.
    m_link = link;
}

CZRO_Drawer *CZRO_Section::drawer() const
{
    return dynamic_cast<CZRO_Drawer *>(parentObject());
}

CZRO_Cabinet *CZRO_Section::cabinet() const
{
    CZRO_Drawer *d = drawer();
    return d ? dynamic_cast<CZRO_Cabinet *>(d->parentObject()) : nullptr;
}

void CZRO_Section::notify(int code)
{
    // Templates tell nobody, and neither does a section whose drawer is not in a cabinet.
    if (m_template)
        return;
    if (CZRO_Cabinet *c = cabinet())
        c->NotifyViews(code, drawer(), qintptr(this), 0);
}

void CZRO_Section::setAutoFlags(bool caption, bool name, bool tooltip)
{
    m_autoCaption = caption;
    m_autoName = name;
    m_autoTooltip = tooltip;
}

// ---- the record

void CZRO_Section::Serialize(pf::Archive &ar)
{
    using pf::i32;
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        ar << i32(m_link ? 1 : 0);
        if (m_link)
            m_link->Serialize(ar);
        ar << i32(m_autoCaption) << i32(m_autoName) << i32(m_autoTooltip) << i32(m_home);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    i32 hasLink = 0;
    ar >> hasLink;
    if (hasLink) {
        // ReadLink may release the link held so far, so m_link must take its answer, even when
        // that is null.
        CZR_Link *was = m_link;
        m_link = sectionLinkManager(this)->ReadLink(ar, was, this);
    }
    i32 ignored = 0, autoCaption = 0, autoName = 0, autoTooltip = 0, home = 0;
    if (version == 1)
        ar >> ignored >> ignored;
    ar >> autoCaption >> autoName >> autoTooltip;
    // The skipped values must still be read, or everything after them would be read from the wrong
    // place. Version 2 has the three flags and four skipped values, version 3 adds the Home flag
    // behind them, and later versions have the three flags and then the Home flag.
    if (version <= 3) {
        for (int i = 0; i < 4; ++i)
            ar >> ignored;
    }
    // Two old lists, read and dropped: first entries of a flag byte followed by two GUIDs only
    // when the flag is set, then plain GUIDs.
    if (version == 1) {
        i32 count = 0;
        ar >> count;
        for (i32 i = 0; i < count; ++i) {
            pf::u8 flag = 0;
            ar >> flag;
            if (flag) {
                CGuid a, b;
                ar >> a >> b;
            }
        }
        ar >> count;
        for (i32 i = 0; i < count; ++i) {
            CGuid id;
            ar >> id;
        }
    }
    if (version >= 3)
        ar >> home;
    // Set only after the last read. Records before version 3 carry no Home flag, so home is still
    // 0 and the section becomes an ordinary one.
    m_autoCaption = autoCaption != 0;
    m_autoName = autoName != 0;
    m_autoTooltip = autoTooltip != 0;
    m_home = home != 0;
}

// ---- the base's operations

int CZRO_Section::CopyName(char *buffer, int size, int variant) const
{
    if (m_template)
        return copyNameText(GetKindName(), buffer, size);
    return CZRO_BaseObject::CopyName(buffer, size, variant);
}

QString CZRO_Section::GetName(int variant) const
{
    return m_template ? GetKindName() : CZRO_BaseObject::GetName(variant);
}

void CZRO_Section::OnDetach()
{
    if (!m_link)
        return;
    // Cloned before the release, because ReleaseLink deletes the shared link if this section was
    // its last user.
    CZR_Link *copy = m_link->Clone(1);
    m_privateLink = pf::ComPtr<CZR_Link>::adopt(copy);
    CZR_Link *shared = m_link;
    m_link = nullptr;
    sectionLinkManager(this)->ReleaseLink(shared, this);
}

void CZRO_Section::OnAttach()
{
    if (!m_privateLink)
        return;
    // Given back once the shared link took its place.
    const pf::ComPtr<CZR_Link> own = std::move(m_privateLink);
    m_link = sectionLinkManager(this)->ShareLink(own.get(), m_link, this);
}

bool CZRO_Section::IsSameType(const CZRO_BaseObject *other) const
{
    if (!other || other->GetTypeCode() != GetTypeCode())
        return false;
    const auto *section = dynamic_cast<const CZRO_Section *>(other);
    if (!section)
        return true;
    const CZR_Link *mine = link();
    const CZR_Link *theirs = section->link();
    const bool myRecording = mine && mine->kind() == LinkKind::Recording;
    const bool theirRecording = theirs && theirs->kind() == LinkKind::Recording;
    if (myRecording != theirRecording)
        return false;
    // Two recordings count as the same type only while this section's own recording is not
    // protected.
    return !(myRecording && mine->recordingProtected());
}

bool CZRO_Section::CanRename() const
{
    return !m_template;
}

void CZRO_Section::CopyFrom(const CZRO_BaseObject *other)
{
    CZRO_BaseObject::CopyFrom(other);
    const auto *section = dynamic_cast<const CZRO_Section *>(other);
    if (!section)
        return;
    // The copy gets a private link, so no link manager is needed and the target may stand outside
    // a tree. m_home is not copied: a copy of a Home section keeps its own setting.
    ReleaseLinks();
    if (const CZR_Link *source = section->link())
        m_privateLink = pf::ComPtr<CZR_Link>::adopt(source->Clone(1));
    m_autoCaption = section->m_autoCaption;
    m_autoName = section->m_autoName;
    m_autoTooltip = section->m_autoTooltip;
}

CZRO_BaseObject *CZRO_Section::Clone() const
{
    // The copy is an ordinary section even when the source is a template or a Home section. It has
    // no parent to find the content services through, so they are remembered in it.
    auto *copy = new CZRO_Section(nullptr, false, false);
    copy->rememberContentServices(findContentServices(this));
    copy->CopyFrom(this);
    CGuid guid;
    // The new GUID is set after CopyFrom, so nothing copied from the source can replace it.
    guid.Init(1);
    copy->setObjectGuid(guid);
    return copy;
}

void CZRO_Section::Assign(const CZRO_Section &other)
{
    // Unlike CopyFrom, this shares the link through the pool, which needs a tree with a link
    // manager, and it takes over the Home flag as well.
    CZRO_BaseObject::CopyFrom(&other);
    ShareFrom(other.link());
    m_autoCaption = other.m_autoCaption;
    m_autoName = other.m_autoName;
    m_autoTooltip = other.m_autoTooltip;
    m_home = other.m_home;
}

bool CZRO_Section::ShareFrom(const CZR_Link *source)
{
    if (!source)
        return false;
    m_link = sectionLinkManager(this)->ShareLink(source, m_link, this);
    return m_link != nullptr;
}

bool CZRO_Section::ShareText(
    const QString &text, pf::u32 kind, const QString &script, const QString &frames, const CGuid &loginId)
{
    // An empty text would match any pooled RSS container.
    if (text.isEmpty() && kind != LinkKind::RssContainer)
        return false;
    if (m_link && m_link->HasSameValues(text, script, frames, kind, loginId))
        return false;
    // The hold keeps the old link alive while the manager releases it, so the section can register
    // with it again when no new link could be made. The text change then counts as none and the
    // answer is false.
    const pf::ComPtr<CZR_Link> held(m_link);
    CZR_Link *was = m_link;
    CZR_Link *now
        = sectionLinkManager(this)->ShareLinkFromText(text, m_link, this, kind, script, frames, loginId);
    if (!now && was) {
        was->AddUser(this);
        now = was;
    }
    m_link = now;
    return m_link != was;
}

void CZRO_Section::OnPurge()
{
    const CZR_Link *l = link();
    // Sections on a links-library target are taken out of the library by their GUID before the
    // base purges the object.
    if (l && (l->kind() & LinkKind::LinkLibraryMask))
        contentOf(this).linkLibrary->RemoveSection(objectGuid());
    CZRO_BaseObject::OnPurge();
}

int CZRO_Section::GetImageIndex(bool) const
{
    return 19;
}

QString CZRO_Section::GetDescription() const
{
    return describeObject(QStringLiteral("Select Section"), this);
}

QString CZRO_Section::GetKindName() const
{
    if (m_template)
        return pf::StringTable::text(m_home ? IDS_HOME_SECTION_TEMPLATE : IDS_SECTION_TEMPLATE);
    return pf::StringTable::text(IDS_SECTION);
}

QString CZRO_Section::GetTitle() const
{
    if (m_template)
        return GetKindName();
    // Both values go in with one arg call, so a name that itself contains "%1" is not filled in
    // again.
    return QStringLiteral("%1: %2").arg(
        m_home ? QStringLiteral("Home Section") : pf::StringTable::text(IDS_SECTION), m_name);
}

void CZRO_Section::SetConfirmDelete(bool ask)
{
    s_confirmDelete = ask;
}

bool CZRO_Section::GetConfirmDelete() const
{
    return s_confirmDelete;
}

pf::u32 CZRO_Section::GetKindFlags()
{
    if (!m_link)
        return 0;
    // Paired kinds share one flag: 2 and 64 both give 0x20000002. An unlisted kind gives
    // 0x20000000 alone, which still differs from the 0 of a section without a shared link.
    switch (m_link->resolvedKind()) {
    case 1:
    case 32:
        return 0x20000001;
    case 2:
    case 64:
        return 0x20000002;
    case 4:
    case 8:
    case 128:
    case 256:
        return 0x20000008;
    case 16:
        return 0x20000010;
    case 1024:
    case 4096:
        return 0x20000020;
    case 2048:
    case 8192:
        return 0x20000040;
    case 0x4000:
        return 0x20000080;
    case 0x8000:
        return 0x20000100;
    case 0x20000:
        return 0x20000200;
    case 0x10000:
        return 0x20000400;
    default:
        return 0x20000000;
    }
}

CGuid CZRO_Section::GetDefaultIconGuid() const
{
    // The order decides: Home comes before the target, and a links-library target is judged by its
    // folder value before the resolved kind is looked at.
    if (m_home)
        return reservedGuid(-508);
    if (!m_link)
        return reservedGuid(-509);
    CZR_Link *l = m_link;
    if (l->IsLinkLibraryTarget()) {
        // By the item kind the links library's folder reports.
        switch (l->QueryFolderValue()) {
        case 1:
            return reservedGuid(-488);
        case 6:
            return reservedGuid(-478);
        case 7:
            return reservedGuid(-496);
        case 8:
            return reservedGuid(-477);
        case 10:
        case 12:
        case 0x1000A:
        case 0x1000C:
            return reservedGuid(-476);
        case 11:
        case 0x1000B:
            return reservedGuid(-475);
        case 0x10004: {
            const QString location
                = contentOf(this).shell->LinkFolderLocation(l->GetItemIdList(false, false).data());
            // Only an absolute location is judged by its extension; an empty or relative one gets
            // -480.
            return reservedGuid(
                location.isEmpty() || !QFileInfo(location).isAbsolute() ? -480 : extensionCode(location));
        }
        case 0:
        case 4:
        case 9:
            return reservedGuid(-487);
        default:
            return reservedGuid(-509);
        }
    }
    switch (l->resolvedKind()) {
    case 1:
    case 32: {
        const IdList list = l->GetItemIdList(false, false);
        if (list.isEmpty())
            return reservedGuid(-463);
        if (!list.isNull()
            && PidlIsEqualBinary(list.data(), contentOf(this).shell->SpecialFolder(17).data(), true))
            return reservedGuid(-464);
        return reservedGuid(-496);
    }
    case 2:
    case 64:
        return reservedGuid(folderCode(*contentOf(this).shell, l->GetDisplayPath(true, false)));
    case 4:
    case 256:
        return reservedGuid(-495);
    case 8:
    case 128:
        return reservedGuid(extensionCode(l->GetDisplayPath(true, false)));
    case 16:
        return reservedGuid(-492);
    case 1024:
    case 4096:
        return reservedGuid(-494);
    case 2048:
    case 8192:
        return reservedGuid(-493);
    case 0x4000:
        return reservedGuid(-491);
    case 0x8000:
    case 0x20000:
        return reservedGuid(-490);
    case 0x10000:
        return reservedGuid(-489);
    default:
        return reservedGuid(-509);
    }
}

// ---- own operations

bool CZRO_Section::SetLinkFromPidl(const pf::u8 *list, bool keepShared)
{
    // A null list and the list already held both answer false and leave the link alone.
    if (!list || (m_link && m_link->HasItemIdList(list)))
        return false;
    m_link = sectionLinkManager(this)->ShareLinkFromPidl(list, m_link, this);
    // OnDetach turns the shared link into a private copy and clears m_link, which is why the
    // result is asked through link().
    if (!keepShared)
        OnDetach();
    return link() != nullptr;
}

bool CZRO_Section::SetRecordingLink(
    const QString &name, const QByteArray &bytes, bool protectedData, bool keepShared)
{
    if (bytes.isEmpty())
        return false;
    m_link = sectionLinkManager(this)->ShareRecordingLink(m_link, this, name, bytes, protectedData);
    if (!keepShared)
        OnDetach();
    return link() != nullptr;
}

bool CZRO_Section::SetWebLink(const QString &address, const QString &script, const QString &frames,
    const CGuid &loginId, bool keepShared)
{
    if (address.isEmpty())
        return false;
    if (m_link && m_link->HasSameValues(address, script, frames, 0, loginId))
        return false;
    const int answer = contentOf(this).linkLibrary->ClassifyAddress(address);
    // Answer 1 asks for a web link and 2 for a feed. Any other answer passes kind 0, which forces
    // no kind on the link.
    const pf::u32 kind = answer == 1 ? pf::u32(LinkKind::Web) : answer == 2 ? pf::u32(LinkKind::RssFeed) : 0u;
    m_link
        = sectionLinkManager(this)->ShareLinkFromText(address, m_link, this, kind, script, frames, loginId);
    if (!keepShared)
        OnDetach();
    return link() != nullptr;
}

int CZRO_Section::GetLinkState(QWidget *window)
{
    return m_link ? m_link->GetState(window) : 0;
}

int CZRO_Section::CheckLinkAvailability(QWidget *parent)
{
    const auto &ask = contentOf(this).ui.checkLinkAvailability;
    // Without the hook the link's state decides, reduced to 0 or 1: a state of 3 answers 1.
    if (!ask)
        return GetLinkState(parent) != 0 ? 1 : 0;
    return ask(this, parent);
}

int CZRO_Section::libraryKind() const
{
    const CZR_Link *l = link();
    if (!l)
        return 0;
    switch (l->kind()) {
    case LinkKind::RssFeed:
        return FeedSection;
    case LinkKind::RssContainer:
        return ContainerSection;
    case LinkKind::NewsQuery:
        return QuerySection;
    default:
        return 0;
    }
}

bool CZRO_Section::RegisterWithLinkLibrary()
{
    const int kind = m_link ? libraryKind() : 0;
    if (!kind)
        return false;
    // RegisterSection reports success with 0, which becomes true here.
    return contentOf(this).linkLibrary->RegisterSection(
               kind, objectGuid(), m_link->GetAddressOrPath(), GetDisplayName())
        == 0;
}

bool CZRO_Section::AutoRenameName(bool force)
{
    const CZR_Link *l = link();
    if ((!m_autoName && !force) || !l)
        return false;
    const QString t = offeredName(*l);
    if (t.isEmpty())
        return false;
    QString u = t;
    if (CZRO_BaseObject *parent = parentObject()) {
        // The section's own name must not count as taken.
        const QString own = m_name;
        m_name = QStringLiteral("\t\n\t");
        parent->MakeUniqueChildName(u);
        m_name = own;
    }
    if (u == m_name)
        return false;
    return SetName(u, true);
}

bool CZRO_Section::AutoRenameCaption(bool force)
{
    const CZR_Link *l = link();
    if ((!m_autoCaption && !force) || !l)
        return false;
    const QString t = offeredName(*l);
    // Captions may repeat within a drawer, so unlike the name this text is not made unique.
    if (t.isEmpty() || t == m_caption)
        return false;
    SetCaption(t);
    return true;
}

bool CZRO_Section::AutoRenameTooltip(bool force)
{
    const CZR_Link *l = link();
    if ((!m_autoTooltip && !force) || !l)
        return false;
    QString t;
    if (l->kind() == LinkKind::Web)
        t = l->address();
    else if (l->kind() == LinkKind::RssContainer)
        t = QStringLiteral("RSS Container");
    else
        t = CZR_Link::ReadablePath(l->GetDisplayPath(false, false));
    // A namespace folder's path is its class id: the user reads its name.
    if (t.startsWith(QLatin1String("::{")) && !l->itemIdList().isNull())
        t = GetPidlShownAddress(l->itemIdList().data());
    // The address is the last resort when neither the path nor the shown address gave a text; if
    // it is empty too, the old tooltip stays.
    if (t.isEmpty())
        t = l->address();
    if (t.isEmpty() || t == m_tooltip)
        return false;
    SetTooltip(t);
    return true;
}

void CZRO_Section::OnLinkChanged(CZR_Link *, int code)
{
    // The texts are renewed before the cabinet is told, so panels that read the section on the
    // message find the new ones. Passing false leaves alone the texts whose automatic flag is off.
    AutoRenameName(false);
    AutoRenameCaption(false);
    AutoRenameTooltip(false);
    notify(13);
    // Code 13 goes out first in either case, followed by 15 for a change with code 1 and by 14 for
    // the others.
    notify(code == 1 ? 15 : 14);
}
