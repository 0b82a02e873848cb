// The previewer's browser and menu interfaces: the web viewer's commands,
// its options block, navigation and the page's address, frames, links and
// history, and the current viewer's extra menus.

#include "desktop/web/browser/BrowserRules.h"
#include "platform/shell/IdList.h"
#include "platform/ui/menu/Menu.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/ViewFunctions.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/WebViewer.h"

#include <QFileInfo>

#include <cstring>

namespace {

// Together with kSetZoomUnclamped (4680) this bounds the range that ExecWebCommand refuses with
// E_FAIL while another viewer is current. It shares its number with kZoomStep, the lowest command.
constexpr int kFirstWebCommand = 4633;
constexpr int kZoomStep = 4633;
constexpr int kBack = 4660;
constexpr int kForward = 4661;
constexpr int kHome = 4664;
constexpr int kSaveWithBaseHref = 4665;
constexpr int kReservedCommand = 4673;
constexpr int kSetOverlay = 4675;
constexpr int kGetOverlay = 4676;
constexpr int kSetZoomUnclamped = 4680;
constexpr int kViewerHomeCommand = 4;
constexpr int kSiteEventRecreate = 4;
// Smaller buffers are refused before copyText runs, which therefore has room for at least 49 bytes
// and the closing zero.
constexpr int kMinTextBuffer = 50;

// The block goes out to the caller, so it comes from the shell allocator. Empty text still gives a
// block of one byte, so null means only that the allocation failed.
char *allocText(const QByteArray &text)
{
    auto *block = static_cast<char *>(pf::shell::shellAlloc(size_t(text.size()) + 1));
    if (!block)
        return nullptr;
    std::memcpy(block, text.constData(), size_t(text.size()));
    block[text.size()] = '\0';
    return block;
}

// At most `bytes` bytes of UTF-8, never half a character.
QByteArray cutUtf8(QByteArray text, int bytes)
{
    if (text.size() <= bytes)
        return text;
    text.truncate(bytes);
    // Continuation bytes (10xxxxxx) at the end go first, then the lead byte they belonged to. For
    // example 61 C3 A9 cut to 2 bytes is 61 C3; no continuation byte is left, the lead C3 is
    // dropped and 61 remains.
    while (!text.isEmpty() && (uchar(text.back()) & 0xC0) == 0x80)
        text.chop(1);
    if (!text.isEmpty() && uchar(text.back()) >= 0xC0)
        text.chop(1);
    return text;
}

// A number of the web viewer: E_INVALIDARG for no output, E_FAIL without
// the viewer.
template <class Get> pf::HResult answerNumber(int *out, CWebViewer *web, Get get)
{
    if (!out)
        return pf::E_INVALIDARG;
    if (!web)
        return pf::E_FAIL;
    *out = get(web);
    return pf::S_OK;
}

// Texts of the web viewer joined into a block of the shell allocator.
template <class Get> pf::HResult answerJoined(char separator, char **out, CWebViewer *web, Get get)
{
    // A zero separator would end the C string after the first entry, so it is refused like a
    // missing output. An empty list is no error: it gives an empty string and S_OK.
    if (!out || !separator)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (!web)
        return pf::E_FAIL;
    *out = allocText(get(web).join(QLatin1Char(separator)).toUtf8());
    return *out ? pf::S_OK : pf::E_OUTOFMEMORY;
}

} // namespace

// Finds the web viewer whether or not it is the one showing; null when no viewer of that type is
// listed. Use currentWebViewer for answers about the page on display.
CWebViewer *CPreviewer::webViewer() const
{
    const int index = viewerIndexOfType(viewer_type::WebPage);
    return index < 0 ? nullptr : dynamic_cast<CWebViewer *>(m_viewers[size_t(index)].viewer.get());
}

CWebViewer *CPreviewer::currentWebViewer() const
{
    CWebViewer *web = webViewer();
    return isCurrent(web) ? web : nullptr;
}

QStringList CPreviewer::takeFrameLines()
{
    // Hands the lines over and leaves the list empty, so a second call does not deliver them
    // again.
    return std::exchange(m_lines, QStringList());
}

void CPreviewer::PageReady(const QString &location)
{
    if (m_script.isEmpty())
        return;
    // Taken out before the origin is compared, so the script gets one chance: a page of another
    // origin, or a web viewer that is no longer current, uses it up without running it.
    const QString script = std::exchange(m_script, QString());
    // The tail was typed with the address before it: another page (a
    // redirect elsewhere, a page that replaced it) never runs it.
    if (!browserrules::SameOrigin(location, std::exchange(m_scriptOrigin, QString())))
        return;
    if (CWebViewer *web = currentWebViewer())
        web->RunScriptAddress(script);
}

// Two commands work whichever viewer is current; the switch needs the web viewer to be current.
// Cases that break go on to refresh m_address and return S_OK, cases that return skip that step.
// `argument` is a number, a flag or a pointer depending on the command, so a caller must pair the
// two exactly.
pf::HResult CPreviewer::ExecWebCommand(int command, qintptr argument)
{
    CWebViewer *web = webViewer();
    if (command == web_command::ShowWebViewer) {
        // With the web viewer already current there is nothing to switch, and control goes on to
        // the address refresh at the end.
        if (web && !isCurrent(web)) {
            if (CContentViewer *before = currentViewer()) {
                // The outgoing viewer gives up activation and the status bar before it is closed,
                // and all of this comes before m_current moves, because currentViewer() would then
                // answer the web viewer.
                before->Deactivate();
                before->ReleaseStatusBar();
                before->Close();
            }
            m_current = viewerIndexOfType(viewer_type::WebPage);
            int error = 0;
            web->ShowFile(QStringLiteral("about:blank"), &error);
            web->SetupStatusBar();
            if (m_frame)
                m_frame->SetMessage(QString(), false, QString());
            Show(show_command::Show);
            return pf::S_OK;
        }
    } else if (command == web_command::PageInformation) {
        const auto *record = reinterpret_cast<const PageInformationRecord *>(argument);
        const ViewerWindowMakers &makers = viewerWindowMakers();
        // The window maker may not be installed, in which case the command fails. Its own answer
        // of 0 means success.
        if (!record || !makers.pageInformation)
            return pf::E_FAIL;
        return makers.pageInformation(this, *record) == 0 ? pf::S_OK : pf::E_FAIL;
    } else if (web && isCurrent(web)) {
        switch (command) {
        case kZoomStep:
            // The argument is a step from the present zoom, worked out by SteppedZoom;
            // kSetZoomUnclamped below instead passes its argument to SetZoom as the percentage
            // itself.
            web->SetZoom(web_rules::SteppedZoom(web->zoomPercent(), int(argument)));
            break;
        case kBack:
            // Having no page to go back to is not an error; the command does nothing and still
            // answers S_OK. Forward works the same way.
            if (web->canGoBack())
                web->GoBack();
            break;
        case kForward:
            if (web->canGoForward())
                web->GoForward();
            break;
        case web_command::Stop:
            web->StopLoading(argument != 0);
            break;
        case web_command::Refresh:
            if (web->hasBrowser())
                web->Refresh();
            break;
        case kHome:
            web->ExecCommand(kViewerHomeCommand);
            break;
        case kSaveWithBaseHref: {
            const char *path = reinterpret_cast<const char *>(argument);
            web->SaveWithBaseHref(QString::fromUtf8(path ? path : ""));
            break;
        }
        case kReservedCommand:
            return pf::E_NOTIMPL;
        case web_command::ReadyState:
            // The state travels in the result itself, so the caller has to read this answer as a
            // number and not test it for success.
            return pf::HResult(web->readyState());
        case kSetOverlay:
            return web->SetOverlayWindow(reinterpret_cast<QWidget *>(argument)) ? pf::S_OK : pf::E_FAIL;
        case kGetOverlay:
            if (auto **out = reinterpret_cast<QWidget **>(argument))
                *out = web->overlayWindow();
            return pf::S_OK;
        case web_command::FirstAddressIsHome:
            web->SetFirstAddressIsHome(argument != 0);
            return pf::S_OK;
        case web_command::PopupCheck:
            web->SetPopupCheck(argument != 0);
            return pf::S_OK;
        case web_command::AskRecreate:
            // The site decides: any answer but 0 becomes E_FAIL. Without a site nobody objects and
            // the result is S_OK.
            if (m_site && m_site->OnViewerEvent(this, kSiteEventRecreate, nullptr, 0, 0) != 0)
                return pf::E_FAIL;
            return pf::S_OK;
        case kSetZoomUnclamped:
            web->SetZoom(int(argument));
            return pf::S_OK;
        default:
            break;
        }
    } else if (web && command >= kFirstWebCommand && command <= kSetZoomUnclamped) {
        // Page commands fail here when another viewer is current: 4660 (back) gives E_FAIL, while
        // a number above 4680 that no earlier branch took falls through to S_OK.
        return pf::E_FAIL;
    }
    // An empty location keeps the address known so far instead of wiping it.
    if (web)
        m_address = web->locationUrl().isEmpty() ? m_address : web->locationUrl();
    return pf::S_OK;
}

pf::HResult CPreviewer::GetWebOptions(void *block)
{
    if (!block)
        return pf::E_INVALIDARG;
    if (viewerIndexOfType(viewer_type::WebPage) < 0)
        return pf::E_FAIL;
    // The caller's block must have room for twelve 32-bit values, 48 bytes; its size is not
    // passed, so it cannot be checked here.
    auto *values = static_cast<std::array<pf::u32, 12> *>(block);
    web_options::copyOut(m_webOptions, values);
    return pf::S_OK;
}

pf::HResult CPreviewer::SetWebOptions(const void *block)
{
    if (!block)
        return pf::E_INVALIDARG;
    if (viewerIndexOfType(viewer_type::WebPage) < 0)
        return pf::E_FAIL;
    const auto &request = *static_cast<const std::array<pf::u32, 12> *>(block);
    const bool changed = web_options::apply(&m_webOptions, request);
    CWebViewer *web = currentWebViewer();
    // The options are stored in any case. The running browser is told only if a value really
    // changed, the web viewer is current with a browser, and the first word of the request carries
    // kApplyNow.
    if (changed && web && web->hasBrowser() && (request[0] & web_options::kApplyNow))
        web->ApplyDownloadControl(true);
    return pf::S_OK;
}

pf::HResult CPreviewer::ResetWebOptions()
{
    // Only the stored options return to their defaults; a browser that is already running is not
    // told from here.
    m_webOptions = web_options::WebOptions();
    return pf::S_OK;
}

pf::HResult CPreviewer::SetAutoComplete(QWidget *edit, pf::u32 options)
{
    if (!edit)
        return pf::E_INVALIDARG;
    const ViewerWindowMakers &makers = viewerWindowMakers();
    return makers.autoComplete && makers.autoComplete(edit, options) ? pf::S_OK : pf::E_FAIL;
}

pf::HResult CPreviewer::GetProgress(int *percent)
{
    // Asks the web viewer even while another one is current, unlike the history and address
    // getters below.
    return answerNumber(percent, webViewer(), [](CWebViewer *w) { return w->progressPercent(); });
}

// Does two jobs. With the web viewer current it shows the address, empty or not. With another
// viewer current only an empty or null address is accepted, and it switches to the web viewer; a
// real address then gives E_FAIL.
pf::HResult CPreviewer::Navigate(const char *address)
{
    QString target = QString::fromUtf8(address ? address : "");
    CWebViewer *web = webViewer();
    if (isCurrent(web) || !target.isEmpty()) {
        if (!isCurrent(web))
            return pf::E_FAIL;
        // Only an existing local file is read as a shortcut, so a web address that happens to end
        // in .url is passed on unchanged.
        if (target.endsWith(QLatin1String(".url"), Qt::CaseInsensitive) && QFileInfo(target).isFile())
            target = vrview::ReadUrlFromShortcutFile(target);
        int error = 0;
        web->ShowFile(target, &error);
        // The outcome of ShowFile is not reported: S_OK says that the request was handed on, not
        // that the page loaded.
        return pf::S_OK;
    }
    if (!web)
        return pf::E_FAIL;
    if (CContentViewer *before = currentViewer()) {
        before->Close();
        before->ReleaseStatusBar();
    }
    m_current = viewerIndexOfType(viewer_type::WebPage);
    int error = 0;
    // Only the status bar and the frame's message depend on ShowFile answering 0. The change of
    // viewer, the cleared address and the notice to the site happen either way.
    if (web->ShowFile(QString(), &error) == 0) {
        web->SetupStatusBar();
        if (m_frame)
            m_frame->SetMessage(QString(), false, QString());
    }
    m_address.clear();
    Show(show_command::Show);
    if (m_notifySite && m_site)
        m_site->StatusTextChanged(this);
    return pf::S_OK;
}

pf::HResult CPreviewer::copyText(const QString &text, char *buffer, int size) const
{
    // Zeroing the whole buffer supplies the terminator, since at most size - 1 bytes are copied:
    // with size 50 and 60 ASCII characters, 49 are copied and the last byte stays 0. Empty text
    // leaves a zeroed buffer and E_FAIL.
    std::memset(buffer, 0, size_t(size));
    if (text.isEmpty())
        return pf::E_FAIL;
    const QByteArray bytes = cutUtf8(text.toUtf8(), size - 1);
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    return pf::S_OK;
}

pf::HResult CPreviewer::GetLocationURL(char *buffer, int size)
{
    if (!buffer || size < kMinTextBuffer)
        return pf::E_INVALIDARG;
    CWebViewer *web = currentWebViewer();
    return web ? copyText(web->locationUrl(), buffer, size) : pf::E_FAIL;
}

pf::HResult CPreviewer::GetLocationName(char *buffer, int size)
{
    return pageText(buffer, size, false);
}

pf::HResult CPreviewer::GetPageTitle(char *buffer, int size)
{
    return pageText(buffer, size, true);
}

pf::HResult CPreviewer::pageText(char *buffer, int size, bool title) const
{
    if (!buffer || size < kMinTextBuffer)
        return pf::E_INVALIDARG;
    CWebViewer *web = currentWebViewer();
    // A page whose address has no URL scheme has no name or title to give; the buffer is then left
    // untouched.
    if (!web || !vrview::HasUrlScheme(web->locationUrl()))
        return pf::E_FAIL;
    return copyText(title ? web->pageTitle() : web->locationName(), buffer, size);
}

pf::HResult CPreviewer::GetFrameAddresses(char separator, char **out)
{
    return answerJoined(
        separator, out, currentWebViewer(), [](CWebViewer *w) { return w->frameAddresses(); });
}

pf::HResult CPreviewer::GetLinkAddresses(char separator, char **out, int)
{
    return answerJoined(separator, out, currentWebViewer(), [](CWebViewer *w) { return w->linkAddresses(); });
}

pf::HResult CPreviewer::GetHistoryIndex(int *index)
{
    return answerNumber(index, currentWebViewer(), [](CWebViewer *w) { return w->historyIndex(); });
}

pf::HResult CPreviewer::GetHistoryCount(int *count)
{
    // The count comes from the same title list that GetHistoryEntry indexes, so valid indexes run
    // from 0 to count - 1.
    return answerNumber(
        count, currentWebViewer(), [](CWebViewer *w) { return int(w->historyTitles().size()); });
}

pf::HResult CPreviewer::GetHistoryEntry(int index, char **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    CWebViewer *web = currentWebViewer();
    if (!web)
        return pf::E_FAIL;
    const QStringList titles = web->historyTitles();
    // An empty history is E_FAIL whatever the index; a bad index into an existing history is
    // E_INVALIDARG. Both leave *out null.
    if (titles.isEmpty())
        return pf::E_FAIL;
    if (index < 0 || index >= titles.size())
        return pf::E_INVALIDARG;
    *out = allocText(titles.at(index).toUtf8());
    return *out ? pf::S_OK : pf::E_OUTOFMEMORY;
}

pf::HResult CPreviewer::GetHistoryList(int kind, int *count, char **list)
{
    if ((kind != 1 && kind != 2) || !count || !list)
        return pf::E_INVALIDARG;
    *list = nullptr;
    CWebViewer *web = currentWebViewer();
    if (!web)
        return pf::E_FAIL;
    const QStringList titles = web->historyTitles();
    const int at = web->historyIndex();
    // Kind 1 is what lies before the current entry, kind 2 what lies after it. With titles A B C D
    // and index 2, kind 1 gives A B and kind 2 gives D. The max matters for index -1: mid(0, -1)
    // would return the whole list instead of nothing.
    const QStringList part = kind == 1 ? titles.mid(0, std::max(0, at)) : titles.mid(at + 1);
    const QByteArray block = web_rules::HistoryListBlock(part);
    *list = static_cast<char *>(pf::shell::shellAlloc(size_t(block.size())));
    if (!*list)
        return pf::E_OUTOFMEMORY;
    // The block is copied by its byte size, as it need not be a single string. *count is written
    // only on success, so after a failure it holds whatever the caller had there.
    std::memcpy(*list, block.constData(), size_t(block.size()));
    *count = int(part.size());
    return pf::S_OK;
}

pf::HResult CPreviewer::GoHistory(int delta)
{
    CWebViewer *web = currentWebViewer();
    if (!web)
        return pf::E_FAIL;
    return web->GoHistory(delta) ? pf::S_OK : pf::E_FAIL;
}

// --- IPreviewerMenus ------------------------------------------------------

void CPreviewer::ExecMenuItem(int kind, int index)
{
    if (CContentViewer *viewer = currentViewer())
        viewer->ExecMenuItem(kind, index);
}

pf::HResult CPreviewer::MergeViewerMenu(int kind, pf::ui::Menu *menu, int position, int firstId, int lastId)
{
    CContentViewer *viewer = currentViewer();
    if (!viewer || !menu)
        return pf::E_FAIL;
    // The viewer's menu belongs to this call and goes away on return, so `menu` keeps only what
    // CopyMenuItems took from it, within the ids firstId to lastId.
    std::unique_ptr<pf::ui::Menu> extra = viewer->GetExtraMenu(kind);
    if (!extra)
        return pf::E_FAIL;
    vrview::CopyMenuItems(menu, extra.get(), position, pf::u32(firstId), pf::u32(lastId), 0);
    return pf::S_OK;
}

pf::HResult CPreviewer::QueryMenuItemState(int kind, int index, int *enabled, int *checked)
{
    CContentViewer *viewer = currentViewer();
    if (!viewer)
        return pf::E_FAIL;
    return viewer->QueryMenuItemState(kind, index, enabled, checked) ? pf::S_OK : pf::E_FAIL;
}
