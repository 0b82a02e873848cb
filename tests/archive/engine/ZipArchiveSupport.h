#pragma once
// Building, reading and extracting ZIP archives with the engine in the
// tests, and running Info-ZIP and python3 zipfile over them.

#include "tests/archive/engine/ZipTestSupport.h"

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALPkArchive.h"
#include "archive/engine/ALPkCompressor.h"
#include "archive/engine/ROZurEzaruz.h"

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
            writeFile(src + QLatin1Char('/') + i.name, i.data);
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
            out[rel] = readAll(path);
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
