#pragma once
// The Login Manager: the recorded web logins of the desktop, kept by an
// outside login component. That component cannot be had on this system, so
// the manager takes the paths of a missing store: it offers no logins, and
// it keeps the bytes the desktop file holds for the store as they were read,
// so a desktop made where the store exists keeps its logins through load and
// save here.
//
// Threading: the main thread only.
// Errors: Serialize throws pf::ArchiveException (a length beyond the
// record's end is endOfFile, checked before anything is allocated).

#include "desktop/objects/ManagerObject.h"

#include <QByteArray>

#include <functional>
#include <memory>

class CProgressSink;
class ILoginStore;

class CZRO_LoginManager : public CManagerObject
{
public:
    static constexpr const char *versionText = "Login Manager Ver.1.00";

    explicit CZRO_LoginManager(const DesktopServices *services = nullptr);

    // A 32-bit length, then the store's bytes.
    void Serialize(pf::Archive &ar) override;
    int GetImageIndex(bool selected) const override;

    // The store's state as the desktop file holds it (empty: none).
    const QByteArray &storeState() const { return m_storeState; }
    // No store: no logins.
    int loginCount() const { return 0; }
    // The store the pages list; the outside login store cannot be created
    // here, so the list page shows none and offers only its explanation.
    ILoginStore *store() const { return nullptr; }

    // ---- the list page in the Desktop Manager's properties dialog
    using PagesFactory = std::function<std::unique_ptr<IManagerPages>(CZRO_LoginManager *, CCtrlTab2DDlg *)>;
    static void setPagesFactory(PagesFactory factory);
    IManagerPages *pages() const { return m_pages.get(); }
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    void RestoreEditState(CZR_ObjectManager *) override { }

private:
    QByteArray m_storeState;
    std::unique_ptr<IManagerPages> m_pages;
};
