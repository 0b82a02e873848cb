#pragma once
// The base of every object the user's desktop is made of, and of every
// manager that owns such objects, up to the Desktop Manager at the top.
//
// Each object has an identity (object GUID, type code), four texts (name,
// caption, tooltip, comment), its look on a tab (icon, five colours, icon
// alignment), a place in the object tree (a parent and an ordered list of
// owned children), a modified flag and an included-in-save flag. It answers
// the companion libraries through IDesktopObject and item lists through
// IDesktopObjectItem. Serialize writes and reads the base record that opens
// every object's record in the desktop file.
//
// Ownership: a parent owns its children. An owner never deletes a child with
// `delete` while others may hold it: it calls deleteOwned(), which takes the
// child out of the tree and gives back the owner's reference, so a client
// still holding a reference keeps a live, parentless object until its own
// Release. Objects are born with one reference (the owner's). The base
// destructor leaves the parent's list, deletes a child still held for undo and
// any children still listed (last first), and gives back its icon's use.
//
// Icons: every use count an object takes or gives back goes to the store that
// the accessor installed with SetIconStoreAccessor answers at that moment.
// Without one (or while it answers null) no icon can be counted, so every
// icon set or read becomes the null GUID.
//
// Threading: the main thread only.
// Errors: tree operations answer false/null/-1/0 and leave the tree as it
// was. Serialize throws pf::ArchiveException (endOfFile for a record that
// ends early); a record that fails to load leaves the object unchanged.
// Loading allocates only for bytes that are really in the file (strings are
// checked against what remains).

#include "desktop/objects/ChildPosition.h"
#include "desktop/objects/IDesktopObject.h"
#include "desktop/objects/IDesktopObjectItem.h"
#include "desktop/text/Guid.h"
#include "platform/com/RefCounted.h"
#include "platform/serial/Serializable.h"

#include <QString>

#include <functional>
#include <vector>

QT_BEGIN_NAMESPACE
class QToolBar;
class QWidget;
QT_END_NAMESPACE

class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class CDP_Object_Tabs;
class CZR_ObjectManager;
class IObjectIconStore;

class CZRO_BaseObject : public pf::Serializable,
                        public IDesktopObject,
                        public IDesktopObjectItem,
                        private pf::RefCounted
{
    PF_DECLARE_RUNTIME_CLASS(CZRO_BaseObject)

public:
    // Codes of GetRelativeChild.
    enum RelativeChild { FirstChild = 1, LastChild = 2, NextChild = 3, PreviousChild = 4 };
    // Flags of PasteCopyInto.
    enum PasteFlag : unsigned { PasteSelect = 1, PasteEditLabel = 2 };
    // The base record's version as stored.
    static constexpr pf::u8 recordVersion = 3;
    // Size of the name buffers of the naming rules (terminator included).
    static constexpr int nameBufferSize = 260;

    // With a parent the object becomes its last child. `reserved` is kept
    // and has no behaviour here.
    explicit CZRO_BaseObject(
        CZRO_BaseObject *parent = nullptr, bool hasTabSettings = false, int reserved = 0);
    CZRO_BaseObject(const CZRO_BaseObject &) = delete;
    // Copies the object GUID, texts, colours, icon alignment, the icon flags
    // and the icon (re-counted); not the type code, tree, counts or flags.
    CZRO_BaseObject &operator=(const CZRO_BaseObject &other);

    // ---- virtual operations, in their order of declaration
    // (GetRuntimeClass and the destructor come first.)
    ~CZRO_BaseObject() override;
    void Serialize(pf::Archive &ar) override;
    virtual bool GetUseDefaultIcon() const;
    virtual void ClearModified(bool recursive);
    virtual bool HasChildren() const;
    virtual bool IsModified(bool recursive) const;
    // Objects answering false are not listed in the object-manager tree;
    // the base asks its parent (true at the top).
    virtual bool IsFeatureEnabled() const;
    virtual void SetModified();
    virtual int GetTypeCode() const;
    // The name as UTF-8. Without a buffer: its length in bytes. With one:
    // -1 when size is not above the length, else the name and terminator are
    // copied and the length answered. `variant` lets kinds show another text.
    virtual int CopyName(char *buffer, int size, int variant) const;
    virtual QString GetName(int variant = 0) const;
    // Makes the name in `buffer` unique among the children (case-insensitive):
    // a trailing "(n)" is stripped and "(1)", "(2)", ... tried; the result is
    // cut to size - 1 bytes of UTF-8.
    virtual void MakeUniqueChildName(QString &buffer, int size = nameBufferSize) const;
    // Adds a parentless object as the last child. A child with the same GUID
    // takes the object's data when mergeSameGuid (the object is not added),
    // else refuses; a same-named child of the same type makes the object
    // take a unique name when renameOnClash, else refuses.
    virtual bool AttachChild(CZRO_BaseObject *child, bool renameOnClash, bool mergeSameGuid);
    virtual void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous);
    virtual bool SaveEditState(int reserved);
    virtual bool AllowDefaultEscape();
    virtual bool AllowDefaultReturn();
    // Called when the object is taken out of the tree and held for undo.
    virtual void OnDetach();
    // Case-insensitive name order.
    virtual int CompareName(const CZRO_BaseObject *other) const;
    virtual bool IsSameType(const CZRO_BaseObject *other) const;
    virtual bool CanRename() const;
    // Climbs to the top; parents do not mark themselves from it.
    virtual void OnChildModified(CZRO_BaseObject *child);
    // Like operator=, and also the has-tab-settings flag.
    virtual void CopyFrom(const CZRO_BaseObject *other);
    // A new object with this one's data, owned by the caller; null when the
    // kind cannot be copied (the base).
    virtual CZRO_BaseObject *Clone() const;
    // The user deletes a child; the base refuses.
    virtual bool DeleteChild(CZRO_BaseObject *child);
    // Called before a held-for-undo object is deleted; the base passes it to
    // every child, last first.
    virtual void OnPurge();
    virtual CGuid GetDefaultIconGuid() const;
    // Index in the object-kind image lists; -1 for none.
    virtual int GetImageIndex(bool selected) const;
    // The open object-manager controller, asked up the tree; null when none.
    virtual CZR_ObjectManager *GetObjectManager() const;
    // The first non-empty of comment, tooltip, caption and name.
    virtual QString GetDescription() const;
    virtual QString GetKindName() const;
    virtual QString GetTitle() const;
    // Clones source into this object at the position (0 counts as
    // INSERT_FIRST); with a manager, PasteSelect selects the copy and
    // PasteEditLabel starts editing its label. The copy, or null.
    virtual CZRO_BaseObject *PasteCopyInto(
        ChildPosition position, CZRO_BaseObject *source, CZR_ObjectManager *manager, unsigned flags);
    virtual bool HasGeneralPage() const;
    virtual void OnPropertiesOpen();
    virtual void OnPropertiesClose();
    virtual void FinishDesktopUpdate();
    // Moves a child by delta places, clamped to the list; the clamped delta
    // (0: nothing moved, nothing reported).
    virtual int MoveChild(CZRO_BaseObject *child, int delta);
    virtual bool MustKeepOneChild() const;
    virtual bool WantsAllKeys() const;
    virtual void OnPanelRequest(void *context, int request, int arg1, int arg2);
    virtual void OnChildListContextMenu(CZRO_BaseObject *child, int x, int y);
    virtual void UpdateChildListButtons(
        CZRO_BaseObject *selected, bool singleSelection, QToolBar *toolbar, bool listHasFocus);
    virtual bool OnChildListCommand(unsigned command, CZRO_BaseObject *child);
    virtual bool OnChildListKey(CZRO_BaseObject *child, bool control, bool shift, bool alt, unsigned key);
    virtual bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated);
    virtual bool CommitNameEdit(CZR_ObjectManager *manager);
    virtual bool OnTreeKey(unsigned message, unsigned key, unsigned flags);
    virtual bool ApplyPage(CCtrlTab2DDlgPage *page);
    // Called after the object is put (back) into the tree.
    virtual void OnAttach();
    // The object's row left the Desktop Management window's tree (the row
    // or one above it was taken out, the window changed its root or
    // closed); the base does nothing.
    virtual void OnRemovedFromTree();
    virtual void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved);
    // Puts the child held for undo back at its old place.
    virtual bool UndoRemoveChild(CZR_ObjectManager *manager);
    virtual bool SelectObjectInTree(CZRO_BaseObject *object);
    virtual void SetConfirmDelete(bool ask);
    // Whether deleting asks first; the base does not ask.
    virtual bool GetConfirmDelete() const;
    virtual void ShowTreeContextMenu(QWidget *window, int x, int y, CZR_ObjectManager *manager);
    virtual void RestoreEditState(CZR_ObjectManager *manager);
    virtual void RefreshChildListPage();

    // ---- texts and appearance
    // (GetDisplayName and GetTooltip are also IDesktopObjectItem's.)
    QString GetDisplayName() const override;
    QString GetTooltip() const override;
    // The icon shown: the kind's default while the object uses it, else its
    // own.
    CGuid GetIconGuid() const;
    // Kind 1 foreground, 2 background, 3 selected foreground, 4 selected
    // background, 5 fly-by: -1 is the skin's colour, 0..0xFFFFFF an RGB value.
    // Other kinds read -1 and are not stored.
    int GetDisplaySetting(int kind) const;
    void SetDisplaySetting(int kind, int value);
    // Empty text changes nothing; the text is trimmed; the modified flag is
    // not set.
    void SetCaption(const QString &text);
    void SetTooltip(const QString &text);
    void SetUseDefaultIcon(bool use);
    // Takes a use of the new icon (null when the store does not know it) and
    // gives back the old one's.
    void SetIconGuid(const CGuid &guid);
    // A tab label cut to maxLength (at least 5) with "...", the full text
    // then going into tip; false when no cut was needed.
    bool GetShortDisplayName(QString &text, QString &tip, int maxLength) const;
    CGuid *GetGuidRef() { return &m_guid; }
    const CGuid &objectGuid() const { return m_guid; }
    void setObjectGuid(const CGuid &guid) { m_guid = guid; }
    const QString &comment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }
    const QString &caption() const { return m_caption; }
    // The properties pages' values as they stand, empty ones too (SetCaption
    // and SetTooltip keep the old text for an empty one).
    void takeCaption(const QString &caption) { m_caption = caption; }
    void takeTooltip(const QString &tooltip) { m_tooltip = tooltip; }
    // The own icon, whatever the default-icon flag says.
    const CGuid &ownIconGuid() const { return m_iconGuid; }
    int iconAlignment() const { return m_iconAlignment; }
    void setIconAlignment(int alignment) { m_iconAlignment = alignment; }
    bool hasTabSettings() const { return m_hasTabSettings; }
    bool synchronizesCaption() const { return m_syncCaption; }
    bool synchronizesTooltip() const { return m_syncTooltip; }
    void setSynchronizeCaption(bool on) { m_syncCaption = on; }
    void setSynchronizeTooltip(bool on) { m_syncTooltip = on; }
    int reservedValue() const { return m_reserved; }
    // The General page (or the page in its place) while the object's pages
    // are open, null when closed; the window that shows the pages sets it.
    void setGeneralPage(CCtrlTab2DDlgPage *page) { m_generalPage = page; }

    // ---- the tree
    CZRO_BaseObject *parentObject() const { return m_parent; }
    const std::vector<CZRO_BaseObject *> &children() const { return m_children; }
    // Null outside the list.
    CZRO_BaseObject *GetChildAt(int index) const;

    // Inserts at the position and sets the child's parent; no rename, no
    // modified flag, no notice. False for position 0, an unknown code or a
    // sibling that is not a child.
    bool AddChild(CZRO_BaseObject *child, ChildPosition position);
    // Joins parent as its last child unless it is already there; false
    // without a parent or when the parent refuses it.
    bool AttachToParent(CZRO_BaseObject *parent);
    // Takes the child out of the list. With keep the object holds it for
    // UndoRemoveChild (the object held anywhere in the tree before is
    // deleted); without keep it is only unlinked and the child held here is
    // deleted.
    bool RemoveChild(CZRO_BaseObject *child, bool keep);
    // Takes out and deletes a child that was never kept (a new object whose
    // window was cancelled); what the tree holds for undo stays held.
    bool DiscardNewChild(CZRO_BaseObject *child);
    // Deletes the held child, here or (recursive) the first found below.
    bool PurgeRemovedChild(bool recursive);
    // Removes and deletes every child, last first; true when there was one.
    bool DeleteAllChildren();
    // Asks the user whether this object may be deleted (true at once when
    // GetConfirmDelete says no asking).
    bool ConfirmDelete();

    // The last child with that name (case-insensitive), or null.
    CZRO_BaseObject *FindChildByName(const QString &name) const;
    CZRO_BaseObject *FindChildByGuid(const CGuid &guid) const;
    // Searched from the end; -1 when absent.
    int IndexOfChild(const CZRO_BaseObject *child) const;
    int IndexOfChildByGuid(const CGuid &guid) const;
    int LastIndexOfChildByGuid(const CGuid &guid) const;
    // For null the first (last) child; null at the end or for a stranger.
    CZRO_BaseObject *GetNextChild(const CZRO_BaseObject *child) const;
    CZRO_BaseObject *GetPrevChild(const CZRO_BaseObject *child) const;
    CZRO_BaseObject *GetRelativeChild(const CZRO_BaseObject *child, int code) const;
    // The topmost ancestor, or this object.
    CZRO_BaseObject *GetTopObject();

    // The name made unique among the children, cut to 259 bytes of UTF-8.
    QString GetUniqueChildName(const QString &name) const;
    // Renames with the sibling rule: no sibling of the same type (or, unless
    // allowSameNameOtherType, of any type) may have the name. False for an
    // empty text or a refused name.
    bool SetName(const QString &name, bool allowSameNameOtherType);
    // Sorts by CompareName (equal names keep their order).
    void SortChildren();

    // Moves this object to the position in newParent (0 counts as
    // INSERT_FIRST); it takes a unique name there when one is needed.
    bool MoveToParent(CZRO_BaseObject *newParent, ChildPosition position);
    // Clones this object into target at the position (0 counts as
    // INSERT_FIRST) under a unique name; the clone, or null.
    CZRO_BaseObject *InsertCloneInto(CZRO_BaseObject *target, ChildPosition position);
    // -1 when a stands before b in this list, 0 for the same child, else 1.
    int CompareChildOrder(const CZRO_BaseObject *a, const CZRO_BaseObject *b) const;
    // The tree views' sort callback: a, b are children, parent their parent.
    static int CompareChildOrderCallback(quintptr a, quintptr b, quintptr parent);

    void SetIncluded(bool included, bool recursive);
    bool IsIncluded() const { return m_included; }
    int CountIncludedChildren() const;
    // Sets every icon in the subtree to null (last child first).
    void ClearIconsRecursive();

    // The owner's delete: out of the tree, then the owner's reference goes.
    // The object ends now unless another holder keeps a reference. Null is
    // ignored.
    static void deleteOwned(CZRO_BaseObject *object);

    // ---- IDesktopObject
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    pf::HResult GetName(char *buffer, pf::i32 size) override;
    pf::HResult GetGuid(pf::Guid *out) override;
    pf::HResult GetIconGuid(pf::Guid *out) override;
    pf::i32 GetChildCount() override;
    pf::HResult GetChild(pf::i32 index, IDesktopObject **out) override;
    pf::HResult GetParent(IDesktopObject **out) override;
    pf::u32 GetKindFlags() override;
    pf::i32 HasNoneOfKind(pf::u32 mask) override;
    pf::u32 referenceCount() const { return refCount(); }

    // ---- IDesktopObjectItem
    int GetItemIndex() const override;
    void DrawIcon(QPainter *painter, const QRect &rect, bool large) const override;
    QString GetComment() const override;
    bool HasIcon() const override;

    // ---- program-wide services
    // The icon store objects count their icons in (the Desktop Manager's,
    // or an import's while one reads): the accessor is asked at each use.
    using IconStoreAccessor = std::function<IObjectIconStore *()>;
    static void SetIconStoreAccessor(IconStoreAccessor accessor);
    static IObjectIconStore *iconStore();

    // The delete question as ConfirmDelete asks it: the label ("Delete
    // Cabinet?") and the item text (the name in double quotes). The answer
    // says whether the user said Yes and whether "Don't show this dialog
    // again" was ticked. Without a handler ConfirmDelete refuses and logs.
    struct DeleteWarningAnswer
    {
        bool yes = false;
        bool dontAskAgain = false;
    };
    using DeleteWarningHandler
        = std::function<DeleteWarningAnswer(const QString &label, const QString &item)>;
    static void SetDeleteWarningHandler(DeleteWarningHandler handler);

protected:
    // Re-counts the icon in the store: a use of `to` is taken (null when the
    // store does not know it), then `from`'s use is given back.
    static CGuid moveIconRef(const CGuid &from, const CGuid &to);

    QString m_name;
    QString m_caption;
    QString m_tooltip;
    QString m_comment;
    // Foreground, background, selected foreground, selected background,
    // fly-by.
    int m_tabColors[5] = { -1, -1, -1, -1, -1 };
    int m_iconAlignment = 0;
    CGuid m_iconGuid;
    bool m_useDefaultIcon = false;
    bool m_syncCaption = true;
    bool m_syncTooltip = true;
    CZRO_BaseObject *m_heldChild = nullptr;
    int m_heldIndex = -1;
    int m_typeCode = 0;
    CGuid m_guid;
    bool m_hasTabSettings;
    CZRO_BaseObject *m_parent = nullptr;
    std::vector<CZRO_BaseObject *> m_children;
    // The copy for Cancel, taken when the pages open.
    QString m_savedName;
    QString m_savedCaption;
    QString m_savedTooltip;
    QString m_savedComment;
    int m_savedTabColors[5] = { -1, -1, -1, -1, -1 };
    int m_savedIconAlignment = 0;
    CGuid m_savedIconGuid;
    bool m_savedUseDefaultIcon = false;
    bool m_savedSyncCaption = true;
    bool m_savedSyncTooltip = true;
    bool m_modified = true;
    bool m_included = true;
    CCtrlTab2DDlgPage *m_generalPage = nullptr;
    CDP_Object_Tabs *m_tabsPage = nullptr;
    bool m_pagesBusy = false;
    int m_reserved;

private:
    void copyData(const CZRO_BaseObject &other);
    bool hasSiblingLike(const CZRO_BaseObject *object) const;
    // Renames a returning or arriving child that clashes with a sibling.
    void renameToUnique(CZRO_BaseObject *object, bool allowSameNameOtherType) const;
    bool insertAt(CZRO_BaseObject *child, ChildPosition position);
    void purgeHeldChild();
};
