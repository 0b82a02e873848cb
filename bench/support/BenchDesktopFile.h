#pragma once
// Saving and loading a whole desktop through every manager stream, for the
// benchmarks that time them: a new desktop file written, or one read back
// with verification.

#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopPassword.h"
#include "desktop/manager/DesktopStreamTable.h"
#include "desktop/manager/ZRO_DesktopManager.h"

#include <QString>

#include <cstdio>

namespace benchdesktop {

// Every manager stream in save order; the first code other than 1.
inline int streamAll(CZRO_DesktopManager &desktop, CDesktopFileStorage *file, bool load)
{
    int result = 1;
    for (const DesktopStreamRow *row : desktopstreams::saveOrder()) {
        const int code = desktop.streams().Stream(row->bit, file, load, true, nullptr);
        if (code != 1 && result == 1)
            result = code;
    }
    return result;
}

// Writes the desktop to a new file at path, with the password record of an
// unprotected desktop; false (said on stderr) when the file cannot be made,
// a stream fails or the commit does.
inline bool save(CZRO_DesktopManager &desktop, const QString &path)
{
    pf::ComPtr<CDesktopFileStorage> file = CDesktopFileStorage::OpenFile(path, true, false);
    if (!file || !file->WriteVersion()) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return false;
    }
    file->SetCurrentFormat();
    int code = streamAll(desktop, file.get(), false);
    // The password record (unprotected) the program writes: without it the
    // program could not open the file.
    if (code == 1 && !WritePasswordRecord(file.get(), QString()))
        code = 0;
    const bool committed = pf::succeeded(file->Commit(0));
    if (code != 1 || !committed) {
        std::fprintf(stderr, "save failed: %d\n", code);
        return false;
    }
    return true;
}

// Reads the file at path into the desktop; false (said on stderr) when it
// cannot be opened or a stream fails.
inline bool load(CZRO_DesktopManager &desktop, const QString &path)
{
    pf::ComPtr<CDesktopFileStorage> file = CDesktopFileStorage::OpenFile(path, false, true);
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return false;
    }
    file->CheckVersion();
    const int code = streamAll(desktop, file.get(), true);
    if (code != 1) {
        std::fprintf(stderr, "load failed: %d\n", code);
        return false;
    }
    return true;
}

} // namespace benchdesktop
