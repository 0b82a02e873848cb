// Fuzz target for ".ndf" link lists: any file reads to records whose levels
// match their paths. Built with -fsanitize=fuzzer,address,undefined.

#include "links/core/NdfReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.ndf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    CNdfReader reader;
    if (!reader.Open(nullptr, path))
        std::abort();
    NodeRecordList records;
    if (!reader.ReadNodes(records))
        std::abort();
    for (const auto &record : records) {
        if (record->m_nLevel != CountPathLevels(record->m_strPath))
            std::abort();
    }
    reader.Close();
    return 0;
}
