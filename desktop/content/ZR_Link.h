#pragma once
// A link target: what a section or a link tool points at (a file, a folder,
// a virtual item, an item inside an archive, a web address, a recorded web
// navigation, or the links library's feeds, containers and queries). Held as
// an item-identifier list and a text at once; targets reached through a
// placeholder ("%PERSONAL%/Reports") keep no list and make it from the text
// through the path resolver each time, so they follow the folder.
//
// Sharing: a link with an owner sits in that Link Manager's pool, one per
// target, with every holder registered as a user (ILinkUser). It dies when
// its last user and its last hold are gone. A link without owner is a
// private copy that lives on its hold count alone.
//
// Paths are POSIX paths and compare with case; placeholder names compare
// without case; web addresses compare scheme and host without case and the
// rest, the script and the frames exactly.
//
// Record (version 5 as stored): byte 5; u32 list size (0: none) and the
// list's bytes; target text; address; u32 kind; script; frames; i32
// recording protected flag; u32 recording size and its bytes; 16-byte login
// id. Older versions hold fewer fields (see Serialize); version 1 starts
// with a whole base-object record that is skipped.
//
// Threading: the main thread only.
// Errors: Serialize throws pf::ArchiveException for a record that ends
// early; a list or recording size beyond the bytes left is endOfFile before
// anything is allocated; a damaged list is dropped and rebuilt from the
// text. Other operations answer 0, null or an empty text.

#include "desktop/text/Guid.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QString>

#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace pf {
class Archive;
}

class CZR_Link;
class CZRO_LinkManager;
using pf::shell::IdList;

class ILinkUser
{
public:
    // Code 1 after Rebase, 3 after ReplacePrefix.
    virtual void OnLinkChanged(CZR_Link *link, int code) = 0;

protected:
    ~ILinkUser() = default;
};

namespace LinkKind {
enum : pf::u32 {
    VirtualFolder = 0x1,
    Folder = 0x2,
    VirtualItem = 0x4,
    File = 0x8,
    Web = 0x10,
    AliasVirtualFolder = 0x20,
    AliasFolder = 0x40,
    AliasFile = 0x80,
    AliasVirtualItem = 0x100,
    AliasUnresolved = 0x200,
    AliasArchiveFile = 0x400,
    AliasArchiveItem = 0x800,
    ArchiveFile = 0x1000,
    ArchiveItem = 0x2000,
    Recording = 0x4000,
    RssFeed = 0x8000,
    RssContainer = 0x10000,
    NewsQuery = 0x20000,
    PlaceholderMask = 0xFE0,
    LinkLibraryMask = 0x38000,
    FolderLikeMask = 0x3C63,
};
}

// The kind from a list: 1, 2, 4, 8, 4096, 8192, or 0 without attributes.
pf::u32 GetLinkTypeFromPidl(const pf::u8 *list);
// The kind from a text; 0 for an empty text.
pf::u32 GetLinkTypeFromPath(const QString &text);
// The kind's partner as the text says: a "%" text takes the placeholder
// form of the pairs 2/64, 8/128, 4096/1024, 8192/2048 and 512/4 (a stored 4
// stays 4); other kinds stay.
pf::u32 pairedLinkKind(pf::u32 kind, const QString &text);

class CZR_Link
{
public:
    static constexpr pf::u8 recordVersion = 5;
    static constexpr int textBufferSize = 2048;

    // Registers itself in the owner's pool.
    explicit CZR_Link(CZRO_LinkManager *owner = nullptr);
    ~CZR_Link();
    CZR_Link(const CZR_Link &) = delete;
    CZR_Link &operator=(const CZR_Link &) = delete;

    // ---- users and holds
    // 1 when the user was new.
    int AddUser(ILinkUser *user);
    // The user's entry goes; false when it was not there. Does not delete.
    bool RemoveUser(ILinkUser *user);
    bool HasUser(ILinkUser *user) const;
    int userCount() const { return int(m_users.size()); }
    void AddHold() { ++m_holds; }
    // AddHold under the name pf::ComPtr holds a link by.
    pf::i32 AddRef() { return ++m_holds; }
    // One hold less; deletes the link at 0 holds and no users. The count
    // left.
    pf::i32 Release();
    pf::i32 holdCount() const { return m_holds; }
    // A private copy (no owner) with the given hold count; null on failure.
    CZR_Link *Clone(pf::i32 holds) const;
    CZRO_LinkManager *owner() const { return m_owner; }
    void detachFromOwner() { m_owner = nullptr; }

    void Serialize(pf::Archive &ar);

    // ---- filling an empty link
    bool SetFromItemIdList(const pf::u8 *list, pf::u32 kind, const QString &text);
    bool SetFromText(const QString &text, const QString &script, const QString &frames, const CGuid &loginId);
    bool SetFromPath(const QString &text, pf::u32 kind);
    bool SetRecording(const QString &name, const QByteArray &bytes, bool protectedData);
    bool SetRecordingData(const QByteArray &bytes, bool protectedData);
    void SetKind(pf::u32 kind) { m_kind = kind; }

    // ---- comparison
    // Null script or frames (isNull) ask for empty ones.
    bool HasSameValues(const QString &text, const QString &script, const QString &frames, pf::u32 kind,
        const CGuid &loginId) const;
    bool HasItemIdList(const pf::u8 *list) const;
    bool HasSameRecording(const QString &name, const QByteArray &bytes, bool protectedData) const;
    bool Equals(const CZR_Link &other) const;

    // ---- texts
    QString GetDisplayName() const;
    // Empty for a buffer below 10 characters.
    QString GetPath(int size, bool resolve, bool quote) const;
    QString GetDisplayPath(bool resolve, bool quote) const { return GetPath(textBufferSize, resolve, quote); }
    QString GetAddressOrPath() const;
    // The text as the user reads it: a placeholder path expanded to the real
    // path; a text whose placeholder names no folder here stays as given.
    static QString ReadablePath(const QString &text);
    QString GetLibraryAddress() const;

    // ---- shell side
    IdList GetItemIdList(bool noPlaceholders, bool refresh);
    // Nonzero when the target is reachable.
    int GetState(QWidget *window);
    bool IsUnder(const pf::u8 *folder) const;
    bool IsLinkLibraryTarget() const;
    // The target's list ends inside an archive.
    bool IsArchiveTarget() const;
    // The links library's item kind of the target's folder (4 link, 10 feed,
    // 11 container, 6 virtual folder; +0x10000 with children); 0 when none.
    int QueryFolderValue() const;
    bool IsFeedContainerTarget() const;
    // The texts the links library keeps for the target ("VrLink:
    // FolderContents" of its data object); true when the first is not empty.
    bool GetLinkLibraryNameAndComment(QString *name, QString *comment) const;
    bool GetLinkLibraryTexts(QString *first, QString *second, QString *third) const;
    // The target's shell context menu and its "properties" verb (plain shell
    // and placeholder kinds).
    bool HasContextMenu();
    bool HasPropertiesVerb();
    int ShowContextMenu(QWidget *window, int x, int y);
    int ShowProperties(QWidget *window);

    // ---- moving targets
    bool Rebase(const pf::u8 *oldFolder, const pf::u8 *newFolder);
    void RefreshItemIdList();
    bool ReplacePrefix(const QString &oldPrefix, const QString &newPrefix);

    // ---- fields
    const IdList &itemIdList() const { return m_list; }
    // The target's list where the links library's root moved; the rest of
    // the link stays.
    void replaceItemIdList(IdList list) { m_list = std::move(list); }
    const QString &targetText() const { return m_text; }
    pf::u32 kind() const { return m_kind; }
    // Works the kind out again when it is 0 or 4 (list, target text,
    // address) and keeps it.
    pf::u32 resolvedKind();
    const QString &address() const { return m_address; }
    const QString &script() const { return m_script; }
    const QString &frames() const { return m_frames; }
    const CGuid &loginId() const { return m_loginId; }
    const QByteArray &recording() const { return m_recording; }
    bool recordingProtected() const { return m_recordingProtected; }
    bool listConfirmed() const { return m_listConfirmed; }
    void setListConfirmed(bool confirmed) { m_listConfirmed = confirmed; }
    const std::vector<ILinkUser *> &users() const { return m_users; }

    // Index keys of the pool: the list's bytes, and the text the value
    // comparison looks at in its compared form.
    QByteArray listKey() const;
    QString valueKey() const;
    // Keys as last indexed (the pool keeps them).
    QByteArray m_indexedListKey;
    QString m_indexedValueKey;
    bool m_indexed = false;
    pf::u64 m_poolSerial = 0;

private:
    void notifyUsers(int code);
    void changed();
    bool isEmptyTarget() const { return m_list.isNull() && m_text.isEmpty(); }

    CZRO_LinkManager *m_owner;
    IdList m_list;
    QString m_text;
    pf::u32 m_kind = 0;
    QString m_address;
    QString m_script;
    QString m_frames;
    CGuid m_loginId;
    std::vector<ILinkUser *> m_users;
    pf::i32 m_holds = 0;
    mutable pf::i32 m_hasProperties = -1;
    bool m_listConfirmed = true;
    QByteArray m_recording;
    bool m_recordingProtected = false;
};

// The first record of a "VrLink:FolderContents" block: its item kind and
// its five texts (name, comment, three kind-specific ones). False for a
// block too short or with offsets outside it.
struct LinkFolderRecord
{
    int kind = 0;
    QString texts[5];
};
bool parseLinkFolderContents(const QByteArray &block, LinkFolderRecord *record);

// Texts compared as the link compares them.
bool samePathText(const QString &a, const QString &b);
bool sameAddress(const QString &a, const QString &b);
// The compared form: a placeholder name upper-cased, "\" in its rest as
// "/"; an address's scheme and host lower-cased.
QString pathKey(const QString &text);
QString addressKey(const QString &text);
