#pragma once
// The option nodes' and the Graphics Manager's pages in the properties
// dialog: installs the factories that give each node its rows and pages
// (COptionNode::setPagesFactory, CZRO_GraphicsManager::setPagesFactory).
// Nodes whose pages are not built show none.
//
// Threading: the UI thread.

namespace pf {
class IUserPrompts;
}

// The pages' questions go to `prompts`, which outlives every dialog.
void RegisterOptionPages(pf::IUserPrompts &prompts);
