#include "desktop/web/ZRO_LoginManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/serial/Archive.h"

namespace {
constexpr int treeImage = 36;
} // namespace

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
