/*
 * Splits a file into lines on top of a byte buffer that ReadChar refills when it runs out.
 */
#include "desktop/helpers/LineReaderFile.h"

#include "platform/core/CodePage.h"

pf::i32 CLineReaderFile::ReadChar()
{
    if (m_pos >= m_count) {
        m_count = int(Read(m_buffer, bufferSize));
        m_pos = 0;
        if (m_count <= 0) {
            m_count = 0;
            return -1;
        }
    }
    // The unsigned cast keeps byte 0xFF (255) distinct from the end mark -1.
    return pf::i32(static_cast<unsigned char>(m_buffer[m_pos++]));
}

pf::i32 CLineReaderFile::ReadLine(QByteArray &line)
{
    line.clear();
    for (;;) {
        // Tested before reading, so no byte is lost: 2047 bytes plus LF give TooLong, then an
        // empty line.
        if (line.size() >= maxLine)
            return TooLong;
        const pf::i32 c = ReadChar();
        switch (c) {
        case -1:
        case 27:
            // A last line without a line end arrives with this code, its bytes in line.
            return EndOfFile;
        case 0:
            return BadByte;
        case '\n':
            return LineRead;
        case '\r': {
            const pf::i32 next = ReadChar();
            if (next == '\n')
                return LineRead;
            return next == -1 ? EndOfFile : BadByte;
        }
        default:
            line.append(char(c));
        }
    }
}

pf::i32 CLineReaderFile::ReadLine(QString &line)
{
    QByteArray bytes;
    const pf::i32 r = ReadLine(bytes);
    line = pf::cp::fromSystem(bytes);
    return r;
}
