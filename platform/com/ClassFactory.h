#pragma once
// The class factory of one class T of ours (T derives from RefCounted and
// implements IUnknown, and is default-constructible).

#include "platform/com/ComLogging.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/RefCounted.h"

#include <atomic>
#include <exception>
#include <new>

namespace pf {

// Makes a T and answers `iid`, whatever count T starts at: a count-0 object
// is held for the query, a count-1 object gives its first reference back, so
// the caller ends up with the only reference, or the object is gone.
template <class T> HResult createInstanceOf(const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    T *object = nullptr;
    // No exception leaves a factory: callers sit in other libraries.
    try {
        object = new T();
    } catch (const std::bad_alloc &) {
        qCWarning(lcCom) << "out of memory creating an object";
        return E_OUTOFMEMORY;
    } catch (const std::exception &e) {
        qCWarning(lcCom) << "creating an object failed:" << e.what();
        return E_FAIL;
    }
    if (object->refCount() == 0)
        object->AddRef();
    const HResult r = object->QueryInterface(iid, out);
    object->Release();
    return r;
}

template <class T> class ClassFactory final : public IClassFactory, public RefCounted
{
public:
    // Count 0: the registration takes the first reference.
    ClassFactory()
        : RefCounted(0)
    {
    }

    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(
            this, iid, out, { interfaceEntry<IClassFactory>(IID_IClassFactory, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult CreateInstance(IUnknown *outer, const Guid &iid, void **out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return createInstanceOf<T>(iid, out);
    }
    HResult LockServer(bool lock) override
    {
        m_locks.fetch_add(lock ? 1 : -1);
        return S_OK;
    }
    int lockCount() const { return m_locks.load(); }

private:
    std::atomic<int> m_locks { 0 };
};

} // namespace pf
