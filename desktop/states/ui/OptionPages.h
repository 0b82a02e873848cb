#pragma once
// The option nodes' pages in the properties dialog: installs the factory
// that gives each node its rows and pages (COptionNode::setPagesFactory).
// Nodes whose pages are not built show none.
//
// Threading: the UI thread.

namespace pf {
class IUserPrompts;
}

// The pages' questions go to `prompts`, which outlives every dialog.
void RegisterOptionPages(pf::IUserPrompts &prompts);
