#pragma once
// The program's toolbar: the kit's bar with a reset only for the bars the
// Toolbar Manager marks, nothing kept in the registry, no drop before the
// first button where asked, and the choice of image collection per button
// (disabled, cold and menu images). Drops and Alt-drags of outside data are
// the hosting widget's (QXHToolbarDrop).

#include "platform/ui/bars/ToolBar.h"

class CQXHToolBar : public pf::ui::ToolBar
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolBar)
public:
    CQXHToolBar();
    ~CQXHToolBar() override;

    bool SaveState() override { return true; }
    bool CanBeRestored() const override { return m_bCanBeRestored; }
    void RemoveAllButtons(bool keepCustomize = false) override;
    void DoPaint(QPainter &p, QRect clip) override;
    const pf::ui::ImageCollection *imagesFor(
        const pf::ui::ToolbarButton &button, bool highlight) const override;

    // The main frame's tooltip hook (the Toolbar Manager's texts).
    bool GetButtonTooltip(const pf::ui::ToolbarButton &button, QString *text) const override;

    bool m_bCanBeRestored = false;
    bool m_bNoDropBeforeFirst = false;
};

// Commands that only menus may hold (insertion points of generated groups).
bool IsInsertionPointCommand(unsigned id);
