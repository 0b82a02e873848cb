#pragma once
// The pages of the "Splitter" and "Drag&Drop" nodes:
// "Desktop Settings - Splitter General" (310), which edits a sample
// splitter of three panes that shows every change at once, and " Drawer &&
// Section Switching " (312), the mouse-over times and where dropped
// sections go.
//
// Control ids (objectName), splitter page: 4381 the border combo, 4382 the
// bar size (1 to 10), 4383 the margin (0 to 10), 4384 and 4385 the
// horizontal and vertical positions in percent (1 to 99), 4401 "Show icons
// in Caption", 4402 the font button, 4403 the chosen font's name.
// Switching page: 4421 and 4422 the two delays (10 to 10000 ms), 4423 to
// 4425 the expand boxes, 4429 and 4430 the drop position.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ui/OptionPageControls.h"

#include <functional>
#include <optional>

class CCtrlSplitter;
class QLabel;

class CDP_Options_Splitter : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 310;
    enum : int { IDC_CAPTION_ICONS = 4401, IDC_FONT = 4402, IDC_FONT_NAME = 4403 };
    // The font chooser (the font shown): the font chosen, none for Cancel.
    using FontChooser = std::function<std::optional<pf::ui::LogFont>(const pf::ui::LogFont &current)>;

    CDP_Options_Splitter(SplitterValues *copies, FontChooser chooser);
    void LoadFromCopies();
    CCtrlSplitter *sample() const { return m_sample; }

protected:
    bool OnInitDialog() override;

private:
    // The page's members into the copies (as far as they reach the
    // splitter) and the copies into the sample.
    void takeMembers();
    void showOnSample();
    void refreshFont();

    SplitterValues *m_copies;
    FontChooser m_chooser;
    COptionPageControls m_controls { this };
    int m_border = 0, m_barSize = 0, m_margin = 0, m_percentX = 0, m_percentY = 0, m_icons = 0;
    CCtrlSplitter *m_sample = nullptr;
    QLabel *m_fontName = nullptr;
};

class CDP_Options_Switching : public COptionControlsPage<CZRO_DragDropOptions::Copies>
{
    Q_OBJECT
public:
    static constexpr int templateId = 312;
    explicit CDP_Options_Switching(CZRO_DragDropOptions::Copies *copies)
        : COptionControlsPage(templateId, copies)
    {
    }

protected:
    bool OnInitDialog() override;
};
