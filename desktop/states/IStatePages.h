#pragma once
// A desktop state's pages in the object manager's properties dialog, made by
// the program's UI (CZRO_DesktopState::setPagesFactory): the Options page,
// the Main Window and Desktop Layout pages and five pages per panel. The
// pages show the state's snapshot and options; every change a page reports
// is taken into the state at once (apply), so the state always holds what
// the pages show.
//
// Threading: the main thread only.

class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;

class IStatePages
{
public:
    virtual ~IStatePages() = default;
    // Rows and pages into the dialog.
    virtual void insert(CCtrlTab2DDlg *dialog) = 0;
    virtual bool owns(const CCtrlTab2DDlgPage *page) const = 0;
    // Every page from the state, never marking the dialog modified.
    virtual void load() = 0;
    // The page's values into the state; false for a page not of these.
    virtual bool apply(CCtrlTab2DDlgPage *page) = 0;
    // The Desktop Layout page: exists, every pane of its layout holds a
    // view, it changed since the last load.
    virtual bool hasLayoutPage() const = 0;
    virtual bool layoutComplete() const = 0;
    virtual bool layoutChanged() const = 0;
    // The Options page changed since the last load.
    virtual bool optionsChanged() const = 0;
    // A page shown (activated) or left.
    virtual void pageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) = 0;
    // The dialog's current row and tab, and the one to show.
    virtual void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const = 0;
    virtual void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) = 0;
    virtual void removeAll(CCtrlTab2DDlg *dialog) = 0;
    // A bar of the main frame was shown or hidden elsewhere.
    virtual void toolbarShown(int barId, bool visible) = 0;
};
