/*
 * Shows a local document by converting it to PDF in the background and drawing that PDF in a
 * document window. ShowFile() prepares the window, puts up a note and starts the conversion;
 * converted() later loads the PDF or replaces the note with the reason for the failure. m_shown is
 * true only while a PDF is loaded, and layout and painting do nothing without it. release() drops
 * the document but keeps the window, while Deactivate(), Close() and Destroy() drop both.
 */
#include "platform/ui/menu/Menu.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/PviewCntrItem.h"
#include "view/previewer/ViewFunctions.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/Viewers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

namespace cmd {
constexpr int OriginalSize = 25;
constexpr int FitToWindow = 26;
constexpr int OpenInOwnProgram = 30;
} // namespace cmd

QString text(const char *source)
{
    return QCoreApplication::translate("COleDocViewer", source);
}

} // namespace

COleDocViewer::COleDocViewer()
    : m_timeLimitMs(CPviewCntrItem::kDefaultTimeLimitMs)
{
}

COleDocViewer::~COleDocViewer()
{
    // The conversion goes first: its finished signal leads to converted(), which uses the window.
    m_item.reset();
    m_window.reset();
}

// Works out where the document is drawn and how far it scrolls, from its arguments alone. Outside
// fit mode the document keeps its own size at the origin and the scroll range equals that size.
COleDocViewer::Layout COleDocViewer::LayOut(pf::u32 zoomMode, const QSize &extent, const QSize &client)
{
    Layout layout;
    if (zoomMode != kFitToWindow) {
        layout.rect = QRect(QPoint(0, 0), extent);
        layout.scrollSize = extent;
        return layout;
    }
    // An empty size would lead to a division by zero below, so the default layout is returned.
    if (extent.isEmpty() || client.isEmpty())
        return layout;
    const double r = double(extent.width()) / extent.height();
    // The side that runs out first sets the scale and the other is centred. A 200 x 100 document
    // in a 300 x 300 client has ratio 2 against 1, so it gets the full width, height 150 and top
    // 75. A 100 x 200 one gets the full height, width 150 and left 75.
    if (r > double(client.width()) / client.height()) {
        const int height = int(client.width() / r);
        layout.rect = QRect(0, (client.height() - height) / 2, client.width(), height);
    } else {
        const int width = int(r * client.height());
        layout.rect = QRect((client.width() - width) / 2, 0, width, client.height());
    }
    return layout;
}

bool COleDocViewer::Create()
{
    if (m_created)
        return false;
    m_created = true;
    return true;
}

// Answers 0 for a document that can be shown and 2 for one that cannot. Addresses with a URL
// scheme and .url shortcuts are refused before the converters are asked.
int COleDocViewer::CanShow(const QString &address, int *)
{
    if (address.isEmpty() || vrview::HasUrlScheme(address)
        || QFileInfo(address).suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
        return 2;
    // A converter that reads the type stands for the system's server class.
    return doc_convert::canConvert(address) ? 0 : 2;
}

bool COleDocViewer::isConverting() const
{
    return m_item && m_item->IsRunning();
}

QString COleDocViewer::pdfPath() const
{
    return m_shown && m_item ? m_item->PdfPath() : QString();
}

void COleDocViewer::release()
{
    // Dropping the conversion stops it and removes its PDF.
    m_item.reset();
    m_shown = false;
    if (m_window)
        m_window->Unload();
}

// Returns 0 once the conversion is started, which does not yet mean that the document can be
// shown; that is settled in converted(). A 2 means it could not be started.
int COleDocViewer::ShowFile(const QString &address, int *error)
{
    if (!m_frame)
        return 2;
    // The document before this one is let go, but its window is used again.
    if (m_window)
        release();
    const auto &makers = viewerWindowMakers();
    if (!m_window) {
        if (!makers.documentWindow)
            return 2;
        m_window = makers.documentWindow(this);
        if (!m_window)
            return 2;
    }
    if (!m_window->HasWindow() && !m_window->Create(m_frame->Widget())) {
        m_window.reset();
        return 2;
    }
    if (error)
        *error = 0;
    m_path = address;
    // The profile folder is made once and serves the later conversions of this viewer too. One
    // that could not be made is dropped, so the next call tries again.
    if (!m_profile) {
        m_profile = std::make_unique<QTemporaryDir>();
        if (!m_profile->isValid())
            m_profile.reset();
    }
    if (!m_profile) {
        Deactivate();
        return 2;
    }
    m_item = std::make_unique<CPviewCntrItem>(address, m_profile->filePath(QStringLiteral("profile")));
    CPviewCntrItem *conversion = m_item.get();
    // The conversion is also the context of its own connection, so dropping it ends the connection
    // and a released document can no longer reach converted().
    QObject::connect(conversion, &CPviewCntrItem::finished, conversion,
        [this](bool ok, const QString &reason) { converted(ok, reason); });
    // Shown before the start, so that an early failure replaces this note and is not covered by
    // it.
    m_window->ShowNote(text("Converting \"%1\"...").arg(QFileInfo(address).fileName()), true);
    conversion->Start(m_timeLimitMs);
    SetupStatusBar();
    return 0;
}

void COleDocViewer::converted(bool ok, const QString &reason)
{
    if (!m_window)
        return;
    if (ok && m_window->LoadPdf(m_item->PdfPath())) {
        // Set before the layout call, which returns at once while it is false.
        m_shown = true;
        LayOutAgain();
        m_window->Repaint();
        SetupStatusBar();
        return;
    }
    // There are two ways to get here: the conversion failed and gave its reason, or it worked but
    // the window could not load the PDF.
    const QString why = ok ? text("The converted document cannot be read.") : reason;
    m_window->ShowNote(
        text("Cannot display contents of \"%1\".\n%2").arg(QFileInfo(m_path).fileName(), why), false);
}

void COleDocViewer::CancelConversion()
{
    if (m_item)
        m_item->Cancel();
}

void COleDocViewer::LayOutAgain()
{
    if (!m_shown || !m_window)
        return;
    const Layout layout = LayOut(m_zoomMode, m_window->Extent(), m_window->ClientSize());
    m_window->SetLayout(layout.rect, layout.scrollSize);
}

// Returns 1 when the document was drawn and 0 when there is none. The layout is computed afresh by
// the same rule as in LayOutAgain(), so the drawing matches the scroll range set there.
int COleDocViewer::Paint(QPainter *painter, const QRect &)
{
    if (!m_shown || !m_window)
        return 0;
    const Layout layout = LayOut(m_zoomMode, m_window->Extent(), m_window->ClientSize());
    m_window->Draw(painter, layout.rect);
    return 1;
}

std::unique_ptr<pf::ui::Menu> COleDocViewer::GetMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->append(pf::ui::mf::STRING, cmd::OriginalSize, QStringLiteral("Original &Size"));
    menu->append(pf::ui::mf::STRING, cmd::FitToWindow, QStringLiteral("Fit To &Window"));
    const int marked = m_zoomMode == kFitToWindow ? cmd::FitToWindow : cmd::OriginalSize;
    // Marks the current zoom mode's entry as a checked radio item; the other entry keeps the flags
    // it was appended with.
    menu->setFlags(pf::u32(marked), pf::ui::mf::CHECKED | pf::ui::mf::RADIOCHECK,
        pf::ui::mf::CHECKED | pf::ui::mf::RADIOCHECK);
    return menu;
}

// Answers only for the two zoom modes. The current one is reported as 2, the other as 0, and
// either pointer may be null.
bool COleDocViewer::QueryCommandState(int id, int *enabled, int *checked)
{
    if (pf::u32(id) != kFitToWindow && pf::u32(id) != kOriginalSize)
        return false;
    if (enabled)
        *enabled = 1;
    if (checked)
        *checked = m_zoomMode == pf::u32(id) ? 2 : 0;
    return true;
}

void COleDocViewer::ExecCommand(int id)
{
    switch (id) {
    case cmd::OriginalSize:
    case cmd::FitToWindow:
        // The mode is kept even when nothing is loaded, and the next document is then laid out
        // with it.
        m_zoomMode = id == cmd::FitToWindow ? kFitToWindow : kOriginalSize;
        LayOutAgain();
        if (m_window)
            m_window->Repaint();
        break;
    case cmd::OpenInOwnProgram:
        if (m_window && !m_path.isEmpty())
            m_window->OpenWithOwnProgram(m_path, m_owner ? m_owner->HostPrompts() : nullptr);
        break;
    default:
        break;
    }
}

// Leaves m_created as it is, so a later ShowFile() can make a new window without another Create().
void COleDocViewer::Deactivate()
{
    if (m_window) {
        release();
        m_window.reset();
    }
    if (m_frame)
        m_frame->Invalidate();
}

void COleDocViewer::Move(int x, int y, int width, int height, bool)
{
    if (m_window)
        m_window->Move(x, y, width, height);
}

void COleDocViewer::Destroy()
{
    if (!m_created)
        return;
    if (m_window) {
        // Unloading goes through the window, so it comes before the window is destroyed.
        release();
        m_window->DestroyWindow();
        m_window.reset();
    }
    // Lets Create() succeed again; Close() leaves this flag set.
    m_created = false;
}

bool COleDocViewer::Close()
{
    if (!m_created || !m_window)
        return false;
    release();
    m_window->DestroyWindow();
    m_window.reset();
    return true;
}

void COleDocViewer::ContextMenu(QWidget *window, int x, int y)
{
    RunContextMenu(GetMenu(), window, x, y);
}

void COleDocViewer::ReleaseStatusBar()
{
    if (IPreviewerStatusBar *bar = statusBar()) {
        bar->SetParts({ -1 });
        bar->SetText(0, QString());
    }
}

void COleDocViewer::SetupStatusBar()
{
    IPreviewerStatusBar *bar = statusBar();
    if (!bar)
        return;
    bar->SetSimple(false);
    bar->SetParts({ -1 });
    const QString address = ownerAddress();
    // Both separators count, so "C:\docs\a.doc" and "/docs/a.doc" each show "a.doc". With neither,
    // the position is -1 and the whole address is shown.
    const int slash
        = int(std::max(address.lastIndexOf(QLatin1Char('\\')), address.lastIndexOf(QLatin1Char('/'))));
    bar->SetText(0, address.mid(slash + 1));
}

void COleDocViewer::Serialize(CStateArchive &ar)
{
    if (ar.IsStoring()) {
        ar << m_version << m_zoomMode;
    } else {
        // Read in the order they were written. The mode goes through a local variable, so a failed
        // read or an unknown value leaves the current zoom as it was.
        pf::u32 version = 0, mode = 0;
        ar >> version >> mode;
        if (ar.ok() && (mode == kFitToWindow || mode == kOriginalSize))
            m_zoomMode = mode;
    }
}

// The older state holds the mode alone, with no version before it, so it needs its own reader.
void COleDocViewer::LoadOldState(CStateArchive &ar)
{
    pf::u32 mode = 0;
    ar >> mode;
    if (ar.ok() && (mode == kFitToWindow || mode == kOriginalSize))
        m_zoomMode = mode;
}
