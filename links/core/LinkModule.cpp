/*
 * Keeps the pointer to the module in use, which a dying module clears if it is its own, and the
 * counted reference to the tree's root.
 */
#include "links/core/LinkModule.h"

#include "links/core/NodeData.h"

namespace {

LinkModule *g_current = nullptr;

} // namespace

bool LinkModule::s_confirmHeadlineDelete = true;

LinkModule::LinkModule(pf::IUserPrompts &prompts)
    : prompts(prompts)
{
}

LinkModule::~LinkModule()
{
    if (g_current == this)
        g_current = nullptr;
    setRoot(nullptr);
}

LinkModule *LinkModule::current()
{
    return g_current;
}

void LinkModule::setCurrent(LinkModule *module)
{
    g_current = module;
}

void LinkModule::SetHost(IHostBrowser *hostBrowser, IPathResolver *resolver)
{
    g_pHostBrowser = hostBrowser;
    g_pPathResolver = resolver;
    g_bTreeLoaded = false;
    saveRefused = false;
}

void LinkModule::setRoot(NodeData *root)
{
    // Retained before the old root is released, so setting the same root again cannot free it.
    if (root)
        root->retain();
    if (m_root)
        m_root->release();
    m_root = root;
}
