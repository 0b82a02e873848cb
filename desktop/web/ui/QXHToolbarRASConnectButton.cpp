#include "desktop/web/ui/QXHToolbarRASConnectButton.h"

#include "commands/CommandIds.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/ZR_RasManager.h"
#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"

PF_IMPLEMENT_SERIAL(CQXHToolbarRASConnectButton, CQXHToolbarButton, 1)

namespace {

CZR_RasManager *currentRasManager()
{
    CZRO_DesktopManager *dm = GetDesktopManager();
    return dm ? dm->managers().rasManager() : nullptr;
}

} // namespace

CQXHToolbarRASConnectButton::CQXHToolbarRASConnectButton() = default;

CQXHToolbarRASConnectButton::CQXHToolbarRASConnectButton(const QString &text, CZR_RasManager *manager)
    : CQXHToolbarButton(ID_CONNECT, -1, text)
    , m_pRasManager(manager)
{
}

CQXHToolbarRASConnectButton::~CQXHToolbarRASConnectButton() = default;

void CQXHToolbarRASConnectButton::Serialize(pf::Archive &ar)
{
    CQXHToolbarButton::Serialize(ar);
    if (ar.IsLoading())
        m_pRasManager = currentRasManager();
}

void CQXHToolbarRASConnectButton::CopyFrom(const pf::ui::ToolbarButton &src)
{
    CQXHToolbarButton::CopyFrom(src);
    if (auto *other = dynamic_cast<const CQXHToolbarRASConnectButton *>(&src))
        m_pRasManager = other->m_pRasManager;
}

void CQXHToolbarRASConnectButton::OnDraw(QPainter &p, QRect rect, const pf::ui::ImageCollection *images,
    bool horizontal, bool customize, bool highlight, bool drawBorder, bool grayDisabled)
{
    if (!m_pRasManager || m_pRasManager->connection() == 0) {
        CQXHToolbarButton::OnDraw(
            p, rect, images, horizontal, customize, highlight, drawBorder, grayDisabled);
        return;
    }
    // Only the picture differs while connected: the disconnect command's.
    int &image = m_userButton ? m_userImage : m_image;
    const int own = image;
    image = pf::ui::BarKit::instance().images.imageOf(ID_DISCONNECT, m_userButton);
    CQXHToolbarButton::OnDraw(p, rect, images, horizontal, customize, highlight, drawBorder, grayDisabled);
    image = own;
}

void RegisterRasConnectButton()
{
    CZRO_ToolbarManager::DialUpHooks &hooks = CToolbarHooks::dialUpHooks();
    hooks.makeConnectButton = [](const QString &label) -> std::unique_ptr<CQXHToolbarButton> {
        return std::make_unique<CQXHToolbarRASConnectButton>(label, currentRasManager());
    };
    hooks.activeConnectionName = [](QString *name) {
        CZR_RasManager *ras = currentRasManager();
        return ras && ras->GetActiveConnectionName(name);
    };
}
