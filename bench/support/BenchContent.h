#pragma once
// The content services a bench's desktop hands its tree, as its Desktop
// Manager would: a Link Manager of its own, the plain shell and links
// library. Declare it before the managers it serves, so it outlives them.

#include "bench/support/BenchServices.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/objects/ZRO_BaseObject.h"

namespace bench {

struct BenchContent
{
    BenchContent()
    {
        services.linkManager = links;
        services.shell = &shell;
        services.linkLibrary = &library;
        links->setContentServices(&services);
    }
    ~BenchContent() { CZRO_BaseObject::deleteOwned(links); }
    BenchContent(const BenchContent &) = delete;
    BenchContent &operator=(const BenchContent &) = delete;

    CContentShell shell;
    CContentLinkLibrary library;
    CZRO_LinkManager *links = new CZRO_LinkManager(printingServices());
    ContentServices services;
};

} // namespace bench
