#pragma once
// The main window's placement as the program keeps it: the normal rectangle
// and the maximised and full-screen flags, their record in "ZR Application",
// the default for a screen, the placement kept across a load that replaces
// it, and the tracking that tells the desktop's history what the user did
// to the window. The view the desktop file last kept is remembered here, so
// that an Exit can tell whether only the view changed.
//
// The application object owns one; the session reaches it as its
// IDesktopPlacementHost. User-interface thread only.

#include "desktop/app/DesktopSession.h"

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <functional>

class CZR_MainFrame;
class CZRO_DesktopManager;

// The main window's normal rectangle as the settings store it.
struct DesktopWindowRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const DesktopWindowRect &) const = default;
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    static DesktopWindowRect fromQRect(const QRect &r)
    {
        return { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
    }
};

class CDesktopWindowPlacement final : public IDesktopPlacementHost
{
public:
    struct Links
    {
        std::function<CZR_MainFrame *()> frame;
        // The Desktop Manager that records history actions (may give null).
        std::function<CZRO_DesktopManager *()> manager;
        // The document's part of the view record.
        std::function<QByteArray()> documentView;
    };
    explicit CDesktopWindowPlacement(Links links);

    static DesktopWindowRect DefaultWindowRect(QSize screen);
    static DesktopWindowRect FitRectToScreen(DesktopWindowRect rect, QSize screen);
    // The available size of the primary screen.
    static QSize screenSize();

    // The window moved, was resized, maximised or restored: kept, and told
    // to the desktop's history while tracking.
    void TrackWindowPlacement();
    // The kept placement fitted to the screen and given to the window.
    void RestoreWindowPlacement();
    // The window is shown: tracking starts and the view counts as saved.
    void StartTracking();
    void SetFullScreen(bool on);

    DesktopWindowRect windowRect() const { return m_rect; }
    bool isMaximised() const { return m_maximised; }
    bool isFullScreen() const { return m_fullScreen; }
    void setWindowRect(const DesktopWindowRect &r) { m_rect = r; }
    // The kept rectangle fitted to the screen.
    void fitToScreen() { m_rect = FitRectToScreen(m_rect, screenSize()); }
    // A placement the program set itself (a state's): taken as the tracked
    // one, so the window's late move events tell the history nothing.
    void adoptWindowPlacement(const QRect &rect, bool maximised);
    // The window or the document's view differs from what the file keeps.
    bool viewChanged() const { return viewRecord() != m_savedView; }

    // IDesktopPlacementHost
    void serializeApplication(pf::Archive &archive) override;
    void SetDefaultWindowRect() override;
    void rememberPlacement() override;
    void restoreRememberedPlacement() override;
    void viewSaved() override { m_savedView = viewRecord(); }
    bool applyPlacementOfSameState() override;

private:
    // The window's placement and the document's view as the settings
    // streams keep them.
    QByteArray viewRecord() const;

    Links m_links;
    DesktopWindowRect m_rect;
    bool m_maximised = true;
    bool m_fullScreen = false;
    bool m_tracking = false;
    QByteArray m_savedView;
    // The placement kept across a load that replaces it.
    DesktopWindowRect m_remembered;
    bool m_rememberedMaximised = true;
    bool m_rememberedFullScreen = false;
};
