/*
 * Keeps a list of content viewers behind one frame window and decides which of them displays an
 * address. Files, shell items, posted addresses and redisplays all go through showFile into
 * showFileChecked, which tries the extension associations, then shortcut files, then the viewers
 * in list order, and ends in succeed or in a message on the frame. m_current, the index of the
 * viewer on display or -1, and m_address, what is shown, are shared by nearly all methods: whoever
 * removes viewers keeps the index in step, and whoever leaves a viewer changes the address only
 * afterwards. Settings, options and associations feed the same members, and SetOptions shows the
 * remembered address again when a change affects it.
 */
#include "view/previewer/Previewer.h"

#include "platform/core/SystemError.h"
#include "platform/shell/IdList.h"
#include "platform/shell/Shell.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrView.h"
#include "view/previewer/ContentViewer.h"
#include "view/previewer/PreviewerModule.h"
#include "view/previewer/ViewFunctions.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/Viewers.h"
#include "view/previewer/WebViewer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kShowCommandHide = show_command::Hide;
constexpr int kShowCommandShow = show_command::Show;
// The Win32 number ERROR_SHARING_VIOLATION, so a locked file reaches errorText in the same number
// space as a failed open.
constexpr pf::u32 kSharingViolation = 32;

// Copies `text` with its zero when it fits; the length + 1 (or 0) as the
// address getters answer.
int copyOut(const QByteArray &text, char *buffer, int size)
{
    // Sizes count UTF-8 bytes with the zero: "abc" answers 4 for a null buffer, and a buffer of 3
    // gets nothing written and 0.
    const int needed = int(text.size()) + 1;
    if (!buffer)
        return needed;
    if (size < needed)
        return 0;
    std::memcpy(buffer, text.constData(), size_t(needed));
    return needed;
}

QString lowerSuffix(const QString &address)
{
    // A dot counts only after the last slash of either kind. In "/a.b/c" the slash is at 4 and the
    // dot at 2, so there is no suffix; "/a/B.ZIP" gives ".zip". With neither character both are -1
    // and the result is empty.
    const int slash
        = int(std::max(address.lastIndexOf(QLatin1Char('/')), address.lastIndexOf(QLatin1Char('\\'))));
    const int dot = int(address.lastIndexOf(QLatin1Char('.')));
    if (dot <= slash)
        return QString();
    return address.mid(dot).toLower();
}

// Judges by the last suffix alone, without opening the file, so "a.tar.gz" is looked up as ".gz"
// and does not count.
bool isArchiveAddress(const QString &address)
{
    static const QStringList archives { QStringLiteral(".zip"), QStringLiteral(".rar"),
        QStringLiteral(".arj"), QStringLiteral(".tar"), QStringLiteral(".jar"), QStringLiteral(".ear"),
        QStringLiteral(".war") };
    return archives.contains(lowerSuffix(address));
}

// What opening the file for reading with sharing allowed answers: 0, or the
// Win32 number of the failure; a file another opener holds exclusively is a
// sharing violation.
int openCheck(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return int(pf::win32FromErrno(errno));
    int result = 0;
    // LOCK_NB makes a held lock answer at once instead of blocking the caller. Only EWOULDBLOCK
    // counts as a sharing violation; a lock that fails for another reason, as on a file system
    // without locks, still passes because the open itself worked. The lock is given back
    // immediately, so the answer describes this moment only.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        result = errno == EWOULDBLOCK ? int(kSharingViolation) : 0;
    else
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return result;
}

// Answers 0 where there is no string, which the callers take as failure. AllTypes has default
// extensions but neither name nor masks.
int stringIdOf(int type, int which) // which: 0 name, 1 masks, 2 default extensions
{
    switch (type) {
    case viewer_type::WebPage:
        return which == 0 ? IDS_WEB_VIEWER_NAME
            : which == 1  ? IDS_WEB_VIEWER_MASKS
                          : IDS_WEB_VIEWER_EXTENSIONS;
    case viewer_type::OleDocument:
        return which == 0 ? IDS_OLE_VIEWER_NAME
            : which == 1  ? IDS_OLE_VIEWER_MASKS
                          : IDS_OLE_VIEWER_EXTENSIONS;
    case viewer_type::ImageText:
        return which == 0 ? IDS_IMAGE_TEXT_VIEWER_NAME
            : which == 1  ? IDS_IMAGE_TEXT_VIEWER_MASKS
                          : IDS_IMAGE_TEXT_VIEWER_EXTENSIONS;
    case viewer_type::AllTypes:
        return which == 2 ? IDS_ALL_VIEWER_EXTENSIONS : 0;
    default:
        return 0;
    }
}

QString fileTitle(const QString &address)
{
    QString name = address.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // A leading dot does not start an extension: ".profile" stays whole, while "a.b.txt" becomes
    // "a.b".
    return dot > 0 ? name.left(dot) : name;
}

QString formatted(int id, const QString &a, const QString &b = QString())
{
    QString text = pf::loadString(id);
    const int first = int(text.indexOf(QLatin1String("%s")));
    if (first >= 0) {
        text.replace(first, 2, a);
        // The search resumes behind the inserted text, so a "%s" inside the address is not taken
        // for the second placeholder. With "%s: %s" and "x%s", first is 0 and the search starts at
        // 3, finding the real one at 5.
        const int second = int(text.indexOf(QLatin1String("%s"), first + a.size()));
        if (second >= 0)
            text.replace(second, 2, b);
    }
    return text;
}

} // namespace

CPreviewer::CPreviewer()
{
    previewer_module::incrementObjectCount();
}

CPreviewer::~CPreviewer()
{
    // The site goes first, so nothing the viewers do while being removed is reported to the host.
    // The frame was made with a pointer to this object and is told before that pointer goes stale;
    // the module's object count drops last.
    m_site.reset();
    previewer_module::removePreviewer(this);
    Reset();
    if (m_frame) {
        m_frame->PreviewerGone();
        m_frame = nullptr;
    }
    previewer_module::decrementObjectCount();
}

pf::HResult CPreviewer::QueryInterface(const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    // The service belongs to the module and not to this object: its reference count is its own,
    // and asking it for IPreviewer does not go through this table.
    if (iid == IID_IRecorderService) {
        // One service for the module, shared by every previewer.
        pf::IUnknown *service = previewer_module::recorderService();
        return service ? service->QueryInterface(iid, out) : pf::E_NOINTERFACE;
    }
    const pf::HResult r = pf::queryInterfaceTable(static_cast<IPreviewer *>(this), iid, out,
        { pf::interfaceEntry<IPreviewer>(IID_IPreviewer, this),
            pf::interfaceEntry<IPreviewerWindow>(IID_IPreviewerWindow, this),
            pf::interfaceEntry<IPreviewerCommands>(IID_IPreviewerCommands, this),
            pf::interfaceEntry<IPreviewerOptions>(IID_IPreviewerOptions, this),
            pf::interfaceEntry<IPreviewerAssociations>(IID_IPreviewerAssociations, this),
            pf::interfaceEntry<IPreviewerBrowser>(IID_IPreviewerBrowser, this),
            pf::interfaceEntry<IPreviewerMenus>(IID_IPreviewerMenus, this) });
    // Interfaces outside the table are passed on to the web viewer, so the answer for them depends
    // on whether one is in the list at the time of the call.
    if (r == pf::S_OK)
        return r;
    // The web viewer's page answers for its browser and its hook.
    if (CWebViewer *web = webViewer())
        return web->QueryWebInterface(iid, out);
    return r;
}

pf::u32 CPreviewer::AddRef()
{
    return ++m_refs;
}

pf::u32 CPreviewer::Release()
{
    // An unsigned count at 0 would wrap round on the decrement, so an extra Release ends here.
    if (m_refs == 0)
        return 0;
    // The count is copied because m_refs no longer exists after the delete, and the answer is
    // still needed.
    const pf::u32 left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

// --- IPreviewer -----------------------------------------------------------

CContentViewer *CPreviewer::currentViewer() const
{
    // The bounds check covers both "none" (-1) and an empty list, so callers need only test for
    // null.
    return m_current >= 0 && m_current < int(m_viewers.size()) ? m_viewers[size_t(m_current)].viewer.get()
                                                               : nullptr;
}

int CPreviewer::GetActiveViewerType()
{
    // 0 means "no viewer", which is why AddViewer, CloseViewer and the association methods refuse
    // 0 as a type.
    return m_current >= 0 && m_current < int(m_viewers.size()) ? m_viewers[size_t(m_current)].type : 0;
}

int CPreviewer::GetCurrentAddress(char *buffer, int size)
{
    return copyOut(m_address.toUtf8(), buffer, size);
}

int CPreviewer::GetViewerCount()
{
    return int(m_viewers.size());
}

int CPreviewer::GetViewerType(int index)
{
    return index >= 0 && index < int(m_viewers.size()) ? m_viewers[size_t(index)].type : 0;
}

int CPreviewer::GetViewerFileMasks(int type, char *buffer, int size)
{
    // Unlike GetCurrentAddress and GetViewerName, this answers the length without the zero, and a
    // null buffer gives 0 and not the needed size.
    const int id = type == viewer_type::AllTypes ? 0 : stringIdOf(type, 1);
    if (id == 0 || !buffer)
        return 0;
    const QByteArray text = pf::loadString(id).toUtf8();
    if (size < text.size() + 1)
        return 0;
    std::memcpy(buffer, text.constData(), size_t(text.size()) + 1);
    return int(text.size());
}

int CPreviewer::viewerIndexOfType(int type) const
{
    if (type == 0)
        return -1;
    for (size_t i = 0; i < m_viewers.size(); ++i) {
        if (m_viewers[i].type == type)
            return int(i);
    }
    return -1;
}

int CPreviewer::FindViewer(int type)
{
    return viewerIndexOfType(type);
}

int CPreviewer::GetViewerName(int type, char *buffer, int size)
{
    const int id = type == viewer_type::AllTypes ? 0 : stringIdOf(type, 0);
    if (id == 0)
        return 0;
    return copyOut(pf::loadString(id).toUtf8(), buffer, size);
}

int CPreviewer::AddViewer(int type, int position)
{
    if (type == 0)
        return -1;
    // A position outside the list means "at the end". LoadSettings relies on this when it asks for
    // place 1 in a list that is still empty.
    if (position < 0 || position > int(m_viewers.size()))
        position = int(m_viewers.size());
    // Each type appears at most once. An existing viewer keeps its place and its index is
    // answered, whatever position was asked for; lookups by type depend on this.
    const int existing = viewerIndexOfType(type);
    if (existing >= 0)
        return existing;
    std::unique_ptr<CContentViewer> viewer = makeViewer(type);
    if (!viewer)
        return -1;
    // Owner and frame are set before Create runs. The frame may still be null here;
    // CPreviewer::Create hands it to the viewers later.
    viewer->SetOwner(this);
    viewer->SetFrame(m_frame);
    if (!viewer->Create())
        return -1;
    // The entry takes ownership only after Create succeeded, so a viewer that failed never appears
    // in the list.
    m_viewers.insert(m_viewers.begin() + position, Entry { type, std::move(viewer) });
    return position;
}

pf::HResult CPreviewer::Reset()
{
    while (!m_associations.empty())
        RemoveAssociation(m_associations.back().extension.constData());
    // Walks from the back, so an erase does not shift the indexes still to be visited.
    for (int i = int(m_viewers.size()) - 1; i >= 0; --i)
        RemoveViewer(m_viewers[size_t(i)].type);
    return pf::S_OK;
}

int CPreviewer::RemoveViewer(int type)
{
    const int index = viewerIndexOfType(type);
    if (index < 0)
        return -1;
    CContentViewer *viewer = m_viewers[size_t(index)].viewer.get();
    // Erasing an earlier entry moves the current one down: with m_current at 2, removing index 0
    // must leave 1, or the next call would reach the wrong viewer.
    if (index < m_current) {
        --m_current;
    } else if (index == m_current) {
        // The viewer on display is deactivated while it is still current, and before Destroy; the
        // erase below then frees it, so `viewer` must not be used after that.
        viewer->Deactivate();
        m_current = -1;
    }
    viewer->Destroy();
    m_viewers.erase(m_viewers.begin() + index);
    return index;
}

PreviewerSettings CPreviewer::settings() const
{
    PreviewerSettings s;
    s.reserved = m_reserved;
    s.associations = m_associations;
    s.askViewersFirst = m_askViewersFirst;
    s.suppressScriptErrors = m_suppressScriptErrors;
    s.showShortcutsAsFiles = m_showShortcutsAsFiles;
    // List order is saved as it stands, since LoadSettings rebuilds the places from it. An archive
    // made without bytes collects what Serialize writes; one made from bytes feeds the same
    // Serialize when loading.
    for (const Entry &e : m_viewers) {
        CStateArchive ar;
        e.viewer->Serialize(ar);
        s.viewers.push_back({ e.type, ar.bytes() });
    }
    return s;
}

pf::HResult CPreviewer::SaveSettings(pf::IStream *stream)
{
    if (!stream)
        return pf::E_INVALIDARG;
    const QByteArray bytes = previewer_settings::encode(settings());
    pf::u32 written = 0;
    const pf::HResult w = stream->Write(bytes.constData(), pf::u32(bytes.size()), &written);
    if (pf::failed(w))
        return w;
    // A stream may report success for a partial write, so the byte count is checked before the
    // commit.
    if (written != pf::u32(bytes.size()))
        return pf::STG_E_MEDIUMFULL;
    return stream->Commit(0);
}

namespace {

// The host's stream read exactly as far as the settings go: it may hold
// the host's own records after them, and it need not know its size.
class StreamSource final : public previewer_settings::Source
{
public:
    explicit StreamSource(pf::IStream *stream)
        : m_stream(stream)
    {
        pf::StatStg stat;
        pf::u64 at = 0;
        // The rest is known only when size and position can both be had: size 500 at position 120
        // leaves 380. Otherwise m_left stays empty, which tells the decoder "unknown" and not
        // "nothing left".
        if (pf::succeeded(stream->Stat(&stat, pf::STATFLAG_NONAME))
            && pf::succeeded(stream->Seek(0, pf::STREAM_SEEK_CUR, &at)) && stat.size >= at)
            m_left = qint64(stat.size - at);
    }
    bool read(void *buffer, qsizetype count) override
    {
        char *p = static_cast<char *>(buffer);
        while (count > 0) {
            pf::u32 got = 0;
            // A stream may deliver fewer bytes than asked, hence the loop. Success with 0 bytes is
            // the end of the data and has to stop it, or it would never finish.
            if (pf::failed(m_stream->Read(p, pf::u32(count), &got)) || got == 0)
                return false;
            p += got;
            count -= got;
            if (m_left)
                *m_left -= got;
        }
        return true;
    }
    std::optional<qint64> left() const override { return m_left; }

private:
    // Borrowed: the source lives only on LoadSettings' stack, within the caller's hold on the
    // stream.
    pf::IStream *m_stream;
    std::optional<qint64> m_left;
};

} // namespace

pf::HResult CPreviewer::LoadSettings(pf::IStream *stream)
{
    if (!stream)
        return pf::E_INVALIDARG;
    // The old viewers and associations go before anything is read, so a stream that cannot be
    // decoded leaves an empty previewer. The option flags keep their values in that case, because
    // decoding fills a local record first.
    Reset();
    m_associations.clear();
    PreviewerSettings s;
    StreamSource source(stream);
    const pf::HResult r = previewer_settings::decode(source, &s);
    if (pf::failed(r))
        return r;
    m_reserved = s.reserved;
    m_associations = s.associations;
    m_askViewersFirst = s.askViewersFirst;
    m_suppressScriptErrors = s.suppressScriptErrors;
    m_showShortcutsAsFiles = s.showShortcutsAsFiles;
    bool retired = false;
    int position = 0;
    for (const PreviewerListedViewer &listed : s.viewers) {
        if (listed.type != viewer_type::WebPage && listed.type != viewer_type::OleDocument
            && listed.type != viewer_type::ImageText) {
            // A type outside these three is skipped without failing the load. It is only
            // remembered, for the old form's replacement below.
            retired = true;
            continue;
        }
        int at = position;
        // The old form has fixed places, the web page first and the OLE document second, whatever
        // the stored order. If the OLE entry comes first, its place 1 is past the empty list and
        // becomes 0; the web page is then inserted at 0 and pushes it to 1.
        if (s.oldForm)
            at = listed.type == viewer_type::WebPage      ? 0
                : listed.type == viewer_type::OleDocument ? 1
                                                          : position;
        const int index = AddViewer(listed.type, at);
        // Viewers added before the failing one stay in the list.
        if (index < 0)
            return pf::E_OUTOFMEMORY;
        CStateArchive ar(listed.state.constData(), listed.state.size());
        if (s.oldForm)
            m_viewers[size_t(index)].viewer->LoadOldState(ar);
        else
            m_viewers[size_t(index)].viewer->Serialize(ar);
        // Continues behind the place the viewer really got, which can differ from the one asked
        // for.
        position = index + 1;
    }
    // In the old form a skipped type is replaced by the image and text viewer at the second place.
    // If that viewer was listed itself, AddViewer just finds it and nothing changes.
    if (s.oldForm && retired)
        AddViewer(viewer_type::ImageText, 1);
    return pf::S_OK;
}

pf::HResult CPreviewer::SetSite(IPreviewerSite *site)
{
    // The previous site is released in either case, so passing null detaches the host even though
    // the answer is E_INVALIDARG.
    m_site.reset();
    if (!site)
        return pf::E_INVALIDARG;
    m_site = pf::ComPtr<IPreviewerSite>(site);
    // Portable mode belongs to the whole module and is only ever turned on here; a later standard
    // site does not turn it off.
    if (site->IsStandardInstallation() == 0)
        previewer_module::setPortableMode(true);
    return pf::S_OK;
}

namespace {

pf::ComPtr<IPreviewerHost> hostOf(IPreviewerSite *site)
{
    void *p = nullptr;
    if (!site || pf::failed(site->QueryInterface(IID_IPreviewerHost, &p)) || !p)
        return {};
    // QueryInterface has already counted the reference, so the pointer adopts it instead of adding
    // another.
    return pf::ComPtr<IPreviewerHost>::adopt(static_cast<IPreviewerHost *>(p));
}

} // namespace

QString CPreviewer::HostWebPage(bool search) const
{
    const pf::ComPtr<IPreviewerHost> host = hostOf(m_site.get());
    if (!host)
        return QString();
    const int size = host->GetWebPage(search ? 1 : 0, nullptr, 0);
    // The size includes the zero, so 1 is an empty text.
    if (size <= 1)
        return QString();
    QByteArray page(size, '\0');
    // The host is asked twice, first for the size and then for the text. If the text changed its
    // length in between, the sizes differ and the buffer is not used.
    if (host->GetWebPage(search ? 1 : 0, page.data(), size) != size)
        return QString();
    return QString::fromUtf8(page.constData());
}

pf::IUserPrompts *CPreviewer::HostPrompts() const
{
    const pf::ComPtr<IPreviewerHost> host = hostOf(m_site.get());
    return host ? host->UserPrompts() : nullptr;
}

// Empties a viewer but keeps its entry in the list, in contrast to RemoveViewer. If the viewer
// refuses to close, m_current still names it.
pf::HResult CPreviewer::CloseViewer(int type)
{
    if (type == 0)
        return pf::E_INVALIDARG;
    const int index = viewerIndexOfType(type);
    if (index < 0)
        return pf::E_FAIL;
    CContentViewer *viewer = m_viewers[size_t(index)].viewer.get();
    if (index == m_current)
        viewer->ShowViewerWindow(kShowCommandHide);
    if (!viewer->Close())
        return pf::E_FAIL;
    Show(kShowCommandHide);
    if (index == m_current)
        m_current = -1;
    return pf::S_OK;
}

pf::HResult CPreviewer::IsValidViewerType(int type)
{
    return type == viewer_type::WebPage || type == viewer_type::OleDocument || type == viewer_type::ImageText
        ? pf::S_OK
        : pf::E_FAIL;
}

bool CPreviewer::HasContent()
{
    // A message on the frame counts as content too, even with no viewer on display.
    return m_current >= 0 || (m_frame && m_frame->HasMessage());
}

pf::HResult CPreviewer::SetHostFeatures(int, pf::u32 flags)
{
    // Only the bit of value 4 is read, and it is kept in the module, so it applies to every
    // previewer.
    previewer_module::setLoginItems((flags & 4) != 0);
    return pf::S_OK;
}

// --- IPreviewerWindow -----------------------------------------------------

bool CPreviewer::Create(pf::u32 exStyle, pf::u32 style, const PreviewerRect &rect, QWidget *parent, int id)
{
    // The frame is made once; a further Create reuses it and calls its CreateWindow again.
    if (!m_frame) {
        const auto &makers = viewerWindowMakers();
        // The window makers are registered from elsewhere. Without a frame maker the previewer has
        // no window, and the methods here check m_frame for that.
        if (!makers.frame)
            return false;
        m_frame = makers.frame(this);
        if (!m_frame)
            return false;
    }
    m_style = style;
    // The rectangle comes as edges and the frame takes a size: left 10 and right 110 give a width
    // of 100.
    if (!m_frame->CreateWindow(
            exStyle, style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, id))
        return false;
    // Viewers added before the window existed were given a null frame by AddViewer and get the
    // real one now.
    for (Entry &e : m_viewers) {
        e.viewer->SetFrame(m_frame);
        e.viewer->SetOwner(this);
    }
    return true;
}

QWidget *CPreviewer::GetWindow()
{
    return m_frame ? m_frame->Widget() : nullptr;
}

void CPreviewer::Move(int x, int y, int width, int height, bool)
{
    if (m_frame && m_frame->Widget())
        m_frame->MoveWindow(x, y, width, height);
}

QWidget *CPreviewer::SetParent(QWidget *parent)
{
    return m_frame ? m_frame->SetParentWidget(parent) : nullptr;
}

// The frame is going away by itself. The current viewer is deactivated while it still has its
// frame, then the pointers are dropped so that neither the viewers nor the destructor call into
// it. The viewers stay in the list, unlike in FrameClosing.
void CPreviewer::FrameGone()
{
    if (CContentViewer *viewer = currentViewer())
        viewer->Deactivate();
    for (Entry &e : m_viewers)
        e.viewer->SetFrame(nullptr);
    m_frame = nullptr;
}

void CPreviewer::FrameClosing()
{
    Reset();
}

// Takes the current viewer off display. A web viewer showing a URL is only hidden and keeps its
// page; one showing a local file, and any other viewer, is closed. That choice reads m_address, so
// callers must assign the new address after this call, not before.
void CPreviewer::leaveCurrent()
{
    CContentViewer *viewer = currentViewer();
    if (!viewer)
        return;
    viewer->Deactivate();
    if (GetActiveViewerType() == viewer_type::WebPage) {
        viewer->ReleaseStatusBar();
        viewer->ShowViewerWindow(kShowCommandHide);
        if (addressNamesFile(m_address))
            viewer->Close();
    } else {
        viewer->Close();
    }
    m_current = -1;
}

bool CPreviewer::addressNamesFile(const QString &address) const
{
    // The scheme test comes first, so a URL is never looked up as a path. Directories do not count
    // as files.
    return !address.isEmpty() && !vrview::HasUrlScheme(address) && QFileInfo(address).isFile();
}

QString CPreviewer::errorText(int code)
{
    QByteArray text = vrview::GetSystemErrorText(pf::u32(code)).toUtf8();
    // The limit is 127 bytes of UTF-8, not characters.
    if (text.size() > 127) {
        text.truncate(127);
        // No half character at the cut.
        while (!text.isEmpty() && (uchar(text.back()) & 0xC0) == 0x80)
            text.chop(1);
        // The loop above removed the continuation bytes (10xxxxxx), also those of a character
        // ending exactly at the limit. Its lead byte, 0xC0 or higher, would remain alone and goes
        // here: for a cut after C3 A9, first A9 is dropped and then C3.
        if (!text.isEmpty() && uchar(text.back()) >= 0xC0)
            text.chop(1);
    }
    return QString::fromUtf8(text);
}

// The numbers choose the text: 0 "cannot display" with the system's error text, 2 "format not
// supported", 3 "no viewers"; anything else clears the message. `error` matters only for 0. The
// address goes to the frame along with the text for 0 and 2 only.
void CPreviewer::showMessage(int message, const QString &address, int error)
{
    if (!m_frame)
        return;
    switch (message) {
    case 0:
        m_frame->SetMessage(formatted(IDS_CANNOT_DISPLAY, address, errorText(error)), true, address);
        break;
    case 2:
        m_frame->SetMessage(formatted(IDS_FORMAT_NOT_SUPPORTED, address), true, address);
        break;
    case 3:
        m_frame->SetMessage(pf::loadString(IDS_NO_VIEWERS), false, QString());
        break;
    default:
        m_frame->SetMessage(QString(), false, QString());
        break;
    }
    m_frame->RecalcLayout();
}

void CPreviewer::showFrameAndTell()
{
    Show(kShowCommandShow);
    // The host hears of the change only after it asked for that with SetNotifySite.
    if (m_notifySite && m_site)
        m_site->StatusTextChanged(this);
}

// The common end of a successful showing: makes the viewer current, gives it the status bar,
// clears an earlier message and records the address before the frame is shown and the site is
// told, so a host that asks back from the notification gets the new state.
void CPreviewer::succeed(int index, const QString &address)
{
    CContentViewer *viewer = m_viewers[size_t(index)].viewer.get();
    // Address and title are reported here for every viewer but the web one; ReportAddress is the
    // other way by which an address reaches the site.
    if (m_viewers[size_t(index)].type != viewer_type::WebPage && m_site) {
        m_site->SetAddress(this, address.toUtf8().constData());
        m_site->SetTitle(this, fileTitle(address).toUtf8().constData());
    }
    if (CContentViewer *before = currentViewer(); before && before != viewer)
        before->ReleaseStatusBar();
    m_current = index;
    viewer->SetupStatusBar();
    if (m_frame)
        m_frame->SetMessage(QString(), false, QString());
    m_address = address;
    showFrameAndTell();
}

int CPreviewer::ShowFile(const char *address, int *result)
{
    if (result)
        *result = 0;
    // The single byte 0xFF asks to show the present file again. That byte cannot occur in UTF-8,
    // so no real address is mistaken for it. If what is shown is not a local file, nothing is
    // reloaded.
    if (address && uchar(address[0]) == 0xFF && address[1] == 0) {
        if (!m_address.isEmpty() && addressNamesFile(m_address))
            return showFile(m_address, result);
        return show_result::MessageShown;
    }
    return showFile(QString::fromUtf8(address ? address : ""), result);
}

int CPreviewer::showFile(const QString &address, int *result)
{
    if (result)
        *result = 0;
    // ".url" files point at further addresses; a shortcut to itself ends here.
    if (m_depth > 8)
        return show_result::NotSupported;
    // Counts nested calls, for .url files and symbolic links alike. Starting from 0, nine levels
    // run and the tenth is refused.
    ++m_depth;
    const int r = showFileChecked(address, result);
    --m_depth;
    return r;
}

int CPreviewer::showFileChecked(const QString &address, int *result)
{
    int error = 0;
    // The address is remembered even without viewers, so that SetOptions can show it once viewers
    // are added.
    if (m_viewers.empty()) {
        m_address = address;
        showMessage(3, address);
        return show_result::NoViewers;
    }
    // Presentation files need no server held here: no viewer of ours shows them.
    m_shownThroughShortcut = false;
    m_isScriptAddress = vrview::BeginsWithScript(address);
    // A script address leaves the stored script alone; any other address starts without one.
    if (!m_isScriptAddress)
        m_script.clear();
    // A local page in the web viewer is closed before the new address is examined, even if it is
    // the same file. This has to happen while m_address still names the old page.
    if (GetActiveViewerType() == viewer_type::WebPage && addressNamesFile(m_address)) {
        CContentViewer *web = currentViewer();
        web->ReleaseStatusBar();
        web->Close();
        web->Deactivate();
        m_current = -1;
    }
    const bool isUrl = vrview::HasUrlScheme(address);
    int check = 0;
    // Archives and empty addresses are refused without touching the disk. Only plain paths to
    // something other than a directory go through the open test; URLs and directories are left to
    // the viewers.
    if (isArchiveAddress(address) || address.isEmpty())
        check = 2;
    else if (!isUrl && !QFileInfo(address).isDir())
        check = openCheck(address);
    if (check != 0) {
        if (result)
            *result = check;
        // Must come before m_address changes, since leaveCurrent decides by the old address
        // whether to close the web viewer.
        leaveCurrent();
        m_address = address;
        if (m_frame)
            m_frame->Invalidate();
        showMessage(check == 2 ? 2 : 0, address, check);
        showFrameAndTell();
        return show_result::MessageShown;
    }
    if (m_frame)
        m_frame->Invalidate();

    // ".url" is kept out of the extension pass, so an association for it cannot bypass the
    // shortcut handling further down.
    const QString suffix = lowerSuffix(address);
    // Extension pass.
    if (!m_associations.empty() && !suffix.isEmpty() && suffix != QLatin1String(".url")) {
        // Associations are stored without the dot, so "htm" matches and ".htm" would not. Case is
        // ignored here.
        const QString ext = suffix.mid(1);
        for (const PreviewerAssociation &a : m_associations) {
            if (QString::fromUtf8(a.extension).compare(ext, Qt::CaseInsensitive) != 0)
                continue;
            const int index = viewerIndexOfType(a.type);
            // An association to a type without a viewer ends this pass, and the viewers are then
            // tried in list order.
            if (index < 0)
                break;
            CContentViewer *viewer = m_viewers[size_t(index)].viewer.get();
            // A viewer that declines leaves the search running, so a later entry that matches the
            // same extension gets its chance.
            if (m_askViewersFirst && viewer->CanShow(address, &error) != 0)
                continue;
            // If the same viewer is already on display it loads the new address directly, without
            // being closed first.
            if (m_current != index)
                leaveCurrent();
            const int shown = viewer->ShowFile(address, &error);
            if (result)
                *result = error;
            // 0 is success, 1 ends the pass, and any other answer moves on to the next matching
            // association. After a stop the viewer pass still follows.
            if (shown == 0) {
                succeed(index, address);
                return show_result::Shown;
            }
            if (shown == 1)
                break;
        }
    }
    if (!isUrl && QFileInfo(address).isFile()) {
        if (suffix == QLatin1String(".url")) {
            if (!m_showShortcutsAsFiles) {
                const QString target = vrview::ReadUrlFromShortcutFile(address);
                const int r = showFile(target, result);
                // The nested call recorded the target's address and cleared the shortcut flag, so
                // both are set after it returns. The address is then the .url file again, and a
                // redisplay reads the shortcut anew.
                m_address = address;
                m_shownThroughShortcut = true;
                return r;
            }
            leaveCurrent();
            showMessage(2, address);
            showFrameAndTell();
            m_address = address;
            m_shownThroughShortcut = true;
            return show_result::NotSupported;
        }
        if (suffix == QLatin1String(".lnk")) {
            // Symbolic links stand for shortcuts here; their target is followed.
            const QString target = QFileInfo(address).symLinkTarget();
            // A regular file named .lnk has no link target and ends in the message below. For a
            // followed link m_address stays the target's, unlike with .url files.
            if (!target.isEmpty())
                return showFile(target, result);
            leaveCurrent();
            showMessage(2, address);
            showFrameAndTell();
            return show_result::MessageShown;
        }
    }
    // Viewer pass.
    bool reported = false;
    // List order is priority: the first viewer that manages to show the address wins.
    for (size_t i = 0; i < m_viewers.size(); ++i) {
        CContentViewer *viewer = m_viewers[i].viewer.get();
        if (m_askViewersFirst) {
            const int can = viewer->CanShow(address, &error);
            if (result)
                *result = error;
            // Answer 1 ends the whole search with this viewer's error as the message; other
            // non-zero answers pass the address to the next viewer.
            if (can == 1) {
                leaveCurrent();
                m_address = address;
                showMessage(0, address, error);
                showFrameAndTell();
                return show_result::MessageShown;
            }
            if (can != 0)
                continue;
        }
        if (m_current != int(i))
            leaveCurrent();
        // Set before ShowFile, so calls that come back during loading already find this viewer and
        // address current. It returns to -1 afterwards, and succeed sets it for good.
        m_current = int(i);
        m_address = address;
        if (!m_isScriptAddress) {
            // An address may carry a script behind one separating character, as ShowWithFrames
            // builds it. In "a.htm javascript:f()" the script starts at 6: m_script takes the text
            // from there, and truncating to 5 drops the blank too, leaving "a.htm". The full
            // address is restored above for each viewer, so the split is repeated for each.
            const int at = int(m_address.indexOf(QLatin1String("javascript:")));
            if (at > 0) {
                m_script = m_address.mid(at);
                m_address.truncate(at - 1);
                m_scriptOrigin = m_address;
            }
        }
        error = 0;
        const int shown = viewer->ShowFile(m_address, &error);
        if (result)
            *result = error;
        if (shown == 0) {
            m_current = -1;
            succeed(int(i), m_address);
            return show_result::Shown;
        }
        m_current = -1;
        // CanShow writes to `error` as well, so this records that a ShowFile itself failed with a
        // code. The error message below needs both this and a code left from the last attempt;
        // otherwise the format message is shown.
        if (error != 0)
            reported = true;
        if (shown == 1)
            break;
    }
    leaveCurrent();
    showFrameAndTell();
    m_address = address;
    if (reported && error != 0) {
        showMessage(0, address, error);
        return show_result::MessageShown;
    }
    showMessage(2, address);
    return show_result::NotSupported;
}

int CPreviewer::ShowItem(const pf::u8 *itemIds, int *result)
{
    if (result)
        *result = 0;
    const QByteArray item = itemIds
        ? QByteArray(reinterpret_cast<const char *>(itemIds), qsizetype(pf::shell::listSize(itemIds)))
        : QByteArray();
    // The whole id list is compared byte for byte, and the same item twice in a row is not loaded
    // again. m_hasShownItem separates "nothing asked yet" from a null item, whose bytes are empty
    // too.
    if (m_hasShownItem && item == m_shownItem)
        return show_result::Shown;
    m_shownItem = item;
    m_hasShownItem = true;
    if (itemIds) {
        if (const auto path = pf::shell::pathOfList(itemIds)) {
            const QString file = QFile::decodeName(*path);
            if (!QFileInfo(file).isDir())
                return showFile(file, result);
        }
    }
    // Reached for a null item, a directory or an item without a path: the display is emptied. The
    // old viewer is only deactivated, not closed.
    m_address.clear();
    if (CContentViewer *viewer = currentViewer())
        viewer->Deactivate();
    m_current = -1;
    if (m_frame)
        m_frame->SetMessage(QString(), false, QString());
    if (m_notifySite && m_site)
        m_site->StatusTextChanged(this);
    Show(kShowCommandShow);
    return show_result::NotSupported;
}

void CPreviewer::Show(int showCommand)
{
    if (!m_frame)
        return;
    m_frame->ShowFrame(showCommand != kShowCommandHide);
    // SetOptions switches m_relayoutWhenShown off while it shows an address again in a hidden
    // frame, so that no layout is done for a window nobody sees.
    if (showCommand == kShowCommandShow && m_relayoutWhenShown)
        m_frame->RecalcLayout();
}

int CPreviewer::TranslateAccelerator(void *message)
{
    // 0 means the key was used and 1 that it was not. Only the web viewer is offered keys.
    if (GetActiveViewerType() == viewer_type::WebPage && currentViewer()->TranslateAccelerator(message) == 0)
        return 0;
    return 1;
}

pf::HResult CPreviewer::AttachStatusBar(QWidget *statusBar)
{
    if (!m_frame)
        return pf::S_OK;
    if (m_frame->StatusBar()) {
        // The viewer gives up the old bar before the frame lets go of it, and sets up its parts
        // again only once the new bar is attached. A null bar stops after the first half.
        if (CContentViewer *viewer = currentViewer())
            viewer->ReleaseStatusBar();
        m_frame->AttachStatusBar(nullptr);
    }
    if (!statusBar)
        return pf::S_OK;
    m_frame->AttachStatusBar(statusBar);
    if (CContentViewer *viewer = currentViewer())
        viewer->SetupStatusBar();
    return pf::S_OK;
}

pf::HResult CPreviewer::StatusBarChanged(QWidget *)
{
    if (m_frame && m_frame->StatusBar())
        if (CContentViewer *viewer = currentViewer())
            viewer->SetupStatusBar();
    return pf::S_OK;
}

pf::HResult CPreviewer::SetNotifySite(bool notify)
{
    m_notifySite = notify;
    return pf::S_OK;
}

pf::HResult CPreviewer::QueryCommandState(int id, int *enabled, int *checked)
{
    // Both start at 0, so without a viewer a command reads as grey and unchecked with S_OK.
    int e = 0, c = 0;
    pf::HResult r = pf::S_OK;
    if (id == previewer_command::InternetOptions) {
        // There is no Internet options panel here: the command stays grey.
    } else if (CContentViewer *viewer = currentViewer()) {
        r = viewer->QueryCommandState(id, &e, &c) ? pf::S_OK : pf::E_FAIL;
    }
    if (enabled)
        *enabled = e;
    if (checked)
        *checked = c;
    return r;
}

pf::HResult CPreviewer::ExecWindowCommand(int id)
{
    CContentViewer *viewer = currentViewer();
    if (id == previewer_command::Home) {
        // From another viewer, the home page is an ordinary address and takes the normal path
        // through showFile. Home answers S_OK even when there is neither a page nor a viewer.
        if (!m_homePage.isEmpty() && GetActiveViewerType() != viewer_type::WebPage) {
            showFile(m_homePage, nullptr);
        } else if (viewer) {
            viewer->ExecCommand(4);
        }
        return pf::S_OK;
    }
    if (id == previewer_command::InternetOptions) {
        vrview::ShowInternetOptions();
        return pf::S_OK;
    }
    if (id == previewer_command::OrganizeFavorites) {
        vrview::OrganizeFavorites();
        return pf::S_OK;
    }
    // Search works on a web page, so the web viewer is asked for first. That can change the
    // current viewer, hence the fresh lookup below in place of the pointer taken at the top.
    if (id == previewer_command::Search && GetActiveViewerType() != viewer_type::WebPage)
        ExecWebCommand(web_command::ShowWebViewer, 0);
    viewer = currentViewer();
    if (!viewer)
        return pf::E_FAIL;
    viewer->ExecCommand(id);
    return pf::S_OK;
}

void CPreviewer::ExecMenuCommand(int id)
{
    runCommand(id);
}

// Menu commands go straight to the current viewer, without the special treatment of Home and
// Search in ExecWindowCommand.
void CPreviewer::runCommand(int id)
{
    if (id == previewer_command::InternetOptions) {
        vrview::ShowInternetOptions();
        return;
    }
    if (id == previewer_command::OrganizeFavorites) {
        vrview::OrganizeFavorites();
        return;
    }
    if (CContentViewer *viewer = currentViewer())
        viewer->ExecCommand(id);
}

pf::HResult CPreviewer::CanShowFile(const char *path)
{
    const QString file = QString::fromUtf8(path ? path : "");
    // E_INVALIDARG means "not an existing file", which includes URLs and directories; S_FALSE
    // means the file is there but cannot be shown.
    if (!path || !QFileInfo(file).isFile())
        return pf::E_INVALIDARG;
    if (isArchiveAddress(file) || openCheck(file) != 0)
        return pf::S_FALSE;
    const QString suffix = lowerSuffix(file);
    // The shortcut's target is not read: having a web viewer is enough for a yes.
    if (suffix == QLatin1String(".url"))
        return viewerIndexOfType(viewer_type::WebPage) >= 0 ? pf::S_OK : pf::S_FALSE;
    if (suffix == QLatin1String(".lnk")) {
        const QString target = QFileInfo(file).symLinkTarget();
        return target.isEmpty() ? pf::S_FALSE : CanShowFile(target.toUtf8().constData());
    }
    // Each viewer is asked here even when m_askViewersFirst is off, because nothing is actually
    // loaded. Associations play no part.
    for (Entry &e : m_viewers) {
        int error = 0;
        if (e.viewer->CanShow(file, &error) == 0)
            return pf::S_OK;
    }
    return pf::S_FALSE;
}

int CPreviewer::ShowWithFrames(const ShowWithFramesRecord *record, int *result)
{
    if (result)
        *result = 0;
    if (!record)
        return show_result::NotSupported;
    m_lines.clear();
    const QString frames = QString::fromUtf8(record->frameAddresses ? record->frameAddresses : "");
    if (!frames.isEmpty()) {
        m_lines = frames.split(QLatin1String("\r\n"));
        // A list that ends in a line break yields an empty last piece: "a\r\nb\r\n" splits into
        // "a", "b" and "", and two lines remain.
        if (m_lines.last().isEmpty())
            m_lines.removeLast();
    }
    QString address = QString::fromUtf8(record->address ? record->address : "");
    const QString appended = QString::fromUtf8(record->appended ? record->appended : "");
    // The blank is the separator that showFileChecked cuts off again when the appended text is a
    // "javascript:" address.
    if (!appended.isEmpty())
        address += QLatin1Char(' ') + appended;
    return showFile(address, result);
}

void CPreviewer::OpenAddressDialog(int, int)
{
    const ViewerWindowMakers &makers = viewerWindowMakers();
    if (!makers.openAddress)
        return;
    const QString address = makers.openAddress(m_frame ? m_frame->Widget() : nullptr);
    if (!address.isEmpty())
        showFile(address, nullptr);
}

qintptr CPreviewer::RelayMessage(pf::u32 message, quintptr, qintptr)
{
    // Application activation reaches every frame through Qt itself; a close
    // request closes the frame once the caller is done.
    if (message == previewer_message::Close && m_frame)
        m_frame->PostClose();
    return 0;
}

void CPreviewer::ShowPostedAddress(const QString &address)
{
    showFile(address, nullptr);
}

void CPreviewer::ReportAddress(const QString &text)
{
    if (m_site)
        m_site->SetAddress(this, text.toUtf8().constData());
}

int CPreviewer::QueryFrameText(char *buffer, int chars)
{
    CWebViewer *web = webViewer();
    if (!web)
        return 0;
    const QByteArray text = web->frameAddresses().join(QLatin1String("\r\n")).toUtf8();
    if (!buffer)
        return int(text.size());
    // `chars` does not include the zero, which is written behind the text: with chars at 5 up to 6
    // bytes are written, so the buffer must hold one more than is passed. The count is in UTF-8
    // bytes, and a negative one writes only the zero.
    const int n = std::max(0, std::min(int(text.size()), chars));
    std::memcpy(buffer, text.constData(), size_t(n));
    buffer[n] = '\0';
    return n;
}

// --- IPreviewerCommands ---------------------------------------------------

bool CPreviewer::MergeMenu(pf::ui::Menu *menu, int position, int firstId, int lastId)
{
    if (!menu)
        return false;
    CContentViewer *viewer = currentViewer();
    if (!viewer)
        return true;
    // The viewer's menu is owned here and ends with this call, so its items are copied into the
    // host's menu. No viewer, or a viewer without a menu, leaves the host's menu unchanged and
    // still counts as success.
    std::unique_ptr<pf::ui::Menu> own = viewer->GetMenu();
    if (own)
        vrview::CopyMenuItems(menu, own.get(), position, pf::u32(firstId), pf::u32(lastId), 2);
    return true;
}

bool CPreviewer::GetCommandPrompt(int id, char *buffer, int size)
{
    const std::optional<QString> text = pf::StringTable::find(id);
    if (!text || !buffer || size <= 0)
        return false;
    // Only the part of the string before its first line break is the prompt.
    const QByteArray prompt = text->section(QLatin1Char('\n'), 0, 0).toUtf8();
    if (prompt.size() + 1 <= size) {
        std::memcpy(buffer, prompt.constData(), size_t(prompt.size()) + 1);
    } else {
        // A prompt that is too long is shortened, not refused: 10 bytes into a buffer of 5 gives 4
        // bytes, and the fifth stays zero from the memset.
        std::memset(buffer, 0, size_t(size));
        std::memcpy(buffer, prompt.constData(), size_t(size) - 1);
    }
    return true;
}

void CPreviewer::TrackContextMenu(QWidget *owner, int x, int y)
{
    pf::ui::Menu menu;
    MergeMenu(&menu, 0, 0, 0xFFFF);
    // With RETURNCMD the chosen id is returned to this call, which then runs it itself; 0 means
    // the menu was dismissed.
    const pf::u32 id
        = pf::ui::trackPopupMenu(menu, pf::ui::tpm::RIGHTBUTTON | pf::ui::tpm::RETURNCMD, x, y, owner);
    if (id != 0)
        runCommand(int(id));
}

// --- IPreviewerOptions ----------------------------------------------------

int CPreviewer::GetOptions(PreviewerOptionsRecord *options)
{
    // A null record asks for the number of viewers, so a caller can size its array first.
    if (!options)
        return int(m_viewers.size());
    options->optionBits = (m_askViewersFirst ? previewer_option::AskViewersFirst : 0)
        | (m_suppressScriptErrors ? previewer_option::SuppressScriptErrors : 0);
    options->showShortcutsAsFiles = m_showShortcutsAsFiles ? 1 : 0;
    if (options->viewerTypes && options->viewerCount > 0) {
        // GetViewerType answers 0 past the end, so surplus slots of the caller's array are set to
        // 0.
        for (int i = 0; i < options->viewerCount; ++i)
            options->viewerTypes[i] = GetViewerType(i);
    }
    // The count goes in as the array's capacity and comes out as the full number of viewers, which
    // can be larger than what was filled in.
    options->viewerCount = int(m_viewers.size());
    return options->viewerCount;
}

void CPreviewer::SetOptions(const PreviewerOptionsRecord *options)
{
    if (!options)
        return;
    bool listChanged = false;
    std::vector<int> types;
    // Without a type array the viewer list stays as it is. With one, order counts as well as
    // content: the same types in another order are a change.
    if (options->viewerTypes) {
        types.assign(options->viewerTypes, options->viewerTypes + std::max(0, options->viewerCount));
        listChanged = int(types.size()) != int(m_viewers.size());
        for (size_t i = 0; !listChanged && i < types.size(); ++i)
            listChanged = types[i] != m_viewers[i].type;
    }
    bool redisplay = listChanged;
    const bool shortcuts = options->showShortcutsAsFiles != 0;
    if (shortcuts != m_showShortcutsAsFiles) {
        m_showShortcutsAsFiles = shortcuts;
        // The shortcut option matters to the present display only if that came through a .url
        // file.
        redisplay = redisplay || m_shownThroughShortcut;
    }
    const bool ask = (options->optionBits & previewer_option::AskViewersFirst) != 0;
    if (ask != m_askViewersFirst) {
        m_askViewersFirst = ask;
        // Asking first can change the outcome when the web viewer or no viewer is on display; with
        // another viewer the display is left as it is.
        redisplay = redisplay || GetActiveViewerType() == viewer_type::WebPage || m_current < 0;
    }
    m_suppressScriptErrors = (options->optionBits & previewer_option::SuppressScriptErrors) != 0;
    // Script errors are suppressed for the whole module, so the last previewer to set this decides
    // for all.
    previewer_module::setSuppressScriptErrors(m_suppressScriptErrors);
    // The browser's script-debugger keys are not there: the option is stored only.
    if (!redisplay)
        return;
    // A copy, because removing viewers and showing again both work on the members that hold the
    // present state.
    const QString remembered = m_address;
    bool kept = false;
    if (listChanged) {
        const int keptType = GetActiveViewerType();
        // If the type on display is also in the new list, its viewer survives the rebuild and its
        // page need not be loaded again.
        kept = keptType != 0 && std::find(types.begin(), types.end(), keptType) != types.end();
        for (int i = int(m_viewers.size()) - 1; i >= 0; --i) {
            if (!kept || m_viewers[size_t(i)].type != keptType)
                RemoveViewer(m_viewers[size_t(i)].type);
        }
        // Filling the places from the front puts the kept viewer right without moving it: with the
        // web viewer kept and a new list of OLE and web, OLE is inserted at 0 and web ends up at
        // 1.
        for (size_t i = 0; i < types.size(); ++i) {
            if (IsValidViewerType(types[i]) == pf::S_OK && types[i] != keptType)
                AddViewer(types[i], int(i));
        }
        // The entries around the kept viewer have moved, so its index is looked up again by type.
        if (kept)
            m_current = viewerIndexOfType(keptType);
    }
    if (!remembered.isEmpty() && !kept) {
        m_relayoutWhenShown = m_frame && m_frame->IsFrameVisible();
        showFile(remembered, nullptr);
        m_relayoutWhenShown = true;
    }
}

bool CPreviewer::SetHomePage(const char *text)
{
    m_homePage = QString::fromUtf8(text ? text : "");
    // A web viewer on display is told at once; otherwise the stored text serves ExecWindowCommand
    // later.
    if (GetActiveViewerType() == viewer_type::WebPage)
        currentViewer()->SetHomePage(m_homePage);
    return true;
}

pf::HResult CPreviewer::CopyOptionsFrom(IPreviewer *source)
{
    if (!source)
        return pf::E_INVALIDARG;
    pf::ComPtr<IPreviewerOptions> options;
    pf::ComPtr<IPreviewerAssociations> associations;
    void *p = nullptr;
    if (pf::failed(source->QueryInterface(IID_IPreviewerOptions, &p)))
        return pf::E_NOINTERFACE;
    options = pf::ComPtr<IPreviewerOptions>::adopt(static_cast<IPreviewerOptions *>(p));
    if (pf::failed(source->QueryInterface(IID_IPreviewerAssociations, &p)))
        return pf::E_NOINTERFACE;
    associations = pf::ComPtr<IPreviewerAssociations>::adopt(static_cast<IPreviewerAssociations *>(p));
    int types[7] = {};
    PreviewerOptionsRecord record;
    record.viewerCount = 7;
    record.viewerTypes = types;
    options->GetOptions(&record);
    // The source answers its full number of viewers, which may exceed the 7 slots offered; without
    // the limit SetOptions would read past `types`.
    record.viewerCount = std::min(record.viewerCount, 7);
    SetOptions(&record);
    m_associations.clear();
    // Uses the source's own enumeration position, so a walk someone else had under way on the
    // source is lost and ends at the end of its list.
    associations->ResetEnumeration();
    char ext[261];
    int type = 0;
    while (associations->NextAssociation(ext, int(sizeof ext), &type) == pf::S_OK)
        m_associations.push_back({ QByteArray(ext), type });
    m_enumeration = 0;
    void *b = nullptr;
    // Web options are optional: a source without the browser interface still gives S_OK.
    if (pf::succeeded(source->QueryInterface(IID_IPreviewerBrowser, &b))) {
        auto browser = pf::ComPtr<IPreviewerBrowser>::adopt(static_cast<IPreviewerBrowser *>(b));
        std::array<pf::u32, 12> block {};
        // The first element tells GetWebOptions how much of the block is wanted, so it has to be
        // set before the call.
        block[0] = web_options::kWholeBlock;
        if (pf::succeeded(browser->GetWebOptions(block.data())))
            SetWebOptions(block.data());
    }
    return pf::S_OK;
}

void CPreviewer::ApplyOptionsToAll()
{
    // A copy of the module's list, so the loop holds even if previewers come or go while options
    // are applied.
    const std::vector<CPreviewer *> all = previewer_module::previewers();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // Copying from itself would clear m_associations before reading them, so this object is
        // skipped.
        if (*it != this)
            (*it)->CopyOptionsFrom(this);
    }
}

// --- IPreviewerAssociations -----------------------------------------------

pf::HResult CPreviewer::SetAssociation(const char *extension, int type)
{
    if (!extension || type == 0)
        return pf::E_INVALIDARG;
    const QByteArray ext(extension);
    for (PreviewerAssociation &a : m_associations) {
        // Matches the exact bytes, so "htm" and "HTM" can stand side by side; showFileChecked
        // ignores case and tries them in the order they were added.
        if (a.extension == ext) {
            a.type = type;
            return pf::S_OK;
        }
    }
    m_associations.push_back({ ext, type });
    return pf::S_OK;
}

pf::HResult CPreviewer::RemoveAssociation(const char *extension)
{
    if (!extension)
        return pf::E_INVALIDARG;
    const QByteArray ext(extension);
    const auto it = std::find_if(m_associations.begin(), m_associations.end(),
        [&](const PreviewerAssociation &a) { return a.extension == ext; });
    if (it == m_associations.end())
        return pf::E_FAIL;
    m_associations.erase(it);
    // The indexes behind the erased entry have shifted, so a walk in progress starts over.
    m_enumeration = 0;
    return pf::S_OK;
}

pf::HResult CPreviewer::RemoveAllAssociations()
{
    m_associations.clear();
    m_enumeration = 0;
    return pf::S_OK;
}

pf::HResult CPreviewer::ResetEnumeration()
{
    m_enumeration = 0;
    return pf::S_OK;
}

pf::HResult CPreviewer::NextAssociation(char *buffer, int size, int *type)
{
    if (m_enumeration >= int(m_associations.size()))
        return pf::S_FALSE;
    // The position moves on before the buffer is checked, so an extension that does not fit is
    // passed over by the next call.
    const PreviewerAssociation &a = m_associations[size_t(m_enumeration++)];
    if (!buffer || a.extension.size() + 1 > size)
        return pf::E_INVALIDARG;
    std::memcpy(buffer, a.extension.constData(), size_t(a.extension.size()) + 1);
    if (type)
        *type = a.type;
    return pf::S_OK;
}

int CPreviewer::GetAssociationCount()
{
    return int(m_associations.size());
}

pf::HResult CPreviewer::GetExtensionsOfType(int type, char **out, int *length, char separator)
{
    if (type == 0 || !out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (length)
        *length = 0;
    if (m_associations.empty())
        return pf::S_FALSE;
    QByteArray text;
    for (size_t i = 0; i < m_associations.size(); ++i) {
        const PreviewerAssociation &a = m_associations[i];
        if (type != viewer_type::AllTypes && a.type != type)
            continue;
        text += a.extension;
        // '|' stands in for the separator until the block is filled. With separator 0 each
        // extension gets an end mark, and the block's own last zero closes the list: "htm" and
        // "gif" become "htm|gif|", then "htm", zero, "gif", zero, zero.
        if (separator == 0 || i + 1 < m_associations.size())
            text += '|';
    }
    if (text.isEmpty())
        return pf::S_FALSE;
    // The block comes from the shell allocator and passes to the caller, who has to free it with
    // the matching function.
    char *block = static_cast<char *>(pf::shell::shellAlloc(size_t(text.size()) + 1));
    if (!block)
        return pf::E_FAIL;
    std::memset(block, 0, size_t(text.size()) + 1);
    std::memcpy(block, text.constData(), size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (block[i] == '|')
            block[i] = separator;
    }
    *out = block;
    // The length leaves out the final zero but includes the separators, which are themselves zeros
    // when separator is 0.
    if (length)
        *length = int(text.size());
    return pf::S_OK;
}

pf::HResult CPreviewer::GetDefaultExtensions(int type, char *buffer, int size, char separator)
{
    const int id = stringIdOf(type, 2);
    if (id == 0 || !buffer)
        return pf::E_INVALIDARG;
    QByteArray list = pf::loadString(id).toUtf8();
    // The room is checked before a trailing '|' is removed: "htm|html|" needs a buffer of 10,
    // although the result has 8 characters.
    if (size < list.size() + 1)
        return pf::E_INVALIDARG;
    if (separator != '|') {
        // Stops before the last character, so a trailing '|' keeps its form and is recognised and
        // cut below: "htm|html|" with ';' becomes "htm;html|" and then "htm;html".
        for (qsizetype i = 0; i + 1 < list.size(); ++i) {
            if (list[i] == '|')
                list[i] = separator;
        }
    }
    if (list.endsWith('|'))
        list.chop(1);
    std::memcpy(buffer, list.constData(), size_t(list.size()) + 1);
    return pf::S_OK;
}

pf::HResult CPreviewer::IsDefaultExtension(int type, const char *extension)
{
    char list[200];
    if (pf::failed(GetDefaultExtensions(type, list, int(sizeof list), '|')))
        return pf::S_OK;
    return std::strstr(list, extension ? extension : "") ? pf::S_OK : pf::E_FAIL;
}

// --- IPreviewerBrowser ----------------------------------------------------
