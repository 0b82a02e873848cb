#pragma once
// Building, reading and extracting ZIP archives with the engine in the
// tests, and running Info-ZIP and python3 zipfile over them.

#include "tests/archive/engine/ZipTestSupport.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/engine/zip/ALPkCompressor.h"
#include "archive/engine/zip/ROZurEzaruz.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace ziptest {

enum class Method { Stored, Deflated };

struct Item
{
    QString name; // relative, '/' separated; a trailing '/' makes a folder
    QByteArray data;
    Method method = Method::Deflated;
    const char *password = nullptr;
};

inline QString quoted(const QString &path)
{
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

// Writes the items under root/src and returns that folder.
inline QString makeTree(const QString &root, const std::vector<Item> &items)
{
    const QString src = root + QStringLiteral("/src");
    QDir().mkpath(src);
    for (const Item &i : items) {
        if (i.name.endsWith(QLatin1Char('/')))
            QDir().mkpath(src + QLatin1Char('/') + i.name);
        else
            vrtest::writeFileBytes(src + QLatin1Char('/') + i.name, i.data);
    }
    return src;
}

// Adds the items (already on disk under src) to list, with names relative to src.
inline void addItems(ALEntryList &list, const QString &src, const std::vector<Item> &items)
{
    for (const Item &i : items) {
        const std::string path = (src + QLatin1Char('/') + i.name).toStdString();
        if (i.name.endsWith(QLatin1Char('/'))) {
            std::string dir = path;
            dir.pop_back();
            new ALEntry(list, new ALDir(dir.c_str()), new ALCopyCompressor, nullptr);
            continue;
        }
        ALCrypto *crypto = i.password ? new ROZurEzaruz(i.password) : nullptr;
        if (i.method == Method::Stored) {
            new ALEntry(list, new ALFile(path.c_str()), new ALCopyCompressor, nullptr, crypto);
        } else {
            new ALEntry(list, new ALFile(path.c_str()), new ALPkCompressor(6), nullptr, crypto);
        }
    }
    list.SetPathRemoveOffset((src + QLatin1Char('/')).toStdString().c_str());
}

// Creates zip from items with the engine; the job's result.
inline int createZip(const QString &zip, const QString &root, const std::vector<Item> &items,
    const char *comment = nullptr, ALMonitor *monitor = nullptr)
{
    const QString src = makeTree(root, items);
    ALEntryList list(monitor);
    addItems(list, src, items);
    ALPkArchive archive(zip.toStdString().c_str());
    if (comment)
        archive.SetComment(comment);
    const int rc = archive.Create(list);
    EXPECT_EQ(archive.m_status.GetStatusCode(), 0) << archive.m_status.GetStatusDetail();
    return rc;
}

// The entries of a directory by name.
inline std::map<std::string, ALEntry *> byName(ALEntryList &list)
{
    std::map<std::string, ALEntry *> out;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        out[e->m_storage->m_name.GetSafeName()] = e;
    return out;
}

inline std::vector<std::string> names(ALEntryList &list)
{
    std::vector<std::string> out;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        out.push_back(e->m_storage->m_name.GetSafeName());
    return out;
}

// Extracts every marked member below dest; the job's result.
inline int extractTo(ALPkArchive &archive, ALEntryList &list, const QString &dest)
{
    QDir().mkpath(dest);
    list.SetPathAddOffset(dest.toStdString().c_str());
    return archive.Extract(list);
}

// Every file below root, relative name -> bytes ("name/" for folders).
inline std::map<QString, QByteArray> treeOf(const QString &root)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        const QFileInfo fi(path);
        if (fi.isSymLink())
            out[rel + QStringLiteral("@link")] = {};
        else if (fi.isDir())
            out[rel + QLatin1Char('/')] = {};
        else
            out[rel] = vrtest::fileBytes(path);
    }
    return out;
}

struct ToolRun
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    ToolRun r;
    r.code = vrtest::runTool(program, args, &r.out, &r.err, input);
    return r;
}

// A shell command line (for tools that store paths relative to their folder).
inline ToolRun shell(const QString &command)
{
    return run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command });
}

inline ToolRun unzipTest(const QString &zip, const char *password = nullptr)
{
    QStringList args { QStringLiteral("-t") };
    if (password)
        args << QStringLiteral("-P") << QString::fromUtf8(password);
    args << zip;
    return run(QStringLiteral("unzip"), args);
}

// 7-Zip's test of every member ("7z t"); exit code 0 and "Everything is Ok"
// mean the archive is sound, headers included.
inline ToolRun sevenZipTest(const QString &zip, const char *password = nullptr)
{
    QStringList args { QStringLiteral("t"), QStringLiteral("-bd") };
    args << (QStringLiteral("-p") + QString::fromUtf8(password ? password : ""));
    args << zip;
    return run(QStringLiteral("7z"), args);
}

// Both outside testers accept the archive: unzip -t, and 7z t without an
// error or a warning about the archive. (7z warns that a program named
// ".exe" is no Windows program before it opens the archive in it; that one
// is about the stub, not the archive.)
inline void expectToolsAccept(const QString &zip, const char *password = nullptr)
{
    SCOPED_TRACE(zip.toStdString());
    const ToolRun u = unzipTest(zip, password);
    EXPECT_EQ(u.code, 0) << "unzip -t: " << u.out.toStdString() << u.err.toStdString();
    EXPECT_FALSE(u.out.contains("extra bytes")) << u.out.toStdString();
    const ToolRun z = sevenZipTest(zip, password);
    EXPECT_EQ(z.code, 0) << "7z t: " << z.out.toStdString() << z.err.toStdString();
    EXPECT_TRUE(z.out.contains("Everything is Ok")) << z.out.toStdString();
    for (const char *bad : { "Headers Error", "There are data after the end of archive", "Unexpected end",
             "Unconfirmed start", "CRC Failed", "Data Error", "ERROR" })
        EXPECT_FALSE(z.out.contains(bad)) << bad << ": " << z.out.toStdString();
    QByteArray rest = z.out;
    rest.replace("Cannot open the file as [PE] archive", "");
    const bool onlyStubWarning = rest.count("WARNING") == z.out.count("Cannot open the file as [PE] archive");
    EXPECT_TRUE(z.out.count("Warnings: ") == 0 || onlyStubWarning) << z.out.toStdString();
    if (z.out.contains("Embedded Stub Size")) {
        EXPECT_TRUE(
            z.out.contains("Embedded Stub Size = " + QByteArray::number(AL_SELF_EXTRACTING_CODE_SIZE)))
            << z.out.toStdString();
    }
}

// Local and central headers agree on the flags (and, without bit 3, on the
// CRC and sizes) for every member of a one-file archive.
inline void expectFlagsAgree(const QByteArray &zip)
{
    for (qsizetype at : centralHeaders(zip)) {
        const qsizetype local = le32(zip, at + 42);
        const QByteArray name = zip.mid(at + 46, le16(zip, at + 28));
        ASSERT_EQ(le32(zip, local), 0x04034B50u) << name.toStdString();
        const unsigned flags = le16(zip, at + 8);
        EXPECT_EQ(le16(zip, local + 6), flags) << name.toStdString();
        if (!(flags & 8)) {
            EXPECT_EQ(le32(zip, local + 14), le32(zip, at + 16)) << name.toStdString();
            EXPECT_EQ(le32(zip, local + 18), le32(zip, at + 20)) << name.toStdString();
            EXPECT_EQ(le32(zip, local + 22), le32(zip, at + 24)) << name.toStdString();
        }
    }
}

// The first local header of a set's first volume (after the marker): bit 3,
// a real DOS time and date, zero CRC and sizes.
inline void expectLocalHeadersOfASet(const QByteArray &volume)
{
    ASSERT_EQ(le32(volume, 4), 0x04034B50u);
    EXPECT_EQ(le16(volume, 4 + 6) & 8, 8u);
    const unsigned date = le16(volume, 4 + 12);
    EXPECT_GE((date >> 9) + 1980, 2020u) << "date " << date;
    EXPECT_GE((date >> 5) & 15, 1u);
    EXPECT_LE((date >> 5) & 15, 12u);
    EXPECT_GE(date & 31, 1u);
    EXPECT_EQ(le32(volume, 4 + 14), 0u);
    EXPECT_EQ(le32(volume, 4 + 18), 0u);
    EXPECT_EQ(le32(volume, 4 + 22), 0u);
}

// The rules of a spanned set, volume by volume (the first volume first, the
// archive's own file last): the first starts with the spanning marker; the
// end record names the last volume; each central entry names the volume its
// local header starts on and an offset within that volume; no header or data
// descriptor is cut by a volume's end; a descriptor has its signature and
// the central entry's sums, right after the member's data.
inline void expectSpanningRules(const QList<QByteArray> &volumes)
{
    ASSERT_GE(volumes.size(), 2);
    EXPECT_EQ(le32(volumes.first(), 0), 0x08074B50u) << "the spanning marker";
    const QByteArray &last = volumes.last();
    const qsizetype end = last.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GE(end, 0);
    EXPECT_EQ(le16(last, int(end) + 4), unsigned(volumes.size() - 1)) << "the end record's volume";
    const unsigned cdDisk = le16(last, int(end) + 6);
    const unsigned entries = le16(last, int(end) + 10);
    const quint32 cdSize = le32(last, int(end) + 12);
    const quint32 cdOffset = le32(last, int(end) + 16);
    ASSERT_LT(cdDisk, unsigned(volumes.size()));
    QByteArray cd;
    for (qsizetype v = cdDisk; v < volumes.size(); ++v)
        cd += volumes[v];
    cd = cd.mid(cdOffset, cdSize);
    ASSERT_EQ(quint32(cd.size()), cdSize);
    int at = 0;
    for (unsigned n = 0; n < entries; ++n) {
        ASSERT_EQ(le32(cd, at), 0x02014B50u) << "central entry " << n;
        const unsigned flags = le16(cd, at + 8);
        const quint32 crc = le32(cd, at + 16), csize = le32(cd, at + 20), usize = le32(cd, at + 24);
        const unsigned nameLength = le16(cd, at + 28);
        const int more = int(nameLength + le16(cd, at + 30) + le16(cd, at + 32));
        const unsigned disk = le16(cd, at + 34);
        const quint32 offset = le32(cd, at + 42);
        const QByteArray name = cd.mid(at + 46, nameLength);
        at += 46 + more;
        SCOPED_TRACE(name.toStdString());
        ASSERT_LT(disk, unsigned(volumes.size()));
        const QByteArray &home = volumes[disk];
        ASSERT_LE(qsizetype(offset) + 30, home.size()) << "the local header is cut";
        ASSERT_EQ(le32(home, int(offset)), 0x04034B50u) << "volume " << disk << " offset " << offset;
        const qsizetype dataAt
            = qsizetype(offset) + 30 + le16(home, int(offset) + 26) + le16(home, int(offset) + 28);
        ASSERT_LE(dataAt, home.size()) << "the local header is cut";
        EXPECT_EQ(home.mid(offset + 30, nameLength), name);
        // The data run on across the volumes.
        qsizetype v = disk, pos = dataAt;
        quint64 left = csize;
        while (left > 0) {
            const quint64 room = quint64(volumes[v].size() - pos);
            const quint64 take = std::min(room, left);
            left -= take;
            pos += qsizetype(take);
            if (left > 0) {
                ++v;
                pos = 0;
                ASSERT_LT(v, volumes.size()) << "the data run past the last volume";
            }
        }
        if (flags & 8) {
            if (pos == volumes[v].size()) {
                ++v;
                pos = 0;
            }
            ASSERT_LT(v, volumes.size());
            ASSERT_LE(pos + 16, volumes[v].size()) << "the data descriptor is cut";
            EXPECT_EQ(le32(volumes[v], int(pos)), 0x08074B50u) << "the descriptor's signature";
            EXPECT_EQ(le32(volumes[v], int(pos) + 4), crc);
            EXPECT_EQ(le32(volumes[v], int(pos) + 8), csize);
            EXPECT_EQ(le32(volumes[v], int(pos) + 12), usize);
        }
    }
}

// What python3's zipfile reads: {"comment": hex, "members": [{"name", "data"
// (hex), "crc", "flags", "method", "is_dir"}]} or {"error": text}.
inline QJsonObject pythonRead(const QString &zip, const char *password = nullptr)
{
    static const char script[] = R"(
import json, sys, zipfile
out = {}
try:
    with zipfile.ZipFile(sys.argv[1]) as z:
        if len(sys.argv) > 2:
            z.setpassword(sys.argv[2].encode('utf-8'))
        out['comment'] = z.comment.hex()
        members = []
        for i in z.infolist():
            m = {'name': i.filename, 'crc': i.CRC, 'flags': i.flag_bits,
                 'method': i.compress_type, 'is_dir': i.is_dir()}
            if not i.is_dir():
                m['data'] = z.read(i).hex()
            members.append(m)
        out['members'] = members
except Exception as e:
    out['error'] = type(e).__name__ + ': ' + str(e)
print(json.dumps(out))
)";
    QStringList args { QStringLiteral("-c"), QString::fromLatin1(script), zip };
    if (password)
        args << QString::fromUtf8(password);
    const ToolRun r = run(QStringLiteral("/usr/bin/python3"), args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object();
}

inline QByteArray hexData(const QJsonObject &member)
{
    return QByteArray::fromHex(member.value(QStringLiteral("data")).toString().toLatin1());
}

} // namespace ziptest
