#pragma once
// The file abstraction every stored record goes through: disk files, memory
// files and the coders and checksum streams stacked on them.
//
// Errors: every failure throws pf::FileException with the MFC cause and the
// Win32 error number behind it; Abort() and the destructors never throw.
// Reading at the end is not an error: Read returns fewer bytes (0 at the end).

#include "platform/core/Exception.h"
#include "platform/core/Types.h"

#include <QString>

#include <optional>

namespace pf {

class File
{
public:
    enum SeekFrom { begin = 0, current = 1, end = 2 };

    File() = default;
    virtual ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    // Reads up to count bytes; fewer only at the end of the data (or, for
    // files over pipes and sockets, when that is all there is for now; 0 means
    // the end).
    virtual u32 Read(void *buffer, u32 count) = 0;
    // Writes all count bytes or throws.
    virtual void Write(const void *buffer, u32 count) = 0;
    // Moves the position and returns the new one; a position before the start
    // is badSeek, one past the end is allowed (a later write fills the gap
    // with zeros).
    virtual u64 Seek(i64 offset, SeekFrom from) = 0;
    virtual u64 GetLength() const = 0;
    // Cuts or extends (with zeros) the data; the position stays where it was.
    virtual void SetLength(u64 length) = 0;
    virtual u64 GetPosition() const = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;
    // Closes without reporting anything; safe on a closed file.
    virtual void Abort() = 0;

    // The path for messages and exceptions; empty for files without one.
    virtual QString filePath() const;
    // How many bytes a reader can still get, where the file knows it cheaply;
    // readers check untrusted lengths against it before they allocate.
    // nullopt when unknown (coders, pipes).
    virtual std::optional<u64> knownRemaining() const;
};

} // namespace pf
