// Fuzz target for the pop-up list file reader: any bytes read without a
// crash; a file that reads is written back and reads to the same lists.
#include "desktop/web/ZRO_PopupManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.zrp"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const CZRO_PopupManager::ListRead read = CZRO_PopupManager::readListFile(path);
    if (!read.ok)
        return 0;
    const QByteArray text = CZRO_PopupManager::listFileText(read.lists);
    // A pattern near the line limit (or one whose bytes grow as text) makes
    // a line the reader refuses; the reader's limit is the format's.
    for (const QByteArray &line : text.split('\n'))
        if (line.size() >= 2047)
            return 0;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(text);
    }
    const CZRO_PopupManager::ListRead back = CZRO_PopupManager::readListFile(path);
    if (!back.ok || back.lists != read.lists) {
        std::fprintf(stderr, "a written list file does not read back the same\n");
        std::abort();
    }
    return 0;
}
