/*
 * Opens, fills and reads streams of a compound file and makes repeatable bytes to put in them. Ref
 * owns an object through its Release call, and out lends a Ref to a function that hands its object
 * back through a pointer parameter. putStream and getStream combine the two, so the stream they
 * open is released when they return. Results come back as codes or plain values, and the calling
 * test does the asserting.
 */
#pragma once
// Small helpers shared by the compound-file tests.

#include "platform/storage/CompoundFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <memory>

namespace vrtest {

struct Releaser
{
    template <typename T> void operator()(T *p) const
    {
        if (p)
            p->Release();
    }
};
template <typename T> using Ref = std::unique_ptr<T, Releaser>;

// Out-pointer adapter: Ref<IStorage> s; openCompoundFile(p, m, out(s)).
template <typename T> struct OutRef
{
    explicit OutRef(Ref<T> &r)
        : ref(r)
    {
    }
    // Runs at the end of the full expression that holds the call, so the Ref is filled from the
    // next statement on. If raw stayed null, the Ref ends up empty and what it held before is
    // released.
    ~OutRef() { ref.reset(raw); }
    operator T **() { return &raw; }
    Ref<T> &ref;
    T *raw = nullptr;
};
template <typename T> OutRef<T> out(Ref<T> &r)
{
    return OutRef<T>(r);
}

inline constexpr pf::u32 kRead = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE; // 0x10
inline constexpr pf::u32 kReadWrite = pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE; // 0x12
inline constexpr pf::u32 kCreate = kReadWrite | pf::STGM_CREATE; // 0x1012
inline constexpr pf::u32 kWriteOnlyCreate
    = pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE | pf::STGM_CREATE; // 0x1011

inline pf::HResult putStream(
    pf::IStorage *storage, const QString &name, const QByteArray &bytes, pf::u32 mode = kCreate)
{
    Ref<pf::IStream> s;
    pf::HResult r = storage->CreateStream(name, mode, out(s));
    if (pf::failed(r))
        return r;
    pf::u32 written = 0;
    r = s->Write(bytes.constData(), pf::u32(bytes.size()), &written);
    // A short write counts as a failure even when Write itself reports success.
    return pf::failed(r) ? r : (written == pf::u32(bytes.size()) ? pf::S_OK : pf::E_FAIL);
}

// An empty stream and a failed open both return no bytes; result tells them apart.
inline QByteArray getStream(pf::IStorage *storage, const QString &name, pf::HResult *result = nullptr)
{
    Ref<pf::IStream> s;
    pf::HResult r = storage->OpenStream(name, kRead, out(s));
    QByteArray bytes;
    if (pf::succeeded(r)) {
        pf::StatStg st;
        r = s->Stat(&st, pf::STATFLAG_NONAME);
        bytes.resize(qsizetype(st.size));
        pf::u32 got = 0;
        if (pf::succeeded(r))
            r = s->Read(bytes.data(), pf::u32(bytes.size()), &got);
        bytes.resize(got);
    }
    if (result)
        *result = r;
    return bytes;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Bytes that differ from position to position, so a misplaced sector shows.
inline QByteArray patternBytes(qsizetype size, quint32 seed = 1)
{
    QByteArray b(size, Qt::Uninitialized);
    // Adding 1 starts seed 0 from 1, since an xorshift state of 0 would stay 0. From 1 the three
    // steps give 0x2001, 0x2001 and 0x42021, so the first byte is 0x21.
    quint32 x = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x & 0xFF);
    }
    return b;
}

} // namespace vrtest
