// The address bar's side of the Desktop Manager: the delayed refresh of the
// bar from the active panel's location, the binding of the bar to the
// active panel, and the drop-down of the box (the URL history).

#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/panels/PageRecord.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/toolbars/UrlHistoryDropDown.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kAddressBarDelay = 200;
constexpr int kTreePane = 0x9000;
constexpr int kListPane = 0xA000;

bool isWebAddress(const QString &text)
{
    if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('~')))
        return false;
    const QString scheme = QUrl(text).scheme();
    return scheme.size() > 1 && scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

} // namespace

int CDesktopAddressBar::PanelLocation(const CZR_PanelApp *panel, QString *text)
{
    text->clear();
    CZR_PanelView *view = panel ? panel->activeView() : nullptr;
    if (!view)
        return 1;
    QString location;
    const int page = view->currentPage();
    IPreviewer *preview = panel->activePreview();
    if (panel->activePane() == CZR_Panel::PreviewPane && preview
        && previewer_ops::ContentKind(preview) == 1) {
        // The preview pane's web page is what the user looks at.
        location = panel->GetCurrentLocation();
    } else if (page > 0 && page < view->GetPageCount()) {
        // A page tab shows its own address, not the section's folder.
        location = view->pages()[std::size_t(page)]->address;
    } else {
        const int pane = panel->activePane() == kTreePane ? kTreePane : kListPane;
        location = view->CurrentFolder(pane);
        if (location.isEmpty())
            location = view->GetLocationText();
    }
    if (location.isEmpty())
        return 1;
    *text = location.left(2048);
    return isWebAddress(location) ? 3 : 2;
}

void CZRO_DesktopManager::StartAddressBarTimer(CZR_PanelApp *panel)
{
    CZR_PanelApp *active = GetActivePanel();
    if (!active || (panel && panel != active))
        return;
    if (m_addressBar.m_addressTimer)
        m_addressBar.m_addressTimer->stop();
    if (IsApplicationClosing())
        return;
    if (!m_addressBar.m_addressTimer) {
        m_addressBar.m_addressTimer = std::make_shared<QTimer>();
        m_addressBar.m_addressTimer->setSingleShot(true);
        m_addressBar.m_addressTimer->setInterval(kAddressBarDelay);
        QObject::connect(m_addressBar.m_addressTimer.get(), &QTimer::timeout,
            [this] { m_addressBar.RefreshAddressBar(); });
    }
    m_addressBar.m_addressTimer->start();
}

bool CDesktopAddressBar::isAddressBarTimerPending() const
{
    return m_addressTimer && m_addressTimer->isActive();
}

void CDesktopAddressBar::RefreshAddressBar()
{
    if (m_addressTimer)
        m_addressTimer->stop();
    if (m_dm.IsApplicationClosing())
        return;
    CZR_PanelApp *panel = m_dm.GetActivePanel();
    if (!panel) {
        m_locationKind = 1;
        return;
    }
    QString text;
    m_locationKind = PanelLocation(panel, &text);
    // The first mode shows a folder's location only while its list is the
    // active pane.
    if (m_dm.values().addressBarMode == 0 && panel->activePane() == kTreePane && m_locationKind == 2) {
        text.clear();
        m_locationKind = 1;
    }
    if (m_locationKind != 1 && text.startsWith(QLatin1String("file:///")))
        text = text.mid(8).prepend(QLatin1Char('/'));
    IDesktopAddressEdit &ui = m_dm.wiring().addressBar();
    // The user may have typed over what the bar showed last.
    const bool changed
        = m_addressStale || text != m_addressShown || (ui.addressText() != text && !m_openingAddress);
    m_addressStale = false;
    m_addressShown = text;
    if (changed)
        ui.showAddress(text, m_locationKind);
}

void CDesktopAddressBar::ShowAddressDropDown()
{
    IDesktopAddressEdit &ui = m_dm.wiring().addressBar();
    CZR_PanelApp *panel = m_dm.GetActivePanel();
    QString location;
    const bool hasAddress = panel && PanelLocation(panel, &location) != 1;
    QRect box;
    QWidget *edit = ui.addressEdit(&box);
    if (!hasAddress || !m_dm.managers().urlHistory() || !edit) {
        m_dm.ShowAddressFolderDropDown();
        ui.addressDropEnded();
        return;
    }
    box.adjust(-2, -2, 0, 2);
    const QString chosen
        = m_dm.managers().urlHistory()->TrackPopup(edit, box.left(), box.top(), box.right(), box.bottom());
    ui.addressDropEnded();
    if (chosen.isEmpty())
        return;
    // Let the pop-up's last paint and close go through first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ui.setAddressText(chosen);
    ui.markAddressTyped();
    m_dm.OpenAddress(chosen, 2);
}
