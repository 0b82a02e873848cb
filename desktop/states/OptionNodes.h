#pragma once
// The option nodes of the options tree: objects below "* Desktop Settings"
// that hold no settings of their own. Selected in the properties dialog, a
// node puts its pages in, copies the owners' settings into them (capture),
// and on Apply copies the edited values back; Undo captures again. Each
// node class remembers the tab last shown while a properties dialog stays
// open. The pages are widgets: the program's UI installs a factory that
// makes a node's pages (setPagesFactory); without one a node shows none.
// The ten nodes write nothing to the desktop file.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"
#include "desktop/states/OptionsBlock.h"

#include <functional>
#include <memory>

class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class COptionNode;

// A node's pages in the dialog, made by the program's UI.
class IOptionPages
{
public:
    virtual ~IOptionPages() = default;
    // Rows and pages into the dialog; false when a page could not be made
    // (nothing stays inserted).
    virtual bool insert(CCtrlTab2DDlg *dialog) = 0;
    virtual bool owns(const CCtrlTab2DDlgPage *page) const = 0;
    // The pages from the node's copies (never marking the dialog modified),
    // and back into them; false when a page refuses its values.
    virtual void load() = 0;
    virtual bool read() = 0;
    // Whether a page reported a change since its last load.
    virtual bool changed() const = 0;
    // The dialog's side: its current row and tab, the tab to show, the
    // strips of the tab control.
    virtual void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const = 0;
    virtual void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) = 0;
    virtual void showStrips(CCtrlTab2DDlg *dialog, bool tabStrip, bool rowStrip, bool show) = 0;
    virtual void removeAll(CCtrlTab2DDlg *dialog) = 0;
    // Runs `gone` once when the dialog's window goes.
    virtual void whenClosed(CCtrlTab2DDlg *dialog, std::function<void()> gone) = 0;
};

class COptionNode : public CManagerObject
{
public:
    using PagesFactory = std::function<std::unique_ptr<IOptionPages>(COptionNode *node)>;
    static void setPagesFactory(PagesFactory factory);

    // The settings' owners (not owned; null until the tree is built).
    IOptionsOwners *owners() const { return m_owners; }
    void setOwners(IOptionsOwners *owners) { m_owners = owners; }
    bool changed() const { return m_changed; }
    IOptionPages *pages() const { return m_pages.get(); }

    // The tab a node class shows first, kept per class while a properties
    // dialog is open.
    struct Remembered
    {
        int row = 0;
        int tab = 0;
        int openDialogs = 0;
    };
    Remembered &remembered() const;

    void Serialize(pf::Archive &) override { }
    int GetImageIndex(bool selected) const override;
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep) override;
    bool SaveEditState(int reserved) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    void OnPropertiesOpen() override;
    void OnPropertiesClose() override;

protected:
    COptionNode(ObjectType::Code type, int image, const DesktopServices &services);
    // The owners' settings into the node's copies, and back.
    virtual void Capture() { }
    virtual bool ApplyCopies() { return true; }
    // Which strips the node's pages hide while active: both for a node of
    // one page, the tab strip only for the others.
    virtual bool hidesRowStrip() const { return true; }
    // Whether Apply takes the owners' values again (the splitter's sample
    // keeps showing what was applied).
    virtual bool capturesAfterApply() const { return true; }

private:
    int m_image;
    IOptionsOwners *m_owners = nullptr;
    std::unique_ptr<IOptionPages> m_pages;
    CCtrlTab2DDlg *m_dialog = nullptr;
    bool m_changed = false;
    bool m_releasing = false;
};

// "Options": the 115-int options block on one page.
class CZRO_OptionsNode final : public COptionNode
{
public:
    explicit CZRO_OptionsNode(const DesktopServices &services);
    OptionsBlock &block() { return m_block; }
    pf::u32 capturedBrowser() const { return m_capturedBrowser; }

protected:
    void Capture() override;
    bool ApplyCopies() override;

private:
    OptionsBlock m_block {};
    pf::u32 m_capturedBrowser = 0;
};

// "History": the desktop history's size, whether it records, and the 31
// kinds of change it records. A change that resets a running history asks
// first while the confirmation switch is on.
class CZRO_HistoryOptions final : public COptionNode
{
public:
    struct Copies
    {
        int size = 50;
        int on = 1;
        std::array<pf::i32, 31> events {};
    };
    explicit CZRO_HistoryOptions(const DesktopServices &services);
    Copies &copies() { return m_copies; }
    // The sizes the history takes.
    static int clampSize(int size) { return size < 10 ? 10 : size > 250 ? 250 : size; }

protected:
    void Capture() override;
    bool ApplyCopies() override;

private:
    Copies m_copies;
};

// "Startup": the section each panel opens with and the state applied at
// start.
class CZRO_StartupOptions final : public COptionNode
{
public:
    struct Copies
    {
        std::array<int, 2> startMode { -1, -1 };
        CGuid state;
        std::vector<std::pair<QString, CGuid>> states;
    };
    explicit CZRO_StartupOptions(const DesktopServices &services);
    Copies &copies() { return m_copies; }

protected:
    void Capture() override;
    bool ApplyCopies() override;

private:
    Copies m_copies;
};

// "Password": the desktop file's protection. The edits start empty (the
// stored password is never shown); an untouched entry keeps the stored
// password, a new one is checked before it is taken, and switching the
// protection off forgets the password.
class CZRO_PasswordOptions final : public COptionNode
{
public:
    struct Copies
    {
        bool protect = false;
        QString password;
        QString confirmation;
    };
    explicit CZRO_PasswordOptions(const DesktopServices &services);
    Copies &copies() { return m_copies; }

protected:
    void Capture() override;
    bool ApplyCopies() override;

private:
    Copies m_copies;
};

// "Load&Save": how the desktop is saved (the page's four choices over the
// autosave mode and the question before saving), the autosave minutes and
// the templates folder of new desktops.
class CZRO_LoadSaveOptions final : public COptionNode
{
public:
    struct Copies
    {
        int saveOption = -1;
        int minutes = 0;
        QString templatesPath;
    };
    explicit CZRO_LoadSaveOptions(const DesktopServices &services);
    Copies &copies() { return m_copies; }
    static int clampMinutes(int minutes) { return minutes < 1 ? 1 : minutes > 600 ? 600 : minutes; }

protected:
    void Capture() override;
    bool ApplyCopies() override;

private:
    Copies m_copies;
};

// "Internet": the default-browser registration and the Internet
// cleanup's settings.
class CZRO_InternetOptions final : public COptionNode
{
public:
    struct Copies
    {
        // The six boxes of the default browser page: the prompt, then the
        // HTML, MHTML, HTTP, HTTPS and Internet shortcut types.
        std::array<bool, 6> browser {};
        ICleanupUi::Choice cleanup;
        int confirm = 0;
        PageTabValues pageTabs;
        // The Miscellaneous page: script errors shown, external links and
        // user commands' links in a pop-up window, a new pop-up's content
        // (0 blank, 1 the home page; -1 until captured).
        int scriptErrors = 0, externalInPopup = 0, userLinksInPopup = 0, popupContent = -1;
        // The web views' home page and the page of the Search command.
        QString homePage, searchPage;
        // The Zoom Factor page.
        int zoomPercent = 100, keepPreviousZoom = 0;
    };
    static constexpr std::array<pf::u32, 6> browserBits { 0x10000000u, 0x01, 0x02, 0x04, 0x08, 0x20 };
    // The most page tabs in one bar.
    static int clampTabCount(int count) { return count < 2 ? 2 : count > 64 ? 64 : count; }
    static int clampZoom(int percent) { return percent < 10 ? 10 : percent > 1000 ? 1000 : percent; }
    // Where the content of a new pop-up window is kept.
    static QString popupContentSection() { return QStringLiteral("Settings"); }
    static QString popupContentEntry() { return QStringLiteral("PopupWindowContent"); }
    explicit CZRO_InternetOptions(const DesktopServices &services);
    Copies &copies() { return m_copies; }
    pf::u32 capturedBrowser() const { return m_capturedBrowser; }
    // Which page a page is: 0 the default browser, 1 the cleanup.
    void setCleanupPage(const CCtrlTab2DDlgPage *page) { m_cleanupPage = page; }
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;

protected:
    void Capture() override;
    bool ApplyCopies() override;
    bool hidesRowStrip() const override { return false; }

private:
    Copies m_copies;
    pf::u32 m_capturedBrowser = 0;
    const CCtrlTab2DDlgPage *m_cleanupPage = nullptr;
};

// "Splitter": the desktop splitter's bars, margins, border and captions,
// edited on a sample splitter that shows each change at once.
class CZRO_SplitterOptions final : public COptionNode
{
public:
    explicit CZRO_SplitterOptions(const DesktopServices &services);
    // The sample's settings.
    SplitterValues &copies() { return m_copies; }
    // The values of `from` that `to` takes: a bar width above 4, a fixed
    // caption height of 17 to 100, bar positions up to 100.
    static void copyInto(SplitterValues &to, const SplitterValues &from, bool withCaptionHeight);

protected:
    void Capture() override;
    bool ApplyCopies() override;
    bool capturesAfterApply() const override { return false; }

private:
    SplitterValues m_copies;
};

// "Drag&Drop": the mouse-over times, the expand flags and where a dropped
// section goes.
class CZRO_DragDropOptions final : public COptionNode
{
public:
    struct Copies
    {
        int tabDelay = 0;
        int treeDelay = 0;
        int onButton = 0, onIcon = 0, onLabel = 0;
        int dropPosition = -1; // -1 until captured
    };
    explicit CZRO_DragDropOptions(const DesktopServices &services);
    Copies &copies() { return m_copies; }
    static int clampDelay(int ms) { return ms < 10 ? 10 : ms > 10000 ? 10000 : ms; }

protected:
    void Capture() override;
    bool ApplyCopies() override;

private:
    Copies m_copies;
};

// "Advanced": the list-view queue and the longest drawer and section tab
// texts.
class CZRO_AdvancedOptions final : public COptionNode
{
public:
    struct Copies
    {
        int queueSize = 0;
        int drawerLimit = 0;
        int sectionLimit = 0;
    };
    explicit CZRO_AdvancedOptions(const DesktopServices &services);
    Copies &copies() { return m_copies; }
    static int clampQueue(int size) { return size < 0 ? 0 : size > 100 ? 100 : size; }
    static int clampTextLimit(int length) { return length < 6 ? 6 : length > 255 ? 255 : length; }

protected:
    void Capture() override;
    bool ApplyCopies() override;

private:
    Copies m_copies;
};

// "Viewer": the Desktop Manager's preview settings, on the Panel PreViewer
// page.
class CZRO_ViewerOptions final : public COptionNode
{
public:
    explicit CZRO_ViewerOptions(const DesktopServices &services);
    PreviewValues &copies() { return m_copies; }
    ViewerValues &viewers() { return m_viewers; }
    static int clampDelay(int ms) { return ms < 0 ? 0 : ms > 10000 ? 10000 : ms; }

protected:
    void Capture() override;
    bool ApplyCopies() override;
    bool hidesRowStrip() const override { return false; }

private:
    PreviewValues m_copies;
    ViewerValues m_viewers;
    ViewerValues m_capturedViewers;
};
