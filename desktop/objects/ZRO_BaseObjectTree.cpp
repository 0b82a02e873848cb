// The object tree: inserting, finding, naming, moving, removing with a
// one-step undo, cloning, and the modified and included flags.

#include "desktop/objects/ZRO_BaseObject.h"

#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "platform/core/CodePage.h"

#include <algorithm>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The text cut so that its UTF-8 form takes at most maxBytes, never inside a
// character.
QString cutToBytes(const QString &text, int maxBytes)
{
    // A budget of zero or less yields an empty text. MakeUniqueChildName gets here when its number
    // suffix alone fills the buffer.
    if (maxBytes <= 0)
        return QString();
    if (pf::cp::toSystem(text).size() <= maxBytes)
        return text;
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is measured and copied as one piece, so the cut falls before or after
        // the pair and never leaves half of it behind.
        const qsizetype units = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView piece = QStringView(text).mid(i, units);
        const int bytes = int(pf::cp::toSystem(piece).size());
        if (used + bytes > maxBytes)
            break;
        out += piece;
        used += bytes;
        i += units;
    }
    return out;
}

// "Work(12)" -> "Work": only a number in parentheses at the very end, with at
// least one digit, whose "(" is not the first character.
QString stripNumberSuffix(const QString &text)
{
    if (!text.endsWith(QLatin1Char(')')))
        return text;
    // For "Work(12)" the scan starts at index 6, the "2", and stops at index 4, the "(", so the
    // first four characters are returned. For "Work()" it stops where it started, which means
    // there is no digit and the text stays whole.
    qsizetype i = text.size() - 2;
    while (i >= 0 && text.at(i).isDigit() && text.at(i).unicode() < 0x80)
        --i;
    const bool hasDigit = i < text.size() - 2;
    // Index 0 is refused because stripping "(3)" would leave an empty base. The test of i also
    // comes first because the scan can end at -1, where at(i) must not be called.
    if (i > 0 && hasDigit && text.at(i) == QLatin1Char('('))
        return text.left(i);
    return text;
}

} // namespace

// ---- inserting and removing

CZRO_BaseObject *CZRO_BaseObject::GetChildAt(int index) const
{
    return index >= 0 && size_t(index) < m_children.size() ? m_children[size_t(index)] : nullptr;
}

// Finds the index first and changes the list only when the position is good, so a refusal leaves
// the list untouched. It sets no parent pointer; AddChild does that.
bool CZRO_BaseObject::insertAt(CZRO_BaseObject *child, ChildPosition position)
{
    qsizetype at = -1;
    if (position.is(INSERT_SORTED)) {
        // From the end, after the first child whose name sorts below the new
        // one: a new child lands before a run of equal names.
        at = qsizetype(m_children.size());
        // With children A, C, C and a new C, the index falls from 3 to 1 and the new child lands
        // right after A. The scan stops at the first lower name from the end, so the result is
        // fully ordered only if the list already was.
        while (at > 0
            && QString::compare(m_children[size_t(at - 1)]->m_name, child->m_name, Qt::CaseInsensitive) >= 0)
            --at;
    } else if (position.is(INSERT_FIRST)) {
        at = 0;
    } else if (position.is(INSERT_LAST)) {
        at = qsizetype(m_children.size());
    } else if (!position.isCode() && position.after()) {
        const int index = IndexOfChild(position.after());
        if (index < 0)
            return false;
        at = index + 1;
    } else {
        return false;
    }
    m_children.insert(m_children.begin() + at, child);
    return true;
}

bool CZRO_BaseObject::AttachToParent(CZRO_BaseObject *parent)
{
    if (!parent)
        return false;
    return m_parent == parent || parent->AddChild(this, INSERT_LAST);
}

// Takes no reference: the one the child was born with now counts as the parent's. Nor does it look
// at an earlier parent, so a caller moving a child must take it off the old list itself, as
// MoveToParent does.
bool CZRO_BaseObject::AddChild(CZRO_BaseObject *child, ChildPosition position)
{
    if (!child || !insertAt(child, position))
        return false;
    child->m_parent = this;
    return true;
}

// Only a parentless object is accepted, which keeps an object from being listed under two parents.
// The GUID is tested before the name, so an object that is merged is never renamed.
bool CZRO_BaseObject::AttachChild(CZRO_BaseObject *child, bool renameOnClash, bool mergeSameGuid)
{
    if (!child || child->m_parent || child == this)
        return false;
    if (CZRO_BaseObject *same = FindChildByGuid(child->m_guid)) {
        if (!mergeSameGuid)
            return false;
        // The answer is true although the object stays parentless: only its data went into the
        // existing child. The caller still holds the object's reference and has to dispose of it.
        same->CopyFrom(child);
        return true;
    }
    if (hasSiblingLike(child)) {
        if (!renameOnClash)
            return false;
        renameToUnique(child, true);
    }
    return AddChild(child, INSERT_LAST);
}

// Unlinks without releasing. With keep the reference passes to m_heldChild; without it the caller
// has the child on its hands and must release it, as deleteOwned and DeleteAllChildren do, or
// place it elsewhere.
bool CZRO_BaseObject::RemoveChild(CZRO_BaseObject *child, bool keep)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return false;
    // The open object tree drops the item while the child can still be
    // asked.
    if (CZR_ObjectManager *manager = GetObjectManager())
        manager->RemoveObject(child, false);
    // The purge starts at the top object because undo is one step for the whole tree, not one per
    // parent. It runs while the child is still listed, so an object held somewhere below that
    // child is found too.
    if (keep)
        GetTopObject()->PurgeRemovedChild(true);
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + index);
    if (keep) {
        m_heldChild = child;
        m_heldIndex = index;
        child->OnDetach();
    } else {
        // Only the object held by this parent goes here; one held elsewhere in the tree stays.
        purgeHeldChild();
    }
    SetModified();
    return true;
}

bool CZRO_BaseObject::DiscardNewChild(CZRO_BaseObject *child)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return false;
    if (CZR_ObjectManager *manager = GetObjectManager())
        manager->RemoveObject(child, false);
    // The parent pointer must be null before deleteOwned below. Otherwise deleteOwned would call
    // RemoveChild without keep, and that would delete the child this object holds for undo.
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + index);
    // As a held child ends, without ever being held.
    child->OnDetach();
    child->OnPurge();
    deleteOwned(child);
    SetModified();
    return true;
}

void CZRO_BaseObject::purgeHeldChild()
{
    CZRO_BaseObject *held = m_heldChild;
    if (!held)
        return;
    // The fields are cleared before the calls below, so code reached from OnPurge or from the
    // release finds nothing held and cannot purge the same object twice.
    m_heldChild = nullptr;
    m_heldIndex = -1;
    held->OnPurge();
    deleteOwned(held);
}

// Looks here first, then depth first through the children from the last one, and stops after a
// single purge. True means that something was deleted.
bool CZRO_BaseObject::PurgeRemovedChild(bool recursive)
{
    if (m_heldChild) {
        purgeHeldChild();
        return true;
    }
    if (recursive) {
        for (auto i = m_children.size(); i-- > 0;)
            if (m_children[i]->PurgeRemovedChild(true))
                return true;
    }
    return false;
}

bool CZRO_BaseObject::UndoRemoveChild(CZR_ObjectManager *manager)
{
    CZRO_BaseObject *held = m_heldChild;
    if (!held)
        return false;
    // After the child now before the old place; the list may have shrunk
    // since, so the place is at most the end.
    ChildPosition position = INSERT_FIRST;
    // If C was taken from A, B, C, D, the held index is 2 and C goes back after B. If only A is
    // left by then, the lower bound picks index 0 and C follows A. With an empty list or a held
    // index of 0 it becomes the first child.
    if (m_heldIndex > 0 && !m_children.empty())
        position = m_children[std::min(size_t(m_heldIndex - 1), m_children.size() - 1)];
    // A sibling may have taken the name while the object was held. The held object has no parent,
    // so the rename is not checked against siblings a second time.
    if (hasSiblingLike(held))
        renameToUnique(held, true);
    if (!AddChild(held, position))
        return false;
    // Cleared only after the insertion succeeded; when AddChild refuses, the object stays held and
    // is not lost.
    m_heldChild = nullptr;
    m_heldIndex = -1;
    held->OnAttach();
    if (!manager)
        manager = GetObjectManager();
    if (manager) {
        manager->InsertObject(this, held, position, true);
        manager->clearPropertiesModified();
    }
    return true;
}

bool CZRO_BaseObject::DeleteAllChildren()
{
    const bool had = !m_children.empty();
    // RemoveChild shortens the list on each pass, which ends the loop, and the first pass also
    // deletes a child held for undo. With an empty list the loop does not run and a held child
    // stays.
    while (!m_children.empty()) {
        CZRO_BaseObject *child = m_children.back();
        RemoveChild(child, false);
        deleteOwned(child);
    }
    return had;
}

void CZRO_BaseObject::deleteOwned(CZRO_BaseObject *object)
{
    if (!object)
        return;
    // RemoveChild clears the parent pointer without giving up the reference, so the release below
    // is the only one made here. For a parentless object, such as a held child or a failed clone,
    // the release is all that happens.
    if (object->m_parent)
        object->m_parent->RemoveChild(object, false);
    object->release();
}

// ---- finding

CZRO_BaseObject *CZRO_BaseObject::FindChildByName(const QString &name) const
{
    for (auto i = m_children.size(); i-- > 0;)
        if (sameName(m_children[i]->m_name, name))
            return m_children[i];
    return nullptr;
}

CZRO_BaseObject *CZRO_BaseObject::FindChildByGuid(const CGuid &guid) const
{
    const int index = IndexOfChildByGuid(guid);
    return index < 0 ? nullptr : m_children[size_t(index)];
}

int CZRO_BaseObject::IndexOfChild(const CZRO_BaseObject *child) const
{
    for (auto i = m_children.size(); i-- > 0;)
        if (m_children[i] == child)
            return int(i);
    return -1;
}

// Searches from the front, whereas LastIndexOfChildByGuid searches from the end; the two differ
// only when several children share a GUID. FindChildByGuid therefore answers the first of them.
int CZRO_BaseObject::IndexOfChildByGuid(const CGuid &guid) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->m_guid == guid)
            return int(i);
    return -1;
}

int CZRO_BaseObject::LastIndexOfChildByGuid(const CGuid &guid) const
{
    for (auto i = m_children.size(); i-- > 0;)
        if (m_children[i]->m_guid == guid)
            return int(i);
    return -1;
}

CZRO_BaseObject *CZRO_BaseObject::GetNextChild(const CZRO_BaseObject *child) const
{
    if (m_children.empty())
        return nullptr;
    if (!child)
        return m_children.front();
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end() || it + 1 == m_children.end())
        return nullptr;
    return *(it + 1);
}

CZRO_BaseObject *CZRO_BaseObject::GetPrevChild(const CZRO_BaseObject *child) const
{
    if (m_children.empty())
        return nullptr;
    if (!child)
        return m_children.back();
    const int index = IndexOfChild(child);
    // Index 0 has nothing before it and -1 marks a stranger, so both answer null.
    return index > 0 ? m_children[size_t(index - 1)] : nullptr;
}

// Here null with NextChild or PreviousChild answers null, unlike GetNextChild and GetPrevChild,
// which take null as a request for the first or last child.
CZRO_BaseObject *CZRO_BaseObject::GetRelativeChild(const CZRO_BaseObject *child, int code) const
{
    if (m_children.empty())
        return nullptr;
    switch (code) {
    case FirstChild:
        return m_children.front();
    case LastChild:
        return m_children.back();
    case NextChild:
        return child ? GetNextChild(child) : nullptr;
    case PreviousChild:
        return child ? GetPrevChild(child) : nullptr;
    default:
        return nullptr;
    }
}

CZRO_BaseObject *CZRO_BaseObject::GetTopObject()
{
    CZRO_BaseObject *top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top;
}

// ---- names

bool CZRO_BaseObject::hasSiblingLike(const CZRO_BaseObject *object) const
{
    // A clash needs both the same type code and the same name, ignoring case. The object itself is
    // skipped, so it may already be in the list.
    const int type = object->GetTypeCode();
    return std::any_of(m_children.begin(), m_children.end(), [&](const CZRO_BaseObject *c) {
        return c != object && c->GetTypeCode() == type && sameName(c->m_name, object->m_name);
    });
}

// Both callers pass an object that has no parent yet, so SetName skips its sibling test and the
// uniqueness comes from MakeUniqueChildName alone, which compares with children of every type.
void CZRO_BaseObject::renameToUnique(CZRO_BaseObject *object, bool allowSameNameOtherType) const
{
    QString name = cutToBytes(object->m_name, nameBufferSize - 1);
    MakeUniqueChildName(name, nameBufferSize);
    object->SetName(name, allowSameNameOtherType);
}

// A name that is free is left as it is, number included. If "Work(12)" is taken, counting restarts
// from the base, so "Work(1)" is tried first, not "Work(13)".
void CZRO_BaseObject::MakeUniqueChildName(QString &buffer, int size) const
{
    if (!FindChildByName(buffer))
        return;
    const QString base = stripNumberSuffix(buffer);
    // The number goes on a base cut to leave it room, so the name stays
    // unique after fitting the buffer.
    for (int n = 1;; ++n) {
        const QString suffix = QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
        // With size 260 and the suffix "(1)", the base gets at most 256 bytes and the whole name
        // at most 259. Cutting after adding the suffix could remove the number and bring the clash
        // back.
        const QString candidate = cutToBytes(base, size - 1 - int(suffix.size())) + suffix;
        if (!FindChildByName(candidate)) {
            buffer = candidate;
            return;
        }
    }
}

QString CZRO_BaseObject::GetUniqueChildName(const QString &name) const
{
    QString buffer = cutToBytes(name, nameBufferSize - 1);
    MakeUniqueChildName(buffer, nameBufferSize);
    return buffer;
}

bool CZRO_BaseObject::SetName(const QString &name, bool allowSameNameOtherType)
{
    const QString trimmed = name.trimmed();
    // A text of blanks would leave the object without a name.
    if (trimmed.isEmpty())
        return false;
    // An identical name succeeds without marking anything modified. A change of case only, such as
    // "work" to "Work", goes on, and the sibling loop skips this object so that it does not clash
    // with itself.
    if (trimmed == m_name)
        return true;
    if (m_parent) {
        // Every sibling with the name counts, not only the last one.
        const int type = GetTypeCode();
        for (const CZRO_BaseObject *sibling : m_parent->m_children) {
            if (sibling == this || !sameName(sibling->m_name, trimmed))
                continue;
            if (!allowSameNameOtherType || sibling->GetTypeCode() == type)
                return false;
        }
    }
    m_name = trimmed;
    // While the sync flags are on, a rename overwrites the caption and the tooltip, including any
    // text set separately.
    if (m_syncCaption)
        m_caption = m_name;
    if (m_syncTooltip)
        m_tooltip = m_name;
    SetModified();
    if (CZR_ObjectManager *manager = GetObjectManager())
        manager->RefreshLabel(this);
    return true;
}

void CZRO_BaseObject::SortChildren()
{
    if (m_children.size() < 2)
        return;
    std::stable_sort(m_children.begin(), m_children.end(),
        [](const CZRO_BaseObject *a, const CZRO_BaseObject *b) { return a->CompareName(b) < 0; });
}

// ---- moving and copying

int CZRO_BaseObject::MoveChild(CZRO_BaseObject *child, int delta)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return 0;
    const int count = int(m_children.size());
    // In a list of four, a child at index 1 can move by -1 to 2, so a delta of 5 becomes 2.
    delta = std::clamp(delta, -index, count - index - 1);
    if (delta == 0)
        return 0;
    const auto from = m_children.begin() + index;
    // Each rotation shifts the children in between by one place and keeps their order. Moving B by
    // 2 in A, B, C, D gives A, C, D, B.
    if (delta < 0)
        std::rotate(from + delta, from, from + 1);
    else
        std::rotate(from, from + 1, from + delta + 1);
    if (CZR_ObjectManager *manager = GetObjectManager()) {
        const int now = index + delta;
        manager->UpdateObject(
            child, this, now == 0 ? ChildPosition(INSERT_FIRST) : m_children[size_t(now - 1)]);
        manager->RefreshSelectionPages(child);
    }
    SetModified();
    return delta;
}

bool CZRO_BaseObject::MoveToParent(CZRO_BaseObject *newParent, ChildPosition position)
{
    if (!position.isValid())
        position = INSERT_FIRST;
    if (!newParent)
        return false;
    // An object cannot go into itself or below itself.
    for (CZRO_BaseObject *p = newParent; p; p = p->m_parent)
        if (p == this)
            return false;

    if (newParent == m_parent) {
        const int index = m_parent->IndexOfChild(this);
        int target = 0;
        if (position.is(INSERT_FIRST)) {
            target = 0;
        } else if (position.is(INSERT_LAST)) {
            target = int(m_parent->m_children.size()) - 1;
        } else if (position.is(INSERT_SORTED)) {
            // Where a sorted insert would put it among the others.
            for (const CZRO_BaseObject *c : m_parent->m_children)
                if (c != this && QString::compare(c->m_name, m_name, Qt::CaseInsensitive) < 0)
                    ++target;
        } else if (!position.isCode()) {
            const int sibling = m_parent->IndexOfChild(position.after());
            if (sibling < 0)
                return false;
            // The target is an index in the list without this object. In A, B, C, D, moving A
            // after C gives 2, since C slides down to 1; moving D after A gives 1, since A stays
            // put.
            target = sibling < index ? sibling + 1 : sibling;
        } else {
            return false;
        }
        // False also covers an object that is already at the target, because MoveChild then moves
        // nothing and answers 0.
        return m_parent->MoveChild(this, target - index) != 0;
    }

    // The position must exist in the new parent before anything changes.
    if (position.isCode()
            ? !(position.is(INSERT_FIRST) || position.is(INSERT_LAST) || position.is(INSERT_SORTED))
            : newParent->IndexOfChild(position.after()) < 0)
        return false;
    CZRO_BaseObject *oldParent = m_parent;
    // With no parent set, SetName below does not test the siblings being left, whose names no
    // longer matter. The old parent is remembered so that it can be restored if the insertion is
    // refused.
    m_parent = nullptr;
    if (newParent->FindChildByName(m_name))
        SetName(newParent->GetUniqueChildName(m_name), false);
    if (!newParent->AddChild(this, position)) {
        m_parent = oldParent;
        return false;
    }
    // For a moment both lists contain the object; this takes it off the old one. The call also
    // marks the old parent modified and deletes the child which that parent held for undo.
    if (oldParent)
        oldParent->RemoveChild(this, false);
    // RemoveChild has just cleared the parent pointer that AddChild set, so it is set again.
    // Without this line the object would be listed in the new parent but have no way up the tree.
    m_parent = newParent;
    newParent->SetModified();
    if (CZR_ObjectManager *manager = newParent->GetObjectManager()) {
        const int now = newParent->IndexOfChild(this);
        manager->UpdateObject(
            this, newParent, now == 0 ? ChildPosition(INSERT_FIRST) : newParent->m_children[size_t(now - 1)]);
        manager->RefreshSelectionPages(this);
    }
    return true;
}

CZRO_BaseObject *CZRO_BaseObject::InsertCloneInto(CZRO_BaseObject *target, ChildPosition position)
{
    if (!target)
        return nullptr;
    CZRO_BaseObject *clone = Clone();
    if (!clone)
        return nullptr;
    if (!position.isValid())
        position = INSERT_FIRST;
    // The clone is renamed before it is inserted. The test here is by name alone, so a child of
    // another type with the same name also makes the clone take a number.
    if (target->FindChildByName(clone->m_name))
        clone->SetName(target->GetUniqueChildName(clone->m_name), false);
    if (!target->AddChild(clone, position)) {
        deleteOwned(clone);
        return nullptr;
    }
    clone->OnAttach();
    if (CZR_ObjectManager *manager = target->GetObjectManager()) {
        const int now = target->IndexOfChild(clone);
        manager->InsertObject(target, clone,
            now == 0 ? ChildPosition(INSERT_FIRST) : target->m_children[size_t(now - 1)], false);
        manager->RefreshSelectionPages(clone);
    }
    target->SetModified();
    return clone;
}

CZRO_BaseObject *CZRO_BaseObject::PasteCopyInto(
    ChildPosition position, CZRO_BaseObject *source, CZR_ObjectManager *manager, unsigned flags)
{
    if (!source)
        return nullptr;
    if (!position.isValid())
        position = INSERT_FIRST;
    // InsertCloneInto already reports the new row to the manager it finds through the target. The
    // manager passed in serves only the selection and the label editing below.
    CZRO_BaseObject *copy = source->InsertCloneInto(this, position);
    if (copy && manager) {
        if (flags & PasteSelect)
            manager->SelectObject(copy, false);
        if (flags & PasteEditLabel)
            manager->EditLabel(copy);
    }
    return copy;
}

int CZRO_BaseObject::CompareChildOrder(const CZRO_BaseObject *a, const CZRO_BaseObject *b) const
{
    if (a == b)
        return 0;
    // A stranger has index -1 and therefore sorts before any real child.
    return IndexOfChild(a) < IndexOfChild(b) ? -1 : 1;
}

int CZRO_BaseObject::CompareChildOrderCallback(quintptr a, quintptr b, quintptr parent)
{
    const auto *owner = reinterpret_cast<const CZRO_BaseObject *>(parent);
    return owner->CompareChildOrder(
        reinterpret_cast<const CZRO_BaseObject *>(a), reinterpret_cast<const CZRO_BaseObject *>(b));
}

// ---- flags

void CZRO_BaseObject::SetModified()
{
    // Only this object's own flag is set. The notice then climbs with the original object as its
    // argument, so ancestors learn which object changed while their own flags stay as they were.
    m_modified = true;
    if (m_parent)
        m_parent->OnChildModified(this);
}

void CZRO_BaseObject::OnChildModified(CZRO_BaseObject *child)
{
    if (m_parent)
        m_parent->OnChildModified(child);
}

// Because a change below does not set a parent's flag, asking about a whole subtree needs
// recursive set to true.
bool CZRO_BaseObject::IsModified(bool recursive) const
{
    if (m_modified)
        return true;
    if (recursive) {
        for (auto i = m_children.size(); i-- > 0;)
            if (m_children[i]->IsModified(true))
                return true;
    }
    return false;
}

void CZRO_BaseObject::ClearModified(bool recursive)
{
    m_modified = false;
    if (recursive)
        for (CZRO_BaseObject *child : m_children)
            child->ClearModified(true);
}

void CZRO_BaseObject::SetIncluded(bool included, bool recursive)
{
    m_included = included;
    if (recursive)
        for (auto i = m_children.size(); i-- > 0;)
            m_children[i]->SetIncluded(included, true);
}

int CZRO_BaseObject::CountIncludedChildren() const
{
    // Counts direct children by their own flags; deeper descendants are not looked at.
    return int(std::count_if(
        m_children.begin(), m_children.end(), [](const CZRO_BaseObject *c) { return c->m_included; }));
}

void CZRO_BaseObject::ClearIconsRecursive()
{
    // Going through SetIconGuid, not writing the field, gives the old icon's use back to the
    // store, so the store's counts stay in step.
    SetIconGuid(CGuid());
    for (auto i = m_children.size(); i-- > 0;)
        m_children[i]->ClearIconsRecursive();
}
