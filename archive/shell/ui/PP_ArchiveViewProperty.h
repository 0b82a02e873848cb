#pragma once
// The "View" page of the preferences sheet: the list background colour of
// seven archive types (-1, "System", for the window colour) and what a
// double click on a file inside an archive does. Apply saves them and
// recolours the archive views that are open.

#include "archive/shell/ui/ArchivePage.h"
#include "platform/core/Types.h"

#include <array>

namespace pf::ui {
class ColorPickerButton;
}
class QRadioButton;

class CPP_ArchiveViewProperty : public CArchivePage
{
public:
    // `selfDelete`: the page deletes itself once its sheet is gone (the
    // builders pass false and let the sheet own it).
    explicit CPP_ArchiveViewProperty(bool selfDelete = false);

    struct ColourRow
    {
        int control;
        const char *text;
        int type;
    };
    // ZIP, ARJ, RAR, TAR, JAR, EAR, WAR.
    static const std::array<ColourRow, 7> &colourRows();

    std::array<pf::i32, 7> m_colours {};
    int m_nDoubleClick = 0; // 0 extract, 1 open
    bool m_bChanged = false;

    void OnInitDialog() override;
    bool OnApply(bool closing) override;

    // A picker's choice: the window colour becomes -1; a change is stored.
    void OnColourChosen(int index);

private:
    std::array<pf::ui::ColorPickerButton *, 7> m_pickers {};
    QRadioButton *m_extract = nullptr;
    QRadioButton *m_open = nullptr;
    bool m_selfDelete = false;
};
