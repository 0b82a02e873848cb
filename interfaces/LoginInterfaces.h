#pragma once
// The store of recorded web logins as its callers see it: the object of
// class {3BE8D0E5-3608-494B-8B17-F1A263F3FC38} (libSigmanor.so, created by
// CLSID) answers ILoginStore; each login hands out an ILoginPlayer and, with
// a recorded logout, an ILogoutPlayer. The desktop, the links library and
// the recorder wizard include this header without linking the library.
//
// Header only, plain abstract classes; slots are declaration order and must
// not move (the reserved ones keep the places of operations nobody calls).
// Texts cross as UTF-8. Threading: the host's UI thread only.

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"
#include "platform/com/Module.h"

#include <algorithm>
#include <vector>

class IWebView;
class IRecorderService;
class IRecorderSession;

namespace pf {
class IStream;
}

// Not inline: internal linkage, so no library exports these ids.
// {3BE8D0E5-3608-494B-8B17-F1A263F3FC38}
constexpr pf::Guid CLSID_LoginStore { 0x3BE8D0E5, 0x3608, 0x494B, 0x8B, 0x17, 0xF1, 0xA2, 0x63, 0xF3, 0xFC,
    0x38 };
// {553B5C1B-365E-4488-881F-67F013B6456A}
constexpr pf::Guid IID_ILoginStore { 0x553B5C1B, 0x365E, 0x4488, 0x88, 0x1F, 0x67, 0xF0, 0x13, 0xB6, 0x45,
    0x6A };
// {57654554-43BA-418D-9968-442BE2B7401B}
constexpr pf::Guid IID_ILoginPlayer { 0x57654554, 0x43BA, 0x418D, 0x99, 0x68, 0x44, 0x2B, 0xE2, 0xB7, 0x40,
    0x1B };
// {BD9F99B2-DE19-46B9-A511-9743CA5F6552}
constexpr pf::Guid IID_ILogoutPlayer { 0xBD9F99B2, 0xDE19, 0x46B9, 0xA5, 0x11, 0x97, 0x43, 0xCA, 0x5F, 0x65,
    0x52 };

// The web view a previewer hands on (IWebView's id).
constexpr pf::Guid IID_ILoginWebView { 0x61024B61, 0x690E, 0x4A50, 0x94, 0x17, 0x6C, 0xA7, 0x93, 0x2B, 0xAD,
    0x83 };

namespace login_kind {
inline constexpr pf::u32 Login = 1;
inline constexpr pf::u32 WithLogout = 2;
} // namespace login_kind

inline constexpr int kLoginTextSize = 260;
inline constexpr pf::u32 kLoginSearchByName = 2;

// One login as the store hands it out and takes it in (2600 bytes).
struct LoginStoreRecord
{
    pf::u32 kind = login_kind::Login;
    pf::u32 on = 0;
    pf::u32 refCount = 0;
    pf::u8 id[16] {};
    char name[kLoginTextSize] {};
    // The store's own: the address the login was recorded on.
    char site[2048] {};
    char script[kLoginTextSize] {};
    pf::u32 searchKey = 0;
};
static_assert(sizeof(LoginStoreRecord) == 2600);

// What the recorder wizard hands over for a logout.
struct LogoutStoreRecord
{
    pf::u8 reserved[20] {};
    pf::u8 login[16] {};
    const char *loginName = nullptr;
};

class ILoginStore : public pf::IUnknown
{
public:
    // A new login from the record's name, script and site; its id is written
    // back into the record. The stream is its recorded data.
    virtual pf::HResult AddLogin(LoginStoreRecord *record, pf::IStream *data) = 0;
    virtual pf::HResult AddLogout(const LogoutStoreRecord *record, pf::IStream *data) = 0;
    // A link of the desktop or the links library uses (5) or no longer
    // uses (6) the login.
    virtual pf::HResult AddLoginUse(const pf::u8 *id) = 0;
    virtual pf::HResult RemoveLoginUse(const pf::u8 *id) = 0;
    // The id a link keeps for a login, as the store knows it now.
    virtual pf::HResult TranslateLoginId(pf::u8 *id) = 0;
    virtual pf::HResult RemoveLogin(const pf::u8 *id) = 0;
    virtual pf::HResult RemoveLogout(const pf::u8 *id) = 0;
    // S_FALSE and a zero id when no login was recorded on the URL's site.
    virtual pf::HResult FindLoginForUrl(const char *url, pf::u8 *id, int *value) = 0;
    virtual pf::HResult FindLoginByName(const LoginStoreRecord *record, int reserved) = 0;
    virtual pf::HResult Reserved12() = 0;
    virtual int GetLoginCount() = 0;
    virtual pf::HResult GetLoginObject(const pf::Guid &iid, const pf::u8 *id, void **out) = 0;
    virtual pf::HResult GetLogin(LoginStoreRecord *record) = 0;
    // In: the records' room; out: how many were written.
    virtual pf::HResult GetLogins(LoginStoreRecord *records, int *count) = 0;
    virtual pf::HResult GetLoginData(const pf::u8 *id, pf::IStream **out, int reserved) = 0;
    virtual pf::HResult Reserved18() = 0;
    virtual pf::HResult Reserved19() = 0;
    virtual pf::HResult Reserved20() = 0;
    // The recorded data loaded into a recorder session (the login document).
    virtual pf::HResult LoadLoginDocument(const pf::u8 *id, IRecorderSession *document, const char *password)
        = 0;
    virtual int GetScriptCount() = 0;
    virtual pf::HResult Reserved23() = 0;
    virtual pf::HResult GetScriptName(int index, char *buffer, int *size) = 0;
    // S_OK (0) while changes are not saved, S_FALSE otherwise.
    virtual pf::HResult IsDirty() = 0;
    virtual pf::HResult Load(pf::IStream *stream) = 0;
    virtual pf::HResult Reserved27() = 0;
    virtual pf::HResult Reserved28() = 0;
    virtual pf::HResult Reserved29() = 0;
    virtual pf::HResult Reserved30() = 0;
    virtual pf::HResult Reserved31() = 0;
    virtual pf::HResult Save(pf::IStream *stream) = 0;
    virtual pf::HResult UpdateLogin(const LoginStoreRecord *record) = 0;
    virtual pf::HResult SetLoginData(const pf::u8 *id, pf::IStream *data, int reserved) = 0;
    // protection: 2 protected with the password, 0 not.
    virtual pf::HResult StoreLoginDocument(
        const pf::u8 *id, IRecorderSession *document, int protection, const char *password)
        = 0;
    virtual pf::HResult ResetLoginOn(const pf::u8 *id, int, int) = 0;
    virtual pf::HResult Reserved37() = 0;
    virtual pf::HResult Refresh() = 0;

protected:
    ~ILoginStore() = default;
};

class ILoginPlayer : public pf::IUnknown
{
public:
    // Plays the login in the view with the recorder's engine; a protected
    // login asks for its password first. S_OK when playback started.
    virtual pf::HResult Play(IWebView *view, IRecorderService *recorder, int reserved) = 0;

protected:
    ~ILoginPlayer() = default;
};

class ILogoutPlayer : public pf::IUnknown
{
public:
    // The previewer whose web view and recorder the logout plays in.
    virtual pf::HResult Bind(pf::IUnknown *previewer) = 0;
    // Runs the recorded logout in the bound previewer and clears the login's
    // on flag.
    virtual pf::HResult Run(int, int, int) = 0;

protected:
    ~ILogoutPlayer() = default;
};

// Every login in the store's order; empty when it holds none or fails.
inline std::vector<LoginStoreRecord> fetchLogins(ILoginStore *store)
{
    std::vector<LoginStoreRecord> records;
    const int count = store ? store->GetLoginCount() : 0;
    if (count <= 0)
        return records;
    records.resize(std::size_t(count));
    int got = count;
    if (pf::failed(store->GetLogins(records.data(), &got)))
        got = 0;
    records.resize(std::size_t(std::clamp(got, 0, count)));
    return records;
}

// The store by CLSID; its library is loaded from the program folder the
// first time, as COM loads a registered in-process server.
inline pf::HResult createLoginStore(pf::ComPtr<ILoginStore> &out)
{
    auto &classes = pf::com::ClassRegistry::instance();
    pf::HResult r = classes.createInstance(CLSID_LoginStore, IID_ILoginStore, out);
    if (r == pf::CLASS_E_CLASSNOTAVAILABLE && pf::Module::loadServer(u"Sigmanor.dll"))
        r = classes.createInstance(CLSID_LoginStore, IID_ILoginStore, out);
    return r;
}
