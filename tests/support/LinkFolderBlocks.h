#pragma once
// A "VrLink:FolderContents" block as the links library writes it: the
// count, the records' offsets, then each record (a 28-byte header with the
// kind and five text offsets, then the texts: name, comment, location,
// script, sixth).

#include "platform/core/Types.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace vrtest {

inline QByteArray folderContents(const QList<QPair<int, QList<QByteArray>>> &items)
{
    // count, offsets, then each record: header 28, kind, five offsets, texts.
    QList<QByteArray> records;
    for (const auto &[kind, texts] : items) {
        QByteArray r;
        auto put = [&r](pf::u32 v) {
            for (int i = 0; i < 4; ++i)
                r.append(char((v >> (8 * i)) & 0xFF));
        };
        put(28);
        put(pf::u32(kind));
        pf::u32 at = 28;
        for (int i = 0; i < 5; ++i) {
            put(at);
            if (i < texts.size())
                at += pf::u32(texts[i].size()) + 1;
        }
        for (const QByteArray &t : texts)
            r.append(t).append('\0');
        records.append(r);
    }
    QByteArray b;
    auto put = [&b](pf::u32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    put(pf::u32(records.size()));
    pf::u32 at = 4 + 4 * pf::u32(records.size());
    for (const QByteArray &r : records) {
        put(at);
        at += pf::u32(r.size());
    }
    for (const QByteArray &r : records)
        b.append(r);
    return b;
}

} // namespace vrtest
