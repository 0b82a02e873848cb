/*
 * Shows a text file as a list of decoded lines. CanShow reads the file into m_lines and notes its
 * path; ShowFile reuses that result for the same path or loads it itself, then makes the window
 * and metrics, or lays out the window it already has. CTextMetrics caches sizes measured from the
 * font and those lines. Font commands and restored state meet in applyLogFont, which gives the
 * metrics the new font before the window lays itself out again. CanShow and ShowFile answer 0 for
 * success, 1 for a failure and 2 for an address this viewer does not take.
 */
#include "platform/core/CodePage.h"
#include "platform/core/SystemError.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrView.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/TextPrinterMetrics.h"
#include "view/previewer/ViewFunctions.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/Viewers.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>

#include <cerrno>

namespace {

namespace cmd {
constexpr int IncreaseFont = 30;
constexpr int DecreaseFont = 31;
constexpr int ChangeFont = 32;
} // namespace cmd

pf::ui::LogFont defaultLogFont()
{
    pf::ui::LogFont f;
    // Negative asks for a character height, positive for a cell height; setFontHeight keeps the
    // sign.
    f.height = -12;
    f.weight = 400;
    f.charSet = 0;
    f.pitchAndFamily = 49; // fixed pitch, modern family
    f.setFace(QStringLiteral("Courier New"));
    return f;
}

// Lets through 7 to 13, which include tab and both line break bytes, and 26, the old end-of-file
// mark. One refused byte in the probe is enough, so UTF-16 text in Latin letters fails on its zero
// bytes.
bool isBinaryByte(uchar b)
{
    return b <= 6 || (b >= 14 && b <= 25) || (b >= 27 && b <= 31);
}

// Bytes at the end of `bytes` that start a UTF-8 sequence the cut left
// unfinished (0 when it ends on a whole character).
int unfinishedTail(const QByteArray &bytes)
{
    // Walks back over continuation bytes to the lead byte, whose top bits give the full length.
    // For a cut euro sign, E2 82, `back` is 1 at E2 and the length 3, so 3 > 2 answers 2; with the
    // final AC present, 3 > 3 fails and the answer is 0.
    int back = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0 && back < 4; --i, ++back) {
        const uchar b = uchar(bytes[i]);
        if ((b & 0xC0) == 0x80)
            continue;
        if (b < 0x80)
            return 0;
        const int length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        return length > back + 1 ? back + 1 : 0;
    }
    return 0;
}

} // namespace

// --- CTextMetrics -------------------------------------------------------------

CTextMetrics::CTextMetrics(const CTextViewer *viewer)
    : m_viewer(viewer)
{
}

// The cached sizes belong to the former font, and Measure returns early as long as they count as
// measured.
void CTextMetrics::SetFont(const QFont &font)
{
    m_font = font;
    Invalidate();
}

void CTextMetrics::Measure()
{
    if (m_measured)
        return;
    m_measured = true;
    const QFontMetrics metrics(m_font);
    m_screenCharWidth = metrics.averageCharWidth();
    m_screenLineHeight = metrics.height() + metrics.leading();
    m_widest = 0;
    for (const QString &line : m_viewer->lines())
        m_widest = std::max(m_widest, metrics.horizontalAdvance(line));
    // Without a printer measure the printer cell equals the screen cell, so GetCharSize has values
    // for both.
    if (!text_printer_metrics::measure(m_font, &m_printerCharWidth, &m_printerLineHeight)) {
        m_printerCharWidth = m_screenCharWidth;
        m_printerLineHeight = m_screenLineHeight;
    }
}

// The width is that of the widest line, but the height is one line's, not the whole text's.
void CTextMetrics::GetTextExtent(int *width, int *height)
{
    Measure();
    if (width)
        *width = m_widest;
    if (height)
        *height = m_screenLineHeight;
}

void CTextMetrics::GetCharSize(bool printer, int *width, int *height)
{
    Measure();
    if (width)
        *width = printer ? m_printerCharWidth : m_screenCharWidth;
    if (height)
        *height = printer ? m_printerLineHeight : m_screenLineHeight;
}

// --- CTextViewer --------------------------------------------------------------

CTextViewer::CTextViewer()
    : m_logFont(defaultLogFont())
{
}

CTextViewer::~CTextViewer() = default;

bool CTextViewer::Create()
{
    if (m_created)
        return false;
    m_created = true;
    return true;
}

QFont CTextViewer::font() const
{
    return pf::ui::fontFromLogFont(m_logFont);
}

void CTextViewer::dropLines()
{
    m_lines.clear();
    m_loaded = false;
    m_path.clear();
}

// Splits the file into entries of at most kMaxLineLength bytes and stops at kMaxLines. Answers 0
// when read, 1 for a failed seek or lack of memory, and 2 for binary content, which is refused
// before `lines` is touched.
int CTextViewer::ReadLines(QIODevice &file, QStringList *lines)
{
    const QByteArray probe = file.read(kProbeBytes);
    for (char c : probe) {
        if (isBinaryByte(uchar(c)))
            return 2;
    }
    lines->clear();
    if (!file.seek(0))
        return 1;
    try {
        while (lines->size() < kMaxLines && !file.atEnd()) {
            // One entry: up to the line end or the longest length, whichever comes first.
            QByteArray part;
            bool whole = false;
            char c = 0;
            while (part.size() < kMaxLineLength && file.getChar(&c)) {
                part.append(c);
                if (c == '\n') {
                    whole = true;
                    break;
                }
            }
            if (part.isEmpty())
                break;
            // A line of exactly the longest length ends here, not in an empty entry.
            if (!whole) {
                // The limit fell just before a line break, so the break is consumed as part of
                // this entry. If it fell between "\r" and "\n", the "\r" already read is removed
                // below.
                const QByteArray next = file.peek(2);
                if (next.startsWith('\n') || next == "\r\n") {
                    file.read(next.startsWith('\n') ? 1 : 2);
                    part.append('\n');
                    whole = true;
                }
            }
            if (!whole) {
                // The cut character's bytes are read again as the start of the next entry. An
                // entry that is nothing but such a tail is kept: chopping it would put the file
                // position back where it began, and the loop would not end.
                if (const int tail = unfinishedTail(part); tail > 0 && tail < part.size()) {
                    part.chop(tail);
                    file.seek(file.pos() - tail);
                }
            }
            if (whole) {
                part.chop(1);
                if (part.endsWith('\r'))
                    part.chop(1);
            }
            // Runs once the line break is gone, so "ab  \r\n" gives "ab". Tabs stay.
            while (part.endsWith(' '))
                part.chop(1);
            lines->append(pf::cp::fromSystem(part));
        }
    } catch (const std::bad_alloc &) {
        lines->clear();
        return 1;
    }
    return 0;
}

int CTextViewer::CanShow(const QString &address, int *error)
{
    m_loaded = false;
    if (address.isEmpty() || vrview::HasUrlScheme(address) || !QFileInfo(address).isFile())
        return 2;
    if (error)
        *error = 0;
    QFile file(address);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = int(pf::win32FromErrno(errno ? errno : EACCES));
        return 1;
    }
    const int read = ReadLines(file, &m_lines);
    if (read == 2)
        return 2;
    if (read == 1) {
        dropLines();
        if (error)
            *error = 14; // ERROR_OUTOFMEMORY
        return 1;
    }
    m_path = address;
    // An empty file has no lines but still counts as loaded, so ShowFile does not read it again.
    m_loaded = !m_lines.isEmpty() || file.size() == 0;
    return 0;
}

int CTextViewer::ShowFile(const QString &address, int *error)
{
    // Lines loaded for another path are not this file's.
    if (!m_loaded || address != m_path) {
        const int can = CanShow(address, error);
        if (can != 0)
            return can;
    }
    if (error)
        *error = 0;
    if (m_window) {
        m_window->Layout();
        m_window->Repaint();
        SetupStatusBar();
        return 0;
    }
    const auto &makers = viewerWindowMakers();
    if (!makers.textWindow || !m_frame)
        return 1;
    m_window = makers.textWindow(this);
    if (!m_window || !m_window->Create(m_frame->Widget())) {
        // A window that failed to open is dropped, or the next ShowFile would take it for a
        // working one.
        m_window.reset();
        return 1;
    }
    // A font set before there was a window, such as one restored by Serialize, reaches the metrics
    // here.
    m_metrics = std::make_unique<CTextMetrics>(this);
    m_metrics->SetFont(font());
    m_window->Layout();
    SetupStatusBar();
    return 0;
}

std::unique_ptr<pf::ui::Menu> CTextViewer::GetMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->append(pf::ui::mf::STRING, cmd::IncreaseFont, QStringLiteral("&Increase Font Size"));
    menu->append(pf::ui::mf::STRING, cmd::DecreaseFont, QStringLiteral("&Decrease Font Size"));
    menu->append(pf::ui::mf::STRING, cmd::ChangeFont, QStringLiteral("&Change Font"));
    return menu;
}

bool CTextViewer::QueryCommandState(int id, int *enabled, int *checked)
{
    if (enabled)
        *enabled = id >= cmd::IncreaseFont && id <= cmd::ChangeFont;
    if (checked)
        *checked = 0;
    return true;
}

// Steps by 2 below 32 and by 8 below 48, then goes to 72, 96 and 120. Clearing the low bits brings
// sizes between steps onto the grid: 13 gives 12 + 2 = 14, and 33 gives 32 + 8 = 40.
int CTextViewer::LargerFontHeight(int m)
{
    if (m < 4)
        return 4;
    if (m < 32)
        return (m & ~1) + 2;
    if (m < 48)
        return (m & ~7) + 8;
    if (m < 72)
        return 72;
    if (m < 96)
        return 96;
    return 120;
}

// Rounds up before stepping down, so 13 gives 14 - 2 = 12 and 33 gives 40 - 8 = 32. The floor is
// 4.
int CTextViewer::SmallerFontHeight(int m)
{
    if (m > 96)
        return 96;
    if (m > 72)
        return 72;
    if (m > 48)
        return 48;
    if (m > 32)
        return ((m + 7) & ~7) - 8;
    if (m > 4)
        return ((m + 1) & ~1) - 2;
    return 4;
}

void CTextViewer::applyLogFont(const pf::ui::LogFont &font)
{
    m_logFont = font;
    if (m_metrics)
        m_metrics->SetFont(this->font());
    if (m_window) {
        m_window->Layout();
        m_window->Repaint();
    }
}

// Takes a magnitude and restores the sign: a height of -12 stepped up becomes -14. An unchanged
// magnitude, as when shrinking from 4, causes no new layout.
void CTextViewer::setFontHeight(int magnitude)
{
    const int old = std::abs(m_logFont.height);
    if (magnitude == old)
        return;
    pf::ui::LogFont font = m_logFont;
    font.height = m_logFont.height < 0 ? -magnitude : magnitude;
    applyLogFont(font);
}

void CTextViewer::ExecCommand(int id)
{
    const int m = std::abs(m_logFont.height);
    switch (id) {
    case cmd::IncreaseFont:
        setFontHeight(LargerFontHeight(m));
        break;
    case cmd::DecreaseFont:
        setFontHeight(SmallerFontHeight(m));
        break;
    case cmd::ChangeFont: {
        if (!m_window)
            break;
        QFont chosen = font();
        if (!m_window->ChooseFont(&chosen))
            break;
        // A choice equal in all these fields is not applied. Heights compare by magnitude, so a
        // change of sign alone does not count.
        const pf::ui::LogFont next = pf::ui::logFontFromFont(chosen);
        if (std::abs(next.height) != std::abs(m_logFont.height) || next.weight != m_logFont.weight
            || next.italic != m_logFont.italic || next.underline != m_logFont.underline
            || next.strikeOut != m_logFont.strikeOut || next.face() != m_logFont.face())
            applyLogFont(next);
        break;
    }
    default:
        break;
    }
}

int CTextViewer::Paint(QPainter *, const QRect &)
{
    return m_lines.isEmpty() ? 0 : 1;
}

// Lets go of the file and the window but leaves m_created set, so ShowFile can build both again.
// Without a window, lines that CanShow loaded are kept.
void CTextViewer::Deactivate()
{
    if (!m_window)
        return;
    dropLines();
    m_window.reset();
    m_metrics.reset();
    if (m_frame)
        m_frame->Invalidate();
}

void CTextViewer::Move(int x, int y, int width, int height, bool)
{
    if (m_window) {
        m_window->Move(x, y, width, height);
        m_window->Layout();
    }
}

void CTextViewer::Destroy()
{
    if (!m_created)
        return;
    m_created = false;
    m_metrics.reset();
    m_window.reset();
}

// Answers true only when there was a window to close. Unlike Destroy, it drops the lines and
// leaves the viewer created.
bool CTextViewer::Close()
{
    if (!m_created)
        return false;
    dropLines();
    m_metrics.reset();
    if (!m_window)
        return false;
    m_window.reset();
    return true;
}

void CTextViewer::ContextMenu(QWidget *window, int x, int y)
{
    RunContextMenu(GetMenu(), window, x, y);
}

void CTextViewer::ReleaseStatusBar()
{
    if (IPreviewerStatusBar *bar = statusBar()) {
        bar->SetParts({ -1 });
        bar->SetText(0, QString());
    }
}

QStringList CTextViewer::statusTexts() const
{
    const QString address = ownerAddress();
    // Without a slash both searches give -1 and mid(0) is the whole address; in "/tmp/a.txt" the
    // slash is at 4 and the name starts at 5.
    const int slash
        = int(std::max(address.lastIndexOf(QLatin1Char('\\')), address.lastIndexOf(QLatin1Char('/'))));
    return { address.mid(slash + 1),
        pf::loadString(IDS_LINES).replace(QLatin1String("%i"), QString::number(m_lines.size())) };
}

void CTextViewer::SetupStatusBar()
{
    IPreviewerStatusBar *bar = statusBar();
    if (!bar)
        return;
    bar->SetSimple(false);
    bar->SetParts({ 350, 500, -1 });
    const QStringList texts = statusTexts();
    bar->SetText(0, texts[0]);
    bar->SetText(1, texts[1]);
    bar->SetText(2, QString());
}

// The version is read only to move past it. LoadOldState then reads the font record, and by itself
// it serves state that has no version in front.
void CTextViewer::Serialize(CStateArchive &ar)
{
    if (ar.IsStoring()) {
        ar << m_version;
        const QByteArray bytes = m_logFont.toBytes();
        ar.Write(bytes.constData(), bytes.size());
        return;
    }
    pf::u32 version = 0;
    ar >> version;
    LoadOldState(ar);
}

void CTextViewer::LoadOldState(CStateArchive &ar)
{
    QByteArray bytes(pf::ui::LogFont::recordSize, '\0');
    pf::ui::LogFont font;
    if (!ar.Read(bytes.data(), bytes.size()) || !pf::ui::LogFont::fromBytes(bytes, &font))
        return;
    // A height no font step reaches is a damaged record's: the default stays.
    if (font.height == 0 || std::abs(font.height) > 1000)
        return;
    applyLogFont(font);
}
