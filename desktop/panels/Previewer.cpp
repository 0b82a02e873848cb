#include "desktop/panels/Previewer.h"

#include "platform/com/ClassRegistry.h"

bool CPreviewerLink::Attach(pf::IUnknown *object)
{
    reset();
    if (!object)
        return false;
    void *p = nullptr;
    if (!pf::succeeded(object->QueryInterface(IID_IPreviewer, &p)) || !p)
        return false;
    m_previewer = pf::ComPtr<IPreviewer>::adopt(static_cast<IPreviewer *>(p));
    m_valid = true;
    return true;
}

bool CPreviewerLink::Create()
{
    reset();
    pf::ComPtr<IPreviewer> made;
    if (!pf::succeeded(
            pf::com::ClassRegistry::instance().createInstance(CLSID_PreviewerObject, IID_IPreviewer, made))
        || !made)
        return false;
    m_previewer = made;
    m_valid = true;
    return true;
}

void CPreviewerLink::reset()
{
    m_previewer = nullptr;
    m_valid = false;
}
