#pragma once
// The Login Manager: the recorded web logins of the desktop, kept by the
// login store (libSigmanor.so, created by CLSID). The manager exists only
// while the store could be created; it keeps no copy of the logins and asks
// the store afresh each time. The recorder that plays and re-encodes the
// recorded data is the previewer's, asked for when first needed.
//
// Threading: the main thread only.
// Errors: Serialize throws pf::ArchiveException (a length beyond the
// record's end is endOfFile, checked before anything is allocated).

#include "desktop/objects/ManagerObject.h"

#include "platform/com/ComPtr.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class CProgressSink;
class ILoginBook;
class ILoginStore;
class IRecorderService;
namespace pf::ui {
class Menu;
}

class CZRO_LoginManager : public CManagerObject
{
public:
    static constexpr const char *versionText = "Login Manager Ver.1.00";

    explicit CZRO_LoginManager(const DesktopServices &services);
    ~CZRO_LoginManager() override;

    // Creates the store; false (and a message) when it cannot be had.
    bool Attach(CZRO_BaseObject *parent) override;
    // A 32-bit length, then the store's bytes.
    void Serialize(pf::Archive &ar) override;
    bool IsModified(bool recursive) const override;
    int GetImageIndex(bool selected) const override;

    int loginCount() const;
    // Before another desktop is read or a new one made: the logins of the
    // one before do not carry over (a file without the stream has none).
    void ClearLogins();
    // The store as the pages see it; null before Attach.
    ILoginBook *store() const { return m_book.get(); }
    ILoginStore *loginStore() const { return m_store.get(); }

    // The "Login" and "Logout" menus: one entry per login from `first` to
    // `last`, "No Logins" or "To many logins !" as the store has them.
    void FillLoginMenu(pf::ui::Menu *menu, unsigned first, unsigned last) const;
    void FillLogoutMenu(pf::ui::Menu *menu, unsigned first, unsigned last) const;
    // The login recorded for the URL's site (null id: none).
    int FindLoginForUrl(const QString &url, QUuid *id) const;
    // Plays login number `index` in the previewer (the object answering the
    // web view and the recorder).
    bool PlayLogin(int index, pf::IUnknown *previewer);
    // Plays a login by id, as a link that carries it does.
    bool PlayLoginById(const QUuid &id, pf::IUnknown *previewer);
    // The recorded logout of login number `index` in the previewer, or its
    // on flag cleared when it has none.
    void Logout(int index, pf::IUnknown *previewer);

    // ---- the list page in the Desktop Manager's properties dialog
    using PagesFactory = std::function<std::unique_ptr<IManagerPages>(CZRO_LoginManager *, CCtrlTab2DDlg *)>;
    static void setPagesFactory(PagesFactory factory);
    IManagerPages *pages() const { return m_pages.get(); }
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    void RestoreEditState(CZR_ObjectManager *) override { }

private:
    pf::ComPtr<ILoginStore> m_store;
    std::unique_ptr<ILoginBook> m_book;
    std::unique_ptr<IManagerPages> m_pages;
};
