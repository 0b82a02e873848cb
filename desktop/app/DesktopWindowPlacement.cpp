/*
 * Keeps the main window's normal rectangle and its maximised and full-screen flags in step with
 * the frame, and reports changes to the desktop history. Window events reach TrackWindowPlacement,
 * which compares the frame with the kept state and does nothing until StartTracking has run.
 * SetFullScreen switches tracking off while it changes the frame, so its own change is not taken
 * for a move. Around a load, rememberPlacement has to run before restoreRememberedPlacement or
 * applyPlacementOfSameState, which use what it stored.
 */
#include "desktop/app/DesktopWindowPlacement.h"

#include "desktop/app/ZR_MainFrame.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "platform/serial/Archive.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QScreen>

using pf::i32;
using pf::u8;

namespace {

// The desktop history's codes of what happened to the main window.
constexpr pf::u32 kHistoryMaximised = 0x10000;
constexpr pf::u32 kHistoryRestored = 0x10001;
constexpr pf::u32 kHistoryMoved = 0x10002;
constexpr pf::u32 kHistoryFullScreenOn = 0x10003;
constexpr pf::u32 kHistoryFullScreenOff = 0x10004;

} // namespace

CDesktopWindowPlacement::CDesktopWindowPlacement(Links links)
    : m_links(std::move(links))
{
}

QSize CDesktopWindowPlacement::screenSize()
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->availableGeometry().size();
    return { 1024, 768 };
}

// A 1920x1080 screen gives 20,20 to 820,620, a window of 800x600. An 800x600 screen gives 0,0 to
// 790,590.
DesktopWindowRect CDesktopWindowPlacement::DefaultWindowRect(QSize screen)
{
    DesktopWindowRect r;
    if (screen.width() <= 800)
        r.left = 0, r.right = screen.width() - 10;
    else
        r.left = 20, r.right = 820;
    if (screen.height() <= 600)
        r.top = 0, r.bottom = screen.height() - 10;
    else
        r.top = 20, r.bottom = 620;
    return r;
}

DesktopWindowRect CDesktopWindowPlacement::FitRectToScreen(DesktopWindowRect r, QSize screen)
{
    // Zero width marks a rectangle that was never set, as a default-made one is all zeros.
    if (r.left == r.right)
        return DefaultWindowRect(screen);
    const int w = screen.width();
    const int h = screen.height();
    // On a screen 1000 wide, 100 to 1300 is first cut to 100 to 1080 and then shifted to 20 to
    // 1000 below. The size is limited before the shifts, so moving the right edge in cannot push
    // the left one below 0.
    if (r.right - r.left > w)
        r.right = r.left + w - 20;
    if (r.bottom - r.top > h - 30) {
        r.top = 0;
        r.bottom = h - 30;
    }
    auto shift = [](int &a, int &b, int by) { a += by, b += by; };
    if (r.left < 0)
        shift(r.left, r.right, -r.left);
    if (r.top < 0)
        shift(r.top, r.bottom, -r.top);
    if (r.right > w)
        shift(r.left, r.right, w - r.right);
    if (r.bottom > h)
        shift(r.top, r.bottom, h - r.bottom);
    return r;
}

void CDesktopWindowPlacement::SetDefaultWindowRect()
{
    m_rect = DefaultWindowRect(screenSize());
    m_fullScreen = false;
    m_maximised = true;
}

void CDesktopWindowPlacement::TrackWindowPlacement()
{
    CZR_MainFrame *frame = m_links.frame ? m_links.frame() : nullptr;
    if (!m_tracking || !frame)
        return;
    const bool maximised = frame->isMaximized();
    CZRO_DesktopManager *manager = m_links.manager ? m_links.manager() : nullptr;
    // A change of state is handled alone and returns, so a maximised window's geometry does not
    // overwrite the normal rectangle. On a restore, that rectangle is given back to the frame.
    if (maximised != m_maximised) {
        m_maximised = maximised;
        if (!maximised)
            frame->setGeometry(m_rect.toQRect());
        if (manager)
            manager->states().RecordHistoryAction(
                maximised ? kHistoryMaximised : kHistoryRestored, -1, QString(), nullptr);
        return;
    }
    if (frame->isMinimized() || maximised || m_fullScreen)
        return;
    const DesktopWindowRect now = DesktopWindowRect::fromQRect(frame->geometry());
    // Events that leave the rectangle as it was record nothing.
    if (!(now == m_rect)) {
        m_rect = now;
        if (manager)
            manager->states().RecordHistoryAction(kHistoryMoved, -1, QString(), nullptr);
    }
}

void CDesktopWindowPlacement::RestoreWindowPlacement()
{
    CZR_MainFrame *frame = m_links.frame ? m_links.frame() : nullptr;
    if (!frame)
        return;
    fitToScreen();
    if (frame->isMaximized() && !m_maximised)
        frame->showNormal();
    if (!m_maximised && DesktopWindowRect::fromQRect(frame->geometry()) != m_rect)
        frame->setGeometry(m_rect.toQRect());
}

void CDesktopWindowPlacement::StartTracking()
{
    // The placement is applied before tracking starts, so it is not recorded as the user's move.
    // The view is taken last because fitting may have changed the rectangle.
    RestoreWindowPlacement();
    m_tracking = true;
    m_savedView = viewRecord();
}

void CDesktopWindowPlacement::SetFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    // The earlier value is put back, not simply true, so a call before StartTracking does not
    // start tracking.
    const bool tracking = m_tracking;
    m_tracking = false;
    if (CZR_MainFrame *frame = m_links.frame ? m_links.frame() : nullptr)
        frame->SetFullScreen(on);
    m_tracking = tracking;
    if (CZRO_DesktopManager *manager = m_links.manager ? m_links.manager() : nullptr)
        manager->states().RecordHistoryAction(
            on ? kHistoryFullScreenOn : kHistoryFullScreenOff, -1, QString(), nullptr);
}

void CDesktopWindowPlacement::adoptWindowPlacement(const QRect &rect, bool maximised)
{
    // An invalid rectangle leaves the kept one alone; the maximised flag is taken either way.
    if (rect.isValid())
        m_rect = DesktopWindowRect::fromQRect(rect);
    m_maximised = maximised;
}

void CDesktopWindowPlacement::rememberPlacement()
{
    m_remembered = m_rect;
    m_rememberedMaximised = m_maximised;
    m_rememberedFullScreen = m_fullScreen;
}

void CDesktopWindowPlacement::restoreRememberedPlacement()
{
    m_rect = m_remembered;
    m_maximised = m_rememberedMaximised;
    m_fullScreen = m_rememberedFullScreen;
}

bool CDesktopWindowPlacement::applyPlacementOfSameState()
{
    // False means nothing was applied, and the caller has to deal with the changed maximised
    // state.
    if (m_maximised != m_rememberedMaximised)
        return false;
    RestoreWindowPlacement();
    return true;
}

void CDesktopWindowPlacement::serializeApplication(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << u8(1) << i32(m_rect.left) << i32(m_rect.top) << i32(m_rect.right) << i32(m_rect.bottom)
           << i32(m_maximised) << i32(m_fullScreen);
        return;
    }
    u8 version = 0;
    ar >> version;
    // Version 0 has no fields after it, and the current placement stays. Otherwise the fields must
    // be read in the order they are written above.
    if (version == 0)
        return;
    i32 l, t, r, b, maximised, fullScreen;
    ar >> l >> t >> r >> b >> maximised >> fullScreen;
    m_rect = { l, t, r, b };
    m_maximised = maximised != 0;
    m_fullScreen = fullScreen != 0;
}

QByteArray CDesktopWindowPlacement::viewRecord() const
{
    // These bytes are only compared with an earlier record, so a change in any field or in the
    // document's part counts as a changed view.
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out << m_rect.left << m_rect.top << m_rect.right << m_rect.bottom << m_maximised << m_fullScreen;
    return record + (m_links.documentView ? m_links.documentView() : QByteArray());
}
