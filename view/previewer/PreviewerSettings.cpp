/*
 * Turns a settings record into its byte stream and back. encode appends the fields in order;
 * decode pulls them through a Reader, which checks lengths against what the Source says is left.
 * The byte-array decode wraps its data in a ByteSource and runs the same code as a host's stream.
 * Viewer states carry no length of their own, so both directions depend on stateSize matching what
 * was written.
 */
#include "view/previewer/PreviewerSettings.h"

#include <QtEndian>

#include <cstring>

namespace {

void put32(QByteArray &out, pf::u32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

class Reader
{
public:
    explicit Reader(previewer_settings::Source &source)
        : m_source(source)
    {
    }
    bool u32(pf::u32 *v)
    {
        char b[4];
        if (!m_source.read(b, 4))
            return false;
        *v = qFromLittleEndian<pf::u32>(b);
        return true;
    }
    bool bytes(qint64 n, QByteArray *out)
    {
        // The length is checked before the array is allocated, so a corrupt length does not cause
        // a huge allocation when the source knows its size.
        if (n < 0 || !fits(n, 1))
            return false;
        QByteArray data(qsizetype(n), '\0');
        if (n > 0 && !m_source.read(data.data(), qsizetype(n)))
            return false;
        if (out)
            *out = std::move(data);
        return true;
    }
    // Whether `count` records of `size` bytes can still be there.
    bool fits(qint64 count, qint64 size) const
    {
        // A source that cannot tell what is left passes this test; the caps in decode and the
        // failing read are then the limit. The 64-bit product cannot overflow for a 32-bit count
        // and the small sizes used here.
        const std::optional<qint64> left = m_source.left();
        return !left || count * size <= *left;
    }

private:
    previewer_settings::Source &m_source;
};

class ByteSource final : public previewer_settings::Source
{
public:
    explicit ByteSource(QByteArrayView data)
        : m_data(data)
    {
    }
    bool read(void *buffer, qsizetype count) override
    {
        // Compared by subtraction, so a large count cannot overflow a sum. A refused read leaves
        // the position where it was.
        if (count > m_data.size() - m_pos)
            return false;
        std::memcpy(buffer, m_data.data() + m_pos, size_t(count));
        m_pos += count;
        return true;
    }
    std::optional<qint64> left() const override { return m_data.size() - m_pos; }
    qsizetype pos() const { return m_pos; }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// The bytes of a listed type's state; -1 when it cannot be read past.
int stateSize(int type, bool oldForm)
{
    // The size depends on the form of the stream: type 1 takes 48 bytes in the old form and 52 in
    // the current one. Types 2, 8 and 16 have a known size only in the old form.
    switch (type) {
    case 1:
        return oldForm ? 48 : previewer_settings::kWebStateSize;
    case 4:
        return oldForm ? 4 : previewer_settings::kOleStateSize;
    case 64:
        return oldForm ? 0 : previewer_settings::kImageTextStateSize;
    case 2:
    case 8:
        return oldForm ? 4 : -1;
    case 16:
        return oldForm ? 60 : -1;
    case 32:
        return oldForm ? 0 : 4;
    default:
        return -1;
    }
}

bool isCurrentType(int type)
{
    return type == 1 || type == 4 || type == 64;
}

} // namespace

namespace previewer_settings {

// Writes the current form even for a record that was read from an old stream.
QByteArray encode(const PreviewerSettings &s)
{
    QByteArray out;
    put32(out, kMarker);
    put32(out, s.reserved);
    put32(out, pf::u32(s.associations.size()));
    for (const PreviewerAssociation &a : s.associations) {
        put32(out, pf::u32(a.extension.size()));
        out.append(a.extension);
        put32(out, pf::u32(a.type));
    }
    put32(out, pf::u32(s.viewers.size()));
    for (const PreviewerListedViewer &v : s.viewers)
        put32(out, pf::u32(v.type));
    put32(out, (s.askViewersFirst ? 1u : 0u) | (s.suppressScriptErrors ? 2u : 0u));
    put32(out, s.showShortcutsAsFiles ? 1 : 0);
    // Appended without a length, so each state must have exactly the size stateSize gives for its
    // type; otherwise decode reads the next state from the wrong place.
    for (const PreviewerListedViewer &v : s.viewers)
        out.append(v.state);
    return out;
}

pf::HResult decode(Source &source, PreviewerSettings *settings)
{
    // Filled locally and moved out at the end, so a failed read leaves the caller's settings as
    // they were.
    PreviewerSettings s;
    Reader r(source);
    pf::u32 first = 0;
    if (!r.u32(&first))
        return pf::E_FAIL;
    // The marker cannot be mistaken for an old stream's count: 65535 is above kMaxAssociations, so
    // no acceptable old stream starts with it.
    s.oldForm = first != kMarker;
    pf::u32 count = first;
    if (!s.oldForm && (!r.u32(&s.reserved) || !r.u32(&count)))
        return pf::E_FAIL;
    // An association row is at least its length and its type.
    if (count > kMaxAssociations || !r.fits(count, 8))
        return pf::E_FAIL;
    for (pf::u32 i = 0; i < count; ++i) {
        pf::u32 length = 0, type = 0;
        QByteArray extension;
        if (!r.u32(&length) || length > kMaxExtensionLength || !r.bytes(length, &extension) || !r.u32(&type))
            return pf::E_FAIL;
        // Rows for other types have been read in full by now and are dropped, which keeps the
        // position right for the next row.
        if (isCurrentType(int(type)))
            s.associations.push_back({ extension, int(type) });
    }
    pf::u32 viewers = 0;
    if (!r.u32(&viewers) || viewers > kMaxListedViewers || !r.fits(viewers, 4))
        return pf::E_FAIL;
    // The states come after the option words, so the types have to be remembered until then.
    std::vector<int> types;
    for (pf::u32 i = 0; i < viewers; ++i) {
        pf::u32 type = 0;
        if (!r.u32(&type))
            return pf::E_FAIL;
        types.push_back(int(type));
    }
    pf::u32 options = 0, shortcuts = 0;
    if (!r.u32(&options) || !r.u32(&shortcuts))
        return pf::E_FAIL;
    if (s.oldForm) {
        s.askViewersFirst = options != 0;
    } else {
        s.askViewersFirst = (options & 1) != 0;
        s.suppressScriptErrors = (options & 2) != 0;
    }
    s.showShortcutsAsFiles = shortcuts != 0;
    for (int type : types) {
        const int size = stateSize(type, s.oldForm);
        if (size < 0)
            return !s.oldForm && (type == 2 || type == 8 || type == 16) ? pf::E_OUTOFMEMORY : pf::E_FAIL;
        QByteArray state;
        if (!r.bytes(size, &state))
            return pf::E_FAIL;
        // An old stream's type 32 matches neither branch: it has no state bytes and leaves no
        // entry.
        if (isCurrentType(type))
            s.viewers.push_back({ type, state });
        else if (s.oldForm && (type == 2 || type == 8 || type == 16))
            s.viewers.push_back({ type, QByteArray() }); // read past; marks the image viewer's place
    }
    *settings = std::move(s);
    return pf::S_OK;
}

pf::HResult decode(QByteArrayView data, PreviewerSettings *settings, qsizetype *consumed)
{
    ByteSource source(data);
    const pf::HResult r = decode(source, settings);
    // Tells the caller where the record ended, so that data behind it can be read on. Settings
    // with no associations and no viewers use 24 bytes, six words.
    if (consumed)
        *consumed = pf::succeeded(r) ? source.pos() : 0;
    return r;
}

} // namespace previewer_settings
