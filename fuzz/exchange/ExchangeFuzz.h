#pragma once
// Shared by the exchange fuzz targets: a check that aborts, the record
// round trip over memory, seed files, and the set-up that keeps the
// settings these readers touch out of the user's own folders.

#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#define check(ok) exchangeFuzzCheck(ok, #ok, __LINE__)
inline void exchangeFuzzCheck(bool ok, const char *what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
        std::abort();
    }
}

// A private settings folder and an offscreen application; a run that only
// makes seeds (VR_FUZZ_MAKE_SEEDS=<folder>) writes them and exits.
inline int exchangeFuzzSetUp(int *argc, char ***argv, void (*makeSeeds)(const QString &folder))
{
    char dir[] = "/tmp/vr-exchange-fuzz-XXXXXX";
    if (::mkdtemp(dir))
        qputenv("XDG_CONFIG_HOME", dir);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vr.*=false"));
    if (const QString seeds = QString::fromLocal8Bit(qgetenv("VR_FUZZ_MAKE_SEEDS")); !seeds.isEmpty()) {
        makeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

// The input as bytes; false (skip it) beyond the size the target takes.
inline bool fuzzInput(const std::uint8_t *data, std::size_t size, std::size_t limit, QByteArray *bytes)
{
    if (size > limit)
        return false;
    *bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    return true;
}

inline void writeSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

template <typename T> bool loadRecord(T &target, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    try {
        pf::Archive ar(&file, pf::Archive::load);
        target.Serialize(ar);
        return true;
    } catch (const pf::Exception &) {
        return false;
    }
}

template <typename T> QByteArray storeRecord(T &source)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    source.Serialize(ar);
    ar.Close();
    return file.Detach();
}
