#pragma once
// A disk file read line by line through a 2048-byte buffer of its own, with
// results that tell a line from the end and from bytes that do not belong
// in a text line.
//
// Errors: ReadLine's codes (below); the file's own failures throw
// pf::FileException.

#include "platform/serial/DiskFile.h"

#include <QByteArray>
#include <QString>

class CLineReaderFile : public pf::DiskFile
{
public:
    enum Result : pf::i32 {
        LineRead = 0, // ended by LF or CR LF
        EndOfFile = -1, // the end, or an ESC byte
        BadByte = -2, // a NUL, or a CR not followed by LF (that byte is used up)
        TooLong = -3, // 2047 bytes without a line end; the rest comes next
    };
    static constexpr int bufferSize = 2048;
    static constexpr int maxLine = 2047;

    using pf::DiskFile::DiskFile;

    // The next byte (0-255), or -1 at the end.
    pf::i32 ReadChar();
    pf::i32 ReadLine(QByteArray &line);
    // The line's bytes as system code-page text.
    pf::i32 ReadLine(QString &line);

private:
    char m_buffer[bufferSize];
    int m_count = 0;
    int m_pos = 0;
};
