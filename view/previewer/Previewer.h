#pragma once
// The previewer object (CPreviewer): one preview area of a host. It owns its
// viewers (one per type, in display-priority order), the table from file
// extensions to viewer types, its options and the frame the viewers draw in;
// showing an address picks a viewer by extension, then by asking the
// viewers, and reports what cannot be shown as a message in the frame.
//
// Seven interfaces share one reference count (IPreviewer is the identity);
// the count starts at 0 and the creator's first QueryInterface takes the
// first reference.
// Errors: HRESULTs and result codes; nothing throws to a host.
// Threading: the host's UI thread only.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"
#include "view/previewer/PreviewerSettings.h"
#include "view/previewer/WebViewerRules.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CContentViewer;
class IViewerFrame;
class CWebViewer;

// IPreviewerCommands::ExecCommand and IPreviewerWindow::ExecCommand differ
// only in their result: each reaches the previewer by a name of its own.
class CPreviewerCommandsPart : public IPreviewerCommands
{
public:
    void ExecCommand(int id) final { ExecMenuCommand(id); }

protected:
    ~CPreviewerCommandsPart() = default;
    virtual void ExecMenuCommand(int id) = 0;
};

class CPreviewerWindowPart : public IPreviewerWindow
{
public:
    pf::HResult ExecCommand(int id) final { return ExecWindowCommand(id); }

protected:
    ~CPreviewerWindowPart() = default;
    virtual pf::HResult ExecWindowCommand(int id) = 0;
};

class CPreviewer final : public IPreviewer,
                         public CPreviewerWindowPart,
                         public CPreviewerCommandsPart,
                         public IPreviewerOptions,
                         public IPreviewerAssociations,
                         public IPreviewerBrowser,
                         public IPreviewerMenus
{
public:
    CPreviewer();
    CPreviewer(const CPreviewer &) = delete;
    CPreviewer &operator=(const CPreviewer &) = delete;

    // IUnknown (one for all seven)
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;

    // IPreviewer
    int GetActiveViewerType() override;
    int GetCurrentAddress(char *buffer, int size) override;
    int GetViewerCount() override;
    int GetViewerType(int index) override;
    int GetViewerFileMasks(int type, char *buffer, int size) override;
    int FindViewer(int type) override;
    int GetViewerName(int type, char *buffer, int size) override;
    int AddViewer(int type, int position) override;
    pf::HResult Reset() override;
    int RemoveViewer(int type) override;
    pf::HResult SaveSettings(pf::IStream *stream) override;
    pf::HResult LoadSettings(pf::IStream *stream) override;
    pf::HResult SetSite(IPreviewerSite *site) override;
    pf::HResult CloseViewer(int type) override;
    pf::HResult IsValidViewerType(int type) override;
    bool HasContent() override;
    pf::HResult SetHostFeatures(int reserved, pf::u32 flags) override;

    // IPreviewerWindow
    bool Create(pf::u32 exStyle, pf::u32 style, const PreviewerRect &rect, QWidget *parent, int id) override;
    QWidget *GetWindow() override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    QWidget *SetParent(QWidget *parent) override;
    int ShowItem(const pf::u8 *itemIds, int *result) override;
    int ShowFile(const char *address, int *result) override;
    void Show(int showCommand) override;
    int TranslateAccelerator(void *message) override;
    pf::HResult Reserved11() override { return pf::E_NOTIMPL; }
    pf::HResult AttachStatusBar(QWidget *statusBar) override;
    pf::HResult StatusBarChanged(QWidget *statusBar) override;
    pf::HResult Reserved14() override { return pf::E_NOTIMPL; }
    pf::HResult Reserved15() override { return pf::E_FAIL; }
    pf::HResult Reserved16() override { return pf::E_NOTIMPL; }
    pf::HResult SetNotifySite(bool notify) override;
    pf::HResult QueryCommandState(int id, int *enabled, int *checked) override;
    pf::HResult ExecWindowCommand(int id) override;
    pf::HResult CanShowFile(const char *path) override;
    int ShowWithFrames(const ShowWithFramesRecord *record, int *result) override;
    void OpenAddressDialog(int reserved1, int reserved2) override;
    qintptr RelayMessage(pf::u32 message, quintptr wParam, qintptr lParam) override;

    // IPreviewerCommands
    void ExecMenuCommand(int id) override;
    bool MergeMenu(pf::ui::Menu *menu, int position, int firstId, int lastId) override;
    bool GetCommandPrompt(int id, char *buffer, int size) override;
    void TrackContextMenu(QWidget *owner, int x, int y) override;

    // IPreviewerOptions
    int GetOptions(PreviewerOptionsRecord *options) override;
    void SetOptions(const PreviewerOptionsRecord *options) override;
    bool SetHomePage(const char *text) override;
    pf::HResult CopyOptionsFrom(IPreviewer *source) override;
    void ApplyOptionsToAll() override;

    // IPreviewerAssociations
    pf::HResult SetAssociation(const char *extension, int type) override;
    pf::HResult RemoveAssociation(const char *extension) override;
    pf::HResult RemoveAllAssociations() override;
    pf::HResult ResetEnumeration() override;
    pf::HResult NextAssociation(char *buffer, int size, int *type) override;
    int GetAssociationCount() override;
    pf::HResult GetExtensionsOfType(int type, char **out, int *length, char separator) override;
    pf::HResult GetDefaultExtensions(int type, char *buffer, int size, char separator) override;
    pf::HResult IsDefaultExtension(int type, const char *extension) override;

    // IPreviewerBrowser: the web viewer's commands, options and page.
    pf::HResult Reserved3() override { return pf::E_NOTIMPL; }
    pf::HResult ExecWebCommand(int command, qintptr argument) override;
    qintptr OnMenuMessage(pf::u32, int, quintptr, qintptr) override { return 0; }
    pf::HResult Reserved6() override { return pf::E_NOTIMPL; }
    pf::HResult GetWebOptions(void *block) override;
    pf::HResult SetWebOptions(const void *block) override;
    pf::HResult SetAutoComplete(QWidget *edit, pf::u32 options) override;
    pf::HResult ResetWebOptions() override;
    pf::HResult GetProgress(int *percent) override;
    pf::HResult Navigate(const char *address) override;
    pf::HResult GetLocationURL(char *buffer, int size) override;
    pf::HResult GetLocationName(char *buffer, int size) override;
    pf::HResult GetPageTitle(char *buffer, int size) override;
    pf::HResult GetFrameAddresses(char separator, char **out) override;
    pf::HResult GetHistoryIndex(int *index) override;
    pf::HResult GetHistoryEntry(int index, char **out) override;
    pf::HResult GetHistoryList(int kind, int *count, char **list) override;
    pf::HResult GetHistoryCount(int *count) override;
    pf::HResult GoHistory(int delta) override;
    pf::HResult GetLinkAddresses(char separator, char **out, int filter) override;

    // IPreviewerMenus: the current viewer's extra menus.
    void ExecMenuItem(int kind, int index) override;
    pf::HResult MergeViewerMenu(int kind, pf::ui::Menu *menu, int position, int firstId, int lastId) override;
    pf::HResult Reserved5() override { return pf::E_NOTIMPL; }
    pf::HResult QueryMenuItemState(int kind, int index, int *enabled, int *checked) override;

    // For the web viewer.
    const web_options::WebOptions &webOptions() const { return m_webOptions; }
    bool notifiesSite() const { return m_notifySite; }
    bool showsShortcutsAsFiles() const { return m_showShortcutsAsFiles; }
    bool suppressesScriptErrors() const { return m_suppressScriptErrors; }
    bool isCurrent(const CContentViewer *viewer) const { return viewer && viewer == currentViewer(); }
    void setCurrentAddress(const QString &address) { m_address = address; }
    // The frame addresses ShowWithFrames left for the next page (taken).
    QStringList takeFrameLines();
    // The page is ready: an address's "javascript:" tail runs now, but only
    // in the page of the address it came with.
    void PageReady(const QString &location);
    // A tail still waits for its page.
    bool scriptPending() const { return !m_script.isEmpty(); }
    // The web viewer the previewer lists, null without one (or without the
    // web engine).
    CWebViewer *webViewer() const;

    // For the viewers and the frame.
    QString currentAddress() const { return m_address; }
    IViewerFrame *frame() const { return m_frame; }
    CContentViewer *currentViewer() const;
    IPreviewerSite *site() const { return m_site.get(); }
    // What the host answers on its site, when it answers IPreviewerHost:
    // its home or search page (empty for none) and its channel to the user
    // (null for none).
    QString HostWebPage(bool search) const;
    pf::IUserPrompts *HostPrompts() const;
    // The frame's window went away (it releases its reference after this).
    void FrameGone();
    // The frame's message 2025 and 2026.
    void ShowPostedAddress(const QString &address);
    void ReportAddress(const QString &text);
    // The frame's text query 2027: the web viewer's frame addresses, cut to
    // `chars` characters into `buffer` (chars + 1 bytes) or, with a null
    // buffer, their length. 0 without a web viewer.
    int QueryFrameText(char *buffer, int chars);
    // The frame's system close: no viewers, no associations.
    void FrameClosing();
    // The settings as one record (what SaveSettings writes).
    PreviewerSettings settings() const;

    // The system's text for a Win32 error, as the frame's message 0 shows it.
    static QString errorText(int code);

private:
    ~CPreviewer();
    struct Entry
    {
        int type = 0;
        std::unique_ptr<CContentViewer> viewer;
    };

    int showFile(const QString &address, int *result);
    int showFileChecked(const QString &address, int *result);
    // Leaves the current viewer (no viewer is current afterwards).
    void leaveCurrent();
    void showMessage(int message, const QString &address, int error = 0);
    void showFrameAndTell();
    void succeed(int index, const QString &address);
    int viewerIndexOfType(int type) const;
    void runCommand(int id);
    bool addressNamesFile(const QString &address) const;

    pf::u32 m_refs = 0;
    IViewerFrame *m_frame = nullptr;
    std::vector<Entry> m_viewers;
    std::vector<PreviewerAssociation> m_associations;
    pf::u32 m_style = 0x40000000;
    int m_current = -1;
    QString m_address;
    QString m_homePage;
    bool m_shownThroughShortcut = false;
    QByteArray m_shownItem;
    bool m_hasShownItem = false;
    int m_enumeration = 0;
    pf::u32 m_reserved = 0;
    bool m_askViewersFirst = true;
    bool m_showShortcutsAsFiles = false;
    bool m_suppressScriptErrors = false;
    QString m_script;
    QString m_scriptOrigin; // the address the tail came with; the viewer moves m_address on
    bool m_isScriptAddress = false;
    bool m_notifySite = false;
    bool m_relayoutWhenShown = true;
    pf::ComPtr<IPreviewerSite> m_site;
    QStringList m_lines;
    int m_depth = 0; // ShowFile nesting (".url" targets)
    web_options::WebOptions m_webOptions;
    // The web viewer when it is the current one, else null.
    CWebViewer *currentWebViewer() const;
    pf::HResult copyText(const QString &text, char *buffer, int size) const;
    // The page's location name or title for the browser interface.
    pf::HResult pageText(char *buffer, int size, bool title) const;
};
