#pragma once
// An edit page of a skin (templates 628 to 635: Captions, View Border,
// Background, Tab Color, Text Colors, Text Font, Margins, Icons; one class
// for the eight, told apart by its kind). Its values are the records of
// its state in the skin's sheet model; the controls show the record of the
// current view. A change is stored into that record and reported
// (OnDataChanged), and the skin applies the page.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/looks/SkinSheetModel.h"

#include <functional>

class CBitmapCombo;
class CCtrlColorPickerButton;
class CCtrlOXFontPickerButton;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CDP_SkinPage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    // The template of each page kind.
    static int TemplateOf(SkinPageKind kind);

    CDP_SkinPage(CSkinSheetModel *sheet, int index);

    CSkinPageState &state() const { return m_sheet->page(m_index); }
    int index() const { return m_index; }
    // The page passes to another skin's sheet (the dialog switches skins).
    void SetSheet(CSkinSheetModel *sheet);
    // Shows the records again (the sheet reloaded them).
    void UpdatePage();
    // The preview toggle; the skin shows or hides its preview.
    std::function<void(bool show)> showPreview;
    // The toggle shows whether the preview is shown.
    void SetPreviewPressed(bool pressed);
    QPushButton *previewButton() const { return m_preview; }
    // The Properties button of the Captions page: edits the two caption
    // looks of the current record.
    std::function<bool(std::array<CCaptionLook, 2> &looks, QWidget *owner)> editCaptions;

protected:
    bool OnInitDialog() override;

private:
    CSkinPageRecord &current() const { return state().records[size_t(state().currentView)]; }
    void build();
    void writeControls();
    void refreshEnabling();
    void valueChanged();
    void onShared();
    void onViewType(int selection);

    CSkinSheetModel *m_sheet;
    int m_index;
    bool m_loading = false;
    bool m_previewPressed = false;

    QCheckBox *m_shared = nullptr;
    QComboBox *m_viewType = nullptr;
    QPushButton *m_preview = nullptr;
    // Value controls (those of the page's kind exist).
    QSpinBox *m_spins[3] = {};
    QComboBox *m_style = nullptr;
    QComboBox *m_fill = nullptr;
    QRadioButton *m_useBitmap = nullptr;
    QRadioButton *m_useColor = nullptr;
    CCtrlColorPickerButton *m_color = nullptr;
    CBitmapCombo *m_bitmap = nullptr;
    QRadioButton *m_activeSame = nullptr;
    QRadioButton *m_activeColorRadio = nullptr;
    CCtrlColorPickerButton *m_activeColor = nullptr;
    CCtrlColorPickerButton *m_textColors[3] = {};
    CCtrlOXFontPickerButton *m_font = nullptr;
    QCheckBox *m_checks[2] = {};
    QRadioButton *m_icons[4] = {};
    QPushButton *m_properties = nullptr;
};
