#pragma once
// Repeatable test contents: the same seed gives the same bytes on every run.

#include <QByteArray>

#include <initializer_list>
#include <random>

namespace vrtest {

// Bytes no coder finds anything in.
inline QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(rng());
    return b;
}

// Words drawn from a small vocabulary: compresses like prose.
inline QByteArray wordBytes(int size, unsigned seed, std::initializer_list<const char *> words)
{
    std::mt19937 rng(seed);
    QByteArray b;
    b.reserve(size + 16);
    while (b.size() < size)
        b += words.begin()[rng() % words.size()];
    b.truncate(size);
    return b;
}

} // namespace vrtest
