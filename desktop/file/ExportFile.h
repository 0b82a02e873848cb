#pragma once
// The export file (".zrx"): a compound file with the signature stream
// "Corvana Signature" (a 32-bit length and "Corvana Export File" with its
// terminator) and the version stream "RZ Desktop Version"; the export engine
// writes and reads the other streams through root().
//
// Errors: Create and Open answer false and leave the reason in errorText();
// with a message host given they also show it in an error box, without one
// they are silent. The last-error field keeps the system error number of the
// last failed step.
//
// Untrusted input: the signature's length is at most 260 and no more than
// the stream holds; the version text goes through an archive that checks
// its length against the stream.

#include "platform/com/ComPtr.h"
#include "platform/core/HResult.h"
#include "platform/storage/IStorage.h"

#include <QString>

namespace pf {
class IUserPrompts;
}

class CExportFile
{
public:
    CExportFile() = default;
    // Lets go of a file still open.
    ~CExportFile();
    CExportFile(const CExportFile &) = delete;
    CExportFile &operator=(const CExportFile &) = delete;

    // Replaces any file at path with a new export file holding the signature
    // and version 1.1. On a failure after the file was made it is deleted.
    // Failures are told through `parent` (none: only logged, as without a
    // parent window).
    bool Create(pf::IUserPrompts *parent, const QString &path);
    // Opens read-only. A false answer may leave the root open (a version
    // stream that cannot be read, a newer version): call Close afterwards.
    bool Open(pf::IUserPrompts *parent, const QString &path);
    // True when the error text stays empty.
    bool WriteVersion(int major, int minor);
    void Close();

    pf::IStorage *root() const { return m_pRoot.get(); }
    QString path() const { return m_path; }
    QString errorText() const { return m_strError; }
    int major() const { return m_nMajor; }
    int minor() const { return m_nMinor; }
    pf::u32 lastError() const { return m_dwLastError; }

private:
    bool setPath(const QString &path);
    bool writeSignature();
    void showError(pf::IUserPrompts *parent, int textId, const QString &text) const;
    void releaseRoot();

    pf::ComPtr<pf::IStorage> m_pRoot;
    QString m_path;
    int m_nMajor = 0;
    int m_nMinor = 0;
    pf::u32 m_dwLastError = 0;
    QString m_strError;
};
