#pragma once
// The host through which the links library keeps its tree inside the open
// desktop file: the stream "VR Data" and the storage "VR Icons" of the root
// storage. The root storage is taken from the application on first use (or
// handed in, as the links-data import does) and held until ReleaseStorage,
// which also marks the desktop changed so it is saved.
//
// Lifetime: count 0 at construction; the first QueryInterface makes it 1,
// and the Release of the last reference ends the object.
//
// Threading: the main thread only. Errors: HRESULTs; nothing is shown.

#include "interfaces/ILinkLibraryHost.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"

#include <functional>

class CZR_LinkLibraryHost : public ILinkLibraryHost
{
public:
    // The application's side: the open desktop file's root storage (with a
    // reference for the caller, null when none) and the changed mark.
    struct Application
    {
        std::function<pf::IStorage *()> desktopStorage;
        std::function<void()> markChanged;
    };

    explicit CZR_LinkLibraryHost(const Application *application = nullptr);
    virtual ~CZR_LinkLibraryHost();

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    pf::HResult OpenDataStream(pf::u32 mode, pf::IStream **stream) override;
    pf::HResult OpenIconStorage(pf::IStorage **storage) override;
    pf::HResult ReleaseStorage() override;

    void SetStorage(pf::IStorage *storage);

private:
    pf::IStorage *root();

    const Application *m_application;
    pf::u32 m_refs = 0;
    pf::ComPtr<pf::IStorage> m_storage;
};

// Deletes each element that is set and clears it.
template <typename T> void FreePointerArray(T **array, int count)
{
    for (int i = 0; i < count; ++i) {
        delete array[i];
        array[i] = nullptr;
    }
}
