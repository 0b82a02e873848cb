/*
 * Makes the viewer for a content type, and holds two of those viewers: a placeholder for web pages
 * that shows nothing but keeps its settings, and a viewer that pairs a text half with an image
 * half. In the pair, Create makes both halves, CanShow picks the one that takes the address and
 * keeps it in m_current, and ShowFile, commands, menus and painting then go to that half. Close,
 * Destroy, SetFrame and Serialize reach both.
 */
#include "view/previewer/Viewers.h"

#include "interfaces/PreviewerInterfaces.h"
#include "platform/ui/menu/Menu.h"
#include "view/previewer/PreviewerSettings.h"
#include "view/previewer/ViewFunctions.h"
#include "view/previewer/WebViewer.h"

#include <QtEndian>

namespace {

ViewerMaker &viewerMaker()
{
    static ViewerMaker maker;
    return maker;
}

WebViewerMaker &webMaker()
{
    static WebViewerMaker maker = nullptr;
    return maker;
}

} // namespace

void setViewerMaker(ViewerMaker maker)
{
    viewerMaker() = std::move(maker);
}

void setWebViewerMaker(WebViewerMaker maker)
{
    webMaker() = maker;
}

WebViewerMaker webViewerMaker()
{
    return webMaker();
}

std::unique_ptr<CContentViewer> makeViewer(int type)
{
    // An installed maker decides for every type; even its null answer is final and the built-in
    // choice is not tried.
    if (viewerMaker())
        return viewerMaker()(type);
    switch (type) {
    case viewer_type::WebPage:
        if (webMaker())
            return webMaker()();
        return std::make_unique<CWebViewerPlaceholder>();
    case viewer_type::OleDocument:
        return std::make_unique<COleDocViewer>();
    case viewer_type::ImageText:
        return std::make_unique<CImageTextViewer>();
    default:
        return nullptr;
    }
}

// --- type 1 -----------------------------------------------------------------

namespace {

// The web options block as a new viewer has it: the mask word, then the
// eleven values (3-D border, context menu, selection, scroll bars on; new
// windows off; images, videos and sounds on; no controls, applets, scripts off).
QByteArray defaultWebOptions()
{
    // Twelve words of 4 bytes fill the 48-byte block, in little-endian order whatever the machine,
    // so the stored form stays the same.
    const pf::u32 values[12] = { 0x77FF, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0 };
    QByteArray block(48, '\0');
    for (int i = 0; i < 12; ++i)
        qToLittleEndian(values[i], block.data() + 4 * i);
    return block;
}

} // namespace

// The state is 52 bytes: one zero word, then the options block. That puts the mask word at offset
// 4, where Serialize writes it.
CWebViewerPlaceholder::CWebViewerPlaceholder()
    : m_state(QByteArray(4, '\0') + defaultWebOptions())
{
}

bool CWebViewerPlaceholder::Create()
{
    m_created = true;
    return true;
}

int CWebViewerPlaceholder::CanShow(const QString &, int *)
{
    return 2; // no web engine in this process
}

int CWebViewerPlaceholder::ShowFile(const QString &, int *)
{
    return 2;
}

void CWebViewerPlaceholder::Serialize(CStateArchive &ar)
{
    if (ar.IsStoring()) {
        ar.Write(m_state.constData(), m_state.size());
        return;
    }
    // Read into a separate buffer, so a short archive leaves the current state whole. The mask
    // word is set afresh whatever was stored.
    QByteArray state(previewer_settings::kWebStateSize, '\0');
    if (ar.Read(state.data(), state.size())) {
        qToLittleEndian<pf::u32>(0x77FF, state.data() + 4);
        m_state = state;
    }
}

// This form holds only the 48-byte block, so the leading word is kept from the current state.
void CWebViewerPlaceholder::LoadOldState(CStateArchive &ar)
{
    QByteArray block(48, '\0');
    if (ar.Read(block.data(), block.size()))
        m_state = m_state.left(4) + block;
}

// --- type 64 ----------------------------------------------------------------

CImageTextViewer::CImageTextViewer() = default;

CImageTextViewer::~CImageTextViewer()
{
    // m_current only points at one of the halves; the unique_ptr members own them.
    m_current = nullptr;
}

bool CImageTextViewer::Create()
{
    if (m_created)
        return false;
    m_text = std::make_unique<CTextViewer>();
    m_image = std::make_unique<CImageViewer>();
    if (!m_text->Create())
        return false;
    if (!m_image->Create()) {
        m_text->Destroy();
        return false;
    }
    // A frame or owner set before Create has not reached the halves, since they did not exist
    // then.
    for (CContentViewer *v :
        { static_cast<CContentViewer *>(m_text.get()), static_cast<CContentViewer *>(m_image.get()) }) {
        v->SetFrame(m_frame);
        v->SetOwner(m_owner);
    }
    m_created = true;
    return true;
}

// The image half is asked first, and whatever its refusal, the text half's answer then decides.
// The half in use is deactivated only after the other one has accepted the address.
int CImageTextViewer::CanShow(const QString &address, int *error)
{
    if (m_image) {
        m_image->SetOwner(m_owner);
        if (m_image->CanShow(address, error) == 0) {
            if (m_current == m_text.get())
                m_text->Deactivate();
            m_current = m_image.get();
            return 0;
        }
        if (!m_text)
            return 2;
    }
    if (!m_text)
        return 2;
    m_text->SetOwner(m_owner);
    const int r = m_text->CanShow(address, error);
    if (r != 0)
        return r;
    if (m_current == m_image.get() && m_image)
        m_image->Deactivate();
    m_current = m_text.get();
    return 0;
}

// Needs a successful CanShow before it, which chooses m_current; without one the answer is 2. The
// owner is passed on again because it may have changed since Create.
int CImageTextViewer::ShowFile(const QString &address, int *error)
{
    if (!m_current)
        return 2;
    m_current->SetOwner(m_owner);
    return m_current->ShowFile(address, error);
}

std::unique_ptr<pf::ui::Menu> CImageTextViewer::GetMenu()
{
    return m_current ? m_current->GetMenu() : nullptr;
}

int CImageTextViewer::Paint(QPainter *painter, const QRect &update)
{
    return m_current ? m_current->Paint(painter, update) : 1;
}

bool CImageTextViewer::QueryCommandState(int id, int *enabled, int *checked)
{
    return m_current ? m_current->QueryCommandState(id, enabled, checked) : false;
}

void CImageTextViewer::Deactivate()
{
    if (m_current)
        m_current->Deactivate();
}

void CImageTextViewer::Move(int x, int y, int width, int height, bool repaint)
{
    if (m_current)
        m_current->Move(x, y, width, height, repaint);
}

void CImageTextViewer::ExecCommand(int id)
{
    if (m_current)
        m_current->ExecCommand(id);
}

void CImageTextViewer::ContextMenu(QWidget *window, int x, int y)
{
    if (m_current)
        RunContextMenu(m_current->GetMenu(), window, x, y);
}

void CImageTextViewer::Destroy()
{
    if (!m_created)
        return;
    m_text->Destroy();
    m_image->Destroy();
    m_created = false;
}

// Both halves are closed before the answers are combined, so a false from the text half cannot
// leave the image half open. A half that was never made counts as closed.
bool CImageTextViewer::Close()
{
    const bool text = m_text ? m_text->Close() : true;
    const bool image = m_image ? m_image->Close() : true;
    return text && image;
}

void CImageTextViewer::ReleaseStatusBar()
{
    if (m_current)
        m_current->ReleaseStatusBar();
}

void CImageTextViewer::SetupStatusBar()
{
    if (m_current)
        m_current->SetupStatusBar();
}

// Works before and after Create: the frame is kept for halves still to be made and handed to those
// that exist.
void CImageTextViewer::SetFrame(IViewerFrame *frame)
{
    m_frame = frame;
    if (m_text)
        m_text->SetFrame(frame);
    if (m_image)
        m_image->SetFrame(frame);
}

void CImageTextViewer::Serialize(CStateArchive &ar)
{
    if (ar.IsStoring()) {
        ar << m_version;
    } else {
        // Read only to move the archive on to the text record, which the image record follows; the
        // order must match when storing.
        pf::u32 version = 0;
        ar >> version;
    }
    // The record keeps its layout whether or not the halves exist yet.
    CTextViewer spareText;
    // When storing, a spare writes a default record; when loading, it takes in the record and is
    // then discarded.
    CImageViewer spareImage;
    (m_text ? static_cast<CContentViewer *>(m_text.get()) : &spareText)->Serialize(ar);
    (m_image ? static_cast<CContentViewer *>(m_image.get()) : &spareImage)->Serialize(ar);
}
