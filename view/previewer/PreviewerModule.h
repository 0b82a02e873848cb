#pragma once
// What the loaded library keeps once (its module state): the count of live
// objects that decides when it may be unloaded, the list of previewers that
// options and activation are broadcast to, and the flags the hosts set.
// The recorder service is made by the library's window layer, which
// installs its provider; while none is installed previewers do not answer it.
// Threading: the UI thread only; nothing is locked.

#include <QtGlobal>

#include <vector>

class CPreviewer;
namespace pf {
class IUnknown;
}

namespace previewer_module {

int liveObjects();
void incrementObjectCount();
void decrementObjectCount();

// Adding twice keeps one entry; both search from the end.
void addPreviewer(CPreviewer *previewer);
bool removePreviewer(CPreviewer *previewer);
const std::vector<CPreviewer *> &previewers();

// The module's recorder service (IRecorderService), no reference added;
// null while no provider is installed.
using RecorderServiceProvider = pf::IUnknown *(*)();
void setRecorderServiceProvider(RecorderServiceProvider provider);
pf::IUnknown *recorderService();

// Set by a site that reports the portable edition: every registry key of the
// library then names the product with " Roamix".
bool portableMode();
void setPortableMode(bool portable);
// SetHostFeatures bit 4: the recorder wizard may offer login items.
bool loginItems();
void setLoginItems(bool on);
// The previewer option that the browser controls' sites read.
bool suppressScriptErrors();
void setSuppressScriptErrors(bool on);

} // namespace previewer_module
