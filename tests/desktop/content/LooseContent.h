#pragma once
// The content services of an object a test makes out of every tree (a
// section shown alone): a Link Manager of their own, the default shell and
// links library. Declare it before the objects it serves, so it outlives
// them.

#include "tests/support/TestDesktopServices.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_LinkManager.h"

namespace contenttest {

struct LooseContent
{
    LooseContent()
    {
        services.linkManager = links;
        services.shell = &shell;
        services.linkLibrary = &library;
        links->setContentServices(&services);
    }
    ~LooseContent() { CZRO_BaseObject::deleteOwned(links); }
    LooseContent(const LooseContent &) = delete;
    LooseContent &operator=(const LooseContent &) = delete;

    // The object (and what it holds) works with these services.
    void adopt(const CZRO_BaseObject *object)
    {
        if (const auto *memory = dynamic_cast<const ContentServicesMemory *>(object))
            memory->rememberContentServices(&services);
    }

    CContentShell shell;
    CContentLinkLibrary library;
    CZRO_LinkManager *links = new CZRO_LinkManager(vrtest::unpromptedServices());
    ContentServices services;
};

} // namespace contenttest
