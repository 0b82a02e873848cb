/*
 * Collects prototype objects in four lists and makes working objects by cloning them. Constructors
 * and operators store clones of their arguments, never the arguments themselves, so a kit does not
 * depend on how long those live. The Create methods walk one list from front to back, which makes
 * the order of adding the order of preference. Whatever they return belongs to the caller, as the
 * kit keeps no pointer to it.
 */
#include "archive/engine/ALToolKit.h"

namespace {

// Takes ownership of clone. A null is dropped, so the lists hold no null entries and the loops
// below can call through each pointer unchecked.
template <typename T> void appendClone(std::vector<std::unique_ptr<T>> &array, T *clone)
{
    if (clone)
        array.emplace_back(clone);
}

} // namespace

ALToolKit::ALToolKit() = default;

// Type -1 asks the prototype for a clone without naming a type. The constructor is not explicit,
// so a single compressor can be passed where a kit is expected.
ALToolKit::ALToolKit(const ALCompressor &c)
{
    appendClone(m_compressors, c.Clone(-1));
}

ALToolKit::ALToolKit(const ALDecompressor &d)
{
    appendClone(m_decompressors, d.Clone(-1));
}

ALToolKit::ALToolKit(const ALStorage &s)
{
    appendClone(m_storages, s.Clone("", -1));
}

ALToolKit::ALToolKit(const ALCrypto &c)
{
    appendClone(m_cryptos, c.Clone(-1));
}

// The lists hold unique_ptr and cannot be copied, so each prototype is cloned again.
ALToolKit::ALToolKit(const ALToolKit &other)
{
    copyFrom(other);
}

ALToolKit &ALToolKit::operator=(const ALToolKit &other)
{
    if (this != &other) {
        // All cloning happens in the local copy before this kit is touched; if a clone throws, the
        // kit keeps its old prototypes.
        ALToolKit copy(other);
        m_compressors = std::move(copy.m_compressors);
        m_decompressors = std::move(copy.m_decompressors);
        m_storages = std::move(copy.m_storages);
        m_cryptos = std::move(copy.m_cryptos);
    }
    return *this;
}

ALToolKit::~ALToolKit() = default;

// Appends without clearing, so the target must start out empty, as it does in the copy
// constructor. The order within each list is kept.
void ALToolKit::copyFrom(const ALToolKit &other)
{
    for (const auto &c : other.m_compressors)
        appendClone(m_compressors, c->Clone(-1));
    for (const auto &d : other.m_decompressors)
        appendClone(m_decompressors, d->Clone(-1));
    for (const auto &s : other.m_storages)
        appendClone(m_storages, s->Clone("", -1));
    for (const auto &c : other.m_cryptos)
        appendClone(m_cryptos, c->Clone(-1));
}

// Unlike a usual +, this changes the left operand and returns it. In a + b + c the first + builds
// a kit from two prototypes, and the second appends c to that same kit.
ALToolKit &ALToolKit::operator+(const ALCompressor &c)
{
    appendClone(m_compressors, c.Clone(-1));
    return *this;
}

ALToolKit &ALToolKit::operator+(const ALDecompressor &d)
{
    appendClone(m_decompressors, d.Clone(-1));
    return *this;
}

ALToolKit &ALToolKit::operator+(const ALStorage &s)
{
    appendClone(m_storages, s.Clone("", -1));
    return *this;
}

ALToolKit &ALToolKit::operator+(const ALCrypto &c)
{
    appendClone(m_cryptos, c.Clone(-1));
    return *this;
}

// A null from Clone means that this prototype does not serve the type, and the next one is asked.
// The result is null when none does.
ALCompressor *ALToolKit::CreateCompressor(int type) const
{
    for (const auto &p : m_compressors) {
        if (ALCompressor *c = p->Clone(type))
            return c;
    }
    return nullptr;
}

ALDecompressor *ALToolKit::CreateDecompressor(int type) const
{
    for (const auto &p : m_decompressors) {
        if (ALDecompressor *d = p->Clone(type))
            return d;
    }
    return nullptr;
}

ALCrypto *ALToolKit::CreateCryptoEngine(int type) const
{
    for (const auto &p : m_cryptos) {
        if (ALCrypto *c = p->Clone(type))
            return c;
    }
    return nullptr;
}

// Each storage prototype sees both name and type and may decline on either.
ALStorage *ALToolKit::CreateStorageObject(const char *name, int type) const
{
    for (const auto &p : m_storages) {
        if (ALStorage *s = p->Clone(name, type))
            return s;
    }
    return nullptr;
}

// A member operator+ needs a kit on its left, so two bare prototypes need free functions. The
// result of kit + b can be ignored because it appends to kit in place.
#define AL_KIT_PAIR(A, B)                                                                                    \
    ALToolKit operator+(const A &a, const B &b)                                                              \
    {                                                                                                        \
        ALToolKit kit(a);                                                                                    \
        kit + b;                                                                                             \
        return kit;                                                                                          \
    }
AL_KIT_PAIR(ALCompressor, ALCompressor)
AL_KIT_PAIR(ALCompressor, ALDecompressor)
AL_KIT_PAIR(ALCompressor, ALStorage)
AL_KIT_PAIR(ALCompressor, ALCrypto)
AL_KIT_PAIR(ALDecompressor, ALCompressor)
AL_KIT_PAIR(ALDecompressor, ALDecompressor)
AL_KIT_PAIR(ALDecompressor, ALStorage)
AL_KIT_PAIR(ALDecompressor, ALCrypto)
AL_KIT_PAIR(ALStorage, ALCompressor)
AL_KIT_PAIR(ALStorage, ALDecompressor)
AL_KIT_PAIR(ALStorage, ALStorage)
AL_KIT_PAIR(ALStorage, ALCrypto)
AL_KIT_PAIR(ALCrypto, ALCompressor)
AL_KIT_PAIR(ALCrypto, ALDecompressor)
AL_KIT_PAIR(ALCrypto, ALStorage)
AL_KIT_PAIR(ALCrypto, ALCrypto)
#undef AL_KIT_PAIR
