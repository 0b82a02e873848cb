#pragma once
// The previewer as the panels use it: the object of class
// {CFF9F301-A071-11D4-B37F-0080C6FF3928} that shows a file or a web page in
// the preview pane or in a page tab, the site it calls back through, and the
// panel's hold on one (CPreviewerLink).
//
// The previewer library keeps its operations on seven sibling interfaces;
// until it exists the panels reach the operations they use through one
// interface, asked for by IPreviewer's IID, with the operations named by
// what they do. The stand-in previewer (the widget layer's) registers under
// the class while no library has.
//
// Threading: the main thread only. Errors: HRESULT answers, no exceptions.

#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"

#include <QString>

#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// {CFF9F301-A071-11D4-B37F-0080C6FF3928}
inline constexpr pf::Guid CLSID_PreviewerObject { 0xCFF9F301, 0xA071, 0x11D4, 0xB3, 0x7F, 0x00, 0x80, 0xC6,
    0xFF, 0x39, 0x28 };
// {545B3880-A071-11D4-B37F-0080C6FF3928}
inline constexpr pf::Guid IID_IPreviewer { 0x545B3880, 0xA071, 0x11D4, 0xB3, 0x7F, 0x00, 0x80, 0xC6, 0xFF,
    0x39, 0x28 };
// {545B3884-A071-11D4-B37F-0080C6FF3928}
inline constexpr pf::Guid IID_IPreviewerSite { 0x545B3884, 0xA071, 0x11D4, 0xB3, 0x7F, 0x00, 0x80, 0xC6, 0xFF,
    0x39, 0x28 };

class IPreviewer;

// What a previewer asks of its host (the panel, or a section view).
class IPreviewerSite : public pf::IUnknown
{
public:
    // The previewer shows another path or address (empty: none).
    virtual pf::HResult SetAddress(IPreviewer *previewer, const QString &path) = 0;
    // The previewer's view took the focus.
    virtual pf::HResult AddressCompleted(IPreviewer *previewer) = 0;
    // The previewer's title or state changed.
    virtual pf::HResult SetTitle(IPreviewer *previewer) = 0;
    // The previewer wants a new window: a new page (*out the new previewer,
    // one reference the caller's) or refused. `flags` bit 0x100: the
    // request came from a link rather than a pop-up. Answers 1 when refused.
    virtual int OpenNewWindow(unsigned flags, IPreviewer **out) = 0;
    // 1 unless the program runs as the portable edition.
    virtual int IsStandardInstallation() = 0;
    // Code 4: whether the object is the preview pane's first page.
    virtual int OnViewerEvent(IPreviewer *object, int code) = 0;
    // The Desktop Manager's two viewer values (zoom and its mode).
    virtual pf::HResult GetZoom(int *first, int *second) = 0;
    // The command ids the previewer numbers its history with.
    virtual pf::HResult GetHistoryCommandRange(int *first, int *last) = 0;

protected:
    ~IPreviewerSite() = default;
};

class IPreviewer : public pf::IUnknown
{
public:
    // The kind of viewer showing the content: 1 a web page, 0 nothing.
    virtual int GetContentKind() = 0;
    // The path of the file shown; empty for none.
    virtual QString GetPath() = 0;
    // Drops what it shows.
    virtual pf::HResult Reset() = 0;
    virtual pf::HResult SetSite(IPreviewerSite *site) = 0;
    // Closes the viewer (at shutdown only).
    virtual pf::HResult CloseViewer() = 0;
    // Not negative when the feature (1, 4, 64, ...) is supported.
    virtual int QueryFeature(int code) = 0;
    // The kinds of content it may show.
    virtual pf::HResult SetFeatures(const std::vector<int> &codes) = 0;
    // Makes its window in `parent` with the control id.
    virtual bool CreateViewerWindow(QWidget *parent, int id) = 0;
    virtual QWidget *viewerWindow() = 0;
    // Opens a file; an empty path clears the view.
    virtual pf::HResult Open(const QString &path) = 0;
    // Shows an address with the two extra texts of a request.
    virtual pf::HResult ShowWithFrames(const QString &address, const QString &frames, const QString &appended)
        = 0;
    virtual pf::HResult Navigate(const QString &address) = 0;
    // E_FAIL unless a web page (or a file) is shown.
    virtual pf::HResult GetLocation(QString *location) = 0;
    virtual pf::HResult GetTitle(QString *title) = 0;
    // Further lines about the page, joined by the separator.
    virtual pf::HResult GetExtraText(const QString &separator, QString *text) = 0;
    // The previewer's own commands (51 add to favourites, 9 home, ...).
    virtual pf::HResult RunCommand(int code) = 0;
    // The web commands (4662 stop, 4664 home, ...).
    virtual pf::HResult WebCommand(int command, int value) = 0;
    // The main window's previewer window (the address bar's); null unbinds.
    virtual pf::HResult BindFrame(QWidget *window) = 0;
    virtual pf::HResult Activate(bool active) = 0;
    // Web previewers keep the address they were asked to show.
    virtual pf::HResult RecordAddress(const QString &address) = 0;
    // Another previewer it hands requests to.
    virtual pf::HResult AttachPreviewer(IPreviewer *other) = 0;
    // Whether it has a web browser whose site icons can be loaded.
    virtual bool HasWebBrowser() = 0;

protected:
    ~IPreviewer() = default;
};

// {BAF6C3F0-0350-11D5-BA03-0050DA7D8EDB}
inline constexpr pf::Guid IID_IPreviewerHolder { 0xBAF6C3F0, 0x0350, 0x11D5, 0xBA, 0x03, 0x00, 0x50, 0xDA,
    0x7D, 0x8E, 0xDB };

// A shell view that shows its item through a previewer of its own (the
// file browser's web shell view).
class IPreviewerHolder : public pf::IUnknown
{
public:
    // The previewer, with a reference; E_FAIL without one.
    virtual pf::HResult GetPreviewer(IPreviewer **previewer) = 0;

protected:
    ~IPreviewerHolder() = default;
};

// A panel's hold on one previewer object. Valid only while the object gave
// its interface; releasing clears the record.
class CPreviewerLink
{
public:
    CPreviewerLink() = default;
    CPreviewerLink(const CPreviewerLink &) = delete;
    CPreviewerLink &operator=(const CPreviewerLink &) = delete;

    // Takes a reference on the object's previewer interface; false (and an
    // invalid link) when it has none.
    bool Attach(pf::IUnknown *object);
    // Creates an object of the previewer class; false when none can be made.
    bool Create();
    // Lets go of the previewer; the link is invalid after.
    void reset();
    bool isValid() const { return m_valid; }
    IPreviewer *previewer() const { return m_previewer.get(); }

private:
    pf::ComPtr<IPreviewer> m_previewer;
    bool m_valid = false;
};
