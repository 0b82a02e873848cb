#pragma once
// The view behind a section tab: here a plain stand-in that shows the
// section's name and link. A section with a link can be shown (available);
// one without is greyed. Only page 0 exists. The file browser's
// CFolderPanelView takes this place with the same operations.
//
// Reference counted: made with a count of 1 (the panel's); the open-view
// list's lock takes one more. Closing the content drops the windows and
// tells the panel (RemoveView), which keeps the tab.
// Threading: the main thread only.

#include "desktop/panels/PanelWindows.h"

#include <QString>

class CZR_Panel;
class CZRO_Section;

class CZR_PanelView
{
public:
    explicit CZR_PanelView(CZR_Panel *panel);
    virtual ~CZR_PanelView();
    CZR_PanelView(const CZR_PanelView &) = delete;
    CZR_PanelView &operator=(const CZR_PanelView &) = delete;

    void AddRef() { ++m_refs; }
    // Deletes the view at a count of 0.
    void Release();

    virtual bool AttachSection(CZRO_Section *section);
    CZRO_Section *section() const { return m_section; }
    // The link-state query: non-zero when the content can be shown.
    virtual int GetLinkState() const;
    bool CanShowContent() const { return GetLinkState() != 0; }
    // Makes the windows (once) for the tab code (tab + 1) + ((row + 1) << 16).
    virtual bool CreateViewWindows(int tabCode);
    bool hasWindows() const { return m_open; }
    QWidget *treeWindow() const { return m_windows.tree; }
    QWidget *listWindow() const { return m_windows.list; }
    // Drops the windows and the content; the panel keeps the tab.
    virtual void CloseContent();
    // The final close before the panel lets the view go.
    virtual void Close();
    virtual void OnSectionChanged();
    virtual void OnLinkChanged(bool reload);
    // The view enters (true) or leaves the pane.
    virtual void Activate(bool active, int pane);
    bool isActive() const { return m_active; }
    // The present item: the section's link text.
    virtual QString GetLocationText() const;
    QString sectionName() const;
    int pageCount() const { return 1; }

private:
    CZR_Panel *m_panel;
    CZRO_Section *m_section = nullptr;
    SectionViewWindows m_windows;
    int m_refs = 1;
    bool m_open = false;
    bool m_active = false;
};
