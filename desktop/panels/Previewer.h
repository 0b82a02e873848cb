#pragma once
// The previewer as the panels use it: the object of class
// {CFF9F301-A071-11D4-B37F-0080C6FF3928} (the previewer library, libVrView.so)
// that shows a file or a web page in the preview pane or in a page tab, the
// site it calls back through, and the panel's hold on one (CPreviewerLink).
//
// The library's seven interfaces are in interfaces/PreviewerInterfaces.h;
// the operations below are what the panels do with them, each asking the
// previewer for the sibling interface it needs.
//
// Threading: the main thread only. Errors: HRESULT answers, no exceptions.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"

#include <QString>

#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

inline constexpr pf::Guid CLSID_PreviewerObject = CLSID_VelunorViewer;

namespace previewer_ops {

// 1 a web page, another viewer type, 0 nothing.
int ContentKind(IPreviewer *p);
// The path or address shown; empty for none.
QString Path(IPreviewer *p);
// The name of the viewer showing something ("Web Page Viewer"); empty for none.
QString ViewerName(IPreviewer *p);
// Closes the viewer showing (at shutdown only).
pf::HResult CloseViewer(IPreviewer *p);
// The viewer list: the types in order (unknown types are left out).
pf::HResult SetViewerTypes(IPreviewer *p, const std::vector<int> &types);
bool HasViewerType(IPreviewer *p, int type);
// The viewers a host gives a previewer of its own: web pages, pictures and
// text, OLE documents, each where the library knows the type.
pf::HResult SetDefaultViewers(IPreviewer *p);
// Makes its window in `parent` with the control id (sized by the parent's layout).
bool CreateWindow(IPreviewer *p, QWidget *parent, int id);
QWidget *Window(IPreviewer *p);
// Shows a file or an address; an empty path clears the view.
pf::HResult Open(IPreviewer *p, const QString &path);
// The web page goes to the address; E_NOINTERFACE without a browser.
pf::HResult Navigate(IPreviewer *p, const QString &address);
pf::HResult ShowWithFrames(
    IPreviewer *p, const QString &address, const QString &frames, const QString &appended);
// E_FAIL unless something is shown; a file's location is its file URL.
pf::HResult Location(IPreviewer *p, QString *location);
pf::HResult Title(IPreviewer *p, QString *title);
// The page's frame addresses joined by the separator; E_FAIL without a page.
pf::HResult FrameAddresses(IPreviewer *p, const QString &separator, QString *text);
// The previewer's own commands (9 home, 51 add to favourites, ...).
pf::HResult RunCommand(IPreviewer *p, int code);
// The web page's history titles as the viewer lists them: behind from the
// farthest to the nearest, ahead from the nearest on; and a move in it.
QStringList HistoryList(IPreviewer *p, bool back);
pf::HResult GoHistory(IPreviewer *p, int delta);
// The page's encoding menu merged into `menu` (ids from firstId + 1), and
// item `index` of it chosen.
pf::HResult MergeEncodings(IPreviewer *p, pf::ui::Menu *menu, int position, int firstId, int lastId);
// The previewer's own commands (its current viewer's menu) put into the
// menu at the position, numbered from firstId up to lastId; false without
// the commands interface.
bool MergeCommands(IPreviewer *p, pf::ui::Menu *menu, int position, int firstId, int lastId);
void RunEncoding(IPreviewer *p, int index);
// Whether one of the previewer's viewers shows the file.
bool CanShowFile(IPreviewer *p, const QString &path);
// A previewer command's state (enabled, 0 none / 1 check / 2 radio mark).
pf::HResult CommandState(IPreviewer *p, int command, int *enabled, int *checked);
// The previewer's open-document dialog.
pf::HResult OpenAddressDialog(IPreviewer *p);
// The web commands (4662 stop, 4664 home, ...).
pf::HResult WebCommand(IPreviewer *p, int command, qintptr value);
// The host's status bar the viewers fill; null detaches it.
pf::HResult AttachStatusBar(IPreviewer *p, QWidget *bar);
// The panel showing it became active or inactive.
void Activate(IPreviewer *p, bool active);
// Whether it shows a web page in a browser whose site icons can be loaded.
bool HasWebBrowser(IPreviewer *p);

} // namespace previewer_ops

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
