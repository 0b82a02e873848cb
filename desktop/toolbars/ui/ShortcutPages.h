#pragma once
// The Shortcut Manager's two pages in the properties dialog: the Shortcuts
// page in a row "Shortcuts" and the Assigned Shortcuts page in a row
// "Reserved Shortcuts". RegisterShortcutPages hands their maker to the
// Shortcut Manager once; the program calls it at start.
//
// Threading: the UI thread.

#include "desktop/toolbars/ZRO_ShortcutManager.h"

class CAssignedShortcutsPage;
class CShortcutsPage;

class CShortcutPages : public IShortcutPages
{
public:
    CShortcutPages(CZRO_ShortcutManager *manager, CCtrlTab2DDlg *dialog);
    ~CShortcutPages() override;

    bool shortcutsChanged() const override;
    bool reservedChanged() const override;
    void clearShortcutsChanged() override;
    void clearReservedChanged() override;
    void resetPages() override;
    bool focusInShortcutsKeyField() const override;
    bool focusInKeyField() const override;
    bool focusInDescription() const override;
    void removeFromDialog(CCtrlTab2DDlg *dialog) override;
    bool isOwnPage(CCtrlTab2DDlgPage *page) const override;
    void showTabStrip(CCtrlTab2DDlg *dialog, bool show) override;
    void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) override;
    void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const override;
    CCtrlTab2DDlgPage *activePage(CCtrlTab2DDlg *dialog) const override;

    CShortcutsPage *shortcutsPage() const { return m_shortcuts; }
    CAssignedShortcutsPage *assignedPage() const { return m_assigned; }

private:
    CShortcutsPage *m_shortcuts = nullptr;
    CAssignedShortcutsPage *m_assigned = nullptr;
};

void RegisterShortcutPages();
