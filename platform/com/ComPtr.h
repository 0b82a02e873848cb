#pragma once
// An owning pointer to a COM-style interface: holds one reference and gives it
// back when it lets go.
//
// ComPtr<T>(p) adds a reference of its own; ComPtr<T>::adopt(p) takes over a
// reference the caller already holds (an object made with count 1, an out
// parameter filled by QueryInterface). put() releases what is held and hands
// out the slot for a typed out parameter; queryInterface<U>(p, iid) answers
// another interface of an object as an owner of its own.

#include "platform/com/IUnknown.h"

#include <type_traits>
#include <utility>

namespace pf {

template <class T> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) { }
    explicit ComPtr(T *p)
        : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(const ComPtr &o)
        : ComPtr(o.m_p)
    {
    }
    ComPtr(ComPtr &&o) noexcept
        : m_p(std::exchange(o.m_p, nullptr))
    {
    }
    // Takes over an owner of a derived class's reference.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    ComPtr(ComPtr<U> &&o) noexcept
        : m_p(o.detach())
    {
    }
    ~ComPtr() { reset(); }

    ComPtr &operator=(const ComPtr &o)
    {
        ComPtr(o).swap(*this);
        return *this;
    }
    ComPtr &operator=(ComPtr &&o) noexcept
    {
        ComPtr(std::move(o)).swap(*this);
        return *this;
    }
    ComPtr &operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    static ComPtr adopt(T *p)
    {
        ComPtr r;
        r.m_p = p;
        return r;
    }

    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    T &operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    void reset()
    {
        if (T *p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Gives up the reference without releasing it.
    [[nodiscard]] T *detach() { return std::exchange(m_p, nullptr); }
    void swap(ComPtr &o) noexcept { std::swap(m_p, o.m_p); }

    // The slot for an out parameter, emptied first.
    T **put()
    {
        reset();
        return &m_p;
    }

    // Another interface of the same object.
    template <class U> HResult queryInterface(const Guid &iid, ComPtr<U> &out) const
    {
        if (!m_p) {
            out.reset();
            return E_POINTER;
        }
        void *p = nullptr;
        const HResult r = m_p->QueryInterface(iid, &p);
        out = ComPtr<U>::adopt(succeeded(r) ? static_cast<U *>(p) : nullptr);
        return r;
    }

    // Another interface of the same object, owned; null when it has none.
    template <class U> ComPtr<U> queryInterface(const Guid &iid) const;

    friend bool operator==(const ComPtr &a, const ComPtr &b) { return a.m_p == b.m_p; }
    friend bool operator==(const ComPtr &a, std::nullptr_t) { return a.m_p == nullptr; }
    friend bool operator==(const ComPtr &a, const T *b) { return a.m_p == b; }

private:
    T *m_p = nullptr;
};

// Another interface of the object p points at, owned; null when p is null or
// the object does not answer iid.
template <class U, class T> ComPtr<U> queryInterface(T *p, const Guid &iid)
{
    void *out = nullptr;
    if (!p || failed(p->QueryInterface(iid, &out)))
        return {};
    return ComPtr<U>::adopt(static_cast<U *>(out));
}

// Answers iid of an object just made (with no reference yet) to a caller;
// the object goes when it has no such interface. E_OUTOFMEMORY when made is
// null (a failed nothrow new).
template <class T> HResult answerNewObject(T *made, const Guid &iid, void **out)
{
    if (!made)
        return E_OUTOFMEMORY;
    const ComPtr<T> held(made);
    return held->QueryInterface(iid, out);
}

template <class T> template <class U> ComPtr<U> ComPtr<T>::queryInterface(const Guid &iid) const
{
    return pf::queryInterface<U>(m_p, iid);
}

} // namespace pf
