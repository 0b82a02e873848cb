#pragma once
// The store of recorded web logins (ILoginStore of interfaces/
// LoginInterfaces.h). Every object of the class works on one book per
// process, so the desktop, the links library and the recorder wizard, each
// creating its own object, see the same logins. The saved form is described
// in README.md beside this file.
//
// Recorded data is kept as the recorder wrote it; Save writes a protected
// recording unchanged and every other one (which may hold a typed password)
// enciphered with the per-user data protection. Uses of a login by links are
// counted per process and never saved: the links report them as they load.
//
// Threading: the UI thread only.

#include "interfaces/LoginInterfaces.h"
#include "platform/com/RefCounted.h"

#include <QByteArray>

namespace pf::login {

class CLoginStore final : public ILoginStore, public RefCounted
{
public:
    CLoginStore();

    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult AddLogin(LoginStoreRecord *record, IStream *data) override;
    HResult AddLogout(const LogoutStoreRecord *record, IStream *data) override;
    HResult AddLoginUse(const u8 *id) override;
    HResult RemoveLoginUse(const u8 *id) override;
    HResult TranslateLoginId(u8 *id) override;
    HResult RemoveLogin(const u8 *id) override;
    HResult RemoveLogout(const u8 *id) override;
    HResult FindLoginForUrl(const char *url, u8 *id, int *value) override;
    HResult FindLoginByName(const LoginStoreRecord *record, int reserved) override;
    HResult Reserved12() override { return E_NOTIMPL; }
    int GetLoginCount() override;
    HResult GetLoginObject(const Guid &iid, const u8 *id, void **out) override;
    HResult GetLogin(LoginStoreRecord *record) override;
    HResult GetLogins(LoginStoreRecord *records, int *count) override;
    HResult GetLoginData(const u8 *id, IStream **out, int reserved) override;
    HResult Reserved18() override { return E_NOTIMPL; }
    HResult Reserved19() override { return E_NOTIMPL; }
    HResult Reserved20() override { return E_NOTIMPL; }
    HResult LoadLoginDocument(const u8 *id, IRecorderSession *document, const char *password) override;
    int GetScriptCount() override;
    HResult Reserved23() override { return E_NOTIMPL; }
    HResult GetScriptName(int index, char *buffer, int *size) override;
    HResult IsDirty() override;
    HResult Load(IStream *stream) override;
    HResult Reserved27() override { return E_NOTIMPL; }
    HResult Reserved28() override { return E_NOTIMPL; }
    HResult Reserved29() override { return E_NOTIMPL; }
    HResult Reserved30() override { return E_NOTIMPL; }
    HResult Reserved31() override { return E_NOTIMPL; }
    HResult Save(IStream *stream) override;
    HResult UpdateLogin(const LoginStoreRecord *record) override;
    HResult SetLoginData(const u8 *id, IStream *data, int reserved) override;
    HResult StoreLoginDocument(
        const u8 *id, IRecorderSession *document, int protection, const char *password) override;
    HResult ResetLoginOn(const u8 *id, int, int) override;
    HResult Reserved37() override { return E_NOTIMPL; }
    HResult Refresh() override { return S_OK; }

    // Forgets every login and use (tests; a new desktop).
    static void resetBook();

    // The saved form of a book, for the format's own checks.
    static QByteArray formatVersionTag();
};

// Whether a stored recording's header says it is password-protected.
bool isProtectedRecording(const QByteArray &recording);

} // namespace pf::login
