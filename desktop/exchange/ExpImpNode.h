#pragma once
// The selection tree of an export or import template: one node per cabinet,
// drawer and section of the desktop (export) or of the file being imported
// (import), carrying the user's choice, the import status and rule, and the
// icon and skin identifiers the export needs to carry along.
//
// Record (in the template's stream): byte 1; int32 kind; 16-byte object uid;
// 16-byte image uid (zeros unless the owner exports used images); cabinets
// also their three pane icon uids (the same rule) and skin uid (zeros unless
// the owner exports used skins); path and name; int32 link kind, disabled,
// checked; int32 child count and the children's records.
//
// Errors: Serialize throws pf::ArchiveException. A record that cannot be read
// fails the whole stream (a node never resumes reading inside a broken child
// record). Untrusted input: children are made one at a time as their records
// are read, so a large count costs only the bytes really there; nesting is
// bounded (maxDepth) so a hostile record cannot exhaust the call stack.
//
// Threading: the main thread only.

#include "desktop/text/Guid.h"

#include <QString>

#include <memory>
#include <vector>

class CExpImpTemplate;
class CXmlDocument;
class CZRO_BaseObject;

namespace pf {
class Archive;
}

class CExpImpNode
{
public:
    enum Kind : int { Root = 0, Cabinet = 1, Drawer = 2, Section = 4 };
    // Import status: presence in the low four bits, the move in bit 28.
    static constexpr int statusPresent = 1;
    static constexpr int statusMoved = 0x10000000;
    // Import rule: bit 0 import or update, bit 28 move.
    static constexpr int ruleImport = 1;
    static constexpr int ruleMove = 0x10000000;
    // Check states of GetCheckState.
    enum CheckState : int { CheckNone = 0, CheckAll = 1, CheckMixed = 2, CheckDisabled = 4 };
    // Leaf filters of SetChecked.
    enum LeafFilter : int { AllLeaves = 1, NewLeaves = 2, PresentLeaves = 3, MovedLeaves = 4 };
    static constexpr pf::u8 recordVersion = 1;
    static constexpr int maxDepth = 16;

    CExpImpNode(CExpImpTemplate *owner, CExpImpNode *parent);
    virtual ~CExpImpNode();
    CExpImpNode(const CExpImpNode &) = delete;
    CExpImpNode &operator=(const CExpImpNode &) = delete;

    virtual void Serialize(pf::Archive &ar);

    void DeleteChildren();
    // Deep copy; false (keeping the children copied so far) when a child
    // cannot be made.
    bool CopyFrom(const CExpImpNode &other);
    bool IsSameTree(const CExpImpNode &other, bool compareStates, bool compareTexts) const;
    // Mirrors a desktop object (the Duzeved Oruzoza, a cabinet, drawer or
    // section) and its subtree.
    bool BuildFromObject(CZRO_BaseObject *object);
    CExpImpNode *FindChildByUid(const CGuid &uid) const;

    int GetCheckState() const;
    int CountNodes(int kind, bool selectedOnly) const;
    int CountEnabledLeaves() const;
    int CountLeaves(int *newCount, int *existingCount, int *movedCount) const;
    void SetChecked(bool check, int filter, bool skipDisabled);
    void ClearChecked();
    void ClearDisabled();
    void CopyStates(const CExpImpNode &other);
    void PruneUnselected();
    // Export: objects of unselected nodes get the include code 0; the number
    // of selected nodes.
    int ExcludeUnselected();
    // Import: writes include codes into the import's own object tree, walked
    // beside this tree.
    int ApplyIncludeCodes(CZRO_BaseObject *object);
    // A library file's "name", "object_uid" and "image_uid".
    bool ReadXmlAttributes(const CXmlDocument &doc, int element, const QString &defaultName);

    // ---- fields
    CGuid imageUid;
    CGuid paneIcons[3];
    int kind = Root;
    CGuid objectUid;
    CGuid skinUid;
    QString name;
    QString path;
    int linkKind = 0;
    int checked = 0;
    int disabled = 0;
    int status = 0;
    int importRule = 0;
    CZRO_BaseObject *object = nullptr;

    CExpImpNode *parent() const { return m_parent; }
    CExpImpTemplate *owner() const { return m_owner; }
    void setOwner(CExpImpTemplate *owner) { m_owner = owner; }
    const std::vector<std::unique_ptr<CExpImpNode>> &children() const { return m_children; }
    CExpImpNode *childAt(int index) const;
    int childCount() const { return int(m_children.size()); }
    // Appends a new child (owner and parent this node's).
    CExpImpNode *AddChild();
    void RemoveChildAt(int index);

private:
    void serializeAt(pf::Archive &ar, int depth);
    bool leafMatches(int filter) const;
    int includeCodeFor() const;

    CExpImpTemplate *m_owner;
    CExpImpNode *m_parent;
    std::vector<std::unique_ptr<CExpImpNode>> m_children;
};

// ---- state-image codes of the wizard lists

int MakeRuleCode(bool checked, bool disabled, bool existing);
int RuleCodeHasFlag(int code);
int ActionToRuleCode(int state, bool existing);
int RuleCodeToAction(int code);
int MakeEntryStateCode(bool selected, bool automatic, bool existing);

// Clears the identifier and fills it by kind (0 null, 1 new, 2 all ones
// ending in 0xFE, the reserved codes); any other kind leaves it null.
CGuid InitObjectUid(CGuid &uid, int kind);

// The link kind (1 to 10) of a link type code.
int LinkKindOfType(pf::u32 typeCode, bool insideLinkLibrary);
