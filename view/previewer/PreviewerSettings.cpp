#include "view/previewer/PreviewerSettings.h"

#include <QtEndian>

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
    explicit Reader(QByteArrayView data)
        : m_data(data)
    {
    }
    bool u32(pf::u32 *v)
    {
        if (left() < 4)
            return false;
        *v = qFromLittleEndian<pf::u32>(m_data.data() + m_pos);
        m_pos += 4;
        return true;
    }
    bool bytes(qsizetype n, QByteArray *out)
    {
        if (n < 0 || n > left())
            return false;
        if (out)
            *out = m_data.sliced(m_pos, n).toByteArray();
        m_pos += n;
        return true;
    }
    // A count of records of at least `minSize` bytes each that can still be there.
    bool count(pf::u32 *v, qsizetype minSize) { return u32(v) && qint64(*v) * minSize <= left(); }
    qsizetype left() const { return m_data.size() - m_pos; }
    qsizetype pos() const { return m_pos; }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// The bytes of a listed type's state; -1 when it cannot be read past.
int stateSize(int type, bool oldForm)
{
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
    for (const PreviewerListedViewer &v : s.viewers)
        out.append(v.state);
    return out;
}

pf::HResult decode(QByteArrayView data, PreviewerSettings *settings, qsizetype *consumed)
{
    if (consumed)
        *consumed = 0;
    PreviewerSettings s;
    Reader r(data);
    pf::u32 first = 0;
    if (!r.u32(&first))
        return pf::E_FAIL;
    s.oldForm = first != kMarker;
    pf::u32 count = first;
    if (!s.oldForm && (!r.u32(&s.reserved) || !r.u32(&count)))
        return pf::E_FAIL;
    // An association row is at least its length and its type.
    if (qint64(count) * 8 > r.left())
        return pf::E_FAIL;
    for (pf::u32 i = 0; i < count; ++i) {
        pf::u32 length = 0, type = 0;
        QByteArray extension;
        if (!r.u32(&length) || !r.bytes(qsizetype(length), &extension) || !r.u32(&type))
            return pf::E_FAIL;
        if (isCurrentType(int(type)))
            s.associations.push_back({ extension, int(type) });
    }
    pf::u32 viewers = 0;
    if (!r.count(&viewers, 4))
        return pf::E_FAIL;
    std::vector<int> types;
    for (pf::u32 i = 0; i < viewers; ++i) {
        pf::u32 type = 0;
        r.u32(&type);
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
        if (isCurrentType(type))
            s.viewers.push_back({ type, state });
        else if (s.oldForm && (type == 2 || type == 8 || type == 16))
            s.viewers.push_back({ type, QByteArray() }); // read past; marks the image viewer's place
    }
    if (consumed)
        *consumed = r.pos();
    *settings = std::move(s);
    return pf::S_OK;
}

} // namespace previewer_settings
