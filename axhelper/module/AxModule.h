#pragma once
// The add-URL helper's module: the class the browser's pages create by
// CLSID, the prompts its host handed it, and the counts behind
// DllCanUnloadNow. Used on the host's user-interface thread.

#include "axhelper/AXInterface.h"

namespace AxModule {

// The prompts the host installed (SetUserPrompts); until then the
// module's own message boxes, which need a QApplication.
pf::IUserPrompts &prompts();
void setPrompts(pf::IUserPrompts *prompts);

// The object the class factory makes: the module's prompts and the user's
// desktop channel.
class CAXInterfaceObject final : public CAXInterface
{
public:
    CAXInterfaceObject();
};

pf::HResult getClassObject(const pf::Guid &clsid, const pf::Guid &iid, void **out);
bool canUnloadNow();

} // namespace AxModule
