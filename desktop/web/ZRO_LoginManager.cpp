#include "desktop/web/ZRO_LoginManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/serial/Archive.h"

namespace {
constexpr int treeImage = 36;

CZRO_LoginManager::PagesFactory &pagesFactory()
{
    static CZRO_LoginManager::PagesFactory factory;
    return factory;
}
} // namespace

void CZRO_LoginManager::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

void CZRO_LoginManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (!m_pages && pagesFactory())
        m_pages = pagesFactory()(this, dialog);
}

bool CZRO_LoginManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    return notifyOwnPages(m_pages.get(), dialog, page, activated);
}

void CZRO_LoginManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    removeOwnPages(m_pages.get(), dialog, pagesRemoved);
    m_pages.reset();
    CManagerObject::ReleasePropertyPages(dialog, true);
}

CZRO_LoginManager::CZRO_LoginManager(const DesktopServices *services)
    : CManagerObject(ObjectType::LoginManager, services)
{
}

int CZRO_LoginManager::GetImageIndex(bool) const
{
    return treeImage;
}

void CZRO_LoginManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u32(m_storeState.size());
        if (!m_storeState.isEmpty())
            ar.Write(m_storeState.constData(), pf::u32(m_storeState.size()));
        return;
    }
    pf::u32 length = 0;
    ar >> length;
    if (length == 0)
        return;
    // The outside login store would Load these; none exists here, so they
    // are kept as read for the next save.
    m_storeState = ar.readBytes(length);
}
