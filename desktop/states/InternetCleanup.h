#pragma once
// The clean-up of the web browser's history and cache at exit. Here as the
// desktop core needs it (initialising, the changed flag, its record as the
// last part of the Desktop Manager's record); the clean-up itself comes
// with the states subsystem.
//
// Record: byte 2; seven int32 (clean all, cookies, history, temporary
// files, typed addresses, only new entries, confirm before closing); from
// version 2 the history warning option. Version 0 ends the record and
// leaves the settings. Errors: the archive's exceptions.

#include "platform/core/Types.h"

namespace pf {
class Archive;
}

class CInternetCleanup
{
public:
    static constexpr pf::u8 storedVersion = 2;

    virtual ~CInternetCleanup() = default;
    // 0 on success, else failure bits.
    int Init() { return 0; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    // All kinds off, only new entries and confirm on, unchanged.
    void ResetSettings();
    virtual void Serialize(pf::Archive &ar);

    pf::i32 cleanAll = 0;
    pf::i32 cookies = 0;
    pf::i32 history = 0;
    pf::i32 temporaryFiles = 0;
    pf::i32 typedAddresses = 0;
    pf::i32 onlyNewEntries = 1;
    pf::i32 confirmBeforeClosing = 1;
    // The program-wide "Cleanup Internet History" option: the options block
    // edits it here, so it is kept with the cleanup's record.
    pf::i32 historyWarningOption = 1;

private:
    bool m_changed = false;
};
