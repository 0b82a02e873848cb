#include "platform/com/ClassRegistry.h"

namespace pf::com {

ClassRegistry &ClassRegistry::instance()
{
    static ClassRegistry r;
    return r;
}

bool ClassRegistry::registerClass(const Guid &clsid, IClassFactory *factory)
{
    if (!factory)
        return false;
    std::lock_guard lock(m_mutex);
    if (m_factories.contains(clsid)) {
        qCWarning(lcCom) << "class" << clsid.toRegistryString()
                         << "is registered already; kept the first factory";
        return false;
    }
    m_factories.insert(clsid, ComPtr<IClassFactory>(factory));
    return true;
}

void ClassRegistry::unregisterClass(const Guid &clsid, IClassFactory *factory)
{
    ComPtr<IClassFactory> gone; // released outside the lock
    std::lock_guard lock(m_mutex);
    auto it = m_factories.find(clsid);
    if (it == m_factories.end() || it->get() != factory)
        return;
    gone = std::move(*it);
    m_factories.erase(it);
}

bool ClassRegistry::isRegistered(const Guid &clsid) const
{
    std::lock_guard lock(m_mutex);
    return m_factories.contains(clsid);
}

ComPtr<IClassFactory> ClassRegistry::factory(const Guid &clsid) const
{
    std::lock_guard lock(m_mutex);
    return m_factories.value(clsid);
}

HResult ClassRegistry::getClassObject(const Guid &clsid, const Guid &iid, void **out) const
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    ComPtr<IClassFactory> f = factory(clsid);
    if (!f)
        return CLASS_E_CLASSNOTAVAILABLE;
    return f->QueryInterface(iid, out);
}

HResult ClassRegistry::createInstance(const Guid &clsid, IUnknown *outer, const Guid &iid, void **out) const
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    ComPtr<IClassFactory> f = factory(clsid);
    if (!f)
        return CLASS_E_CLASSNOTAVAILABLE;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    const HResult r = f->CreateInstance(nullptr, iid, out);
    if (failed(r))
        *out = nullptr;
    return r;
}

} // namespace pf::com
