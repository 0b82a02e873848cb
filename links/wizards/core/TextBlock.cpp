#include "links/wizards/core/TextBlock.h"

#include "desktop/file/OXCompressedFile.h"
#include "platform/core/Exception.h"
#include "platform/serial/MemFile.h"

#include <QtEndian>

QByteArray CompressTextBlock(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() > kTextBlockLimit)
        return {};
    try {
        pf::MemFile memory;
        COXCompressedFile coder;
        coder.Attach(&memory, COXCompressedFile::modeWrite);
        coder.Write(bytes.data(), pf::u32(bytes.size()));
        coder.Close();
        QByteArray block(4, '\0');
        qToLittleEndian<quint32>(quint32(bytes.size()), block.data());
        return block + memory.Detach();
    } catch (const pf::Exception &) {
        return {};
    }
}

std::optional<QByteArray> ExpandTextBlock(QByteArrayView block)
{
    if (block.size() < 4)
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(block.data());
    if (length == 0 || length > quint32(kTextBlockLimit))
        return std::nullopt;
    try {
        pf::MemFile memory;
        const QByteArray packed = block.sliced(4).toByteArray();
        memory.Write(packed.constData(), pf::u32(packed.size()));
        memory.Seek(0, pf::File::begin);
        COXCompressedFile coder;
        coder.Attach(&memory, COXCompressedFile::modeRead);
        QByteArray out(qsizetype(length), '\0');
        const pf::u32 got = coder.Read(out.data(), length);
        coder.Close();
        if (got != length)
            return std::nullopt;
        return out;
    } catch (const pf::Exception &) {
        return std::nullopt;
    }
}
