#include "platform/login/LoginStore.h"

#include "interfaces/RecorderInterfaces.h"
#include "platform/com/ComPtr.h"
#include "platform/crypto/DataProtection.h"
#include "platform/storage/MemoryStream.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QLoggingCategory>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcLogin, "velunor.login")

namespace pf::login {

namespace {

constexpr char kTag[] = "VLS1";
constexpr u32 kVersion = 1;
// A saved block: absent, the recorder's own (password-protected) bytes, or
// bytes enciphered for this user.
constexpr u8 kBlockNone = 0, kBlockRecorder = 1, kBlockUser = 2;
// Nothing the store saves is larger; a bigger length is a damaged stream.
constexpr u32 kMostBytes = 64u * 1024 * 1024;

struct Login
{
    Guid id;
    u32 kind = login_kind::Login;
    u32 on = 0;
    QByteArray name;
    QByteArray script;
    QByteArray site;
    QByteArray data;
    QByteArray logout;
};

struct Book
{
    QList<Login> logins;
    QHash<Guid, int> uses;
    bool dirty = false;

    Login *find(const Guid &id)
    {
        auto it = std::find_if(logins.begin(), logins.end(), [&](const Login &l) { return l.id == id; });
        return it == logins.end() ? nullptr : &*it;
    }
};

Book &book()
{
    static Book b;
    return b;
}

Guid guidAt(const u8 *bytes)
{
    return Guid::fromBytes(bytes);
}

QByteArray fieldText(const char *field, int room)
{
    return QByteArray(field, int(qstrnlen(field, size_t(room))));
}

void putText(char *field, int room, const QByteArray &text)
{
    std::memset(field, 0, size_t(room));
    std::memcpy(field, text.constData(), size_t(std::min<qsizetype>(text.size(), room - 1)));
}

QByteArray readAll(IStream *stream)
{
    QByteArray bytes;
    char chunk[4096];
    for (;;) {
        u32 got = 0;
        if (failed(stream->Read(chunk, sizeof chunk, &got)) || got == 0)
            break;
        bytes.append(chunk, got);
    }
    return bytes;
}

HResult writeAll(IStream *stream, const QByteArray &bytes)
{
    u32 written = 0;
    const HResult r = stream->Write(bytes.constData(), u32(bytes.size()), &written);
    return failed(r) ? r : written == u32(bytes.size()) ? S_OK : STG_E_WRITEFAULT;
}

void fillRecord(const Login &l, const Book &b, LoginStoreRecord *record)
{
    const u32 search = record->searchKey;
    *record = LoginStoreRecord();
    record->searchKey = search;
    record->kind = l.kind;
    record->on = l.on;
    record->refCount = u32(std::max(0, b.uses.value(l.id)));
    std::memcpy(record->id, l.id.bytes().data(), 16);
    putText(record->name, kLoginTextSize, l.name);
    putText(record->site, int(sizeof record->site), l.site);
    putText(record->script, kLoginTextSize, l.script);
}

bool sameSite(const QUrl &a, const QUrl &b)
{
    const auto web = [](const QUrl &u) {
        return u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https");
    };
    // The site is the origin: scheme, host and port.
    return web(a) && web(b) && a.scheme() == b.scheme() && !a.host().isEmpty()
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// ---- the saved form

void writeBlock(QDataStream &out, const QByteArray &recording)
{
    if (recording.isEmpty()) {
        out << kBlockNone << u32(0);
        return;
    }
    if (isProtectedRecording(recording)) {
        out << kBlockRecorder << u32(recording.size());
        out.writeRawData(recording.constData(), int(recording.size()));
        return;
    }
    const std::optional<QByteArray> sealed = crypto::protectData(recording);
    if (!sealed) {
        // Never in the clear: without the user's key the data is not kept.
        qCWarning(lcLogin) << "a recorded login's data could not be enciphered and was not saved";
        out << kBlockNone << u32(0);
        return;
    }
    out << kBlockUser << u32(sealed->size());
    out.writeRawData(sealed->constData(), int(sealed->size()));
}

bool readBytes(QDataStream &in, QByteArray *bytes)
{
    u32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok || length > kMostBytes || length > u32(in.device()->bytesAvailable()))
        return false;
    bytes->resize(qsizetype(length));
    return in.readRawData(bytes->data(), int(length)) == int(length);
}

bool readBlock(QDataStream &in, QByteArray *recording)
{
    u8 form = 0;
    in >> form;
    QByteArray bytes;
    if (in.status() != QDataStream::Ok || form > kBlockUser || !readBytes(in, &bytes))
        return false;
    recording->clear();
    if (form == kBlockRecorder) {
        *recording = bytes;
    } else if (form == kBlockUser) {
        // Another user's (or a lost key's) data: the login stays, unplayable.
        if (const std::optional<QByteArray> plain = crypto::unprotectData(bytes))
            *recording = *plain;
        else
            qCWarning(lcLogin) << "a recorded login's data does not open for this user";
    }
    return true;
}

bool readText(QDataStream &in, QByteArray *text)
{
    return readBytes(in, text) && text->size() < kLoginTextSize * 8;
}

// ---- the objects of a login

class CLoginObject final : public ILoginPlayer, public ILogoutPlayer, public RefCounted
{
public:
    explicit CLoginObject(const Guid &id)
        : RefCounted(0)
        , m_id(id)
    {
    }

    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // Only a login with a recorded logout has a logout player.
        const Login *l = book().find(m_id);
        if (iid == IID_ILogoutPlayer && !(l && !l->logout.isEmpty())) {
            if (out)
                *out = nullptr;
            return out ? E_NOINTERFACE : E_INVALIDARG;
        }
        return queryInterfaceTable(static_cast<ILoginPlayer *>(this), iid, out,
            { interfaceEntry<ILoginPlayer>(IID_ILoginPlayer, this),
                interfaceEntry<ILogoutPlayer>(IID_ILogoutPlayer, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult Play(IWebView *view, IRecorderService *recorder, int) override
    {
        Login *l = book().find(m_id);
        if (!l || !view || !recorder)
            return E_INVALIDARG;
        const HResult r = play(l->data, view, recorder);
        if (succeeded(r) && l->on != 1) {
            l->on = 1;
            book().dirty = true;
        }
        return r;
    }

    HResult Bind(IUnknown *previewer) override
    {
        m_previewer = ComPtr<IUnknown>(previewer);
        return S_OK;
    }

    HResult Run(int, int, int) override
    {
        Login *l = book().find(m_id);
        if (!l || l->logout.isEmpty() || !m_previewer)
            return E_UNEXPECTED;
        void *service = nullptr;
        void *view = nullptr;
        m_previewer->QueryInterface(IID_IRecorderService, &service);
        m_previewer->QueryInterface(IID_ILoginWebView, &view);
        // Both are IUnknown at their start, as every interface is.
        auto keepService = ComPtr<IUnknown>::adopt(static_cast<IUnknown *>(service));
        auto keepView = ComPtr<IUnknown>::adopt(static_cast<IUnknown *>(view));
        if (!service || !view)
            return E_NOINTERFACE;
        const HResult r
            = play(l->logout, static_cast<IWebView *>(view), static_cast<IRecorderService *>(service));
        if (succeeded(r) && l->on != 0) {
            l->on = 0;
            book().dirty = true;
        }
        return r;
    }

private:
    static HResult play(const QByteArray &recording, IWebView *view, IRecorderService *recorder)
    {
        if (recording.isEmpty())
            return E_UNEXPECTED;
        IRecorderSession *raw = nullptr;
        if (failed(recorder->CreateSession(&raw)) || !raw)
            return E_FAIL;
        auto session = ComPtr<IRecorderSession>::adopt(raw);
        ComPtr<IStream> data = createMemoryStream(recording);
        if (!data)
            return E_OUTOFMEMORY;
        // No password given: a protected recording makes the recorder ask,
        // and a wrong or cancelled one plays nothing.
        if (const HResult r = session->SetData(data.get(), nullptr); failed(r))
            return r;
        return session->Play(view, 0);
    }

    Guid m_id;
    ComPtr<IUnknown> m_previewer;
};

} // namespace

bool isProtectedRecording(const QByteArray &recording)
{
    RecordingHeader h;
    if (recording.size() < qsizetype(sizeof h))
        return false;
    std::memcpy(&h, recording.constData(), sizeof h);
    return qFromLittleEndian(h.protection) == u32(recording_protection::Password);
}

CLoginStore::CLoginStore()
    : RefCounted(0)
{
}

HResult CLoginStore::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(
        static_cast<ILoginStore *>(this), iid, out, { interfaceEntry<ILoginStore>(IID_ILoginStore, this) });
}

void CLoginStore::resetBook()
{
    book() = Book();
}

QByteArray CLoginStore::formatVersionTag()
{
    return QByteArray(kTag);
}

HResult CLoginStore::AddLogin(LoginStoreRecord *record, IStream *data)
{
    if (!record || !data)
        return E_INVALIDARG;
    Login l;
    l.id = Guid::createNew();
    l.name = fieldText(record->name, kLoginTextSize);
    l.script = fieldText(record->script, kLoginTextSize);
    l.site = fieldText(record->site, int(sizeof record->site));
    l.data = readAll(data);
    if (l.name.isEmpty() || l.data.isEmpty())
        return E_INVALIDARG;
    std::memcpy(record->id, l.id.bytes().data(), 16);
    book().logins.append(std::move(l));
    book().dirty = true;
    return S_OK;
}

HResult CLoginStore::AddLogout(const LogoutStoreRecord *record, IStream *data)
{
    if (!record || !data)
        return E_INVALIDARG;
    Login *l = book().find(guidAt(record->login));
    if (!l)
        return E_INVALIDARG;
    QByteArray logout = readAll(data);
    if (logout.isEmpty())
        return E_INVALIDARG;
    l->logout = std::move(logout);
    l->kind = login_kind::WithLogout;
    book().dirty = true;
    return S_OK;
}

HResult CLoginStore::AddLoginUse(const u8 *id)
{
    if (!id)
        return E_INVALIDARG;
    ++book().uses[guidAt(id)];
    return S_OK;
}

HResult CLoginStore::RemoveLoginUse(const u8 *id)
{
    if (!id)
        return E_INVALIDARG;
    auto it = book().uses.find(guidAt(id));
    if (it == book().uses.end())
        return S_FALSE;
    if (--*it <= 0)
        book().uses.erase(it);
    return S_OK;
}

HResult CLoginStore::TranslateLoginId(u8 *id)
{
    // Ids never change here: known ids answer as they are.
    return id && book().find(guidAt(id)) ? S_OK : E_FAIL;
}

HResult CLoginStore::RemoveLogin(const u8 *id)
{
    if (!id)
        return E_INVALIDARG;
    const Guid g = guidAt(id);
    const qsizetype removed = book().logins.removeIf([&](const Login &l) { return l.id == g; });
    if (removed == 0)
        return E_INVALIDARG;
    book().dirty = true;
    return S_OK;
}

HResult CLoginStore::RemoveLogout(const u8 *id)
{
    Login *l = id ? book().find(guidAt(id)) : nullptr;
    if (!l)
        return E_INVALIDARG;
    l->logout.clear();
    l->kind = login_kind::Login;
    book().dirty = true;
    return S_OK;
}

HResult CLoginStore::FindLoginForUrl(const char *url, u8 *id, int *value)
{
    if (!url || !id)
        return E_INVALIDARG;
    std::memset(id, 0, 16);
    if (value)
        *value = 0;
    const QUrl wanted(QString::fromUtf8(url));
    for (const Login &l : std::as_const(book().logins)) {
        if (!l.data.isEmpty() && sameSite(wanted, QUrl(QString::fromUtf8(l.site)))) {
            std::memcpy(id, l.id.bytes().data(), 16);
            return S_OK;
        }
    }
    return S_FALSE;
}

HResult CLoginStore::FindLoginByName(const LoginStoreRecord *record, int)
{
    if (!record || record->searchKey != kLoginSearchByName)
        return E_INVALIDARG;
    const QString name = QString::fromUtf8(fieldText(record->name, kLoginTextSize));
    for (const Login &l : std::as_const(book().logins))
        if (QString::fromUtf8(l.name).compare(name, Qt::CaseInsensitive) == 0)
            return S_OK;
    return S_FALSE;
}

int CLoginStore::GetLoginCount()
{
    return int(book().logins.size());
}

HResult CLoginStore::GetLoginObject(const Guid &iid, const u8 *id, void **out)
{
    if (!out || !id)
        return E_INVALIDARG;
    *out = nullptr;
    const Guid g = guidAt(id);
    if (!book().find(g))
        return E_INVALIDARG;
    const ComPtr<CLoginObject> object(new CLoginObject(g));
    return object->QueryInterface(iid, out);
}

HResult CLoginStore::GetLogin(LoginStoreRecord *record)
{
    const Login *l = record ? book().find(guidAt(record->id)) : nullptr;
    if (!l)
        return E_INVALIDARG;
    fillRecord(*l, book(), record);
    return S_OK;
}

HResult CLoginStore::GetLogins(LoginStoreRecord *records, int *count)
{
    if (!records || !count || *count < 0)
        return E_INVALIDARG;
    const int n = std::min(*count, int(book().logins.size()));
    for (int i = 0; i < n; ++i) {
        records[i] = LoginStoreRecord();
        fillRecord(book().logins[i], book(), &records[i]);
    }
    *count = n;
    return S_OK;
}

HResult CLoginStore::GetLoginData(const u8 *id, IStream **out, int)
{
    if (!out || !id)
        return E_INVALIDARG;
    *out = nullptr;
    const Login *l = book().find(guidAt(id));
    if (!l || l->data.isEmpty())
        return E_INVALIDARG;
    ComPtr<IStream> stream = createMemoryStream(l->data);
    if (!stream)
        return E_OUTOFMEMORY;
    *out = stream.detach();
    return S_OK;
}

HResult CLoginStore::LoadLoginDocument(const u8 *id, IRecorderSession *document, const char *password)
{
    if (!document)
        return E_INVALIDARG;
    IStream *raw = nullptr;
    if (const HResult r = GetLoginData(id, &raw, 0); failed(r))
        return r;
    auto data = ComPtr<IStream>::adopt(raw);
    return document->SetData(data.get(), password);
}

HResult CLoginStore::StoreLoginDocument(
    const u8 *id, IRecorderSession *document, int protection, const char *password)
{
    Login *l = id ? book().find(guidAt(id)) : nullptr;
    if (!l || !document)
        return E_INVALIDARG;
    IRecorderService *rawService = nullptr;
    if (failed(document->GetService(&rawService)) || !rawService)
        return E_UNEXPECTED;
    auto service = ComPtr<IRecorderService>::adopt(rawService);
    // The session writes with the service's defaults: the login's own mode
    // and the protection asked for, then the defaults as they were.
    int oldProtection = 0, oldMode = playback_mode::Visible, mode = playback_mode::Visible;
    service->GetDefaultProtection(&oldProtection);
    service->GetDefaultPlaybackMode(&oldMode);
    if (ComPtr<IStream> current = createMemoryStream(l->data))
        service->GetPlaybackMode(current.get(), &mode);
    service->SetDefaultProtection(protection == recording_protection::Password ? protection : 0);
    service->SetDefaultPlaybackMode(mode);
    IStream *raw = nullptr;
    const HResult r = document->GetData(&raw, password, 0);
    service->SetDefaultProtection(oldProtection);
    service->SetDefaultPlaybackMode(oldMode);
    if (failed(r) || !raw)
        return failed(r) ? r : E_FAIL;
    auto data = ComPtr<IStream>::adopt(raw);
    return SetLoginData(id, data.get(), 0);
}

int CLoginStore::GetScriptCount()
{
    // The store's scripts: the names its logins run, each once.
    QList<QByteArray> names;
    for (const Login &l : std::as_const(book().logins))
        if (!l.script.isEmpty() && !names.contains(l.script))
            names.append(l.script);
    return int(names.size());
}

HResult CLoginStore::GetScriptName(int index, char *buffer, int *size)
{
    if (!buffer || !size || *size <= 0)
        return E_INVALIDARG;
    QList<QByteArray> names;
    for (const Login &l : std::as_const(book().logins))
        if (!l.script.isEmpty() && !names.contains(l.script))
            names.append(l.script);
    if (index < 0 || index >= names.size())
        return E_INVALIDARG;
    putText(buffer, *size, names[index]);
    *size = int(std::min<qsizetype>(names[index].size(), *size - 1));
    return S_OK;
}

HResult CLoginStore::IsDirty()
{
    return book().dirty ? S_OK : S_FALSE;
}

HResult CLoginStore::Save(IStream *stream)
{
    if (!stream)
        return E_INVALIDARG;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData(kTag, 4);
        out << kVersion << u32(book().logins.size());
        for (const Login &l : std::as_const(book().logins)) {
            out.writeRawData(reinterpret_cast<const char *>(l.id.bytes().data()), 16);
            out << l.kind << l.on;
            for (const QByteArray *text : { &l.name, &l.script, &l.site }) {
                out << u32(text->size());
                out.writeRawData(text->constData(), int(text->size()));
            }
            writeBlock(out, l.data);
            writeBlock(out, l.logout);
        }
    }
    const HResult r = writeAll(stream, bytes);
    if (succeeded(r))
        book().dirty = false;
    return r;
}

HResult CLoginStore::Load(IStream *stream)
{
    if (!stream)
        return E_INVALIDARG;
    const QByteArray bytes = readAll(stream);
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    char tag[4] = {};
    u32 version = 0, count = 0;
    if (in.readRawData(tag, 4) != 4 || std::memcmp(tag, kTag, 4) != 0)
        return E_FAIL;
    in >> version >> count;
    if (in.status() != QDataStream::Ok || version != kVersion || count > u32(bytes.size()))
        return E_FAIL;
    // Read whole before anything changes: a damaged stream leaves the book.
    QList<Login> logins;
    for (u32 i = 0; i < count; ++i) {
        Login l;
        u8 id[16] = {};
        if (in.readRawData(reinterpret_cast<char *>(id), 16) != 16)
            return E_FAIL;
        l.id = Guid::fromBytes(id);
        in >> l.kind >> l.on;
        if (in.status() != QDataStream::Ok
            || (l.kind != login_kind::Login && l.kind != login_kind::WithLogout) || !readText(in, &l.name)
            || !readText(in, &l.script) || !readBytes(in, &l.site) || l.site.size() >= 2048
            || !readBlock(in, &l.data) || !readBlock(in, &l.logout))
            return E_FAIL;
        if (l.logout.isEmpty())
            l.kind = login_kind::Login;
        logins.append(std::move(l));
    }
    book().logins = std::move(logins);
    book().dirty = false;
    return S_OK;
}

HResult CLoginStore::UpdateLogin(const LoginStoreRecord *record)
{
    Login *l = record ? book().find(guidAt(record->id)) : nullptr;
    if (!l)
        return E_INVALIDARG;
    const QByteArray name = fieldText(record->name, kLoginTextSize);
    if (name.isEmpty())
        return E_INVALIDARG;
    l->name = name;
    l->script = fieldText(record->script, kLoginTextSize);
    if (record->kind == login_kind::Login)
        l->logout.clear();
    l->kind = l->logout.isEmpty() ? login_kind::Login : login_kind::WithLogout;
    book().dirty = true;
    return S_OK;
}

HResult CLoginStore::SetLoginData(const u8 *id, IStream *data, int)
{
    Login *l = id ? book().find(guidAt(id)) : nullptr;
    if (!l || !data)
        return E_INVALIDARG;
    QByteArray bytes = readAll(data);
    if (bytes.isEmpty())
        return E_INVALIDARG;
    l->data = std::move(bytes);
    book().dirty = true;
    return S_OK;
}

HResult CLoginStore::ResetLoginOn(const u8 *id, int, int)
{
    Login *l = id ? book().find(guidAt(id)) : nullptr;
    if (!l)
        return E_INVALIDARG;
    if (l->on != 0) {
        l->on = 0;
        book().dirty = true;
    }
    return S_OK;
}

} // namespace pf::login
