#pragma once
// The open desktop file as the application object holds it: one reference
// of the desktop-file container, released when this object goes, plus the
// explicit commit the save needs before it swaps files.
//
// Errors: HResults, nothing throws.

#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QString>

class CDesktopFileStorage;

namespace pf {
class IStorage;
}

class CDesktopOpenContainer
{
public:
    CDesktopOpenContainer();
    ~CDesktopOpenContainer();
    CDesktopOpenContainer(const CDesktopOpenContainer &) = delete;
    CDesktopOpenContainer &operator=(const CDesktopOpenContainer &) = delete;

    // May be called again after a failure (the overwrite question).
    pf::HResult Open(const QString &path, bool create, bool readOnly);
    // Writes the tree to disk (a temporary file renamed over the file).
    pf::HResult Commit();
    void Close();

    pf::IStorage *storage() const;
    CDesktopFileStorage *file() const { return m_file; }
    QString path() const;

    int CheckVersion();
    bool WriteVersion();
    bool IsCurrentVersion() const;
    void SetCurrentFormat();
    bool IsCurrentFormat() const;
    pf::u32 GetLastErrorCode(bool clear);

private:
    CDesktopFileStorage *m_file = nullptr;
    bool m_open = false;
    pf::u32 m_commitError = 0;
};
