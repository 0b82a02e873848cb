#pragma once
// The Graphics Manager: the object-tree face of the icon and bitmap stores.
// Its Clear puts the built-in images back, which the Desktop Manager does:
// the manager is given that step when it attaches. Selected in the
// properties dialog it shows the stores' pages, the icon store's row first
// (the program's UI installs the factory that makes them); the pages edit
// the stores themselves; Apply has the desktop redraw what shows the icons
// when the icon store changed. The node counts as modified while either
// store holds changes not yet saved, so the desktop asks to save them. The
// class remembers the page last shown while a properties dialog stays open.
//
// Record: byte 1 and the base record; a stored 0 ends it. After a load the
// name is the string table's again. Errors: the archive's exceptions.
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

#include <functional>
#include <memory>
#include <utility>

class CProgressSink;
class CZR_BMPManager;
class CZR_Images;
class IOptionPages;

class CZRO_GraphicsManager : public CManagerObject
{
public:
    static constexpr pf::u8 storedVersion = 1;
    // Runs the Desktop Manager's LoadBuiltInIcons and ResetBitmaps.
    using ResetImages = std::function<void()>;

    explicit CZRO_GraphicsManager(const DesktopServices &services);

    void Serialize(pf::Archive &ar) override;
    bool IsFeatureEnabled() const override { return true; }
    int GetImageIndex(bool) const override { return 11; }
    using CManagerObject::Attach;
    bool Attach(CZRO_BaseObject *parent, ResetImages resetImages);
    void Clear(CProgressSink *progress);

    // The icon store and the bitmap store whose pages show (either may be null).
    using Stores = std::function<std::pair<CZR_Images *, CZR_BMPManager *>()>;
    void setStores(Stores stores) { m_stores = std::move(stores); }
    std::pair<CZR_Images *, CZR_BMPManager *> stores() const
    {
        return m_stores ? m_stores() : std::pair<CZR_Images *, CZR_BMPManager *> {};
    }
    using PagesFactory = std::function<std::unique_ptr<IOptionPages>(CZRO_GraphicsManager *)>;
    static void setPagesFactory(PagesFactory factory);
    // The stores' changes not yet saved: iconsChanged, bitmapsChanged.
    enum : unsigned { iconsChanged = 1, bitmapsChanged = 2 };
    void setUnsavedChanges(std::function<unsigned()> unsaved) { m_unsaved = std::move(unsaved); }
    // The Desktop Manager redraws the panels and the bars (after the icon
    // store changed).
    void setRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }

    bool IsModified(bool recursive) const override;
    bool SaveEditState(int reserved) override;

    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void OnPropertiesOpen() override;
    void OnPropertiesClose() override;
    IOptionPages *pages() const { return m_pages.get(); }
    // The row and tab shown first.
    static std::pair<int, int> rememberedTab();

private:
    ResetImages m_resetImages;
    Stores m_stores;
    std::function<unsigned()> m_unsaved;
    std::function<void()> m_redraw;
    std::unique_ptr<IOptionPages> m_pages;
    CCtrlTab2DDlg *m_dialog = nullptr;
};
