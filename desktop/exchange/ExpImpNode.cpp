#include "desktop/exchange/ExpImpNode.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/exchange/ExpImpTemplate.h"
#include "desktop/file/XmlDocument.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/serial/Archive.h"

#include <QFileInfo>

namespace {

void serializeGuid(pf::Archive &ar, CGuid &uid, bool written)
{
    if (ar.IsStoring() && !written) {
        CGuid zero;
        zero.Serialize(ar);
        return;
    }
    uid.Serialize(ar);
}

void setImportCode(CZRO_BaseObject *object, int code)
{
    object->SetIncluded(code != 0, false);
    if (auto *c = dynamic_cast<CZRO_Cabinet *>(object))
        c->setImportFlags(pf::u32(code));
    else if (auto *d = dynamic_cast<CZRO_Drawer *>(object))
        d->setImportFlags(pf::u32(code));
    else if (auto *s = dynamic_cast<CZRO_Section *>(object))
        s->setImportFlags(pf::u32(code));
}

} // namespace

CExpImpNode::CExpImpNode(CExpImpTemplate *owner, CExpImpNode *parent)
    : m_owner(owner)
    , m_parent(parent)
{
}

CExpImpNode::~CExpImpNode()
{
    DeleteChildren();
}

void CExpImpNode::DeleteChildren()
{
    while (!m_children.empty())
        m_children.pop_back();
}

CExpImpNode *CExpImpNode::childAt(int index) const
{
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

CExpImpNode *CExpImpNode::AddChild()
{
    m_children.push_back(std::make_unique<CExpImpNode>(m_owner, this));
    return m_children.back().get();
}

void CExpImpNode::RemoveChildAt(int index)
{
    if (index >= 0 && index < childCount())
        m_children.erase(m_children.begin() + index);
}

// ---- stored form

void CExpImpNode::Serialize(pf::Archive &ar)
{
    serializeAt(ar, 0);
}

void CExpImpNode::serializeAt(pf::Archive &ar, int depth)
{
    const bool images = m_owner && m_owner->GetExportUsedImages();
    const bool skins = m_owner && m_owner->GetExportUsedSkins();
    if (ar.IsStoring()) {
        ar << recordVersion << pf::i32(kind);
        objectUid.Serialize(ar);
        serializeGuid(ar, imageUid, images);
        if (kind == Cabinet) {
            for (CGuid &icon : paneIcons)
                serializeGuid(ar, icon, images);
            serializeGuid(ar, skinUid, skins);
        }
        ar << path << name << pf::i32(linkKind) << pf::i32(disabled) << pf::i32(checked)
           << pf::i32(childCount());
        for (auto &child : m_children)
            child->serializeAt(ar, depth + 1);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version != recordVersion)
        return;
    pf::i32 k = 0;
    ar >> k;
    kind = k;
    objectUid.Serialize(ar);
    imageUid.Serialize(ar);
    if (kind == Cabinet) {
        for (CGuid &icon : paneIcons)
            icon.Serialize(ar);
        skinUid.Serialize(ar);
    }
    pf::i32 lk = 0, dis = 0, chk = 0, count = 0;
    ar >> path >> name >> lk >> dis >> chk >> count;
    linkKind = lk;
    disabled = dis;
    checked = chk;
    if (count < 0 || (count > 0 && depth >= maxDepth))
        throw pf::ArchiveException(pf::ArchiveException::genericException);
    DeleteChildren();
    for (pf::i32 i = 0; i < count; ++i)
        AddChild()->serializeAt(ar, depth + 1);
}

// ---- copies and comparisons

bool CExpImpNode::CopyFrom(const CExpImpNode &other)
{
    if (!m_owner)
        m_owner = other.m_owner;
    checked = other.checked;
    kind = other.kind;
    linkKind = other.linkKind;
    path = other.path;
    objectUid = other.objectUid;
    imageUid = other.imageUid;
    for (int i = 0; i < 3; ++i)
        paneIcons[i] = other.paneIcons[i];
    skinUid = other.skinUid;
    name = other.name;
    object = other.object;
    disabled = other.disabled;
    status = other.status;
    importRule = other.importRule;
    for (const auto &child : other.m_children) {
        auto copy = std::make_unique<CExpImpNode>(m_owner, this);
        try {
            if (!copy->CopyFrom(*child))
                return false;
        } catch (const std::bad_alloc &) {
            return false;
        }
        m_children.push_back(std::move(copy));
    }
    return true;
}

bool CExpImpNode::IsSameTree(const CExpImpNode &other, bool compareStates, bool compareTexts) const
{
    if (objectUid != other.objectUid)
        return false;
    if (compareStates && (checked != other.checked || disabled != other.disabled))
        return false;
    if (compareTexts && (name != other.name || path != other.path))
        return false;
    if (childCount() != other.childCount())
        return false;
    for (int i = childCount() - 1; i >= 0; --i)
        if (!m_children[size_t(i)]->IsSameTree(*other.m_children[size_t(i)], compareStates, compareTexts))
            return false;
    return true;
}

CExpImpNode *CExpImpNode::FindChildByUid(const CGuid &uid) const
{
    for (int i = childCount() - 1; i >= 0; --i)
        if (m_children[size_t(i)]->objectUid == uid)
            return m_children[size_t(i)].get();
    return nullptr;
}

// ---- building from the desktop

int LinkKindOfType(pf::u32 typeCode, bool insideLinkLibrary)
{
    switch (typeCode) {
    case LinkKind::Web:
        return 1;
    case LinkKind::Folder:
        return 2;
    case LinkKind::File:
        return 3;
    case LinkKind::VirtualFolder:
        return insideLinkLibrary ? 6 : 4;
    case LinkKind::VirtualItem:
        return 4;
    case LinkKind::ArchiveFile:
    case LinkKind::ArchiveItem:
        return 7;
    case LinkKind::Recording:
        return 8;
    case LinkKind::RssFeed:
    case LinkKind::RssContainer:
    case LinkKind::NewsQuery:
        return 10;
    default:
        if (typeCode >= LinkKind::AliasVirtualFolder && typeCode <= LinkKind::AliasArchiveItem
            && (typeCode & (typeCode - 1)) == 0)
            return 5;
        return int(typeCode);
    }
}

bool CExpImpNode::BuildFromObject(CZRO_BaseObject *source)
{
    object = source;
    switch (source->GetTypeCode()) {
    case ObjectType::CabinetManager:
        kind = Root;
        break;
    case ObjectType::Section:
        kind = Section;
        break;
    case ObjectType::Drawer:
        kind = Drawer;
        break;
    case ObjectType::Cabinet:
        kind = Cabinet;
        break;
    default:
        kind = Root;
        break;
    }
    if (kind == Section) {
        if (auto *section = dynamic_cast<CZRO_Section *>(source); section && section->link()) {
            CZR_Link *link = section->link();
            const pf::u32 type = link->resolvedKind();
            linkKind = LinkKindOfType(type, link->IsLinkLibraryTarget());
            path = (linkKind == 1 || linkKind == 10) ? link->GetAddressOrPath()
                                                     : link->GetDisplayPath(false, false);
        }
    }
    name = source->GetName();
    objectUid = source->objectGuid();
    imageUid = source->GetIconGuid();
    if (auto *cabinet = dynamic_cast<CZRO_Cabinet *>(source)) {
        paneIcons[0] = cabinet->paneIcon(CZRO_Cabinet::TreePane);
        paneIcons[1] = cabinet->paneIcon(CZRO_Cabinet::ListPane);
        paneIcons[2] = cabinet->paneIcon(CZRO_Cabinet::PreviewPane);
        skinUid = cabinet->skinGuid();
    }
    if (kind == Section)
        return true;
    for (CZRO_BaseObject *child : source->children()) {
        try {
            auto node = std::make_unique<CExpImpNode>(m_owner, this);
            if (!node->BuildFromObject(child))
                return false;
            m_children.push_back(std::move(node));
        } catch (const std::bad_alloc &) {
            return false;
        }
    }
    return true;
}

// ---- check states and counts

int CExpImpNode::GetCheckState() const
{
    if (m_children.empty()) {
        if (disabled)
            return CheckDisabled;
        return checked == 1 ? CheckAll : CheckNone;
    }
    bool any = false;
    bool all = true;
    int disabledCount = 0;
    for (int i = childCount() - 1; i >= 0; --i) {
        const int state = m_children[size_t(i)]->GetCheckState();
        if (state == CheckDisabled) {
            ++disabledCount;
            continue;
        }
        if (state != CheckNone)
            any = true;
        if (state != CheckAll)
            all = false;
        if (!all && any)
            return CheckMixed;
    }
    if (all && any)
        return CheckAll;
    if (any)
        return CheckMixed;
    return disabledCount == childCount() ? CheckDisabled : CheckNone;
}

int CExpImpNode::CountNodes(int wanted, bool selectedOnly) const
{
    int count = 0;
    for (const auto &child : m_children) {
        if (child->kind == wanted) {
            const int state = selectedOnly ? child->GetCheckState() : CheckAll;
            if (state == CheckAll || state == CheckMixed)
                ++count;
        } else {
            count += child->CountNodes(wanted, selectedOnly);
        }
    }
    return count;
}

int CExpImpNode::CountEnabledLeaves() const
{
    if (m_children.empty())
        return kind == Section && !disabled ? 1 : 0;
    int count = 0;
    for (const auto &child : m_children)
        count += child->CountEnabledLeaves();
    return count;
}

int CExpImpNode::CountLeaves(int *newCount, int *existingCount, int *movedCount) const
{
    if (m_children.empty()) {
        if (kind != Section || disabled)
            return 0;
        if (status & statusMoved)
            ++*movedCount;
        else if (status == statusPresent)
            ++*existingCount;
        else
            ++*newCount;
        return 1;
    }
    int count = 0;
    for (const auto &child : m_children)
        count += child->CountLeaves(newCount, existingCount, movedCount);
    return count;
}

bool CExpImpNode::leafMatches(int filter) const
{
    switch (filter) {
    case AllLeaves:
        return true;
    case NewLeaves:
        return (status & 0xF) != statusPresent;
    case PresentLeaves:
        return (status & 0xF) == statusPresent && !(status & statusMoved);
    case MovedLeaves:
        return (status & 0xF) == statusPresent && (status & statusMoved);
    default:
        return false;
    }
}

void CExpImpNode::SetChecked(bool check, int filter, bool skipDisabled)
{
    if (kind == Section || m_children.empty()) {
        if (kind != Section || !leafMatches(filter) || (disabled && skipDisabled) || (checked != 0) == check)
            return;
        checked = check ? 1 : 0;
        if (m_owner && m_owner->IsImportTemplate() && check && importRule == 0) {
            const bool moved = (status & 0xF) == statusPresent && (status & statusMoved);
            importRule = (moved && m_owner->GetRuleFlag(3)) ? (ruleMove | ruleImport) : ruleImport;
        }
        return;
    }
    for (int i = childCount() - 1; i >= 0; --i)
        m_children[size_t(i)]->SetChecked(check, filter, skipDisabled);
    const int state = GetCheckState();
    if (status == 0 && check && leafMatches(filter) && importRule == 0
        && (state == CheckAll || state == CheckMixed)) {
        importRule = ruleImport;
        if (m_parent && m_parent->status == 0)
            m_parent->importRule = ruleImport;
    }
}

void CExpImpNode::ClearChecked()
{
    checked = 0;
    for (auto &child : m_children)
        child->ClearChecked();
}

void CExpImpNode::ClearDisabled()
{
    disabled = 0;
    for (auto &child : m_children)
        child->ClearDisabled();
}

void CExpImpNode::CopyStates(const CExpImpNode &other)
{
    checked = other.checked;
    disabled = other.disabled;
    importRule = other.importRule;
    const int n = std::min(childCount(), other.childCount());
    for (int i = 0; i < n; ++i)
        m_children[size_t(i)]->CopyStates(*other.m_children[size_t(i)]);
}

void CExpImpNode::PruneUnselected()
{
    for (int i = childCount() - 1; i >= 0; --i) {
        const int state = m_children[size_t(i)]->GetCheckState();
        if (state == CheckNone || state == CheckDisabled)
            RemoveChildAt(i);
    }
    for (int i = childCount() - 1; i >= 0; --i)
        m_children[size_t(i)]->PruneUnselected();
}

int CExpImpNode::ExcludeUnselected()
{
    if (kind == Root && !m_parent) {
        int sum = 0;
        for (auto &child : m_children)
            sum += child->ExcludeUnselected();
        return sum;
    }
    const int state = GetCheckState();
    if (state == CheckNone || state == CheckDisabled) {
        if (object)
            object->SetIncluded(false, true);
        return 0;
    }
    int sum = 1;
    for (auto &child : m_children)
        sum += child->ExcludeUnselected();
    return sum;
}

int CExpImpNode::includeCodeFor() const
{
    const int state = GetCheckState();
    if (state == CheckNone || state == CheckDisabled)
        return 0;
    int code = 0;
    if (importRule == 0)
        code = 3;
    else if (object)
        code = (importRule & ruleImport) ? 5 : 3;
    else
        code = 1;
    if (kind != Cabinet && object && (importRule & ruleMove))
        code |= ruleMove;
    return code;
}

int CExpImpNode::ApplyIncludeCodes(CZRO_BaseObject *target)
{
    if (!target)
        return 0;
    int sum = 0;
    if (kind == Root || kind == Cabinet || kind == Drawer) {
        const auto &objects = target->children();
        for (int i = childCount() - 1; i >= 0; --i)
            if (i < int(objects.size()))
                sum += m_children[size_t(i)]->ApplyIncludeCodes(objects[size_t(i)]);
    }
    if (kind == Root)
        return sum;
    if (kind != Cabinet && kind != Drawer && kind != Section)
        return 0;
    const int code = includeCodeFor();
    setImportCode(target, code);
    return sum + (code != 0 ? 1 : 0);
}

bool CExpImpNode::ReadXmlAttributes(const CXmlDocument &doc, int element, const QString &defaultName)
{
    name = doc.GetAttribute(element, QStringLiteral("name"));
    if (name.isEmpty())
        name = defaultName;
    const auto uid = CGuid::ParseKey(doc.GetAttribute(element, QStringLiteral("object_uid")));
    objectUid = uid ? *uid : CGuid();
    if (objectUid == CGuid())
        objectUid.Init(1);
    const auto image = CGuid::ParseKey(doc.GetAttribute(element, QStringLiteral("image_uid")));
    imageUid = image ? *image : CGuid();
    return true;
}

// ---- codes

int MakeRuleCode(bool checked, bool disabled, bool existing)
{
    if (!existing)
        return disabled ? 5 : (checked ? 3 : 2);
    if (disabled)
        return checked ? 9 : 8;
    return checked ? 7 : 6;
}

int RuleCodeHasFlag(int code)
{
    return code == 3 || code == 5 || code == 7 || code == 9 ? 1 : 0;
}

int ActionToRuleCode(int state, bool existing)
{
    switch (state) {
    case 0:
    case 4:
        return existing ? 6 : 2;
    case 1:
        return existing ? 7 : 3;
    case 2:
        return existing ? 11 : 10;
    default:
        return 1;
    }
}

int RuleCodeToAction(int code)
{
    switch (code) {
    case 2:
    case 6:
        return 0;
    case 3:
    case 7:
        return 1;
    case 10:
    case 11:
        return 2;
    default:
        return -1;
    }
}

int MakeEntryStateCode(bool selected, bool automatic, bool existing)
{
    const int base = automatic ? 4 : (selected ? 2 : 1);
    return existing ? base + 4 : base;
}

CGuid InitObjectUid(CGuid &uid, int kind)
{
    uid = CGuid();
    const auto u = pf::u32(kind);
    const bool builtIn = (u >= 0xFFFFFE01 && u <= 0xFFFFFE09) || (u >= 0xFFFFFE10 && u <= 0xFFFFFE19)
        || (u >= 0xFFFFFE20 && u <= 0xFFFFFE29) || (u >= 0xFFFFFE30 && u <= 0xFFFFFE39)
        || (u >= 0xFFFFFE40 && u <= 0xFFFFFE49) || u == 0xFFFFFE50;
    if (kind == 1 || kind == 2 || (kind >= -20 && kind <= -1) || builtIn)
        uid.Init(kind);
    return uid;
}

LinkFolderTarget LinkFolderTargetOf(const ExchangeDesktop &desktop, const CExpImpNode &node)
{
    LinkFolderTarget result;
    auto *section = dynamic_cast<CZRO_Section *>(node.object);
    CZR_Link *link = section ? section->link() : nullptr;
    if (!link || !desktop.linkFolder)
        return result;
    const pf::shell::IdList list = link->GetItemIdList(false, false);
    QString text;
    if (list.isNull() || !desktop.linkFolder(list.data(), &result.kind, &text))
        return {};
    result.found = true;
    // The library keeps at most this much of a target.
    constexpr int maxTarget = 2048;
    text.truncate(maxTarget);
    if (!text.isEmpty() && GetPathResolver()->IsPlainPath(text) == 0) {
        QString expanded;
        if (GetPathResolver()->ExpandPath(text, &expanded, maxTarget + 1) != pf::S_OK)
            return result;
        text = expanded;
    }
    const QFileInfo file(text);
    if (file.isAbsolute() && file.suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0
        && file.isFile())
        text = ReadInternetShortcutUrl(text);
    if (!text.startsWith(QLatin1Char('/')) && !text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        result.url = text;
    return result;
}
