#pragma once
// The in-memory picture of one archive file that every folder, view and
// dialog of the library shares: one document per path, found through a
// process-wide cache; it reads the directory through the engine's archive
// class of the path's type, builds the tree, answers lookups by path and
// tells its listeners (the root folders) of every change. UI thread only.

#include "archive/shell/ArchiveTree.h"
#include "platform/com/ComPtr.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class ALArchive;
class ALEntryList;
class QWidget;

class IArchiveDocumentListener
{
public:
    // 1 item added (node), 2 renamed (node, old name), 3 deleted below
    // node, 4 added or changed below node, 6 the whole archive read again
    // (node: the root), 7 node is about to leave the tree.
    virtual void OnDocumentChange(int code, ArchiveNode *node, const QByteArray &text) = 0;

protected:
    ~IArchiveDocumentListener() = default;
};

class StreamedNames;

class IArchiveUi;

class CArchiveDocument
{
public:
    enum State {
        NotLoaded = 0,
        Loaded = 1,
        NotOpenable = 2,
        UnknownError = 3,
        Duplicates = 4,
        ReadError = 5,
        Corrupted = 6,
        PasswordRar = 7,
    };

    // `ui`: the user interface of the folder that opened it.
    CArchiveDocument(IArchiveUi &ui, const QString &path);
    ~CArchiveDocument();
    CArchiveDocument(const CArchiveDocument &) = delete;
    CArchiveDocument &operator=(const CArchiveDocument &) = delete;

    int AddListener(IArchiveDocumentListener *listener);
    int RemoveListener(IArchiveDocumentListener *listener);
    void AddRef() { ++m_refCount; }
    void Release();
    int refCount() const { return m_refCount; }
    int listenerCount() const { return int(m_listeners.size()); }
    void Notify(int code, ArchiveNode *node, const QByteArray &text = {});
    // Tells the listeners that the tree was read again (code 6).
    void NotifyReread();

    int Load(QWidget *owner, bool reload);
    int Refresh(QWidget *owner);
    int UpdateReadOnly();
    bool SetPath(const QString &path);

    ArchiveNode *FindNodeByPath(QByteArrayView relative) const;
    // The item's (or, without item, the node's) path: relative "docs/a.txt",
    // "docs/" for a folder; full with the archive path in front.
    QByteArray GetItemPath(const ArchiveNode *node, const pf::u8 *item, bool full) const;
    int GetLongestPathBelow(const ArchiveNode *node, const pf::u8 *item) const;
    bool HasSubFolders(const ArchiveNode *node, const pf::u8 *item) const;
    // Job support: the node's entries (a folder with everything below it).
    int BuildEntryList(ALEntryList &list, const QByteArray &relative, const ArchiveNode *node);
    ArchiveNode *RenameItem(const QByteArray &oldPath, const QByteArray &newPath);
    bool FixDuplicates(QWidget *owner, ALEntryList *list);
    // Whether the shell may change the archive: ZIP, not spanned, writable, loaded.
    bool isChangeable();

    const QString &path() const { return m_path; }
    IArchiveUi &ui() const { return m_ui; }
    const QString &storageName() const { return m_storageName; }
    CArchiveTree *tree() const { return m_tree.get(); }
    int state() const { return m_state; }
    int type() const { return m_type; }
    bool spanned() const { return m_spanned != 0; }
    bool readOnly() const { return m_readOnly != 0; }

    // The engine's archive object of a type, made on the path; null for a
    // type without archive class.
    static std::unique_ptr<ALArchive> CreateArchiveObject(int type, const QString &path);

private:
    int readInto(ALEntryList &list, bool ask, QWidget *owner, StreamedNames *streamed);
    void buildFrom(ALEntryList &list, bool refresh);
    // The mark-and-sweep of a refresh; nodes that still match keep their identity.
    void reread();
    int stateForCode(int rc) const;

    IArchiveUi &m_ui;
    QString m_path;
    QString m_storageName;
    std::unique_ptr<CArchiveTree> m_tree;
    int m_spanned = 0;
    int m_type = 0;
    std::vector<IArchiveDocumentListener *> m_listeners;
    int m_readOnly = 1;
    int m_refCount = 0;
    int m_state = NotLoaded;
    bool m_busy = false;
};

// The process-wide cache of documents by path.
// A new document tells the user things through `ui`.
// A reference of the caller's own; CloseArchiveDocument gives it back.
pf::ComPtr<CArchiveDocument> OpenArchiveDocument(IArchiveUi &ui, const QString &path);
bool CloseArchiveDocument(pf::ComPtr<CArchiveDocument> document);
// A listener's reference, counted on the document until the listener closes
// it (null without a listener).
CArchiveDocument *OpenArchiveDocument(
    IArchiveUi &ui, const QString &path, IArchiveDocumentListener *listener);
bool CloseArchiveDocument(CArchiveDocument *document, IArchiveDocumentListener *listener);
bool RenameArchiveDocument(
    CArchiveDocument *document, IArchiveDocumentListener *listener, const QString &newPath);
int openArchiveDocumentCount();
// The cached document of a path, without a reference; null when none is open.
CArchiveDocument *FindArchiveDocument(const QString &path);
