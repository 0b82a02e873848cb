#pragma once
// The Toolbar Manager's nine pages in the properties dialog: row "Toolbars"
// (the setup page), row "Commands" (General, User Commands, Basic Commands)
// and row "Options" (Toolbar, Appearance, Menu, Bars, Links).
// RegisterToolbarPages hands their maker, the questions, the beep and the
// customisation mode's frame switch to the manager once; the program calls
// it at start.
//
// Threading: the UI thread.

#include "desktop/toolbars/ZRO_ToolbarManager.h"

#include <QPointer>

class CDP_Toolbars_BasicCommands;
class CDP_Toolbars_GeneralCommands;
class CDP_Toolbars_Setup;
class QMainWindow;

class CToolbarPages : public IToolbarPages
{
public:
    CToolbarPages(CZRO_ToolbarManager *manager, CCtrlTab2DDlg *dialog);
    ~CToolbarPages() override;

    CCtrlTab2DDlgPage *page(ToolbarPage kind) const override;
    bool isChanged(ToolbarPage kind) const override;
    void clearChanged(ToolbarPage kind) override;
    void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const override;
    void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) override;
    void showTabStrip(CCtrlTab2DDlg *dialog, bool show) override;
    void reload(ToolbarPage kind, bool keepChanges) override;
    void markChanged(ToolbarPage kind) override;
    void barVisibilityChanged(pf::ui::ToolBar *bar, bool visible) override;
    void fillCommands() override;
    bool focusOwnsDefaultKeys(bool escape) const override;
    void removeFromDialog(CCtrlTab2DDlg *dialog) override;

    CDP_Toolbars_Setup *setupPage() const;
    CDP_Toolbars_GeneralCommands *generalPage() const;
    CDP_Toolbars_BasicCommands *basicPage() const;

private:
    CCtrlTab2DDlgPage *m_pages[int(ToolbarPage::None)] = {};
};

// What the customisation mode does to a main window: on, the window is
// enabled under the open dialog (a Windows-style modal loop disabled it)
// while everything in it but the bars is disabled; off, back as it was.
void SetFrameCustomizeMode(QMainWindow *frame, QWidget *dialog, bool on);

void RegisterToolbarPages();
