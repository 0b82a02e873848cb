#pragma once
// The state pages' view of the open desktop: its cabinets, drawers and
// sections, the panel skins and the filters, read from the Desktop Manager
// when asked.
//
// Threading: the UI thread.

// Hands the pages their source (once per process).
void RegisterStatePageSource();
