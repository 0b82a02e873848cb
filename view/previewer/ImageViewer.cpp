/*
 * Connects the previewer frame to an image window: it picks files by extension, creates the window
 * on demand, and turns command ids into zoom, mode, frame and transform calls on it. ShowFile does
 * the loading, and ExecCommand and QueryCommandState share one id range that GetMenu walks to grey
 * and check its items. Zoom, mode and thumbnail width are also held in members, so they outlast
 * the window and go through Serialize. A window object may exist without a live window, which is
 * why many methods test both m_window and HasWindow().
 */
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrView.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/ViewFunctions.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/Viewers.h"

#include <QFileInfo>

namespace {

namespace cmd {
// The values matter as well as the names: consecutive ids are turned into table indexes and mode
// numbers by subtraction, and range tests cover the ids that have no name here. Renumbering one
// means checking every such use and the literal ids in the menu rows.
constexpr int OriginalSize = 101;
constexpr int FitToWindow = 102;
constexpr int ZoomIn = 103;
constexpr int ZoomOut = 104;
constexpr int Zoom25 = 105;
constexpr int Zoom400 = 110;
constexpr int RotateLeft = 111;
constexpr int Mirror = 114;
constexpr int PreviousFrame = 115;
constexpr int NextFrame = 116;
constexpr int OnePage = 117;
constexpr int PageAndThumbnails = 119;
constexpr int Animate = 120;
} // namespace cmd

constexpr int kModeAnimate = 3;
// Indexed by id minus Zoom25, so the order must follow ids 105 to 110: id 107 gives index 2, which
// is 75%.
constexpr float kPresets[] = { 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 4.0f };
constexpr pf::u32 kOutOfMemory = 14;

// A row whose text is null becomes a separator and its id is ignored.
struct MenuRow
{
    int id;
    const char *text;
};

const MenuRow kFrameRows[] = { { cmd::PreviousFrame, "&Previous Frame" }, { cmd::NextFrame, "Ne&xt Frame" },
    { 0, nullptr }, { cmd::OnePage, "One Pa&ge" }, { 118, "T&humbnails" },
    { cmd::PageAndThumbnails, "P&age and Thumbnails" }, { cmd::Animate, "Ani&mate" } };

void appendRows(pf::ui::Menu &menu, const MenuRow *rows, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (!rows[i].text)
            menu.appendSeparator();
        else
            menu.append(pf::ui::mf::STRING, pf::u32(rows[i].id), QString::fromUtf8(rows[i].text));
    }
}

} // namespace

CImageViewer::CImageViewer() = default;

CImageViewer::~CImageViewer() = default;

// Goes by the last suffix alone, in any letter case, and never opens the file: "a.b.JPG" gives 3.
// Zero means the extension is not in the table, and callers take it as a refusal.
int CImageViewer::TypeCodeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const struct
    {
        const char *ext;
        int code;
    } table[]
        = { { "bmp", 1 }, { "gif", 2 }, { "jpg", 3 }, { "jpeg", 3 }, { "png", 4 }, { "ico", 5 }, { "tif", 6 },
              { "tiff", 6 }, { "tga", 7 }, { "pcx", 8 }, { "wbmp", 9 }, { "wmf", 10 }, { "emf", 10 } };
    for (const auto &row : table) {
        if (suffix == QLatin1String(row.ext))
            return row.code;
    }
    return 0;
}

bool CImageViewer::Create()
{
    if (m_created)
        return false;
    m_created = true;
    return true;
}

// Returns 0 to accept and 2 to refuse. Empty addresses and those with a URL scheme are refused
// before the extension is looked at.
int CImageViewer::CanShow(const QString &address, int *)
{
    if (address.isEmpty() || vrview::HasUrlScheme(address))
        return 2;
    const int code = TypeCodeOf(address);
    return code == 0 ? 2 : 0;
}

// Returns 0 when the picture is shown, 2 when the extension is unknown and 1 when the window
// cannot be made or the file cannot be loaded. The error value is cleared once the type is known
// and set only when the maker yields no window, so a failed load leaves it at 0.
int CImageViewer::ShowFile(const QString &address, int *error)
{
    const int code = TypeCodeOf(address);
    if (code == 0)
        return 2;
    if (error)
        *error = 0;
    int mode = m_mode;
    if (m_window && m_window->HasWindow()) {
        // A live window's own mode wins over m_mode, so loading another file keeps the view the
        // user has now.
        mode = m_window->Mode();
    } else {
        const auto &makers = viewerWindowMakers();
        // After Destroy the object can still be here without its window; it is then reused and
        // only Create runs again.
        if (!m_window) {
            if (!makers.imageWindow)
                return 1;
            m_window = makers.imageWindow(this);
            if (!m_window) {
                if (error)
                    *error = int(kOutOfMemory);
                return 1;
            }
        }
        if (!m_frame || !m_window->Create(m_frame->Widget())) {
            m_window.reset();
            return 1;
        }
        // A new window knows nothing of the remembered settings, so they are handed over before
        // the picture is loaded.
        m_window->SetThumbnailWidth(m_thumbnailWidth);
        m_window->SetZoom(m_zoom);
    }
    if (!m_window->Load(address, code)) {
        m_window.reset();
        return 1;
    }
    m_typeCode = code;
    // Animation carries over only to a GIF (code 2) that does not have exactly one frame;
    // otherwise the view falls back to mode 0, one page. The frame count belongs to the new file,
    // so this has to follow Load.
    if (mode == kModeAnimate && (m_window->FrameCount() == 1 || code != 2))
        mode = 0;
    m_mode = mode;
    m_window->SetMode(mode);
    SetupStatusBar();
    return 0;
}

// Zero stands for fit to window, other values are the scale factor. The value is kept even without
// a window and given to the next one ShowFile creates.
void CImageViewer::setZoom(float zoom)
{
    m_zoom = zoom;
    if (m_window)
        m_window->SetZoom(zoom);
}

// False means the id is not one of this viewer's. For its own ids the answer is true even without
// a live window, with both states 0. A checked value of 1 is a plain tick and 2 a radio mark,
// which GetMenu turns into menu flags.
bool CImageViewer::QueryCommandState(int id, int *enabled, int *checked)
{
    if (id < cmd::OriginalSize || id > cmd::Animate)
        return false;
    int e = 0, c = 0;
    if (m_window && m_window->HasWindow()) {
        const bool animating = m_window->Mode() == kModeAnimate;
        const int frames = m_window->FrameCount();
        const int current = m_window->CurrentFrame();
        switch (id) {
        case cmd::OriginalSize:
            e = m_zoom != 1.0f && !animating;
            break;
        case cmd::FitToWindow:
            e = !animating;
            c = m_zoom == 0.0f ? 1 : 0;
            break;
        case cmd::ZoomIn:
            // The limit applies to the zoom before doubling: 16 may still go to 32, and 32 may not
            // go on. In the same way 0.0625 may be halved to 0.03125. Serialize accepts this same
            // span on loading.
            e = m_zoom > 0.0f && m_zoom <= 16.0f && !animating;
            break;
        case cmd::ZoomOut:
            e = m_zoom != 0.0f && m_zoom >= 0.0625f && !animating;
            break;
        case cmd::PreviousFrame:
            e = frames >= 2 && current > 0 && !animating;
            break;
        case cmd::NextFrame:
            e = frames >= 2 && current < frames - 1 && !animating;
            break;
        case cmd::Animate:
            e = frames > 1 && m_typeCode == 2;
            c = animating ? 2 : 0;
            break;
        default:
            if (id >= cmd::Zoom25 && id <= cmd::Zoom400) {
                e = !animating;
                // Exact comparison works because the presets, and the doublings and halvings of
                // them, are exact in binary: 50% zoomed in twice equals 2.0 and marks the 200%
                // item.
                c = m_zoom == kPresets[id - cmd::Zoom25] ? 2 : 0;
            } else if (id >= cmd::RotateLeft && id <= cmd::Mirror) {
                e = !animating;
            } else if (id >= cmd::OnePage && id <= cmd::PageAndThumbnails) {
                e = 1;
                c = m_window->Mode() == id - cmd::OnePage ? 2 : 0;
            }
            break;
        }
    }
    if (enabled)
        *enabled = e;
    if (checked)
        *checked = c;
    return true;
}

void CImageViewer::ExecCommand(int id)
{
    switch (id) {
    case cmd::OriginalSize:
        setZoom(1.0f);
        break;
    case cmd::FitToWindow:
        setZoom(0.0f);
        break;
    case cmd::ZoomIn:
        // The range is tested here again, so a command that arrives without a state query cannot
        // pass the limits. Fit to window (0) has no factor to double and stays as it is.
        if (m_zoom > 0.0f && m_zoom <= 16.0f)
            setZoom(m_zoom * 2);
        break;
    case cmd::ZoomOut:
        if (m_zoom != 0.0f && m_zoom >= 0.0625f)
            setZoom(m_zoom / 2);
        break;
    case cmd::PreviousFrame:
        if (m_window && m_window->CurrentFrame() > 0)
            m_window->SelectFrame(m_window->CurrentFrame() - 1);
        break;
    case cmd::NextFrame:
        if (m_window && m_window->CurrentFrame() < m_window->FrameCount() - 1)
            m_window->SelectFrame(m_window->CurrentFrame() + 1);
        break;
    case cmd::Animate:
        setZoom(1.0f);
        m_mode = kModeAnimate;
        if (m_window)
            m_window->SetMode(kModeAnimate);
        break;
    default:
        if (id >= cmd::Zoom25 && id <= cmd::Zoom400) {
            setZoom(kPresets[id - cmd::Zoom25]);
        } else if (id >= cmd::RotateLeft && id <= cmd::Mirror) {
            if (m_window)
                m_window->Transform(id);
        } else if (id >= cmd::OnePage && id <= cmd::PageAndThumbnails) {
            // Ids 117, 118 and 119 become modes 0, 1 and 2; the mode is remembered even when there
            // is no window to set.
            m_mode = id - cmd::OnePage;
            if (m_window)
                m_window->SetMode(m_mode);
        }
        break;
    }
    SetupStatusBar();
}

// Returns null without a live window or when the active pane kind is negative. Zoom and turn items
// are added only for pane kind 1; the frame and mode items are always there.
std::unique_ptr<pf::ui::Menu> CImageViewer::GetMenu()
{
    if (!m_window || !m_window->HasWindow())
        return nullptr;
    const int pane = m_window->ActivePaneKind();
    if (pane < 0)
        return nullptr;
    auto menu = std::make_unique<pf::ui::Menu>();
    if (pane == 1) {
        static const MenuRow rows[]
            = { { cmd::OriginalSize, "Original &Size" }, { cmd::FitToWindow, "Fit To &Window" },
                  { cmd::ZoomIn, "Zoom &In" }, { cmd::ZoomOut, "Zoom &Out" } };
        appendRows(*menu, rows, std::size(rows));
        auto zoom = std::make_unique<pf::ui::Menu>();
        static const MenuRow presets[] = { { 105, "25%" }, { 106, "50%" }, { 107, "75%" }, { 108, "100%" },
            { 109, "200%" }, { 110, "400%" } };
        appendRows(*zoom, presets, std::size(presets));
        menu->append(pf::ui::mf::POPUP, 0, QStringLiteral("Zoom"), std::move(zoom));
        menu->appendSeparator();
        static const MenuRow turns[] = { { cmd::RotateLeft, "&Rotate &Left" }, { 112, "Rotate Righ&t" },
            { 113, "&Flip" }, { cmd::Mirror, "Mi&rror" } };
        appendRows(*menu, turns, std::size(turns));
        menu->appendSeparator();
    }
    appendRows(*menu, kFrameRows, std::size(kFrameRows));
    // Covers the whole id range whatever the pane, so for panes other than 1 setFlags is also
    // called with ids this menu does not hold.
    for (int id = cmd::OriginalSize; id <= cmd::Animate; ++id) {
        int e = 0, c = 0;
        QueryCommandState(id, &e, &c);
        if (!e)
            menu->setFlags(pf::u32(id), pf::ui::mf::GRAYED, pf::ui::mf::GRAYED);
        if (c == 2)
            menu->setFlags(pf::u32(id), pf::ui::mf::CHECKED | pf::ui::mf::RADIOCHECK,
                pf::ui::mf::CHECKED | pf::ui::mf::RADIOCHECK);
        else if (c == 1)
            menu->setFlags(pf::u32(id), pf::ui::mf::CHECKED, pf::ui::mf::CHECKED);
    }
    return menu;
}

int CImageViewer::Paint(QPainter *painter, const QRect &)
{
    if (!m_window || !m_window->HasWindow())
        return 0;
    m_window->Paint(painter);
    return 1;
}

// Mode and thumbnail width are read back first, since they would be lost with the window; the next
// ShowFile uses them. Without a live window the members keep their last values.
void CImageViewer::dropWindow()
{
    if (!m_window)
        return;
    if (m_window->HasWindow()) {
        m_mode = m_window->Mode();
        m_thumbnailWidth = m_window->ThumbnailWidth();
    }
    m_window.reset();
}

void CImageViewer::Deactivate()
{
    if (!m_window)
        return;
    dropWindow();
    if (m_frame)
        m_frame->Invalidate();
}

void CImageViewer::Move(int x, int y, int width, int height, bool)
{
    if (m_window)
        m_window->Move(x, y, width, height);
}

// Ends the window but keeps the object in m_window, unlike Close, which releases it. Once
// m_created is false, Close does nothing until Create has run again.
void CImageViewer::Destroy()
{
    if (!m_created)
        return;
    if (m_window)
        m_window->DestroyWindow();
    m_created = false;
}

bool CImageViewer::Close()
{
    if (!m_created || !m_window)
        return false;
    dropWindow();
    return true;
}

void CImageViewer::ContextMenu(QWidget *window, int x, int y)
{
    RunContextMenu(GetMenu(), window, x, y);
}

void CImageViewer::ReleaseStatusBar()
{
    if (IPreviewerStatusBar *bar = statusBar()) {
        bar->SetParts({ -1 });
        bar->SetText(0, QString());
    }
}

QStringList CImageViewer::statusTexts() const
{
    const QString address = ownerAddress();
    // With no slash of either kind the position is -1, so the name starts at 0 and the whole
    // address is shown.
    const int slash
        = int(std::max(address.lastIndexOf(QLatin1Char('\\')), address.lastIndexOf(QLatin1Char('/'))));
    const int w = m_window ? m_window->ImageWidth() : 0;
    const int h = m_window ? m_window->ImageHeight() : 0;
    const int mode = m_zoom == 0.0f ? IDS_STATUS_FIT_TO_WINDOW
        : m_zoom == 1.0f            ? IDS_STATUS_ORIGINAL_SIZE
                                    : IDS_STATUS_ZOOMED;
    // The percentage is cut to a whole number: 0.03125 shows as 3%, and fit to window shows as 0%.
    return { address.mid(slash + 1), QStringLiteral("%1x%2").arg(w).arg(h), pf::loadString(mode),
        QString::number(unsigned(m_zoom * 100)) + QLatin1Char('%') };
}

void CImageViewer::SetupStatusBar()
{
    IPreviewerStatusBar *bar = statusBar();
    if (!bar || !m_window)
        return;
    bar->SetSimple(false);
    bar->SetParts({ 100, 150, 230, 270, -1 });
    const QStringList texts = statusTexts();
    for (int i = 0; i < int(texts.size()); ++i)
        bar->SetText(i, texts[i]);
    // There are four texts for five parts, so the last part is cleared separately.
    bar->SetText(4, QString());
}

void CImageViewer::Serialize(CStateArchive &ar)
{
    if (ar.IsStoring()) {
        if (m_window && m_window->HasWindow()) {
            m_mode = m_window->Mode();
            m_thumbnailWidth = m_window->ThumbnailWidth();
        }
        // Only original size and fit to window are stored. Any other zoom is reset to 1.0 through
        // setZoom, so a picture on show changes along with the record.
        if (m_zoom != 1.0f && m_zoom != 0.0f)
            setZoom(1.0f);
        // The order and types must match the reads below, or fields would be taken for one
        // another.
        ar << m_version << m_zoom << pf::u32(m_mode) << pf::u32(m_thumbnailWidth);
        return;
    }
    pf::u32 version = 0, mode = 0, width = 0;
    float zoom = 1.0f;
    ar >> version >> zoom >> mode >> width;
    // Values are read into locals first, so a failed read leaves the members untouched. A
    // successful one changes only the members; an open window is not updated from here.
    if (!ar.ok())
        return;
    // Values a damaged record would bring are not taken.
    m_zoom = zoom == 0.0f || (zoom >= 0.03125f && zoom <= 32.0f) ? zoom : 1.0f;
    m_mode = mode <= 3 ? int(mode) : 0;
    m_thumbnailWidth = width <= 4096 ? int(width) : 135;
}
