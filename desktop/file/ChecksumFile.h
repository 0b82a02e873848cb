#pragma once
// A disk file whose content ends in a 32-bit sum of its bytes, the same
// format as CChecksumStreamFile: the sum of every byte written (modulo 2^32)
// is appended little-endian by Close; readers never see the 4 sum bytes, and
// VerifyFileChecksum checks them on request.
//
// Errors: the disk file's pf::FileException; a cancel the user confirms
// throws pf::UserException. Progress and the cancel question as for
// CChecksumStreamFile. A writer destroyed without Close leaves no sum.

#include "platform/serial/DiskFile.h"

class CProgressSink;

class CChecksumFile : public pf::DiskFile
{
public:
    CChecksumFile() = default;

    // Restarts the sum; a flag set with modeWrite makes this a writer.
    bool Open(const QString &path, OpenFlags flags, pf::FileException *error = nullptr);
    // For files of old versions, which end in no sum.
    void ClearChecksum();
    void SetProgress(CProgressSink *sink);
    // Leaves the position at the start; a file shorter than 4 bytes fails.
    bool VerifyFileChecksum();
    bool IsChecksumOn() const { return m_checksum; }

    pf::u32 Read(void *buffer, pf::u32 count) override;
    void Write(const void *buffer, pf::u32 count) override;
    // The content's length: the sum bytes are not counted.
    pf::u64 GetLength() const override;
    void Close() override;
    std::optional<pf::u64> knownRemaining() const override;

private:
    bool m_checksum = true;
    bool m_writing = false;
    pf::u32 m_sum = 0;
    CProgressSink *m_sink = nullptr;
};
