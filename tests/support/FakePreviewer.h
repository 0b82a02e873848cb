/*
 * Gives tests one object that a host can query for each previewer interface. Six interfaces are
 * base classes; the seventh, IPreviewerCommands, is a small member object that forwards its
 * identity and its reference count to the whole. A host enters through QueryInterface, which picks
 * the matching part and counts a reference; calls then land on the defaults or on a derived test's
 * overrides. Commands sent through the seventh interface arrive at MenuCommand, not at the
 * window's ExecCommand.
 */
#pragma once
// A previewer for tests of the previewer's hosts: every operation of the
// seven interfaces answers as one that is not there (E_NOTIMPL, 0, null),
// and a test derives from it to answer what it checks. Counted from 0, as
// the library's objects are; a test that keeps one on the stack overrides
// AddRef and Release.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/RefCounted.h"

#include <QString>

#include <cstring>

namespace vrtest {

// IPreviewerCommands can't be one more base here: its ExecCommand(int) returns void while the
// window's returns a pf::HResult, and one class can't override two functions that differ only in
// return type.
class FakePreviewerBase : public IPreviewer,
                          public IPreviewerWindow,
                          public IPreviewerOptions,
                          public IPreviewerAssociations,
                          public IPreviewerBrowser,
                          public IPreviewerMenus,
                          public pf::RefCounted
{
public:
    FakePreviewerBase()
        : pf::RefCounted(0)
    {
    }

    // Each interface is a separate base with its own address inside the object, so the cast must
    // name the interface asked for; a plain `this` stored through the void pointer would make the
    // caller use the wrong function table.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        if (!out)
            return pf::E_INVALIDARG;
        *out = nullptr;
        // IID_IUnknown takes the IPreviewer path, so it yields the same pointer whichever
        // interface was asked. Callers may compare that pointer to tell whether two interfaces
        // belong to one object.
        if (iid == pf::IID_IUnknown || iid == IID_IPreviewer)
            *out = static_cast<IPreviewer *>(this);
        else if (iid == IID_IPreviewerWindow && answersWindow())
            *out = static_cast<IPreviewerWindow *>(this);
        else if (iid == IID_IPreviewerCommands)
            *out = static_cast<IPreviewerCommands *>(&m_commands);
        else if (iid == IID_IPreviewerOptions)
            *out = static_cast<IPreviewerOptions *>(this);
        else if (iid == IID_IPreviewerAssociations)
            *out = static_cast<IPreviewerAssociations *>(this);
        else if (iid == IID_IPreviewerBrowser)
            *out = static_cast<IPreviewerBrowser *>(this);
        else if (iid == IID_IPreviewerMenus)
            *out = static_cast<IPreviewerMenus *>(this);
        // Reached with null for an unknown IID, and also for the window's when answersWindow() is
        // false, since no later branch matches that one.
        if (!*out)
            return pf::E_NOINTERFACE;
        // Goes through the virtual AddRef, so a derived class that replaces the counting sees this
        // reference too. The caller owes one Release for it.
        AddRef();
        return pf::S_OK;
    }
    // This one pair overrides the counting of the six bases, and Commands forwards to it, so a
    // reference taken through one interface keeps the others alive as well.
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    // An address into a caller's buffer by GetCurrentAddress's rules.
    static int copyAddress(const QString &address, char *buffer, int size)
    {
        // Lengths are counted in UTF-8 bytes, not characters: a single "é" takes 2 bytes and needs
        // a buffer of 3.
        const QByteArray text = address.toUtf8();
        if (!buffer)
            return int(text.size()) + 1;
        // A buffer too small is left untouched and gets 0, with no cut-off text: "abc" needs 4, so
        // size 3 fails. A null buffer was answered above with the 4 to allocate.
        if (size < text.size() + 1)
            return 0;
        // The extra byte is the terminating NUL that QByteArray keeps behind its data.
        std::memcpy(buffer, text.constData(), size_t(text.size()) + 1);
        return int(text.size()) + 1;
    }

    // IPreviewer
    int GetActiveViewerType() override { return 0; }
    // Writes nothing to the buffer. An override can hand its text to copyAddress to get the size
    // query and the length check.
    int GetCurrentAddress(char *buffer, int size) override { return 0; }
    int GetViewerCount() override { return 0; }
    int GetViewerType(int index) override { return 0; }
    int GetViewerFileMasks(int type, char *buffer, int size) override { return 0; }
    int FindViewer(int type) override { return 0; }
    int GetViewerName(int type, char *buffer, int size) override { return 0; }
    int AddViewer(int type, int position) override { return 0; }
    pf::HResult Reset() override { return pf::E_NOTIMPL; }
    int RemoveViewer(int type) override { return 0; }
    pf::HResult SaveSettings(pf::IStream *stream) override { return pf::E_NOTIMPL; }
    pf::HResult LoadSettings(pf::IStream *stream) override { return pf::E_NOTIMPL; }
    // Keeps no pointer to the site and takes no reference on it; a test that needs to call back
    // must store it in an override.
    pf::HResult SetSite(IPreviewerSite *site) override { return pf::E_NOTIMPL; }
    pf::HResult CloseViewer(int type) override { return pf::E_NOTIMPL; }
    pf::HResult IsValidViewerType(int type) override { return pf::E_NOTIMPL; }
    bool HasContent() override { return false; }
    pf::HResult SetHostFeatures(int reserved, pf::u32 flags) override { return pf::E_NOTIMPL; }
    // IPreviewerWindow
    bool Create(pf::u32 exStyle, pf::u32 style, const PreviewerRect &rect, QWidget *parent, int id) override
    {
        return false;
    }
    QWidget *GetWindow() override { return 0; }
    void Move(int x, int y, int width, int height, bool repaint) override { }
    QWidget *SetParent(QWidget *parent) override { return 0; }
    int ShowItem(const pf::u8 *itemIds, int *result) override { return 0; }
    // `result` is not written here, nor are the output parameters of the other defaults, so a
    // caller must look at the return value before it reads them.
    int ShowFile(const char *address, int *result) override { return 0; }
    void Show(int showCommand) override { }
    int TranslateAccelerator(void *message) override { return 0; }
    pf::HResult Reserved11() override { return pf::E_NOTIMPL; }
    pf::HResult AttachStatusBar(QWidget *statusBar) override { return pf::E_NOTIMPL; }
    pf::HResult StatusBarChanged(QWidget *statusBar) override { return pf::E_NOTIMPL; }
    pf::HResult Reserved14() override { return pf::E_NOTIMPL; }
    pf::HResult Reserved15() override { return pf::E_NOTIMPL; }
    pf::HResult Reserved16() override { return pf::E_NOTIMPL; }
    pf::HResult SetNotifySite(bool notify) override { return pf::E_NOTIMPL; }
    pf::HResult QueryCommandState(int id, int *enabled, int *checked) override { return pf::E_NOTIMPL; }
    // Only commands sent through IPreviewerWindow arrive here; overriding it does not catch those
    // sent through IPreviewerCommands.
    pf::HResult ExecCommand(int id) override { return pf::E_NOTIMPL; }
    pf::HResult CanShowFile(const char *path) override { return pf::E_NOTIMPL; }
    int ShowWithFrames(const ShowWithFramesRecord *record, int *result) override { return 0; }
    void OpenAddressDialog(int reserved1, int reserved2) override { }
    qintptr RelayMessage(pf::u32 message, quintptr wParam, qintptr lParam) override { return 0; }
    // IPreviewerOptions
    int GetOptions(PreviewerOptionsRecord *options) override { return 0; }
    void SetOptions(const PreviewerOptionsRecord *options) override { }
    bool SetHomePage(const char *text) override { return false; }
    pf::HResult CopyOptionsFrom(IPreviewer *source) override { return pf::E_NOTIMPL; }
    void ApplyOptionsToAll() override { }
    // IPreviewerAssociations
    pf::HResult SetAssociation(const char *extension, int type) override { return pf::E_NOTIMPL; }
    pf::HResult RemoveAssociation(const char *extension) override { return pf::E_NOTIMPL; }
    pf::HResult RemoveAllAssociations() override { return pf::E_NOTIMPL; }
    pf::HResult ResetEnumeration() override { return pf::E_NOTIMPL; }
    pf::HResult NextAssociation(char *buffer, int size, int *type) override { return pf::E_NOTIMPL; }
    int GetAssociationCount() override { return 0; }
    // `out` stays as the caller set it, so there is no text to free after this answer.
    pf::HResult GetExtensionsOfType(int type, char **out, int *length, char separator) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult GetDefaultExtensions(int type, char *buffer, int size, char separator) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult IsDefaultExtension(int type, const char *extension) override { return pf::E_NOTIMPL; }
    // IPreviewerBrowser
    pf::HResult Reserved3() override { return pf::E_NOTIMPL; }
    pf::HResult ExecWebCommand(int command, qintptr argument) override { return pf::E_NOTIMPL; }
    qintptr OnMenuMessage(pf::u32 message, int reserved, quintptr wParam, qintptr lParam) override
    {
        return 0;
    }
    pf::HResult Reserved6() override { return pf::E_NOTIMPL; }
    pf::HResult GetWebOptions(void *block) override { return pf::E_NOTIMPL; }
    pf::HResult SetWebOptions(const void *block) override { return pf::E_NOTIMPL; }
    pf::HResult SetAutoComplete(QWidget *edit, pf::u32 options) override { return pf::E_NOTIMPL; }
    pf::HResult ResetWebOptions() override { return pf::E_NOTIMPL; }
    pf::HResult GetProgress(int *percent) override { return pf::E_NOTIMPL; }
    pf::HResult Navigate(const char *address) override { return pf::E_NOTIMPL; }
    pf::HResult GetLocationURL(char *buffer, int size) override { return pf::E_NOTIMPL; }
    pf::HResult GetLocationName(char *buffer, int size) override { return pf::E_NOTIMPL; }
    pf::HResult GetPageTitle(char *buffer, int size) override { return pf::E_NOTIMPL; }
    pf::HResult GetFrameAddresses(char separator, char **out) override { return pf::E_NOTIMPL; }
    pf::HResult GetHistoryIndex(int *index) override { return pf::E_NOTIMPL; }
    pf::HResult GetHistoryEntry(int index, char **out) override { return pf::E_NOTIMPL; }
    pf::HResult GetHistoryList(int kind, int *count, char **list) override { return pf::E_NOTIMPL; }
    pf::HResult GetHistoryCount(int *count) override { return pf::E_NOTIMPL; }
    pf::HResult GoHistory(int delta) override { return pf::E_NOTIMPL; }
    pf::HResult GetLinkAddresses(char separator, char **out, int filter) override { return pf::E_NOTIMPL; }
    // IPreviewerMenus
    void ExecMenuItem(int kind, int index) override { }
    // Adds nothing to the menu, so the ids from firstId to lastId stay unused.
    pf::HResult MergeViewerMenu(int kind, pf::ui::Menu *menu, int position, int firstId, int lastId) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult Reserved5() override { return pf::E_NOTIMPL; }
    pf::HResult QueryMenuItemState(int kind, int index, int *enabled, int *checked) override
    {
        return pf::E_NOTIMPL;
    }

protected:
    // Asked anew on each query, so a derived class can return false to play a previewer without a
    // window interface, or change its answer during a test.
    virtual bool answersWindow() const { return true; }
    // IPreviewerCommands::ExecCommand, which shares its name with the window's.
    virtual void MenuCommand(int) { }

private:
    // The part handed out for IID_IPreviewerCommands. It has no count of its own and passes
    // queries back to the owner, so a host can get from the commands to the previewer and back as
    // with one object.
    struct Commands final : IPreviewerCommands
    {
        explicit Commands(FakePreviewerBase *owner)
            : m_owner(owner)
        {
        }
        pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
        {
            return m_owner->QueryInterface(iid, out);
        }
        // Counting on the owner keeps the whole object alive while a host holds only the commands
        // pointer.
        pf::u32 AddRef() override { return m_owner->AddRef(); }
        pf::u32 Release() override { return m_owner->Release(); }
        // IPreviewerCommands
        void ExecCommand(int id) override { m_owner->MenuCommand(id); }
        bool MergeMenu(pf::ui::Menu *menu, int position, int firstId, int lastId) override { return false; }
        bool GetCommandPrompt(int id, char *buffer, int size) override { return false; }
        void TrackContextMenu(QWidget *owner, int x, int y) override { }
        // Not counted: this object is a member of its owner and ends with it, and a counted
        // reference would keep the owner's count from ever returning to 0.
        FakePreviewerBase *m_owner;
    };
    // `this` is passed while the owner is still being built, which works because the constructor
    // of Commands only stores the pointer and calls nothing on it.
    Commands m_commands { this };
};

} // namespace vrtest
