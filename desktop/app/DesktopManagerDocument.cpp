#include "desktop/app/DesktopManagerDocument.h"

#include "desktop/file/DesktopStreamMask.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/states/InternetCleanup.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/manager/ZRO_DesktopManager.h"

#include <stdexcept>

namespace {
using D = CZRO_DesktopManager;
constexpr unsigned clearAll = D::ClearFilters | D::ClearCabinets | D::ClearTemplates | D::ClearGraphics
    | D::ClearSkins | D::ClearStates | D::ClearToolbars | D::ClearShortcuts;
} // namespace

CDesktopManagerDocument::CDesktopManagerDocument(CDesktopApp *app, QWidget *frame)
    : CDesktopManagerDocument(std::make_unique<CZRO_DesktopManager>(app, frame), frame)
{
}

CDesktopManagerDocument::CDesktopManagerDocument(std::unique_ptr<CZRO_DesktopManager> manager, QWidget *frame)
    : m_manager(std::move(manager))
{
    if (!m_manager->CreateManagers(frame, nullptr, 2)) {
        m_manager.reset();
        throw std::runtime_error("the Desktop Manager could not create its managers");
    }
}

CDesktopManagerDocument::~CDesktopManagerDocument()
{
    if (m_manager)
        m_manager->DestroyManagers();
}

void CDesktopManagerDocument::installAsProgramDocument()
{
    CDesktopApp::setDocumentFactory(
        [](CDesktopApp *app, CZR_MainFrame *frame) -> std::unique_ptr<IDesktopDocument> {
            return std::make_unique<CDesktopManagerDocument>(app, frame);
        });
}

int CDesktopManagerDocument::StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool verify)
{
    auto *file = dynamic_cast<CDesktopFileStorage *>(root);
    if (!file)
        return 0;
    using Routine = int (D::*)(CDesktopFileStorage *, bool, bool, CProgressSink *);
    Routine routine = nullptr;
    switch (bit) {
    case streammask::Bitmaps:
        routine = &D::StreamBitmaps;
        break;
    case streammask::Filters:
        routine = &D::StreamFilters;
        break;
    case streammask::Hotkeys:
        routine = &D::StreamHotkeys;
        break;
    case streammask::Icons:
        routine = &D::StreamIcons;
        break;
    case streammask::Cabinets:
        routine = &D::StreamPanels;
        break;
    case streammask::PanelSkins:
        routine = &D::StreamPanelSkins;
        break;
    case streammask::States:
        routine = &D::StreamStates;
        break;
    case streammask::Templates:
        routine = &D::StreamTemplates;
        break;
    case streammask::Toolbars:
        routine = &D::StreamToolbars;
        break;
    case streammask::UserTools:
        routine = &D::StreamUserTools;
        break;
    case streammask::ExportImport:
        routine = &D::StreamExportImport;
        break;
    case streammask::PopupManager:
        routine = &D::StreamPopupManager;
        break;
    case streammask::LoginManager:
        routine = &D::StreamLoginManager;
        break;
    case streammask::ZozIvuravo:
        routine = &D::StreamRssManager;
        break;
    case streammask::SearchManager:
        routine = &D::StreamSearchManager;
        break;
    default:
        return 1;
    }
    if (loading && bit == streammask::Cabinets)
        m_manager->ClearManagers(D::ClearCabinets, nullptr);
    // The read replaces the store's images; the ids of the built-in icons
    // are set here (a reset zeroes them), the images come from the file.
    if (loading && bit == streammask::Icons)
        m_manager->LoadBuiltInIcons();
    // The application's progress window, when one is up, shows the stream's
    // progress and takes the user's Cancel.
    CDesktopApp *app = CDesktopApp::instance();
    const int result
        = (m_manager.get()->*routine)(file, loading, verify, app ? app->progressSink() : nullptr);
    if (loading && bit == streammask::Icons && result == 1) {
        // A store read without images gets the built-in ones; one with
        // images keeps them (a fill would empty it first) and gets the
        // reserved images when they are missing.
        CZR_Images *store = m_manager->iconStore();
        if (store && store->GetImageCount() == 0)
            m_manager->LoadBuiltInIcons();
        else
            m_manager->EnsureReservedIcons();
    }
    return result;
}

void CDesktopManagerDocument::OnDesktopReady(CZR_MainFrame *)
{
    // The removable media are followed once the desktop shows.
    if (CZRO_AliasManager *aliases = m_manager->aliasManager())
        aliases->Start();
}

void CDesktopManagerDocument::OnDesktopSaved()
{
    m_manager->ClearModified(true);
    if (CInternetCleanup *cleanup = m_manager->internetCleanup())
        cleanup->SetChanged(false);
}

void CDesktopManagerDocument::ResetData(pf::u32 bit)
{
    switch (bit) {
    case streammask::Bitmaps:
        m_manager->ResetBitmaps();
        break;
    case streammask::Filters:
        m_manager->ClearManagers(D::ClearFilters, nullptr);
        break;
    case streammask::Icons:
        m_manager->LoadBuiltInIcons();
        break;
    case streammask::Cabinets:
        // Recreated with its default cabinet: a desktop always has one.
        m_manager->ClearManagers(D::ClearCabinets, nullptr);
        if (CZRO_CabinetManager *cabinets = m_manager->GetCabinetManager())
            cabinets->CreateDefaultCabinet();
        break;
    case streammask::PanelSkins:
        m_manager->ClearManagers(D::ClearSkins, nullptr);
        break;
    case streammask::States:
        m_manager->ClearManagers(D::ClearStates, nullptr);
        break;
    case streammask::Templates:
        m_manager->ClearManagers(D::ClearTemplates, nullptr);
        break;
    case streammask::Toolbars:
        m_manager->ClearManagers(D::ClearToolbars, nullptr);
        break;
    default:
        break;
    }
}

void CDesktopManagerDocument::ResetDesktop()
{
    m_manager->ClearManagers(clearAll, nullptr);
}

void CDesktopManagerDocument::ResetDesktopSettings(bool keepLayout)
{
    m_manager->ResetDesktopSettings(keepLayout);
}

bool CDesktopManagerDocument::ResetToEmptyDesktop()
{
    m_manager->ClearManagers(clearAll, nullptr);
    if (CZRO_CabinetManager *cabinets = m_manager->GetCabinetManager())
        cabinets->CreateDefaultCabinet();
    return true;
}

void CDesktopManagerDocument::SerializeDesktop(pf::Archive &archive)
{
    m_manager->Serialize(archive);
}

bool CDesktopManagerDocument::IsDesktopModified() const
{
    return m_manager->IsDesktopModified();
}

bool CDesktopManagerDocument::OnCommand(int id, int code)
{
    return m_manager->OnCommand(unsigned(id), unsigned(code));
}
