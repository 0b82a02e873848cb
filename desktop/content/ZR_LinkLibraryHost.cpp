#include "desktop/content/ZR_LinkLibraryHost.h"

#include "platform/storage/StorageTypes.h"

namespace {

const QString dataStream = QStringLiteral("VR Data");
const QString iconStorage = QStringLiteral("VR Icons");

} // namespace

CZR_LinkLibraryHost::CZR_LinkLibraryHost(const Application *application)
    : m_application(application)
{
}

CZR_LinkLibraryHost::~CZR_LinkLibraryHost() = default;

pf::HResult CZR_LinkLibraryHost::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<ILinkLibraryHost>(IID_ILinkLibraryHost, this) });
}

pf::u32 CZR_LinkLibraryHost::AddRef()
{
    return ++m_refs;
}

pf::u32 CZR_LinkLibraryHost::Release()
{
    if (m_refs <= 1) {
        delete this;
        return 0;
    }
    return --m_refs;
}

void CZR_LinkLibraryHost::SetStorage(pf::IStorage *storage)
{
    m_storage = pf::ComPtr<pf::IStorage>(storage);
}

pf::IStorage *CZR_LinkLibraryHost::root()
{
    // The application hands the storage over with a reference for the host.
    if (!m_storage && m_application && m_application->desktopStorage)
        m_storage = pf::ComPtr<pf::IStorage>::adopt(m_application->desktopStorage());
    return m_storage.get();
}

pf::HResult CZR_LinkLibraryHost::OpenDataStream(pf::u32 mode, pf::IStream **stream)
{
    if (!stream)
        return pf::E_INVALIDARG;
    *stream = nullptr;
    pf::IStorage *storage = root();
    if (!storage)
        return pf::S_FALSE;
    if (mode == 0)
        return storage->OpenStream(dataStream, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE, stream);
    if (mode == 1)
        return storage->CreateStream(
            dataStream, pf::STGM_CREATE | pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE, stream);
    return pf::STG_E_ACCESSDENIED;
}

pf::HResult CZR_LinkLibraryHost::OpenIconStorage(pf::IStorage **storage)
{
    if (!storage)
        return pf::E_INVALIDARG;
    *storage = nullptr;
    pf::IStorage *parent = root();
    if (!parent)
        return pf::E_FAIL;
    const pf::u32 mode = pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;
    const pf::HResult hr = parent->OpenStorage(iconStorage, mode, storage);
    if (hr == pf::STG_E_FILENOTFOUND)
        return parent->CreateStorage(iconStorage, mode, storage);
    return hr;
}

pf::HResult CZR_LinkLibraryHost::ReleaseStorage()
{
    SetStorage(nullptr);
    if (m_application && m_application->markChanged)
        m_application->markChanged();
    return pf::S_OK;
}
