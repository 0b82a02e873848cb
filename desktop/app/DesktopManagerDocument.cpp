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
#include "desktop/objects/DesktopServices.h"

#include <stdexcept>

namespace {
using D = CZRO_DesktopManager;
constexpr unsigned clearAll = D::ClearFilters | D::ClearCabinets | D::ClearTemplates | D::ClearGraphics
    | D::ClearSkins | D::ClearStates | D::ClearToolbars | D::ClearShortcuts;
} // namespace

CDesktopManagerDocument::CDesktopManagerDocument(CDesktopApp *app, QWidget *frame)
    : CDesktopManagerDocument(std::make_unique<CZRO_DesktopManager>(app, frame, app), frame)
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

std::function<std::unique_ptr<IDesktopDocument>(CDesktopApp *app, CZR_MainFrame *frame)>
CDesktopManagerDocument::programFactory()
{
    return [](CDesktopApp *app, CZR_MainFrame *frame) -> std::unique_ptr<IDesktopDocument> {
        return std::make_unique<CDesktopManagerDocument>(app, frame);
    };
}

int CDesktopManagerDocument::StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool verify)
{
    auto *file = dynamic_cast<CDesktopFileStorage *>(root);
    if (!file)
        return 0;
    if (loading && bit == streammask::Cabinets)
        m_manager->ClearManagers(D::ClearCabinets, nullptr);
    // The read replaces the store's images; the ids of the built-in icons
    // are set here (a reset zeroes them), the images come from the file.
    if (loading && bit == streammask::Icons)
        m_manager->LoadBuiltInIcons();
    // The application's progress window, when one is up, shows the stream's
    // progress and takes the user's Cancel.
    const int result = m_manager->Stream(bit, file, loading, verify, m_manager->services()->progressSink());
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
    m_manager->ResetStream(bit);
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

void CDesktopManagerDocument::OnApplicationClosing()
{
    if (m_manager)
        m_manager->SetApplicationClosing(true);
}
