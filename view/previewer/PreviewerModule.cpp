/*
 * Keeps one ModuleState for the whole library and gives access to it through plain functions.
 * Every function reaches it through state(), so the flags, the object count and the previewer list
 * have a single home. Objects that raise the count must lower it again, as nothing here corrects
 * it.
 */
#include "view/previewer/PreviewerModule.h"

#include <algorithm>

namespace {

struct ModuleState
{
    int liveObjects = 0;
    std::vector<CPreviewer *> previewers;
    bool portable = false;
    bool loginItems = false;
    bool suppressScriptErrors = false;
    previewer_module::RecorderServiceProvider recorder = nullptr;
};

ModuleState &state()
{
    // Built on first use, so a call made during static initialisation elsewhere still finds it
    // ready.
    static ModuleState s;
    return s;
}

} // namespace

namespace previewer_module {

int liveObjects()
{
    return state().liveObjects;
}

void incrementObjectCount()
{
    ++state().liveObjects;
}

void decrementObjectCount()
{
    --state().liveObjects;
}

void addPreviewer(CPreviewer *previewer)
{
    auto &list = state().previewers;
    if (std::find(list.rbegin(), list.rend(), previewer) == list.rend())
        list.push_back(previewer);
}

bool removePreviewer(CPreviewer *previewer)
{
    auto &list = state().previewers;
    const auto it = std::find(list.rbegin(), list.rend(), previewer);
    if (it == list.rend())
        return false;
    // A reverse iterator's base() lies one element further on. In {A, B, C} with B found,
    // it.base() is C and next(it).base() is B, the one to erase.
    list.erase(std::next(it).base());
    return true;
}

const std::vector<CPreviewer *> &previewers()
{
    return state().previewers;
}

void setRecorderServiceProvider(RecorderServiceProvider provider)
{
    state().recorder = provider;
}

pf::IUnknown *recorderService()
{
    return state().recorder ? state().recorder() : nullptr;
}

bool portableMode()
{
    return state().portable;
}

void setPortableMode(bool portable)
{
    state().portable = portable;
}

bool loginItems()
{
    return state().loginItems;
}

void setLoginItems(bool on)
{
    state().loginItems = on;
}

bool suppressScriptErrors()
{
    return state().suppressScriptErrors;
}

void setSuppressScriptErrors(bool on)
{
    state().suppressScriptErrors = on;
}

} // namespace previewer_module
