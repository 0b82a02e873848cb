#pragma once
// A stream of a compound file whose content ends in a 32-bit sum of its
// bytes: the sum of every byte written (0..255 each, modulo 2^32), stored
// little-endian after the content when a writer is closed. Readers never see
// the 4 sum bytes; VerifyChecksum checks them on request.
//
// Errors: failures of create, open, write and commit are not thrown; the
// object keeps the last one, the caller asks GetErrorCode after each step,
// and a kept failure suppresses the sum at Close (a failed stream must not
// look valid). Read, Seek and length failures of the stream throw
// pf::FileException; a cancel the user confirms throws pf::UserException.
//
// Progress: with a sink attached (SetProgress) every read and write moves it
// and asks whether a requested cancel is meant (the sink's ConfirmCancel).

#include "platform/com/ComPtr.h"
#include "platform/core/HResult.h"
#include "platform/serial/File.h"
#include "platform/storage/IStream.h"

#include <QString>

class CProgressSink;

namespace pf {
class IStorage;
} // namespace pf

class CChecksumStreamFile : public pf::File
{
public:
    // Takes over one reference of stream (may be null).
    explicit CChecksumStreamFile(pf::IStream *stream = nullptr);
    // Releases the stream without appending anything.
    ~CChecksumStreamFile() override;

    // Create or open an element of storage for this object; false with the
    // result kept for GetErrorCode. A stream still open is closed first.
    bool CreateStream(pf::IStorage *storage, const QString &name, pf::u32 mode);
    bool OpenStream(pf::IStorage *storage, const QString &name, pf::u32 mode);
    // For streams of old files, which end in no sum.
    void ClearChecksum();
    void SetProgress(CProgressSink *sink);
    // 1 no failure kept; -8 stream not found, -6 storage full, -7 network
    // error; 0 any other failure. For a failure, *systemError (when given)
    // receives the system error number behind it.
    int GetErrorCode(pf::u32 *systemError, bool clear);
    // Whether the stored sum matches the content; reads the whole stream and
    // leaves the position at the start. A stream shorter than 4 bytes fails.
    bool VerifyChecksum();
    bool IsChecksumOn() const { return m_checksum; }
    pf::IStream *GetStream() const { return m_stream.get(); }

    pf::u32 Read(void *buffer, pf::u32 count) override;
    void Write(const void *buffer, pf::u32 count) override;
    pf::u64 Seek(pf::i64 offset, SeekFrom from) override;
    // The content's length: the sum bytes are not counted.
    pf::u64 GetLength() const override;
    void SetLength(pf::u64 length) override;
    // Counts the sum bytes like any others.
    pf::u64 GetPosition() const override;
    // Commits the stream; a failure is kept.
    void Flush() override;
    void Close() override;
    void Abort() override;
    QString filePath() const override;
    std::optional<pf::u64> knownRemaining() const override;

private:
    bool attach(pf::IStorage *storage, const QString &name, pf::u32 mode, bool writing,
        pf::HResult (pf::IStorage::*open)(const QString &, pf::u32, pf::IStream **));
    pf::u32 BaseRead(void *buffer, pf::u32 count);
    pf::HResult BaseWrite(const void *buffer, pf::u32 count);
    pf::u64 BaseLength() const;
    void requireStream() const;
    [[noreturn]] void throwResult(pf::HResult result) const;

    pf::ComPtr<pf::IStream> m_stream;
    QString m_storageName;
    bool m_checksum = true;
    bool m_writing = false;
    pf::u32 m_sum = 0;
    pf::HResult m_lastError = pf::S_OK;
    CProgressSink *m_sink = nullptr;
};
