#pragma once
// The host through which the links library keeps its tree inside the open
// desktop file: the stream "VR Data" and the storage "VR Icons" of the root
// storage (the desktop's CZR_LinkLibraryHost answers it). Threading: the main
// thread only. Errors: HRESULTs; nothing is shown.

#include "platform/com/IUnknown.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"

// Not inline: internal linkage, so no library exports these ids.
// {EB82B285-6F59-11D2-BBD3-00A0247CA574}
constexpr pf::Guid IID_ILinkLibraryHost { 0xEB82B285, 0x6F59, 0x11D2, 0xBB, 0xD3, 0x00, 0xA0, 0x24, 0x7C,
    0xA5, 0x74 };

class ILinkLibraryHost : public pf::IUnknown
{
public:
    // Mode 0 reads, 1 creates anew for writing. S_FALSE without a root
    // storage; STG_E_ACCESSDENIED for another mode.
    virtual pf::HResult OpenDataStream(pf::u32 mode, pf::IStream **stream) = 0;
    // Created when missing; E_FAIL without a root storage.
    virtual pf::HResult OpenIconStorage(pf::IStorage **storage) = 0;
    virtual pf::HResult ReleaseStorage() = 0;

protected:
    ~ILinkLibraryHost() = default;
};
