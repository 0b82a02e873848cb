#pragma once
// A node of the links tree as its records carry it: the node record's fields
// and the children, with the tree walks that read and write the nested tree
// record (SerializeTree), fill a node from a flat record
// (CopyFromNodeRecord), place flat records in the tree (CreateNodesFromList)
// and find, count and name nodes. The node folder objects derive from it;
// children are made by the node factory of the tree, so the same walks build
// folder objects or plain nodes.
//
// Lifetime: reference counted, one reference at construction; each child is
// held by one reference of its parent. Threading: one tree operation at a
// time (the progress dialog's event keeps others out).
//
// Errors: a record that ends early, holds a length beyond the bytes left or
// nests deeper than any writer makes throws pf::ArchiveException; what was
// read before stays in the tree.

#include "links/core/NodeTypes.h"
#include "platform/core/Guid.h"
#include "platform/core/OleDate.h"
#include "platform/serial/MfcStringMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pf {
class Archive;
}
class CNodeObj;
class ITreeProgress;
class NodeData;

// Makes the node object for a child type: one reference for the caller, or
// null when the type has no object.
class NodeFactory
{
public:
    virtual ~NodeFactory() = default;
    virtual NodeData *CreateNode(pf::u16 type) const = 0;
};

// Keys of written icon GUIDs ("%08X%08X%08X%08X").
using IconKeyMap = pf::MfcStringMap<int>;
using NodeRecordList = std::vector<std::unique_ptr<CNodeObj>>;

class NodeData
{
public:
    // How a tree record carries the feed password: protected for this user
    // (the host stream) or left out (export files, read on other machines).
    enum class PasswordForm { protect, omit };

    // A new node: a new node GUID, all three dates now, the rest empty. The
    // factory (not owned) makes the children read into it.
    explicit NodeData(const NodeFactory *factory, pf::u16 type = links::nodeLinkFolder);
    virtual ~NodeData();
    NodeData(const NodeData &) = delete;
    NodeData &operator=(const NodeData &) = delete;

    virtual void retain();
    virtual void release();

    pf::u16 type() const { return m_wType; }
    NodeData *parent() const { return m_parent; }
    const std::vector<NodeData *> &children() const { return m_children; }
    const NodeFactory *factory() const { return m_factory; }

    // Reads (load) or writes (store) this node's tree record and its
    // children's. Reading: `depth` is the caller's (0 for the root); levels
    // below the 30th are read and dropped with *tooDeep set to 1. Writing:
    // virtual folders and desktop shortcuts only with includeVirtual, feed-
    // side nodes only with includeFeedSide; every non-zero icon GUID is
    // entered in iconMap when given.
    void SerializeTree(pf::Archive &ar, bool includeVirtual, IconKeyMap *iconMap, ITreeProgress *progress,
        int depth, int *tooDeep, bool scheduleFeeds, bool includeFeedSide,
        PasswordForm passwordForm = PasswordForm::protect);
    // Fills this new node from a flat record (not its node GUID, login GUID
    // or path).
    bool CopyFromNodeRecord(const CNodeObj &record);
    // Places the records below this node, level by level (see the .cpp);
    // the records handled are removed from the list. False when a node
    // cannot be made or inserted.
    bool CreateNodesFromList(NodeRecordList &records, const double *created, ITreeProgress *progress);

    // Takes a reference to the child and appends it. False when it cannot
    // be added (derived nodes refuse; the plain node never does).
    virtual bool AddChild(NodeData *child, int depth, ITreeProgress *progress, bool scheduleFeeds);
    // Drops the children (hidden ones too with includeHidden).
    void RemoveAllChildren(bool includeHidden);
    // Takes one child out (its parent link cleared, the reference dropped);
    // false when it is not a child of this node.
    bool RemoveChildLink(NodeData *child);
    // Raised by every change of the child list (indexes check it).
    quint64 childrenVersion() const { return m_childrenVersion; }

    QString GetFullPath() const;
    QString GetParentPath() const;
    int GetDepth() const;
    NodeData *FindChildByName(const QString &name) const;
    // Below `start` by backslash-separated names (see the .cpp); null when a
    // component is missing. No reference is added.
    static NodeData *FindNodeByPath(NodeData *start, const QString &path);
    int CountItems(bool countSelf, int *links = nullptr, int *virtualFolders = nullptr,
        int *playback = nullptr, int *feeds = nullptr, int *containers = nullptr,
        int *emptyLocations = nullptr, int *addresses = nullptr, int *localFiles = nullptr,
        bool includeHidden = false) const;

    // Fields of the node record.
    pf::u16 m_wType;
    QString m_strName;
    QString m_strComment;
    QString m_strLocation;
    QString m_strScript;
    QString m_strTitle;
    QString m_strFeedText;
    pf::Guid m_guidNode;
    pf::Guid m_guidIcon;
    pf::Guid m_guidLogin;
    double m_dtCreated = 0;
    double m_dtModified = 0;
    double m_dtThird = 0;
    QByteArray m_pData;
    pf::u32 m_bFeedFileValid = 0;
    pf::u32 m_nUpdateInterval = 0;
    pf::u32 m_nCleanup = 0;
    pf::u32 m_bFeedAuth = 0;
    QString m_strFeedUser;
    // The password itself; protected only in the stored form.
    QString m_strFeedPassword;
    pf::OleDate m_dtFeedUpdated;
    pf::u32 m_nUnread = 0;
    // Files to delete once the stored tree no longer names them (headline
    // files of removed feeds).
    QStringList m_filesToDelete;
    // Deletes the queued files of this node and every node below; called
    // after the tree was stored, not by other writers (exports, sweeps).
    void DeletePendingFiles();

protected:
    // Hooks of the folder objects. Before a container's record is written
    // its headlines go into the feed text.
    virtual void PrepareFeedTextForWrite();
    // After a child of a version 0x09 or later record was read.
    virtual void OnChildLoginRead(NodeData *child);
    // A child (with its subtree) is about to leave the tree.
    virtual void OnChildLeaving(NodeData *child);

private:
    static bool hasNodeObject(pf::u16 type, int recordVersion);
    NodeData *makeChild(pf::u16 type, int recordVersion) const;
    void readTree(pf::Archive &ar, ITreeProgress *progress, int depth, int *tooDeep, bool scheduleFeeds);
    void writeTree(pf::Archive &ar, bool includeVirtual, IconKeyMap *iconMap, ITreeProgress *progress,
        int depth, bool includeFeedSide, PasswordForm passwordForm);
    bool isWritten(const NodeData *child, bool includeVirtual, bool includeFeedSide) const;

    const NodeFactory *m_factory;
    NodeData *m_parent = nullptr;
    std::vector<NodeData *> m_children;
    quint64 m_childrenVersion = 0;
    int m_refs = 1;
};

// The factory of plain nodes: every type the readers accept.
class PlainNodeFactory : public NodeFactory
{
public:
    NodeData *CreateNode(pf::u16 type) const override;
};

// The stored form of a feed password and back (hexadecimal text of the
// protected bytes); see the .cpp for what older values read as.
QString ProtectFeedPassword(const QString &password);
QString ReadFeedPassword(const QString &stored);
