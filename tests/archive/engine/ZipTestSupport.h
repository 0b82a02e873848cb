#pragma once
// Helpers of the ZIP tests: files on disk, members of a raw ZIP file, a
// monitor that answers passwords and records what it was asked, and a
// storage that delivers its bytes a few at a time.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ziptest {

inline std::string local8(const QString &s)
{
    return s.toStdString();
}

inline pf::u32 le32(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<pf::u32>(p[3]) << 24);
}

inline unsigned le16(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    return p[0] | (p[1] << 8);
}

inline void put16(QByteArray &b, qsizetype at, unsigned v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void put32(QByteArray &b, qsizetype at, pf::u32 v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// One member of a ZIP file, walked from its local headers (the fixtures are
// written member after member, without descriptors).
struct RawMember
{
    QByteArray name;
    unsigned flags = 0;
    unsigned method = 0;
    pf::u32 crc = 0;
    pf::u32 size = 0;
    QByteArray data;
    qsizetype localOffset = 0;
};

inline std::vector<RawMember> rawMembers(const QByteArray &zip)
{
    std::vector<RawMember> members;
    qsizetype at = 0;
    while (at + 30 <= zip.size() && le32(zip, at) == 0x04034B50) {
        RawMember m;
        m.localOffset = at;
        m.flags = le16(zip, at + 6);
        m.method = le16(zip, at + 8);
        m.crc = le32(zip, at + 14);
        const pf::u32 csize = le32(zip, at + 18);
        m.size = le32(zip, at + 22);
        const unsigned n = le16(zip, at + 26);
        const unsigned x = le16(zip, at + 28);
        m.name = zip.mid(at + 30, n);
        m.data = zip.mid(at + 30 + n + x, csize);
        at += 30 + n + x + csize;
        members.push_back(m);
    }
    return members;
}

// Offsets of the central headers, from the end record's directory offset.
inline std::vector<qsizetype> centralHeaders(const QByteArray &zip)
{
    std::vector<qsizetype> out;
    const qsizetype ecd = zip.lastIndexOf(QByteArray::fromHex("504b0506"));
    if (ecd < 0)
        return out;
    qsizetype at = le32(zip, ecd + 16);
    while (at + 46 <= zip.size() && le32(zip, at) == 0x02014B50) {
        out.push_back(at);
        at += 46 + le16(zip, at + 28) + le16(zip, at + 30) + le16(zip, at + 32);
    }
    return out;
}

// A member found through the central directory (works with descriptors).
inline RawMember centralMember(const QByteArray &zip, const QByteArray &name)
{
    for (qsizetype at : centralHeaders(zip)) {
        if (zip.mid(at + 46, le16(zip, at + 28)) != name)
            continue;
        RawMember m;
        m.name = name;
        m.flags = le16(zip, at + 8);
        m.method = le16(zip, at + 10);
        m.crc = le32(zip, at + 16);
        m.size = le32(zip, at + 24);
        m.localOffset = le32(zip, at + 42);
        const qsizetype data
            = m.localOffset + 30 + le16(zip, m.localOffset + 26) + le16(zip, m.localOffset + 28);
        m.data = zip.mid(data, le32(zip, at + 20));
        return m;
    }
    ADD_FAILURE() << "no member " << name.toStdString();
    return {};
}

// Answers GetDecryptPassword from a list of answers (one per question) and
// records each question's firstAsk flag.
class PasswordMonitor : public ALMonitor
{
public:
    struct Answer
    {
        int code = 0;
        std::string password;
        bool nullText = false;
    };
    std::vector<Answer> answers;
    std::vector<int> asked;
    std::string current;

    int GetDecryptPassword(ALStorage *, ALStorage *, int firstAsk, const char **password) override
    {
        asked.push_back(firstAsk);
        if (asked.size() > answers.size())
            return AL_NO_PASSWORD;
        const Answer &a = answers[asked.size() - 1];
        if (a.code != 0)
            return a.code;
        current = a.password;
        *password = a.nullText ? nullptr : current.c_str();
        return 0;
    }
};

// A storage over a byte block that loads at most a few bytes at a time, as a
// pipe or a slow device delivers them.
class TrickleStorage : public ALStorage
{
public:
    TrickleStorage(QByteArray data, int step)
        : ALStorage("trickle", 4096, AL_MEMORY_OBJECT, AL_MIXED)
        , m_data(std::move(data))
        , m_step(step)
    {
    }

    int Open() override
    {
        const int rc = ALStorage::Open();
        m_size = m_data.size();
        return rc;
    }
    int LoadBuffer(long position) override
    {
        if (m_status < 0)
            return m_status;
        const long left = static_cast<long>(m_data.size()) - position;
        const int n = static_cast<int>(std::max(0L, std::min<long>(left, m_step)));
        m_readIndex = 0;
        m_validCount = n;
        if (n == 0)
            return -1;
        std::memcpy(m_buffer.get(), m_data.constData() + position, static_cast<std::size_t>(n));
        if (needsProcess())
            Process(static_cast<unsigned>(n), 1);
        m_bufferPosition = position + n;
        return n;
    }
    int FlushBuffer() override { return 0; }
    int Seek(long position) override
    {
        m_bufferPosition = position;
        m_validCount = m_readIndex = 0;
        return 0;
    }
    int SeekVolume(int, long position) override { return Seek(position); }
    int Rename(const char *, int) override { return 0; }
    int UnRename(int) override { return 0; }
    int RenameToBackup(int) override { return 0; }
    int Delete() override { return 0; }
    ALStorage *Clone(const char *, int) const override { return nullptr; }

private:
    QByteArray m_data;
    int m_step;
};

} // namespace ziptest

#include <zlib.h>

namespace ziptest {

// A member of a ZIP file written byte by byte by the tests, so that any
// field can hold what a hostile or foreign archive would.
struct RawEntry
{
    QByteArray name;
    QByteArray data; // the stored bytes (compressed as they stand)
    unsigned method = 0;
    unsigned flags = 0;
    pf::u32 external = 0x20;
    pf::u32 crc = 0; // 0: the CRC-32 of data
    qint64 size = -1; // uncompressed size; -1: data's size
    unsigned dosTime = 0x40BA;
    unsigned dosDate = 0x309C;
};

inline void add16(QByteArray &b, unsigned v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

inline void add32(QByteArray &b, pf::u32 v)
{
    add16(b, v & 0xFFFF);
    add16(b, v >> 16);
}

inline QByteArray buildZip(const std::vector<RawEntry> &entries, const QByteArray &comment = {})
{
    QByteArray out, central;
    for (const RawEntry &e : entries) {
        const pf::u32 crc = e.crc
            ? e.crc
            : static_cast<pf::u32>(::crc32(
                0, reinterpret_cast<const Bytef *>(e.data.constData()), static_cast<uInt>(e.data.size())));
        const pf::u32 size = static_cast<pf::u32>(e.size < 0 ? e.data.size() : e.size);
        const pf::u32 offset = static_cast<pf::u32>(out.size());
        out += QByteArray::fromHex("504b0304");
        add16(out, 20);
        add16(out, e.flags);
        add16(out, e.method);
        add16(out, e.dosTime);
        add16(out, e.dosDate);
        add32(out, crc);
        add32(out, static_cast<pf::u32>(e.data.size()));
        add32(out, size);
        add16(out, static_cast<unsigned>(e.name.size()));
        add16(out, 0);
        out += e.name;
        out += e.data;

        central += QByteArray::fromHex("504b0102");
        add16(central, 20);
        add16(central, 20);
        add16(central, e.flags);
        add16(central, e.method);
        add16(central, e.dosTime);
        add16(central, e.dosDate);
        add32(central, crc);
        add32(central, static_cast<pf::u32>(e.data.size()));
        add32(central, size);
        add16(central, static_cast<unsigned>(e.name.size()));
        add16(central, 0);
        add16(central, 0);
        add16(central, 0);
        add16(central, 0);
        add32(central, e.external);
        add32(central, offset);
        central += e.name;
    }
    const pf::u32 dirOffset = static_cast<pf::u32>(out.size());
    out += central;
    out += QByteArray::fromHex("504b0506");
    add16(out, 0);
    add16(out, 0);
    add16(out, static_cast<unsigned>(entries.size()));
    add16(out, static_cast<unsigned>(entries.size()));
    add32(out, static_cast<pf::u32>(central.size()));
    add32(out, dirOffset);
    add16(out, static_cast<unsigned>(comment.size()));
    out += comment;
    return out;
}

} // namespace ziptest
