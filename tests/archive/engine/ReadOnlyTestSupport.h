#pragma once
// Helpers of the tests of the read-only formats: a tree of sample files, the
// listing of an archive as plain rows, extraction into a folder, and a
// monitor that answers the overwrite question from a script.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace rotest {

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

// A command line run in a folder (the archivers store paths relative to it).
inline ToolRun shellIn(const QString &folder, const QString &command)
{
    return run(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(folder, command) });
}

inline QByteArray pseudoRandom(int n, pf::u32 seed)
{
    QByteArray b(n, '\0');
    for (char &c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return b;
}

// Text that compresses well but not to nothing: words in a shifting order.
inline QByteArray wordyText(int n, pf::u32 seed)
{
    static const char *words[] = { "archive ", "member ", "header ", "folder ", "desktop ", "velunor ",
        "extract ", "\n", "list ", "table ", "code ", "bits " };
    QByteArray b;
    while (b.size() < n) {
        seed = seed * 1664525u + 1013904223u;
        b += words[(seed >> 24) % 12];
    }
    b.truncate(n);
    return b;
}

// name -> bytes; a name ending with '/' is a folder.
using Tree = std::map<QString, QByteArray>;

inline void writeTree(const QString &root, const Tree &tree)
{
    for (const auto &[name, bytes] : tree) {
        if (name.endsWith(QLatin1Char('/')))
            QDir().mkpath(root + QLatin1Char('/') + name);
        else
            vrtest::writeFileBytes(root + QLatin1Char('/') + name, bytes);
    }
}

// Every file below root (relative names) with its bytes.
inline Tree readTree(const QString &root)
{
    Tree tree;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree[QDir(root).relativeFilePath(path)] = vrtest::fileBytes(path);
    }
    return tree;
}

inline Tree filesOf(const Tree &tree)
{
    Tree files;
    for (const auto &[name, bytes] : tree)
        if (!name.endsWith(QLatin1Char('/')))
            files[name] = bytes;
    return files;
}

struct Row
{
    std::string name;
    long size = 0;
    long compressedSize = 0;
    unsigned attributes = 0;
    ALTimeDate time;
    pf::u32 crc = 0;
    bool encrypted = false;
};

inline std::vector<Row> rows(ALEntryList &list)
{
    std::vector<Row> out;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        Row r;
        r.name = e->m_storage->m_name.GetSafeName();
        r.size = e->m_storage->GetSize();
        r.compressedSize = e->GetCompressedSize();
        r.attributes = e->m_storage->m_attributes.PackedAttributes();
        r.time = e->m_storage->m_timeDate;
        r.crc = e->GetCrc32();
        r.encrypted = e->GetEncrypted() != 0;
        out.push_back(r);
    }
    return out;
}

inline std::vector<std::string> names(ALEntryList &list)
{
    std::vector<std::string> out;
    for (const Row &r : rows(list))
        out.push_back(r.name);
    return out;
}

inline std::string timeText(const ALTimeDate &t)
{
    char b[64];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", t.m_year, t.m_month, t.m_day, t.m_hour,
        t.m_minute, t.m_second);
    return b;
}

// Marks the entries named (all when none are named), sends them below
// folder and extracts them.
inline int extractInto(
    ALArchive &archive, ALEntryList &list, const QString &folder, const std::vector<std::string> &only = {})
{
    if (!only.empty()) {
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
            const std::string n = e->m_storage->m_name.GetSafeName();
            e->SetMarkState(std::find(only.begin(), only.end(), n) != only.end() ? 1 : 0);
        }
    }
    QDir().mkpath(folder);
    list.SetPathAddOffset(folder.toUtf8().constData());
    return archive.Extract(list);
}

// Answers ReplaceExistingFile from a script (then 1) and records what it saw.
class AnswerMonitor : public ALMonitor
{
public:
    std::vector<int> answers;
    std::vector<std::string> asked; // the target paths shown
    std::vector<long> existingSizes;
    int stopAfterMembers = -1; // ArchiveOperation answers 0 after so many members
    int membersEnded = 0;

    int ReplaceExistingFile(ALEntry *existing, ALEntry *matched) override
    {
        asked.push_back(matched->m_storage->m_name.GetSafeName());
        existingSizes.push_back(existing->m_storage->GetSize());
        const std::size_t i = asked.size() - 1;
        return i < answers.size() ? answers[i] : 1;
    }
    int ArchiveOperation(ALArchiveOperation code, ALArchive *, ALEntry *) override
    {
        if (code == AL_OP_EXTRACT_END && stopAfterMembers >= 0 && ++membersEnded >= stopAfterMembers)
            return 0;
        return 1;
    }
};

// The archive engine's notices (its logging category) while it lives.
class NoticeLog
{
public:
    NoticeLog()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("vr.archive.info=true"));
        s_current = this;
        m_previous = qInstallMessageHandler(&NoticeLog::handle);
    }
    ~NoticeLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    NoticeLog(const NoticeLog &) = delete;
    NoticeLog &operator=(const NoticeLog &) = delete;

    QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && context.category && qstrcmp(context.category, "vr.archive") == 0)
            s_current->lines << message;
    }
    static inline NoticeLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace rotest
