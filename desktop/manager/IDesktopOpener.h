#pragma once
// What the Desktop Manager's commands need of the shell-browser engine and
// of the desktop's opener of files and addresses: folders found, refreshed
// and their verbs run, the engine's view and archive settings, whether it is
// busy, and the opening of a target outside the program. The program
// implements it (desktop/app); without an engine its answers are that no
// folder is found and nothing changes.
//
// Ownership: the program owns the implementation and keeps it alive as long
// as the Desktop Manager it handed it to.
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

class IDesktopOpener
{
public:
    virtual ~IDesktopOpener() = default;

    // Selects the folder in the engine's tree; false when it is not found.
    virtual bool engineSelectFolder(const QString &folder) = 0;
    virtual void engineRefreshFolder(const QString &folder) = 0;
    virtual void engineRefreshTree() = 0;
    // Runs a shell verb on an item's context menu; false when it has none.
    virtual bool engineInvokeVerb(const pf::u8 *list, const QByteArray &verb) = 0;
    // The file browser's view settings 1..4 (-1: cannot be read), the
    // archive types shown as folders (1..10) and the watching of archive
    // files; the setters answer whether anything changed and leave the
    // folders as they are until engineApplyArchiveOptions.
    virtual int engineViewSetting(int n) const = 0;
    virtual void setEngineViewSetting(int n, int value) = 0;
    virtual bool engineArchiveType(int type) const = 0;
    virtual bool setEngineArchiveType(int type, bool shown) = 0;
    virtual bool engineArchiveWatching() const = 0;
    virtual bool setEngineArchiveWatching(bool on) = 0;
    virtual void engineApplyArchiveOptions() = 0;
    // Whether the engine is in the middle of its own work (the panels'
    // commands then wait for it).
    virtual bool engineBusy() const = 0;
    // The desktop's opener (pf::shell::execute): a file goes as one file:
    // URL, a mailto: or web address as it is; a program is never run. False
    // when nothing opened it.
    virtual bool openWithDesktop(const QString &target) = 0;
};
