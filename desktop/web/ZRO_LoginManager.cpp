#include "desktop/web/ZRO_LoginManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/web/LoginStore.h"
#include "interfaces/LoginInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/shell/IdList.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace {
constexpr int treeImage = 36;

const pf::u8 *idBytes(const QUuid &id, pf::u8 (&bytes)[16])
{
    const pf::Guid g = pf::Guid::fromQUuid(id);
    std::memcpy(bytes, g.bytes().data(), 16);
    return bytes;
}

QUuid uuidOf(const pf::u8 *bytes)
{
    return pf::Guid::fromBytes(bytes).toQUuid();
}

LoginRecord fromStore(const LoginStoreRecord &r)
{
    LoginRecord record;
    record.id = uuidOf(r.id);
    record.name = QString::fromUtf8(r.name, int(qstrnlen(r.name, kLoginTextSize)));
    record.script = QString::fromUtf8(r.script, int(qstrnlen(r.script, kLoginTextSize)));
    record.kind = int(r.kind);
    record.on = int(r.on);
    record.refCount = int(r.refCount);
    return record;
}

// Cut to the record's room, never in the middle of a character.
void putText(char *field, const QString &text)
{
    QString cut = text;
    QByteArray bytes = cut.toUtf8();
    while (bytes.size() > kLoginTextSize - 1) {
        cut.chop(1);
        bytes = cut.toUtf8();
    }
    std::memset(field, 0, kLoginTextSize);
    std::memcpy(field, bytes.constData(), std::size_t(std::min<qsizetype>(bytes.size(), kLoginTextSize - 1)));
}

// The previewer library's recorder, through a previewer made for the call;
// the previewer goes at once and only the service is held.
pf::ComPtr<IRecorderService> recorderService(bool offerLoginItems = false)
{
    pf::ComPtr<IPreviewer> previewer;
    if (pf::failed(
            pf::com::ClassRegistry::instance().createInstance(CLSID_VelunorViewer, IID_IPreviewer, previewer))
        || !previewer)
        return {};
    // The recorder wizard may store logins once a store exists.
    if (offerLoginItems)
        previewer->SetHostFeatures(0, 4);
    return previewer.queryInterface<IRecorderService>(IID_IRecorderService);
}

// The store's logins as the pages read them, with the previewer's recorder
// for the recorded data.
class LoginBook final : public ILoginBook
{
public:
    explicit LoginBook(ILoginStore *store)
        : m_store(store)
    {
    }

    bool Refresh() override { return pf::succeeded(m_store->Refresh()); }
    QList<LoginRecord> GetLogins() override
    {
        QList<LoginRecord> list;
        for (const LoginStoreRecord &r : fetchLogins(m_store))
            list.append(fromStore(r));
        return list;
    }
    bool GetLogin(LoginRecord &record) override
    {
        LoginStoreRecord r;
        idBytes(record.id, r.id);
        if (pf::failed(m_store->GetLogin(&r)))
            return false;
        record = fromStore(r);
        return true;
    }
    bool FindLoginByName(const QString &name) override
    {
        LoginStoreRecord r;
        putText(r.name, name);
        r.searchKey = kLoginSearchByName;
        return m_store->FindLoginByName(&r, 0) == pf::S_OK;
    }
    bool RemoveLogin(const QUuid &id) override
    {
        pf::u8 b[16];
        return pf::succeeded(m_store->RemoveLogin(idBytes(id, b)));
    }
    bool RemoveLogout(const QUuid &id) override
    {
        pf::u8 b[16];
        return pf::succeeded(m_store->RemoveLogout(idBytes(id, b)));
    }
    bool UpdateLogin(const LoginRecord &record) override
    {
        LoginStoreRecord r;
        idBytes(record.id, r.id);
        putText(r.name, record.name);
        putText(r.script, record.script);
        r.kind = pf::u32(record.kind);
        return pf::succeeded(m_store->UpdateLogin(&r));
    }
    bool ResetLoginOn(const QUuid &id) override
    {
        pf::u8 b[16];
        return pf::succeeded(m_store->ResetLoginOn(idBytes(id, b), 0, 0));
    }
    QStringList ScriptNames() override
    {
        QStringList names;
        const int count = m_store->GetScriptCount();
        for (int i = 0; i < count; ++i) {
            char buffer[kLoginTextSize] = {};
            int size = kLoginTextSize;
            if (pf::succeeded(m_store->GetScriptName(i, buffer, &size)))
                names << QString::fromUtf8(buffer);
        }
        return names;
    }
    bool GetDataState(const QUuid &id, bool &isProtected, bool &silent) override
    {
        const QByteArray data = loginData(id);
        RecordingHeader h;
        if (data.size() < qsizetype(sizeof h))
            return false;
        std::memcpy(&h, data.constData(), sizeof h);
        isProtected = qFromLittleEndian(h.protection) == pf::u32(recording_protection::Password);
        silent = (qFromLittleEndian(h.playbackMode) & pf::u32(playback_mode::Silent)) != 0;
        return true;
    }
    bool AskPassword(QWidget *owner, const QUuid &id, const QString &prompt, QString &password) override
    {
        pf::ComPtr<IRecorderService> service = recorderService();
        pf::ComPtr<pf::IStream> data = dataStream(id);
        if (!service || !data)
            return false;
        char buffer[kLoginTextSize] = {};
        const bool ok = pf::succeeded(service->AskPassword(
            owner, data.get(), prompt.toUtf8().constData(), buffer, kLoginTextSize, 0, 0));
        password = ok ? QString::fromUtf8(buffer) : QString();
        std::memset(buffer, 0, sizeof buffer);
        return ok;
    }
    bool Recode(const QUuid &id, bool silent, bool isProtected, const QString &oldPassword,
        const QString &newPassword) override
    {
        pf::ComPtr<IRecorderService> service = recorderService();
        pf::ComPtr<pf::IStream> data = dataStream(id);
        pf::ComPtr<pf::IStream> out = pf::createMemoryStream();
        if (!service || !data || !out)
            return false;
        if (pf::failed(service->ChangeProtection(data.get(), out.get(),
                silent ? playback_mode::Silent : playback_mode::Visible,
                isProtected ? recording_protection::Password : recording_protection::None,
                oldPassword.toUtf8().constData(), newPassword.toUtf8().constData())))
            return false;
        out->Seek(0, 0, nullptr);
        pf::u8 b[16];
        return pf::succeeded(m_store->SetLoginData(idBytes(id, b), out.get(), 0));
    }
    bool LoadForms(const QUuid &id, const QString &password, QList<LoginForm> &forms) override
    {
        forms.clear();
        pf::ComPtr<IRecorderSession> session = loadedSession(id, password);
        int count = 0;
        if (!session || pf::failed(session->GetFormCount(&count)))
            return false;
        for (int i = 0; i < count; ++i) {
            int n = 0;
            FieldEntry *fields = nullptr;
            if (pf::failed(session->GetFormFields(i, &n, &fields, 0)))
                continue;
            LoginForm form;
            for (int k = 0; k < n && fields; ++k)
                form.append({ fields[k].elementIndex, QString::fromUtf8(fields[k].name),
                    QString::fromUtf8(fields[k].type), QString::fromUtf8(fields[k].value), fields[k].number,
                    false });
            pf::shell::shellFree(fields);
            forms.append(form);
        }
        return true;
    }
    bool StoreForms(
        const QUuid &id, const QList<LoginForm> &forms, bool isProtected, const QString &password) override
    {
        pf::ComPtr<IRecorderSession> session = loadedSession(id, password);
        if (!session)
            return false;
        for (qsizetype i = 0; i < forms.size(); ++i) {
            std::vector<QByteArray> texts;
            std::vector<FieldEntry> entries;
            texts.reserve(std::size_t(forms[i].size()) * 3);
            for (const LoginField &f : forms[i]) {
                texts.push_back(f.name.toUtf8());
                texts.push_back(f.type.toUtf8());
                texts.push_back(f.value.toUtf8());
                entries.push_back({ f.number, texts[texts.size() - 3].constData(),
                    texts[texts.size() - 2].constData(), texts.back().constData(), f.numeric });
            }
            if (pf::failed(session->SetFormFields(int(i), int(entries.size()), entries.data(), 0)))
                return false;
        }
        pf::u8 b[16];
        return pf::succeeded(m_store->StoreLoginDocument(idBytes(id, b), session.get(),
            isProtected ? recording_protection::Password : recording_protection::None,
            password.toUtf8().constData()));
    }

private:
    QByteArray loginData(const QUuid &id) const
    {
        pf::ComPtr<pf::IStream> data = dataStream(id);
        QByteArray bytes;
        char chunk[4096];
        pf::u32 got = 0;
        while (data && pf::succeeded(data->Read(chunk, sizeof chunk, &got)) && got > 0)
            bytes.append(chunk, got);
        return bytes;
    }
    pf::ComPtr<pf::IStream> dataStream(const QUuid &id) const
    {
        pf::u8 b[16];
        pf::IStream *raw = nullptr;
        if (pf::failed(m_store->GetLoginData(idBytes(id, b), &raw, 0)))
            return {};
        return pf::ComPtr<pf::IStream>::adopt(raw);
    }
    pf::ComPtr<IRecorderSession> loadedSession(const QUuid &id, const QString &password) const
    {
        pf::ComPtr<IRecorderService> service = recorderService();
        IRecorderSession *raw = nullptr;
        if (!service || pf::failed(service->CreateSession(&raw)) || !raw)
            return {};
        auto session = pf::ComPtr<IRecorderSession>::adopt(raw);
        pf::u8 b[16];
        if (pf::failed(
                m_store->LoadLoginDocument(idBytes(id, b), session.get(), password.toUtf8().constData())))
            return {};
        return session;
    }

    ILoginStore *m_store;
};

void fillMenu(ILoginStore *store, pf::ui::Menu *menu, unsigned first, unsigned last, bool logout)
{
    namespace mf = pf::ui::mf;
    menu->clear();
    const std::vector<LoginStoreRecord> records = fetchLogins(store);
    if (records.empty()) {
        menu->append(mf::STRING | mf::GRAYED, first, pf::StringTable::text(IDS_LOGIN_NO_LOGINS));
        return;
    }
    unsigned i = 0;
    for (; i < records.size() && first + i <= last; ++i) {
        const LoginStoreRecord &r = records[i];
        pf::u32 flags = mf::STRING | (r.on ? mf::CHECKED : 0);
        if (logout && !r.on && r.kind != login_kind::WithLogout)
            flags |= mf::GRAYED;
        menu->append(flags, first + i, QString::fromUtf8(r.name, int(qstrnlen(r.name, kLoginTextSize))));
    }
    if (i < records.size())
        menu->append(mf::STRING | mf::GRAYED, first + i, pf::StringTable::text(IDS_LOGIN_TOO_MANY));
}

CZRO_LoginManager::PagesFactory &pagesFactory()
{
    static CZRO_LoginManager::PagesFactory factory;
    return factory;
}
} // namespace

void CZRO_LoginManager::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

void CZRO_LoginManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (!m_pages && pagesFactory())
        m_pages = pagesFactory()(this, dialog);
}

bool CZRO_LoginManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    return notifyOwnPages(m_pages.get(), dialog, page, activated);
}

void CZRO_LoginManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    removeOwnPages(m_pages.get(), dialog, pagesRemoved);
    m_pages.reset();
    CManagerObject::ReleasePropertyPages(dialog, true);
}

CZRO_LoginManager::CZRO_LoginManager(const DesktopServices &services)
    : CManagerObject(ObjectType::LoginManager, services)
{
}

CZRO_LoginManager::~CZRO_LoginManager() = default;

bool CZRO_LoginManager::Attach(CZRO_BaseObject *parent)
{
    if (!CManagerObject::Attach(parent))
        return false;
    pf::ComPtr<ILoginStore> store;
    if (pf::failed(createLoginStore(store)) || !store) {
        prompts().error({ .text = pf::StringTable::text(IDS_LOGIN_STORE_MISSING),
            .textId = IDS_LOGIN_STORE_MISSING,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_ERROR),
            .captionId = IDS_VELUNOR_DESKTOP_ERROR });
        return false;
    }
    m_store = std::move(store);
    m_book = std::make_unique<LoginBook>(m_store.get());
    // The recorder is asked for again whenever a login's data is read, so a
    // run without the previewer library still lists and saves its logins.
    recorderService(true);
    return true;
}

void CZRO_LoginManager::ClearLogins()
{
    if (!m_store)
        return;
    const std::vector<LoginStoreRecord> previous = fetchLogins(m_store.get());
    for (const LoginStoreRecord &r : previous)
        m_store->RemoveLogin(r.id);
    if (!previous.empty()) {
        // Saved nowhere: the emptied store is the next desktop's unchanged state.
        pf::ComPtr<pf::IStream> scratch = pf::createMemoryStream();
        m_store->Save(scratch.get());
    }
}

bool CZRO_LoginManager::IsModified(bool) const
{
    return m_store && m_store->IsDirty() == pf::S_OK;
}

int CZRO_LoginManager::loginCount() const
{
    return m_store ? m_store->GetLoginCount() : 0;
}

void CZRO_LoginManager::FillLoginMenu(pf::ui::Menu *menu, unsigned first, unsigned last) const
{
    if (menu)
        fillMenu(m_store.get(), menu, first, last, false);
}

void CZRO_LoginManager::FillLogoutMenu(pf::ui::Menu *menu, unsigned first, unsigned last) const
{
    if (menu)
        fillMenu(m_store.get(), menu, first, last, true);
}

int CZRO_LoginManager::FindLoginForUrl(const QString &url, QUuid *id) const
{
    if (id)
        *id = QUuid();
    if (!m_store)
        return 0;
    pf::u8 found[16] = {};
    int value = 0;
    if (m_store->FindLoginForUrl(url.toUtf8().constData(), found, &value) != pf::S_OK)
        return value;
    if (id)
        *id = uuidOf(found);
    return value;
}

bool CZRO_LoginManager::PlayLogin(int index, pf::IUnknown *previewer)
{
    if (!previewer || index < 0 || index >= loginCount())
        return false;
    const std::vector<LoginStoreRecord> records = fetchLogins(m_store.get());
    return index < int(records.size()) && PlayLoginById(uuidOf(records[std::size_t(index)].id), previewer);
}

bool CZRO_LoginManager::PlayLoginById(const QUuid &id, pf::IUnknown *previewer)
{
    if (!m_store || !previewer || id.isNull())
        return false;
    pf::u8 b[16];
    void *raw = nullptr;
    if (pf::failed(m_store->GetLoginObject(IID_ILoginPlayer, idBytes(id, b), &raw)) || !raw)
        return false;
    auto player = pf::ComPtr<ILoginPlayer>::adopt(static_cast<ILoginPlayer *>(raw));
    void *view = nullptr;
    previewer->QueryInterface(IID_ILoginWebView, &view);
    // Every interface is IUnknown at its start.
    auto keepView = pf::ComPtr<pf::IUnknown>::adopt(static_cast<pf::IUnknown *>(view));
    auto recorder = pf::queryInterface<IRecorderService>(previewer, IID_IRecorderService);
    return view && recorder && pf::succeeded(player->Play(static_cast<IWebView *>(view), recorder.get(), 0));
}

void CZRO_LoginManager::Logout(int index, pf::IUnknown *previewer)
{
    if (!m_store || index < 0 || index >= loginCount())
        return;
    const std::vector<LoginStoreRecord> records = fetchLogins(m_store.get());
    if (index >= int(records.size()))
        return;
    const pf::u8 *id = records[std::size_t(index)].id;
    void *raw = nullptr;
    if (pf::failed(m_store->GetLoginObject(IID_ILogoutPlayer, id, &raw)) || !raw) {
        m_store->ResetLoginOn(id, 0, 0);
        return;
    }
    auto logout = pf::ComPtr<ILogoutPlayer>::adopt(static_cast<ILogoutPlayer *>(raw));
    logout->Bind(previewer);
    // Without a page to play it in the login still counts as logged out.
    if (pf::failed(logout->Run(0, 0, 0)))
        m_store->ResetLoginOn(id, 0, 0);
}

int CZRO_LoginManager::GetImageIndex(bool) const
{
    return treeImage;
}

void CZRO_LoginManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        pf::ComPtr<pf::IStream> memory = pf::createMemoryStream();
        // The store's result is not the stream's: its length is written anyway.
        if (m_store && memory)
            m_store->Save(memory.get());
        const QByteArray bytes = memory ? pf::memoryStreamBytes(memory.get()) : QByteArray();
        ar << pf::u32(bytes.size());
        if (!bytes.isEmpty())
            ar.Write(bytes.constData(), pf::u32(bytes.size()));
        return;
    }
    pf::u32 length = 0;
    ar >> length;
    if (length == 0)
        return;
    const QByteArray bytes = ar.readBytes(length);
    pf::ComPtr<pf::IStream> memory = pf::createMemoryStream(bytes);
    if (m_store && memory && pf::failed(m_store->Load(memory.get())))
        throw pf::ArchiveException(pf::ArchiveException::badSchema);
}
