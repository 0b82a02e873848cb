#pragma once
// A saved desktop file's streams as two readers see them: python3-olefile
// (the stream is there and its sum holds) and our own decoder (the version
// text and the bytes after it).

#include "tests/support/GTestQt.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/OXCompressedFile.h"
#include "platform/serial/Archive.h"

#include <QByteArray>
#include <QString>

#include <utility>

// What python3-olefile finds of a stream of the file: "missing", or whether
// the sum of its bytes matches the one stored in its last four ("sum ok").
inline QByteArray oleStreamCheck(const QString &path, const QString &stream)
{
    static const char script[] = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
if not ole.exists(sys.argv[2]):
    sys.stdout.write('missing')
else:
    data = ole.openstream(sys.argv[2]).read()
    ok = len(data) > 4 and sum(data[:-4]) & 0xFFFFFFFF == int.from_bytes(data[-4:], 'little')
    sys.stdout.write('sum ok' if ok else 'sum bad')
)";
    QByteArray out, err;
    const int rc = vrtest::runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script), path, stream }, &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    return out;
}

// A stream of a desktop file as our reader decodes it: its version text and
// the bytes after it.
inline std::pair<QString, QByteArray> savedStream(const QString &path, const QString &name)
{
    auto *file = new CDesktopFileStorage;
    std::pair<QString, QByteArray> out;
    if (pf::succeeded(file->Open(path, false, true))) {
        CChecksumStreamFile stream;
        if (stream.OpenStream(file, name, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE)) {
            COXCompressedFile coder;
            coder.Attach(&stream, COXCompressedFile::modeRead);
            pf::Archive ar(&coder, pf::Archive::load);
            ar >> out.first;
            char buffer[4096];
            while (const pf::u32 n = ar.Read(buffer, sizeof buffer))
                out.second.append(buffer, qsizetype(n));
            ar.Close();
            coder.Close();
            stream.Close();
        }
    }
    file->Release();
    return out;
}
