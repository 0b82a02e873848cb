#pragma once
// The links library's module state that its records, files and helpers use:
// the attached host and its path resolver, the message channel the host
// hands in, the tree's root and flags, the record list of old data files and
// the published progress dialog. The library makes one when its host hands
// it the message channel and installs it as the current one; tests install
// their own. Without a current module there is no host: the helpers take
// their no-host paths and messages only go to the log.
//
// Threading: changed on the main thread only (attach, detach, load, save);
// workers read it while a tree operation runs.

#include "links/core/NodeObj.h"
#include "platform/core/IUserPrompts.h"

#include <QString>

#include <atomic>

namespace pf::shell {
class IVerbHandler;
}

class IHostBrowser;
class IPathResolver;
class ITreeProgress;
class NodeData;

class LinkModule
{
public:
    // The channel is the host's and outlives the module.
    explicit LinkModule(pf::IUserPrompts &prompts);
    ~LinkModule();
    LinkModule(const LinkModule &) = delete;
    LinkModule &operator=(const LinkModule &) = delete;

    // The module in use, or null; the caller keeps ownership.
    static LinkModule *current();
    static void setCurrent(LinkModule *module);

    pf::IUserPrompts &prompts;
    // What the verbs of the menus of the file-system folders the library
    // binds do: the host's (not owned), null when it hands none, and those
    // verbs then fail.
    pf::shell::IVerbHandler *verbs = nullptr;

    // A host attaches (or detaches with nulls): the tree is to be loaded
    // again and a refused save is allowed again. Not owned; the attach
    // holds the references.
    void SetHost(IHostBrowser *hostBrowser, IPathResolver *resolver);
    IHostBrowser *g_pHostBrowser = nullptr;
    IPathResolver *g_pPathResolver = nullptr;

    // The tree's root; the module holds one reference.
    NodeData *root() const { return m_root; }
    void setRoot(NodeData *root);

    bool g_bTreeLoaded = false;
    // Set by the feed workers too (after a merge), hence atomic.
    std::atomic<bool> g_bTreeDirty { false };
    // Set after a load that failed or was not supported: the host stream is
    // not written until a load succeeds or a host attaches again, so a tree
    // read in part never replaces data it could not read.
    bool saveRefused = false;

    // The question before headlines are deleted: the process's, kept
    // over a host's attaching again; the host may set it.
    static bool s_confirmHeadlineDelete;

    // The records read from an old data file (g_pRecordList).
    NodeRecordList recordList;
    // The tree's progress dialog while an operation runs (not owned).
    ITreeProgress *progress = nullptr;
    // The icon cache folder, once found.
    QString iconCacheFolder;

private:
    NodeData *m_root = nullptr;
};
