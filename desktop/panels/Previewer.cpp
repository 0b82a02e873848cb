#include "desktop/panels/Previewer.h"

#include <cstring>

#include "desktop/web/browser/WebViewInterfaces.h"
#include "platform/com/ClassRegistry.h"
#include "platform/shell/IdList.h"

#include <QFileInfo>
#include <QUrl>

namespace previewer_ops {

int ContentKind(IPreviewer *p)
{
    return p ? p->GetActiveViewerType() : 0;
}

QString ViewerName(IPreviewer *p)
{
    const int type = ContentKind(p);
    if (type == 0)
        return QString();
    const int size = p->GetViewerName(type, nullptr, 0);
    if (size <= 1)
        return QString();
    QByteArray text(size, '\0');
    if (p->GetViewerName(type, text.data(), size) <= 0)
        return QString();
    return QString::fromUtf8(text.constData());
}

QString Path(IPreviewer *p)
{
    if (!p)
        return QString();
    const int size = p->GetCurrentAddress(nullptr, 0);
    if (size <= 1)
        return QString();
    QByteArray text(size, '\0');
    if (p->GetCurrentAddress(text.data(), size) == 0)
        return QString();
    return QString::fromUtf8(text.constData());
}

pf::HResult CloseViewer(IPreviewer *p)
{
    if (!p)
        return pf::E_INVALIDARG;
    const int type = p->GetActiveViewerType();
    return type == 0 ? pf::S_FALSE : p->CloseViewer(type);
}

pf::HResult SetViewerTypes(IPreviewer *p, const std::vector<int> &types)
{
    auto options = pf::queryInterface<IPreviewerOptions>(p, IID_IPreviewerOptions);
    if (!options)
        return pf::E_NOINTERFACE;
    std::vector<int> known;
    for (int t : types) {
        if (p->IsValidViewerType(t) == pf::S_OK)
            known.push_back(t);
    }
    PreviewerOptionsRecord record;
    options->GetOptions(&record);
    record.viewerCount = int(known.size());
    record.viewerTypes = known.data();
    options->SetOptions(&record);
    return pf::S_OK;
}

pf::HResult SetDefaultViewers(IPreviewer *p)
{
    if (!p)
        return pf::E_INVALIDARG;
    p->Reset();
    auto options = pf::queryInterface<IPreviewerOptions>(p, IID_IPreviewerOptions);
    if (!options)
        return pf::E_NOINTERFACE;
    // Each viewer is asked before it shows a file (so the web viewer leaves
    // plain text to the text viewer), script errors are not shown, and
    // Internet shortcuts show their page.
    std::vector<int> known;
    for (int t : { viewer_type::WebPage, viewer_type::ImageText, viewer_type::OleDocument })
        if (p->IsValidViewerType(t) == pf::S_OK)
            known.push_back(t);
    PreviewerOptionsRecord record;
    record.optionBits = previewer_option::AskViewersFirst | previewer_option::SuppressScriptErrors;
    record.showShortcutsAsFiles = 0;
    record.viewerCount = int(known.size());
    record.viewerTypes = known.data();
    options->SetOptions(&record);
    return pf::S_OK;
}

bool HasViewerType(IPreviewer *p, int type)
{
    return p && p->FindViewer(type) >= 0;
}

bool CreateWindow(IPreviewer *p, QWidget *parent, int id)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    if (!window)
        return false;
    if (window->GetWindow())
        return true;
    return window->Create(0, 0x40000000, PreviewerRect {}, parent, id);
}

QWidget *Window(IPreviewer *p)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    return window ? window->GetWindow() : nullptr;
}

pf::HResult Open(IPreviewer *p, const QString &path)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    if (!window)
        return pf::E_NOINTERFACE;
    if (path.isEmpty()) {
        window->ShowItem(nullptr, nullptr);
        return pf::S_OK;
    }
    const int r = window->ShowFile(path.toUtf8().constData(), nullptr);
    return r == show_result::Shown ? pf::S_OK : pf::S_FALSE;
}

pf::HResult ShowWithFrames(
    IPreviewer *p, const QString &address, const QString &frames, const QString &appended)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    if (!window)
        return pf::E_NOINTERFACE;
    const QByteArray a = address.toUtf8(), f = frames.toUtf8(), x = appended.toUtf8();
    ShowWithFramesRecord record;
    record.unused = 24;
    record.address = a.constData();
    record.frameAddresses = f.constData();
    record.appended = x.constData();
    return window->ShowWithFrames(&record, nullptr) == show_result::Shown ? pf::S_OK : pf::S_FALSE;
}

pf::HResult Location(IPreviewer *p, QString *location)
{
    const QString path = Path(p);
    if (path.isEmpty())
        return pf::E_FAIL;
    if (location)
        *location = QFileInfo(path).isAbsolute() && !path.contains(QLatin1String("://"))
            ? QUrl::fromLocalFile(path).toString()
            : path;
    return pf::S_OK;
}

pf::HResult Title(IPreviewer *p, QString *title)
{
    auto browser = pf::queryInterface<IPreviewerBrowser>(p, IID_IPreviewerBrowser);
    char buffer[1024];
    if (browser && pf::succeeded(browser->GetPageTitle(buffer, int(sizeof buffer)))) {
        if (title)
            *title = QString::fromUtf8(buffer);
        return pf::S_OK;
    }
    // Without a page title a file shown is named by its file name.
    const QString path = Path(p);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return pf::E_FAIL;
    if (title)
        *title = QFileInfo(path).fileName();
    return pf::S_OK;
}

pf::HResult FrameAddresses(IPreviewer *p, const QString &separator, QString *text)
{
    auto browser = pf::queryInterface<IPreviewerBrowser>(p, IID_IPreviewerBrowser);
    char *out = nullptr;
    // Joined by a character no address holds, then by the caller's separator.
    if (!browser || pf::failed(browser->GetFrameAddresses('\x01', &out)) || !out)
        return pf::E_FAIL;
    if (text)
        *text = QString::fromUtf8(out).replace(QLatin1Char('\x01'), separator);
    pf::shell::shellFree(out);
    return pf::S_OK;
}

pf::HResult RunCommand(IPreviewer *p, int code)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    return window ? window->ExecCommand(code) : pf::E_NOINTERFACE;
}

QStringList HistoryList(IPreviewer *p, bool back)
{
    auto browser = pf::queryInterface<IPreviewerBrowser>(p, IID_IPreviewerBrowser);
    int count = 0;
    char *list = nullptr;
    QStringList out;
    if (!browser || pf::failed(browser->GetHistoryList(back ? 1 : 2, &count, &list)) || !list)
        return out;
    for (const char *at = list; *at; at += std::strlen(at) + 1)
        out.append(QString::fromUtf8(at));
    pf::shell::shellFree(list);
    return out;
}

pf::HResult GoHistory(IPreviewer *p, int delta)
{
    auto browser = pf::queryInterface<IPreviewerBrowser>(p, IID_IPreviewerBrowser);
    return browser ? browser->GoHistory(delta) : pf::E_NOINTERFACE;
}

pf::HResult MergeEncodings(IPreviewer *p, pf::ui::Menu *menu, int position, int firstId, int lastId)
{
    auto menus = pf::queryInterface<IPreviewerMenus>(p, IID_IPreviewerMenus);
    return menus ? menus->MergeViewerMenu(1, menu, position, firstId, lastId) : pf::E_NOINTERFACE;
}

bool MergeCommands(IPreviewer *p, pf::ui::Menu *menu, int position, int firstId, int lastId)
{
    auto commands = pf::queryInterface<IPreviewerCommands>(p, IID_IPreviewerCommands);
    return commands && commands->MergeMenu(menu, position, firstId, lastId);
}

void RunEncoding(IPreviewer *p, int index)
{
    if (auto menus = pf::queryInterface<IPreviewerMenus>(p, IID_IPreviewerMenus))
        menus->ExecMenuItem(1, index);
}

bool CanShowFile(IPreviewer *p, const QString &path)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    return window && window->CanShowFile(path.toUtf8().constData()) == pf::S_OK;
}

pf::HResult CommandState(IPreviewer *p, int command, int *enabled, int *checked)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    return window ? window->QueryCommandState(command, enabled, checked) : pf::E_NOINTERFACE;
}

pf::HResult OpenAddressDialog(IPreviewer *p)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    if (!window)
        return pf::E_NOINTERFACE;
    window->OpenAddressDialog(0, 0);
    return pf::S_OK;
}

pf::HResult Navigate(IPreviewer *p, const QString &address)
{
    auto browser = pf::queryInterface<IPreviewerBrowser>(p, IID_IPreviewerBrowser);
    return browser ? browser->Navigate(address.toUtf8().constData()) : pf::E_NOINTERFACE;
}

pf::HResult WebCommand(IPreviewer *p, int command, qintptr value)
{
    auto browser = pf::queryInterface<IPreviewerBrowser>(p, IID_IPreviewerBrowser);
    return browser ? browser->ExecWebCommand(command, value) : pf::E_NOINTERFACE;
}

pf::HResult AttachStatusBar(IPreviewer *p, QWidget *bar)
{
    auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow);
    return window ? window->AttachStatusBar(bar) : pf::E_NOINTERFACE;
}

void Activate(IPreviewer *p, bool active)
{
    if (auto window = pf::queryInterface<IPreviewerWindow>(p, IID_IPreviewerWindow))
        window->RelayMessage(previewer_message::ActivateApp, active ? 1 : 0, 0);
}

bool HasWebBrowser(IPreviewer *p)
{
    // The viewers' web interface stands for the engine's browser object.
    return pf::queryInterface<pf::IUnknown>(p, IID_IWebView) != nullptr;
}

} // namespace previewer_ops

bool CPreviewerLink::Attach(pf::IUnknown *object)
{
    reset();
    if (!object)
        return false;
    m_previewer = pf::queryInterface<IPreviewer>(object, IID_IPreviewer);
    m_valid = bool(m_previewer);
    return m_valid;
}

bool CPreviewerLink::Create()
{
    reset();
    pf::ComPtr<IPreviewer> made;
    if (!pf::succeeded(
            pf::com::ClassRegistry::instance().createInstance(CLSID_PreviewerObject, IID_IPreviewer, made))
        || !made)
        return false;
    m_previewer = made;
    m_valid = true;
    return true;
}

void CPreviewerLink::reset()
{
    m_previewer = nullptr;
    m_valid = false;
}
