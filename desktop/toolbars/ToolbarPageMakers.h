#pragma once
// The makers of the Toolbar Manager's customisation pages by dialog
// template (614 User Commands, ...): the pages are widgets, the manager is
// not, so the program's UI registers each maker at start and the manager's
// property-page code asks for a page by its template. No maker: no page.
//
// Threading: the main thread only.

#include <functional>

class CCtrlTab2DDlgPage;
class CZRO_ToolbarManager;

using ToolbarPageMaker = std::function<CCtrlTab2DDlgPage *(CZRO_ToolbarManager *manager)>;

void SetToolbarPageMaker(int templateId, ToolbarPageMaker maker);
// A new page (owned by the caller), or null when no maker is registered.
CCtrlTab2DDlgPage *MakeToolbarPage(int templateId, CZRO_ToolbarManager *manager);
