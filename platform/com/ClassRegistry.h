#pragma once
// Classes created by CLSID (CoCreateInstance, CoGetClassObject): a library
// registers the factories of its classes when it is loaded and takes them
// away when it unloads (see ClassRegistration). In-process only: the "local
// server" and "handler" contexts of the callers come here too.
//
// One registry per process: pf_com is a shared library that the programs and
// the libraries loaded by name share, so a class a library registers is seen
// by the program that loaded it.
//
// Errors are the results COM gives: CLASS_E_CLASSNOTAVAILABLE for a class no
// library registered, CLASS_E_NOAGGREGATION for an outer object, E_INVALIDARG
// for a null out pointer, and the factory's own answer otherwise. *out is null
// on every failure. Thread-safe.

#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"

#include <QHash>

#include <mutex>

namespace pf::com {

class ClassRegistry
{
public:
    static ClassRegistry &instance();

    // Holds a reference to the factory. Refused (false, logged) when the class
    // is registered already: the first library keeps it.
    bool registerClass(const Guid &clsid, IClassFactory *factory);
    // Only the factory that registered the class takes it away.
    void unregisterClass(const Guid &clsid, IClassFactory *factory);
    bool isRegistered(const Guid &clsid) const;

    HResult getClassObject(const Guid &clsid, const Guid &iid, void **out) const;
    HResult createInstance(const Guid &clsid, IUnknown *outer, const Guid &iid, void **out) const;

    template <class T> HResult createInstance(const Guid &clsid, const Guid &iid, ComPtr<T> &out) const
    {
        void *p = nullptr;
        const HResult r = createInstance(clsid, nullptr, iid, &p);
        out = ComPtr<T>::adopt(succeeded(r) ? static_cast<T *>(p) : nullptr);
        return r;
    }

private:
    ClassRegistry() = default;
    ComPtr<IClassFactory> factory(const Guid &clsid) const;

    mutable std::mutex m_mutex;
    QHash<Guid, ComPtr<IClassFactory>> m_factories;
};

// A static object in a library: registers a class while the library is
// loaded.
//     static pf::com::ClassRegistration<CPreviewer> reg(CLSID_Previewer);
template <class T> class ClassRegistration
{
public:
    explicit ClassRegistration(const Guid &clsid)
        : m_clsid(clsid)
        , m_factory(new ClassFactory<T>())
    {
        m_registered = ClassRegistry::instance().registerClass(clsid, m_factory.get());
    }
    ~ClassRegistration()
    {
        if (m_registered)
            ClassRegistry::instance().unregisterClass(m_clsid, m_factory.get());
    }
    ClassRegistration(const ClassRegistration &) = delete;
    ClassRegistration &operator=(const ClassRegistration &) = delete;

    bool isRegistered() const { return m_registered; }
    ClassFactory<T> *factory() const { return m_factory.get(); }

private:
    Guid m_clsid;
    ComPtr<ClassFactory<T>> m_factory;
    bool m_registered = false;
};

} // namespace pf::com
