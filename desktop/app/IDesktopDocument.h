#pragma once
// What the application object needs of the desktop it loads and saves: the
// Desktop Manager with its managers and the shell engine's namespace state.
// The application owns the order of loading and saving, the messages and the
// file; the document reads and writes the parts.
//
// Stream results: 1 success, -1 wrong version text, 0, -2 or -4 a failure to
// read (missing stream, damaged data, wrong checksum), -6 storage full and
// -7 network error when writing.
//
// Threads: the user-interface thread only.

#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

class CZR_MainFrame;
class CProgressSink;

namespace pf {
class Archive;
class IStorage;
} // namespace pf

// Thrown while the desktop is made when the shell-namespace engine cannot
// start: the program cannot run without it.
class NamespaceInitError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ContentServices;

class IDesktopDocument
{
public:
    virtual ~IDesktopDocument() = default;

    // The services of the desktop's content objects; none in a document
    // without them.
    virtual ContentServices *content() { return nullptr; }

    // One manager part of the stream mask (bits 0x8 to 0x20000).
    virtual int StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool verify) = 0;
    // What a load does for a part that is not read (its bit is clear).
    virtual void ResetData(pf::u32 bit) = 0;
    // Empties every manager.
    virtual void ResetDesktop() = 0;
    virtual void ResetDesktopSettings(bool keepLayout) = 0;
    // Clears the toolbars and rebuilds an empty desktop.
    virtual bool ResetToEmptyDesktop() = 0;
    // The Desktop Manager's own record inside "ZR Desktop".
    virtual void SerializeDesktop(pf::Archive &archive) = 0;
    // The shell engine's namespace state inside "ZR NameSpace".
    virtual void SerializeNameSpace(pf::Archive &archive) = 0;
    virtual void ResetNameSpace() = 0;
    // The links library's tree into "VR Data" and "VR Icons" of the root
    // (always when forced, else only when it changed): 1 or S_OK when
    // written or nothing was due, a failure code when it was not written.
    virtual pf::HResult SaveLinksData(pf::IStorage *root, bool force) { return pf::HResult(1); }
    // The links library runs inside this desktop (its root is in the
    // namespace), so the desktop file holds its tree.
    virtual bool HasLinksLibrary() const { return false; }
    // A first start: the links library's import and export wizard from its
    // first-start page (when the library holds the namespace's root), then
    // the desktop wizard for the cabinet the current panel shows.
    virtual void RunFirstStartWizards() { }

    virtual bool IsDesktopModified() const = 0;
    // What the desktop's settings streams keep of its view (the panels'
    // places, which bars show), in a form only compared with itself: the
    // view changed when two of them differ.
    virtual QByteArray ViewRecord() const { return {}; }
    // After a successful save: every part counts as unchanged again.
    virtual void OnDesktopSaved() = 0;
    // After a load that read every part as stored: nothing counts as changed.
    virtual void OnDesktopLoaded() = 0;
    virtual void CommitPendingEdits() = 0;
    // The keyboard goes back to the active pane (after a question the user
    // declined, the desktop staying as it was).
    virtual void FocusActivePane() = 0;
    // Loading converted old data, so the desktop is saved at once.
    virtual bool LoadChangedData() const = 0;
    virtual void ClearLoadChangedData() = 0;
    // The Desktop Management window: whether it is open; closing it.
    virtual bool IsObjectManagerOpen() const { return false; }
    virtual void CloseObjectManager() { }
    // The program became active or inactive.
    virtual void OnActivateApp(bool active) { (void)active; }
    // The desktop's status-bar text of a command (a cabinet, state or
    // section of a generated list); empty when it has none of its own.
    virtual QString CommandText(unsigned id) const
    {
        (void)id;
        return {};
    }
    // The shell engine's workers still have work queued.
    virtual bool HasQueuedEngineWork() const { return false; }
    // The desktop's "ask before saving" setting.
    virtual bool AskBeforeSaving() const = 0;

    virtual bool OnCommand(int id, int code) = 0;
    // True when more idle work is wanted.
    virtual bool OnIdle(int count) = 0;
    // The end of a load: the bars drop what they kept of the old desktop.
    virtual void RefreshAfterLoad() { }
    virtual void OnDesktopReady(CZR_MainFrame *frame) = 0;
    // The program has begun to close (its managers may ask whether it does).
    virtual void OnApplicationClosing() { }
    // Closing, before the window hides: whether the Internet cleanup runs
    // (it may ask first, its Cancel reading "&Skip Cleanup"); then the run
    // in the closing window.
    virtual bool PrepareCloseCleanup() { return false; }
    virtual void RunCloseCleanup(CProgressSink *window) { (void)window; }
    // Writes the main frame's title (the desktop's name and the active
    // panel); false when the document leaves that to the program.
    virtual bool UpdateFrameTitle() { return false; }
};
