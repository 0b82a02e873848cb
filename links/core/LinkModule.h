#pragma once
// The links library's module state that its records, files and helpers use:
// the attached host and its path resolver, the message channel the host
// hands in, the tree's root and flags, the record list of old data files
// and the published progress dialog. One object per loaded library, reached
// through instance(); tests install their own.
//
// Threading: changed on the main thread only (attach, detach, load, save);
// workers read it while a tree operation runs.

#include "links/core/NodeObj.h"
#include "platform/core/Types.h"

#include <QString>

#include <memory>

class IHostBrowser;
class IPathResolver;
class ITreeProgress;
class IUserPrompts;
class NodeData;
class NodeFactory;

class LinkModule
{
public:
    LinkModule();
    ~LinkModule();

    static LinkModule &instance();
    // Installs a module state (not owned) in place of the library's own;
    // null goes back to the library's own.
    static void setInstance(LinkModule *module);

    // The host browser (IHostBrowser2), its path resolver and the message
    // channel; none of them owned (the attach holds the references).
    IHostBrowser *g_pHostBrowser = nullptr;
    IPathResolver *g_pPathResolver = nullptr;
    IUserPrompts *prompts = nullptr;

    // The tree's root (owned through one reference) and the node factory
    // that makes its children.
    NodeData *root() const { return m_root; }
    void setRoot(NodeData *root);

    bool g_bTreeLoaded = false;
    bool g_bTreeDirty = false;
    // Set after a load that failed or was not supported: the stream is not
    // written until a load succeeds or a host attaches again.
    bool saveRefused = false;

    // The records read from an old data file (g_pRecordList).
    NodeRecordList recordList;

    ITreeProgress *progress = nullptr;

    // The icon cache folder, once found.
    QString iconCacheFolder;

private:
    NodeData *m_root = nullptr;
};
