#pragma once
// The Shortcut Manager: the node of the Desktop Manager's tree through which
// the user edits the desktop's shortcut table. It owns no shortcut data:
// its two pages (made by the UI through the pages factory) change the table
// at once; Apply makes the changes the frame's table and the reserved list's
// saved state, Cancel and Undo go back to them.
//
// Record: one version byte (1). The shortcuts travel in "ZR Hotkeys".
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"

#include <functional>
#include <memory>

class CHotkeyTable;
class CProgressSink;

// What the Shortcut Manager needs of its pages (the UI makes them).
class IShortcutPages
{
public:
    virtual ~IShortcutPages() = default;
    // The changed marks of the Shortcuts and the Assigned Shortcuts page.
    virtual bool shortcutsChanged() const = 0;
    virtual bool reservedChanged() const = 0;
    virtual void clearShortcutsChanged() = 0;
    virtual void clearReservedChanged() = 0;
    // Both pages reload their lists from the table (Cancel, Undo).
    virtual void resetPages() = 0;
    // Where the focus is: a page's key field, the reservation's description.
    virtual bool focusInShortcutsKeyField() const = 0;
    virtual bool focusInKeyField() const = 0;
    virtual bool focusInDescription() const = 0;
    // The pages leave the dialog.
    virtual void removeFromDialog(CCtrlTab2DDlg *dialog) = 0;
    // Whether the page is one of the two.
    virtual bool isOwnPage(CCtrlTab2DDlgPage *page) const
    {
        Q_UNUSED(page);
        return false;
    }
    // The dialog's tab strip (each row holds one page) and its tabs.
    virtual void showTabStrip(CCtrlTab2DDlg *dialog, bool show)
    {
        Q_UNUSED(dialog);
        Q_UNUSED(show);
    }
    virtual void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const
    {
        Q_UNUSED(dialog);
        *row = *tab = -1;
    }
    virtual CCtrlTab2DDlgPage *activePage(CCtrlTab2DDlg *dialog) const
    {
        Q_UNUSED(dialog);
        return nullptr;
    }
    virtual void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab)
    {
        Q_UNUSED(dialog);
        Q_UNUSED(row);
        Q_UNUSED(tab);
    }
};

class CZRO_ShortcutManager : public CManagerObject
{
public:
    using PagesFactory = std::function<std::unique_ptr<IShortcutPages>(
        CZRO_ShortcutManager *manager, CCtrlTab2DDlg *dialog)>;

    explicit CZRO_ShortcutManager(const DesktopServices &services);
    ~CZRO_ShortcutManager() override;

    // The UI's maker of the two pages (none in a program without windows).
    static void setPagesFactory(PagesFactory factory);

    // The table the pages edit and the Desktop Manager's reset of every
    // shortcut (the defaults with the states' shortcuts put back).
    void setHotkeys(CHotkeyTable *table, std::function<bool()> resetShortcuts);
    CHotkeyTable *hotkeys() const { return m_hotkeys; }
    bool ResetShortcuts();
    CZR_CommandCatalog &catalog() { return m_catalog; }
    IShortcutPages *pages() const { return m_pages.get(); }

    void Serialize(pf::Archive &ar) override;
    int GetImageIndex(bool selected) const override;
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    bool SaveEditState(int reserved) override;
    bool AllowDefaultEscape() override;
    bool AllowDefaultReturn() override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;
    // Its own pages hide the dialog's tab strip while they show.
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;

    bool IsFocusInKeyField() const;
    bool isBusy() const { return m_busy; }

    // The dialog's row and tab when the pages were last released (-1, -1
    // before that), program-wide.
    static int rememberedRow();
    static int rememberedTab();
    static void setRemembered(int row, int tab);

private:
    CHotkeyTable *m_hotkeys = nullptr;
    std::function<bool()> m_resetShortcuts;
    CZR_CommandCatalog m_catalog;
    std::unique_ptr<IShortcutPages> m_pages;
    bool m_busy = false;
};
