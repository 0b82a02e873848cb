#pragma once
// The previewer's interfaces as its hosts see them: the object of class
// {CFF9F301-A071-11D4-B37F-0080C6FF3928} (libVrView.so, by CLSID or through
// the export GetPreviewerInstance) answers IPreviewer and six siblings that
// share its reference count; the host gives it an IPreviewerSite.
//
// Header only, plain abstract classes, so the desktop and the links library
// include it without linking the library. Slots are declaration order and
// must not move. Texts cross as UTF-8; texts returned into a caller's buffer
// follow each operation's length rules; blocks the previewer allocates come
// from pf::shell::shellAlloc and are freed with shellFree.
// Threading: the host's UI thread only.

#include "platform/com/IUnknown.h"

class QWidget;

namespace pf {
class IStream;
class IUserPrompts;
namespace ui {
class Menu;
}
} // namespace pf

// Not inline: internal linkage, so no library exports these ids.
// {CFF9F301-A071-11D4-B37F-0080C6FF3928}
constexpr pf::Guid CLSID_VelunorViewer { 0xCFF9F301, 0xA071, 0x11D4, 0xB3, 0x7F, 0x00, 0x80, 0xC6, 0xFF, 0x39,
    0x28 };
// {545B3880-...} to {545B3887-...}, 3884 being the site's.
inline constexpr pf::Guid previewerIid(pf::u32 first)
{
    return { first, 0xA071, 0x11D4, 0xB3, 0x7F, 0x00, 0x80, 0xC6, 0xFF, 0x39, 0x28 };
}
constexpr pf::Guid IID_IPreviewer = previewerIid(0x545B3880);
constexpr pf::Guid IID_IPreviewerWindow = previewerIid(0x545B3881);
constexpr pf::Guid IID_IPreviewerCommands = previewerIid(0x545B3882);
constexpr pf::Guid IID_IPreviewerOptions = previewerIid(0x545B3883);
constexpr pf::Guid IID_IPreviewerSite = previewerIid(0x545B3884);
constexpr pf::Guid IID_IPreviewerBrowser = previewerIid(0x545B3885);
constexpr pf::Guid IID_IPreviewerAssociations = previewerIid(0x545B3886);
constexpr pf::Guid IID_IPreviewerMenus = previewerIid(0x545B3887);
// {34BA3AEC-1848-415A-B690-16D610AB7157}
constexpr pf::Guid IID_IPreviewerHost { 0x34BA3AEC, 0x1848, 0x415A, 0xB6, 0x90, 0x16, 0xD6, 0x10, 0xAB, 0x71,
    0x57 };
// {C7A0A939-CF6B-4904-B979-9FA52CE36FD0}
constexpr pf::Guid IID_IRecorderService { 0xC7A0A939, 0xCF6B, 0x4904, 0xB9, 0x79, 0x9F, 0xA5, 0x2C, 0xE3,
    0x6F, 0xD0 };

// The web viewer's browser, answered by a previewer while it has one:
// {D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}.
constexpr pf::Guid IID_IWebBrowser2 { 0xD30C1661, 0xCDAF, 0x11D0, 0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2,
    0x6E };

// The desktop's pop-up blocker, asked of the site by the web viewer, is
// IPopupBlocker of desktop/web/browser/WebViewInterfaces.h.

// Viewer types (bit codes); 2, 8, 16 and 32 only appear in old settings.
namespace viewer_type {
inline constexpr int WebPage = 1;
inline constexpr int OleDocument = 4;
inline constexpr int ImageText = 64;
inline constexpr int AllTypes = 101; // extension queries only
} // namespace viewer_type

// Results of ShowFile and ShowItem.
namespace show_result {
inline constexpr int Shown = 0;
inline constexpr int MessageShown = 1;
inline constexpr int NotSupported = 2;
inline constexpr int NoViewers = 3;
} // namespace show_result

// Window messages a host relays (IPreviewerWindow::RelayMessage).
namespace previewer_message {
inline constexpr pf::u32 Close = 0x0010; // WM_CLOSE: the frame closes soon
inline constexpr pf::u32 ActivateApp = 0x001C;
} // namespace previewer_message

// Show commands of IPreviewerWindow::Show.
namespace show_command {
inline constexpr int Hide = 0;
inline constexpr int Show = 5;
} // namespace show_command

// Option bits of the options record and of the settings stream.
namespace previewer_option {
inline constexpr pf::u32 AskViewersFirst = 0x1;
inline constexpr pf::u32 SuppressScriptErrors = 0x2;
} // namespace previewer_option

// Commands the hosts send that the previewer answers itself.
namespace previewer_command {
inline constexpr int Search = 5;
inline constexpr int Home = 9;
inline constexpr int InternetOptions = 41;
inline constexpr int OrganizeFavorites = 52;
} // namespace previewer_command

// Web commands of IPreviewerBrowser::ExecWebCommand the hosts use.
namespace web_command {
inline constexpr int ShowWebViewer = 4659;
inline constexpr int Stop = 4662;
inline constexpr int Refresh = 4663;
inline constexpr int PageInformation = 4672;
inline constexpr int FirstAddressIsHome = 4677;
inline constexpr int PopupCheck = 4678;
inline constexpr int ReadyState = 4674;
inline constexpr int AskRecreate = 4679;
inline constexpr int ReadyStateComplete = 4; // the answer of ReadyState once loaded
} // namespace web_command

struct PreviewerOptionsRecord
{
    pf::u32 optionBits = previewer_option::AskViewersFirst;
    int showShortcutsAsFiles = 0;
    int viewerCount = 0; // in: the array's capacity; out: the viewers listed
    int *viewerTypes = nullptr;
};

// The page-information dialog's request (PageInformation): the dialog's
// owner, the object whose page it shows (anything that answers IWebView:
// a previewer, a web view; null for the previewer's own page), modal or not.
struct PageInformationRecord
{
    QWidget *parent = nullptr;
    pf::IUnknown *browser = nullptr;
    int modal = 1;
};

struct ShowWithFramesRecord
{
    int unused = 0;
    const char *address = nullptr;
    const char *frameAddresses = nullptr; // joined by "\r\n"
    const char *appended = nullptr;
};

struct PreviewerRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

class IPreviewer;

class IPreviewerSite : public pf::IUnknown
{
public:
    virtual pf::HResult Reserved3() = 0; // not called
    virtual pf::HResult SetAddress(IPreviewer *previewer, const char *text) = 0;
    virtual pf::HResult AddressCompleted(IPreviewer *previewer, const char *text) = 0;
    virtual pf::HResult StatusTextChanged(IPreviewer *previewer) = 0;
    virtual pf::HResult SendToolbarMessage(pf::u32 message, quintptr wParam, qintptr lParam, qintptr *result)
        = 0;
    // The host's history command range; the previewer never calls it.
    virtual pf::HResult GetHistoryCommandRange(int *first, int *last) = 0;
    virtual pf::HResult GetToolbarButtonRect(int buttonId, PreviewerRect *rect) = 0;
    virtual pf::HResult SetTitle(IPreviewer *previewer, const char *text) = 0;
    virtual pf::HResult Reserved11() = 0; // not called
    // `browser` in: the new window's browser object, out: the host's; flags in/out.
    virtual pf::HResult OpenNewWindow(IPreviewer *previewer, pf::IUnknown **browser, pf::u32 *flags) = 0;
    // 0 when the program runs as the portable edition.
    virtual int IsStandardInstallation() = 0;
    virtual int OnViewerEvent(IPreviewer *previewer, int code, const char *text, int value1, int value2) = 0;
    virtual pf::HResult GetZoom(int *percent, int *keep) = 0;

protected:
    ~IPreviewerSite() = default;
};

// What a host may also answer on its previewer site (through
// QueryInterface): its web pages and its channel to the user.
class IPreviewerHost : public pf::IUnknown
{
public:
    // The home (0) or search (1) page: length + 1; null buffer: only that;
    // 0 when the buffer is smaller or the host has none.
    virtual int GetWebPage(int search, char *buffer, int size) = 0;
    // Lives as long as the host's program.
    virtual pf::IUserPrompts *UserPrompts() = 0;

protected:
    ~IPreviewerHost() = default;
};

class IPreviewer : public pf::IUnknown
{
public:
    virtual int GetActiveViewerType() = 0;
    // Length + 1; null buffer: only that; 0 when the buffer is smaller.
    virtual int GetCurrentAddress(char *buffer, int size) = 0;
    virtual int GetViewerCount() = 0;
    virtual int GetViewerType(int index) = 0;
    virtual int GetViewerFileMasks(int type, char *buffer, int size) = 0;
    virtual int FindViewer(int type) = 0;
    virtual int GetViewerName(int type, char *buffer, int size) = 0;
    virtual int AddViewer(int type, int position) = 0;
    virtual pf::HResult Reset() = 0;
    virtual int RemoveViewer(int type) = 0;
    virtual pf::HResult SaveSettings(pf::IStream *stream) = 0;
    virtual pf::HResult LoadSettings(pf::IStream *stream) = 0;
    virtual pf::HResult SetSite(IPreviewerSite *site) = 0;
    virtual pf::HResult CloseViewer(int type) = 0;
    virtual pf::HResult IsValidViewerType(int type) = 0;
    virtual bool HasContent() = 0;
    virtual pf::HResult SetHostFeatures(int reserved, pf::u32 flags) = 0;

protected:
    ~IPreviewer() = default;
};

class IPreviewerWindow : public pf::IUnknown
{
public:
    virtual bool Create(pf::u32 exStyle, pf::u32 style, const PreviewerRect &rect, QWidget *parent, int id)
        = 0;
    virtual QWidget *GetWindow() = 0;
    virtual void Move(int x, int y, int width, int height, bool repaint) = 0;
    virtual QWidget *SetParent(QWidget *parent) = 0;
    // A null item counts as none.
    virtual int ShowItem(const pf::u8 *itemIds, int *result) = 0;
    // The address (char)-1 ("\xFF") shows the current address again.
    virtual int ShowFile(const char *address, int *result) = 0;
    virtual void Show(int showCommand) = 0;
    // 0 when the web viewer handled the key event, else 1.
    virtual int TranslateAccelerator(void *message) = 0;
    virtual pf::HResult Reserved11() = 0;
    virtual pf::HResult AttachStatusBar(QWidget *statusBar) = 0;
    virtual pf::HResult StatusBarChanged(QWidget *statusBar) = 0;
    virtual pf::HResult Reserved14() = 0;
    virtual pf::HResult Reserved15() = 0;
    virtual pf::HResult Reserved16() = 0;
    virtual pf::HResult SetNotifySite(bool notify) = 0;
    virtual pf::HResult QueryCommandState(int id, int *enabled, int *checked) = 0;
    virtual pf::HResult ExecCommand(int id) = 0;
    virtual pf::HResult CanShowFile(const char *path) = 0;
    virtual int ShowWithFrames(const ShowWithFramesRecord *record, int *result) = 0;
    virtual void OpenAddressDialog(int reserved1, int reserved2) = 0;
    virtual qintptr RelayMessage(pf::u32 message, quintptr wParam, qintptr lParam) = 0;

protected:
    ~IPreviewerWindow() = default;
};

class IPreviewerCommands : public pf::IUnknown
{
public:
    virtual void ExecCommand(int id) = 0;
    virtual bool MergeMenu(pf::ui::Menu *menu, int position, int firstId, int lastId) = 0;
    virtual bool GetCommandPrompt(int id, char *buffer, int size) = 0;
    virtual void TrackContextMenu(QWidget *owner, int x, int y) = 0;

protected:
    ~IPreviewerCommands() = default;
};

class IPreviewerOptions : public pf::IUnknown
{
public:
    virtual int GetOptions(PreviewerOptionsRecord *options) = 0;
    virtual void SetOptions(const PreviewerOptionsRecord *options) = 0;
    virtual bool SetHomePage(const char *text) = 0;
    virtual pf::HResult CopyOptionsFrom(IPreviewer *source) = 0;
    virtual void ApplyOptionsToAll() = 0;

protected:
    ~IPreviewerOptions() = default;
};

class IPreviewerAssociations : public pf::IUnknown
{
public:
    virtual pf::HResult SetAssociation(const char *extension, int type) = 0;
    virtual pf::HResult RemoveAssociation(const char *extension) = 0;
    virtual pf::HResult RemoveAllAssociations() = 0;
    virtual pf::HResult ResetEnumeration() = 0;
    virtual pf::HResult NextAssociation(char *buffer, int size, int *type) = 0;
    virtual int GetAssociationCount() = 0;
    // *out from shellAlloc, freed by the caller with shellFree.
    virtual pf::HResult GetExtensionsOfType(int type, char **out, int *length, char separator) = 0;
    virtual pf::HResult GetDefaultExtensions(int type, char *buffer, int size, char separator) = 0;
    virtual pf::HResult IsDefaultExtension(int type, const char *extension) = 0;

protected:
    ~IPreviewerAssociations() = default;
};

// The web viewer's side; until web pages show in the previewer every slot
// answers E_NOTIMPL.
class IPreviewerBrowser : public pf::IUnknown
{
public:
    virtual pf::HResult Reserved3() = 0;
    virtual pf::HResult ExecWebCommand(int command, qintptr argument) = 0;
    virtual qintptr OnMenuMessage(pf::u32 message, int reserved, quintptr wParam, qintptr lParam) = 0;
    virtual pf::HResult Reserved6() = 0;
    virtual pf::HResult GetWebOptions(void *block) = 0;
    virtual pf::HResult SetWebOptions(const void *block) = 0;
    virtual pf::HResult SetAutoComplete(QWidget *edit, pf::u32 options) = 0;
    virtual pf::HResult ResetWebOptions() = 0;
    virtual pf::HResult GetProgress(int *percent) = 0;
    virtual pf::HResult Navigate(const char *address) = 0;
    virtual pf::HResult GetLocationURL(char *buffer, int size) = 0;
    virtual pf::HResult GetLocationName(char *buffer, int size) = 0;
    virtual pf::HResult GetPageTitle(char *buffer, int size) = 0;
    virtual pf::HResult GetFrameAddresses(char separator, char **out) = 0;
    virtual pf::HResult GetHistoryIndex(int *index) = 0;
    virtual pf::HResult GetHistoryEntry(int index, char **out) = 0;
    virtual pf::HResult GetHistoryList(int kind, int *count, char **list) = 0;
    virtual pf::HResult GetHistoryCount(int *count) = 0;
    virtual pf::HResult GoHistory(int delta) = 0;
    virtual pf::HResult GetLinkAddresses(char separator, char **out, int filter) = 0;

protected:
    ~IPreviewerBrowser() = default;
};

class IPreviewerMenus : public pf::IUnknown
{
public:
    virtual void ExecMenuItem(int kind, int index) = 0;
    virtual pf::HResult MergeViewerMenu(int kind, pf::ui::Menu *menu, int position, int firstId, int lastId)
        = 0;
    virtual pf::HResult Reserved5() = 0;
    virtual pf::HResult QueryMenuItemState(int kind, int index, int *enabled, int *checked) = 0;

protected:
    ~IPreviewerMenus() = default;
};

// The export of libVrView.so the desktop calls by name.
using GetPreviewerInstanceFunction = IPreviewer *(*)();
