/*
 * Keeps a node of the object tree with its identity, texts, tab settings, icon, parent and
 * children, reads and writes its record, and answers the virtual operations with plain defaults
 * that derived classes replace. Icon uses are counted in a store found through a program-wide
 * accessor, and moveIconRef keeps that count in step with the icon fields. Questions such as the
 * object manager or the enabled state climb the parent chain, while purging and the search for a
 * kind run down through the children. The accessor and the delete warning handler are shared by
 * all objects and must be set before icons can be counted or deletions confirmed.
 */
#include "desktop/objects/ZRO_BaseObject.h"

#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "platform/core/CodePage.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QRect>

#include <cstring>

PF_IMPLEMENT_DYNAMIC(CZRO_BaseObject, pf::Serializable)

namespace {

bool isNullGuid(const CGuid &guid)
{
    return guid.toGuid().isNull();
}

// A static inside a function is built on first use, so objects created during static
// initialisation still find a constructed, if empty, accessor.
CZRO_BaseObject::IconStoreAccessor &iconStoreAccessor()
{
    static CZRO_BaseObject::IconStoreAccessor accessor;
    return accessor;
}

CZRO_BaseObject::DeleteWarningHandler &deleteWarningHandler()
{
    static CZRO_BaseObject::DeleteWarningHandler handler;
    return handler;
}

} // namespace

// The object starts with one reference, which belongs to its creator. It joins the parent before
// any derived constructor has run, so virtual calls made on it during AddChild reach the versions
// of this class, not the derived ones.
CZRO_BaseObject::CZRO_BaseObject(CZRO_BaseObject *parent, bool hasTabSettings, int reserved)
    : pf::RefCounted(1)
    , m_hasTabSettings(hasTabSettings)
    , m_reserved(reserved)
{
    if (parent)
        parent->AddChild(this, INSERT_LAST);
}

CZRO_BaseObject::~CZRO_BaseObject()
{
    // Leaving the parent comes first, so that its list never points to a half-destroyed object.
    if (m_parent)
        m_parent->RemoveChild(this, false);
    // What the object still owns goes with it: the child held for undo and
    // any children a derived destructor left in the list.
    purgeHeldChild();
    // The loop relies on deleteOwned taking the child off the list; otherwise it would not end.
    while (!m_children.empty())
        deleteOwned(m_children.back());
    if (!isNullGuid(m_iconGuid)) {
        if (IObjectIconStore *store = iconStore())
            store->ReleaseIconRef(m_iconGuid);
    }
}

// Unlike CopyFrom, assignment leaves m_hasTabSettings alone and sets the icon through SetIconGuid,
// which also switches the default icon off when a new icon is taken. Parent, children and type
// code stay as they are in both.
CZRO_BaseObject &CZRO_BaseObject::operator=(const CZRO_BaseObject &other)
{
    if (this != &other) {
        copyData(other);
        SetIconGuid(other.m_iconGuid);
    }
    return *this;
}

// Leaves the icon out on purpose: copying the identifier alone would hold an icon without a
// counted use. Both callers move the icon themselves afterwards.
void CZRO_BaseObject::copyData(const CZRO_BaseObject &other)
{
    m_guid = other.m_guid;
    m_name = other.m_name;
    m_caption = other.m_caption;
    m_tooltip = other.m_tooltip;
    m_comment = other.m_comment;
    std::copy(std::begin(other.m_tabColors), std::end(other.m_tabColors), std::begin(m_tabColors));
    m_iconAlignment = other.m_iconAlignment;
    m_useDefaultIcon = other.m_useDefaultIcon;
    m_syncCaption = other.m_syncCaption;
    m_syncTooltip = other.m_syncTooltip;
}

// ---- the base record

void CZRO_BaseObject::Serialize(pf::Archive &ar)
{
    using pf::i32;
    if (ar.IsStoring()) {
        // The order of these writes is the record format and has to match the reads below. The
        // flag for the tab settings goes out before the optional block, since the reader needs it
        // to know whether four more values follow.
        ar << recordVersion << m_guid << m_name << m_caption << m_tooltip << m_comment << m_iconGuid;
        ar << i32(m_tabColors[0]) << i32(m_tabColors[1]) << i32(m_hasTabSettings ? 1 : 0);
        if (m_hasTabSettings)
            ar << i32(m_iconAlignment) << i32(m_tabColors[2]) << i32(m_tabColors[3]) << i32(m_tabColors[4]);
        ar << i32(m_syncCaption ? 1 : 0) << i32(m_syncTooltip ? 1 : 0) << i32(m_useDefaultIcon ? 1 : 0);
        m_modified = false;
        return;
    }

    // Everything is read first and taken over at the end, so a record that
    // breaks off leaves the object (and its icon's use count) as it was.
    pf::u8 version = 0;
    ar >> version;
    // A record of version 0 carries no fields, so the object keeps its values.
    if (version >= 1) {
        CGuid guid;
        QString name, caption, tooltip, comment;
        CGuid icon;
        // The locals start from the present values, so what a record does not contain stays
        // unchanged. A version 2 record, for instance, has no default-icon flag, and one without
        // tab settings leaves the alignment and the last three colours alone.
        i32 colors[5] = { m_tabColors[0], m_tabColors[1], m_tabColors[2], m_tabColors[3], m_tabColors[4] };
        i32 alignment = m_iconAlignment;
        i32 hasTabSettings = 0;
        i32 syncCaption = m_syncCaption, syncTooltip = m_syncTooltip, useDefaultIcon = m_useDefaultIcon;
        ar >> guid >> name >> caption >> tooltip >> comment >> icon;
        ar >> colors[0] >> colors[1] >> hasTabSettings;
        if (hasTabSettings != 0)
            ar >> alignment >> colors[2] >> colors[3] >> colors[4];
        if (version >= 2)
            ar >> syncCaption >> syncTooltip;
        if (version >= 3)
            ar >> useDefaultIcon;

        m_guid = guid;
        m_name = name;
        m_caption = caption;
        m_tooltip = tooltip;
        m_comment = comment;
        // If the store does not hold the icon that was read, the object ends up with the null
        // identifier.
        m_iconGuid = moveIconRef(m_iconGuid, icon);
        std::copy(std::begin(colors), std::end(colors), std::begin(m_tabColors));
        m_iconAlignment = alignment;
        m_hasTabSettings = hasTabSettings != 0;
        m_syncCaption = syncCaption != 0;
        m_syncTooltip = syncTooltip != 0;
        m_useDefaultIcon = useDefaultIcon != 0;
    }
    // The object's own icon wins over the kind's.
    if (m_useDefaultIcon && !isNullGuid(m_iconGuid))
        m_useDefaultIcon = false;
    m_modified = false;
}

// ---- virtual operations with the simple defaults

bool CZRO_BaseObject::GetUseDefaultIcon() const
{
    return m_useDefaultIcon;
}

bool CZRO_BaseObject::HasChildren() const
{
    return !m_children.empty();
}

bool CZRO_BaseObject::IsFeatureEnabled() const
{
    // The answer comes from the nearest ancestor that overrides this; a chain without one counts
    // as enabled.
    return m_parent ? m_parent->IsFeatureEnabled() : true;
}

int CZRO_BaseObject::GetTypeCode() const
{
    return m_typeCode;
}

// A null buffer asks for the length only. Lengths are bytes in the system code page, without the
// terminator: a name of 5 bytes needs a size of at least 6, and with 5 the answer is -1 and
// nothing is written.
int CZRO_BaseObject::CopyName(char *buffer, int size, int variant) const
{
    Q_UNUSED(variant);
    const QByteArray bytes = pf::cp::toSystem(m_name);
    const int length = int(bytes.size());
    if (!buffer)
        return length;
    if (size <= length)
        return -1;
    std::memcpy(buffer, bytes.constData(), size_t(length));
    buffer[length] = '\0';
    return length;
}

QString CZRO_BaseObject::GetName(int variant) const
{
    Q_UNUSED(variant);
    return m_name;
}

void CZRO_BaseObject::CreatePropertyPages(CCtrlTab2DDlg *, CZRO_BaseObject *) { }

// The General and Tabs pages come with the properties dialog; while none is
// open there is no copy to renew, nothing to apply and nothing to commit.
bool CZRO_BaseObject::SaveEditState(int)
{
    return true;
}

bool CZRO_BaseObject::AllowDefaultEscape()
{
    return true;
}

bool CZRO_BaseObject::AllowDefaultReturn()
{
    return true;
}

void CZRO_BaseObject::OnDetach() { }

// The other object must not be null, unlike in IsSameType. Names that differ only in case compare
// as 0.
int CZRO_BaseObject::CompareName(const CZRO_BaseObject *other) const
{
    return QString::compare(m_name, other->m_name, Qt::CaseInsensitive);
}

bool CZRO_BaseObject::IsSameType(const CZRO_BaseObject *other) const
{
    // Compares codes rather than classes, so a section and a section template differ although both
    // are CZRO_Section.
    return other && GetTypeCode() == other->GetTypeCode();
}

bool CZRO_BaseObject::CanRename() const
{
    return false;
}

// The icon is moved directly instead of through SetIconGuid, so the default-icon flag stays as
// copied from the other object.
void CZRO_BaseObject::CopyFrom(const CZRO_BaseObject *other)
{
    if (!other || other == this)
        return;
    copyData(*other);
    m_iconGuid = moveIconRef(m_iconGuid, other->m_iconGuid);
    m_hasTabSettings = other->m_hasTabSettings;
}

CZRO_BaseObject *CZRO_BaseObject::Clone() const
{
    return nullptr;
}

bool CZRO_BaseObject::DeleteChild(CZRO_BaseObject *)
{
    return false;
}

void CZRO_BaseObject::OnPurge()
{
    // Counting down keeps the indexes still to come valid if a child leaves the list during its
    // own purge.
    for (auto i = m_children.size(); i-- > 0;)
        m_children[i]->OnPurge();
}

CGuid CZRO_BaseObject::GetDefaultIconGuid() const
{
    return CGuid();
}

int CZRO_BaseObject::GetImageIndex(bool) const
{
    return -1;
}

CZR_ObjectManager *CZRO_BaseObject::GetObjectManager() const
{
    // Climbs to an ancestor that overrides this; null when the object is not below one.
    return m_parent ? m_parent->GetObjectManager() : nullptr;
}

QString CZRO_BaseObject::GetDescription() const
{
    // The first text that is not empty wins, from the most detailed to the shortest; the name is
    // the last resort.
    for (const QString *text : { &m_comment, &m_tooltip, &m_caption })
        if (!text->isEmpty())
            return *text;
    return m_name;
}

QString CZRO_BaseObject::GetKindName() const
{
    return m_name;
}

QString CZRO_BaseObject::GetTitle() const
{
    return m_name;
}

bool CZRO_BaseObject::HasGeneralPage() const
{
    return m_generalPage != nullptr;
}

void CZRO_BaseObject::OnPropertiesOpen() { }
void CZRO_BaseObject::OnPropertiesClose() { }
void CZRO_BaseObject::FinishDesktopUpdate() { }

bool CZRO_BaseObject::MustKeepOneChild() const
{
    return false;
}

bool CZRO_BaseObject::WantsAllKeys() const
{
    return false;
}

void CZRO_BaseObject::OnPanelRequest(void *, int, int, int) { }
void CZRO_BaseObject::OnChildListContextMenu(CZRO_BaseObject *, int, int) { }
void CZRO_BaseObject::UpdateChildListButtons(CZRO_BaseObject *, bool, QToolBar *, bool) { }

bool CZRO_BaseObject::OnChildListCommand(unsigned, CZRO_BaseObject *)
{
    return false;
}

bool CZRO_BaseObject::OnChildListKey(CZRO_BaseObject *, bool, bool, bool, unsigned)
{
    return false;
}

bool CZRO_BaseObject::OnPageNotify(CCtrlTab2DDlg *, CCtrlTab2DDlgPage *page, bool)
{
    return page != nullptr;
}

bool CZRO_BaseObject::CommitNameEdit(CZR_ObjectManager *)
{
    return true;
}

bool CZRO_BaseObject::OnTreeKey(unsigned, unsigned, unsigned)
{
    return false;
}

bool CZRO_BaseObject::ApplyPage(CCtrlTab2DDlgPage *)
{
    return false;
}

void CZRO_BaseObject::OnAttach() { }

void CZRO_BaseObject::OnRemovedFromTree() { }

// Drops the values saved for editing. The saved icon holds a use of its own, so it is given back
// through moveIconRef rather than just cleared.
void CZRO_BaseObject::ReleasePropertyPages(CCtrlTab2DDlg *, bool)
{
    std::fill(std::begin(m_savedTabColors), std::end(m_savedTabColors), -1);
    m_savedIconAlignment = 0;
    m_savedIconGuid = moveIconRef(m_savedIconGuid, CGuid());
}

bool CZRO_BaseObject::SelectObjectInTree(CZRO_BaseObject *)
{
    return false;
}

void CZRO_BaseObject::SetConfirmDelete(bool) { }

bool CZRO_BaseObject::GetConfirmDelete() const
{
    return false;
}

void CZRO_BaseObject::ShowTreeContextMenu(QWidget *, int, int, CZR_ObjectManager *) { }

void CZRO_BaseObject::RestoreEditState(CZR_ObjectManager *)
{
    if (m_parent)
        m_parent->OnChildModified(this);
}

void CZRO_BaseObject::RefreshChildListPage() { }

// ---- texts and appearance

QString CZRO_BaseObject::GetDisplayName() const
{
    return m_caption.isEmpty() ? m_name : m_caption;
}

QString CZRO_BaseObject::GetTooltip() const
{
    return m_tooltip;
}

CGuid CZRO_BaseObject::GetIconGuid() const
{
    // With the default in use, the kind's icon is answered and this object counts no use of it.
    return m_useDefaultIcon ? GetDefaultIconGuid() : m_iconGuid;
}

int CZRO_BaseObject::GetDisplaySetting(int kind) const
{
    // Kinds run from 1 to 5 and the array from 0 to 4, so kind 3 reads m_tabColors[2]. Other kinds
    // answer -1 here and are ignored by the setter.
    return kind >= 1 && kind <= 5 ? m_tabColors[kind - 1] : -1;
}

void CZRO_BaseObject::SetDisplaySetting(int kind, int value)
{
    if (kind >= 1 && kind <= 5)
        m_tabColors[kind - 1] = value;
}

// An empty text changes nothing, but one made only of blanks passes the first test, is trimmed to
// nothing and clears the caption; GetDisplayName then falls back to the name.
void CZRO_BaseObject::SetCaption(const QString &text)
{
    if (text.isEmpty())
        return;
    const QString trimmed = text.trimmed();
    if (trimmed != m_caption)
        m_caption = trimmed;
}

void CZRO_BaseObject::SetTooltip(const QString &text)
{
    if (text.isEmpty())
        return;
    const QString trimmed = text.trimmed();
    if (trimmed != m_tooltip)
        m_tooltip = trimmed;
}

// Switching the default on gives up the object's own icon and its use, keeping the two exclusive.
// Switching it off does not bring the earlier icon back.
void CZRO_BaseObject::SetUseDefaultIcon(bool use)
{
    if (use == m_useDefaultIcon)
        return;
    m_useDefaultIcon = use;
    if (use && !isNullGuid(m_iconGuid))
        m_iconGuid = moveIconRef(m_iconGuid, CGuid());
}

// Setting the same icon again returns early and leaves its count alone. Passing the null
// identifier removes the icon without turning the default on.
void CZRO_BaseObject::SetIconGuid(const CGuid &guid)
{
    if (guid == m_iconGuid)
        return;
    m_iconGuid = moveIconRef(m_iconGuid, guid);
    if (!isNullGuid(m_iconGuid))
        m_useDefaultIcon = false;
}

// Moves one counted use and answers the identifier the caller must store in its field. That is
// null when the target is null, when there is no store, or when the store refuses the icon with
// -1; the old use is released even if the new one was refused.
CGuid CZRO_BaseObject::moveIconRef(const CGuid &from, const CGuid &to)
{
    IObjectIconStore *store = iconStore();
    // The new use is taken before the old one goes, so an icon that is
    // replaced by itself never drops to no use at all.
    CGuid kept;
    if (!isNullGuid(to) && store && store->AddIconRef(to) >= 0)
        kept = to;
    if (!isNullGuid(from) && store)
        store->ReleaseIconRef(from);
    return kept;
}

// True only when the text was cut. A limit of 0 means none, and limits below 5 are raised to 5 so
// that some of the name remains before the dots. With a limit of 10, "Annual report 2020" keeps 7
// characters, loses the trailing blank and becomes "Annual...".
bool CZRO_BaseObject::GetShortDisplayName(QString &text, QString &tip, int maxLength) const
{
    const QString display = GetDisplayName();
    text = display;
    tip = m_tooltip;
    if (maxLength == 0 || display.size() <= maxLength)
        return false;
    if (maxLength < 5)
        maxLength = 5;
    // Once the name is cut, the tip has to carry it in full; a tooltip equal to the name already
    // does, so it is not repeated.
    if (display != m_tooltip)
        tip = display + QLatin1String("\n\r") + m_tooltip;
    qsizetype keep = maxLength - 3;
    // Never end on half a surrogate pair.
    if (keep > 0 && display.at(keep - 1).isHighSurrogate())
        --keep;
    QString cut = display.left(keep);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    text = cut + QLatin1String("...");
    return true;
}

// ---- IDesktopObject

pf::HResult CZRO_BaseObject::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(static_cast<IDesktopObject *>(this), iid, out,
        { pf::interfaceEntry<IDesktopObject>(IID_IDesktopObject, this) });
}

pf::u32 CZRO_BaseObject::AddRef()
{
    return addRef();
}

pf::u32 CZRO_BaseObject::Release()
{
    return release();
}

pf::HResult CZRO_BaseObject::GetName(char *buffer, pf::i32 size)
{
    // A null buffer would otherwise answer the bare length as success.
    if (!buffer)
        return pf::E_INVALIDARG;
    // Only a positive length is success: an empty name (0) and a buffer that is too small (-1)
    // both fail.
    return CopyName(buffer, size, 0) > 0 ? pf::S_OK : pf::E_FAIL;
}

pf::HResult CZRO_BaseObject::GetGuid(pf::Guid *out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = m_guid.toGuid();
    return pf::S_OK;
}

pf::HResult CZRO_BaseObject::GetIconGuid(pf::Guid *out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = GetIconGuid().toGuid();
    return pf::S_OK;
}

pf::i32 CZRO_BaseObject::GetChildCount()
{
    return pf::i32(m_children.size());
}

pf::HResult CZRO_BaseObject::GetChild(pf::i32 index, IDesktopObject **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    CZRO_BaseObject *child = GetChildAt(index);
    *out = child;
    return child ? pf::S_OK : pf::E_FAIL;
}

// The pointer is given out without adding a reference, so a caller that keeps it has to call
// AddRef itself. For a root, the output is set to null along with the failure.
pf::HResult CZRO_BaseObject::GetParent(IDesktopObject **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = m_parent;
    return m_parent ? pf::S_OK : pf::E_FAIL;
}

pf::u32 CZRO_BaseObject::GetKindFlags()
{
    return 0;
}

// Answers 1 when neither this object nor anything below it matches the mask, and 0 at the first
// match.
pf::i32 CZRO_BaseObject::HasNoneOfKind(pf::u32 mask)
{
    const pf::u32 kind = GetKindFlags();
    // The upper 12 bits must be equal and the lower 20 must share at least one bit. Flags
    // 0x00100002 match mask 0x00100006 but not 0x00200002. Flags of 0, the default here, share no
    // bit and so match no mask.
    if (((kind ^ mask) & 0xFFF00000u) == 0 && (kind & mask & 0x000FFFFFu) != 0)
        return 0;
    for (auto i = m_children.size(); i-- > 0;) {
        IDesktopObject *child = m_children[i];
        if (!child->HasNoneOfKind(mask))
            return 0;
    }
    return 1;
}

// ---- IDesktopObjectItem

int CZRO_BaseObject::GetItemIndex() const
{
    return -1;
}

void CZRO_BaseObject::DrawIcon(QPainter *painter, const QRect &rect, bool large) const
{
    const CGuid icon = GetIconGuid();
    if (isNullGuid(icon))
        return;
    IObjectIconStore *store = iconStore();
    if (!store)
        return;
    const int size = large ? 32 : 16;
    // Centres the icon: a large one in a width of 40 starts 4 pixels in. In a rectangle smaller
    // than the icon the offset is negative and the icon sticks out on both sides.
    const int x = rect.left() + (rect.width() - size) / 2;
    const int y = rect.top() + (rect.height() - size) / 2;
    store->DrawIcon(painter, icon, x, y, IObjectIconStore::drawTransparent, large, false);
}

QString CZRO_BaseObject::GetComment() const
{
    return m_comment;
}

bool CZRO_BaseObject::HasIcon() const
{
    return !isNullGuid(GetIconGuid());
}

// ---- program-wide services

void CZRO_BaseObject::SetIconStoreAccessor(IconStoreAccessor accessor)
{
    iconStoreAccessor() = std::move(accessor);
}

IObjectIconStore *CZRO_BaseObject::iconStore()
{
    // The accessor is asked anew each time, so a release goes to the store that is current then,
    // which need not be the one where the use was added. Without an accessor there is no store,
    // and a newly set icon is not kept.
    const IconStoreAccessor &accessor = iconStoreAccessor();
    return accessor ? accessor() : nullptr;
}

void CZRO_BaseObject::SetDeleteWarningHandler(DeleteWarningHandler handler)
{
    deleteWarningHandler() = std::move(handler);
}

// Asks only while GetConfirmDelete says so, which this class never does; a derived class has to
// override it for the question to appear.
bool CZRO_BaseObject::ConfirmDelete()
{
    if (!GetConfirmDelete())
        return true;
    const DeleteWarningHandler &handler = deleteWarningHandler();
    // With nobody to ask, the answer is no, so an object is not deleted without the confirmation
    // it requires.
    if (!handler) {
        qCWarning(lcDesktopCore) << "No delete warning can be shown; keeping" << m_name;
        return false;
    }
    QString label = pf::loadString(IDS_DELETE_QUESTION);
    label.replace(QLatin1String("%s"), GetKindName());
    const DeleteWarningAnswer answer = handler(label, QLatin1Char('"') + m_name + QLatin1Char('"'));
    // The choice not to be asked again counts even when the deletion itself is declined.
    if (answer.dontAskAgain)
        SetConfirmDelete(false);
    return answer.yes;
}
