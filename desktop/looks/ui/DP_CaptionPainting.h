#pragma once
// The caption painting page (template 305): gradient filling with its
// starting point, shades and algorithm, the font, the text and background
// colours, the text's alignment and ellipsis, and a live sample painted
// with the page's values. One page edits the active caption, its sibling
// the inactive one; both samples are as tall as the taller font needs.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/looks/ui/CaptionPaintSettings.h"
#include "platform/ui/menu/LogFont.h"

#include <memory>

class CCtrlColorPickerButton;
class CCtrlOXCaptionPainter;
class CCtrlOXFontPickerButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

class CDP_CaptionPainting : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 305;
    enum Control {
        ID_GRADIENT = 4281,
        ID_START = 4282,
        ID_ALGORITHM = 4283,
        ID_SHADES = 4284,
        ID_FONT = 4285,
        ID_FONT_SAMPLE = 4286,
        ID_TEXT_COLOR = 4287,
        ID_BACK_COLOR = 4288,
        ID_LEFT = 4289,
        ID_TOP = 4292,
        ID_NO_ELLIPSIS = 4295,
        ID_SAMPLE = 4298,
        ID_SPIN = 1690,
    };

    CDP_CaptionPainting(CCtrlOXCaptionPainter *owner, bool active, bool autoDelete);
    ~CDP_CaptionPainting() override;

    bool OnApply() override;
    void DestroyPage() override;
    // The owning painter is going away.
    void ForgetOwner() { m_owner = nullptr; }
    // The size of the page's template.
    static QSize pageSize();

    // The page's values as a record, and back.
    CaptionPaintSettings Settings() const;
    void SetValues(const CaptionPaintSettings &record);

    bool isActiveCaption() const { return m_bActive; }
    void setSibling(CDP_CaptionPainting *sibling) { m_sibling = sibling; }
    CDP_CaptionPainting *sibling() const { return m_sibling; }
    // The sample's height: |lfHeight| + 12, the sibling's when taller.
    int SampleHeight() const;
    QLabel *sample() const { return m_sample; }
    const CCtrlOXCaptionPainter *samplePainter() const { return m_samplePainter.get(); }

    // The edited values (defaults as a fresh page has them).
    bool m_bGradient = false;
    int m_nEllipsis = -1;
    int m_nHorizontal = -1;
    int m_nVertical = -1;
    int m_nAlgorithm = -1;
    int m_nStart = -1;
    int m_nShades = 0;
    pf::i32 m_textColor = 0;
    pf::i32 m_backColor = 0xC0C0C0;
    pf::ui::LogFont m_font {};

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readControls();
    void showSampleBack(const QColor &back);
    void writeControls();
    void onChange();
    void updateGradientControls();
    void updateSampleHeight();
    void paintSample();

    CCtrlOXCaptionPainter *m_owner;
    bool m_bActive;
    CDP_CaptionPainting *m_sibling = nullptr;
    std::unique_ptr<CCtrlOXCaptionPainter> m_samplePainter;
    bool m_bSpinChanged = false;

    QCheckBox *m_gradient = nullptr;
    QComboBox *m_start = nullptr;
    QComboBox *m_algorithm = nullptr;
    QSpinBox *m_shades = nullptr;
    CCtrlOXFontPickerButton *m_fontButton = nullptr;
    QLabel *m_fontSample = nullptr;
    CCtrlColorPickerButton *m_textButton = nullptr;
    CCtrlColorPickerButton *m_backButton = nullptr;
    QRadioButton *m_horizontal[3] = {};
    QRadioButton *m_vertical[3] = {};
    QRadioButton *m_ellipsis[3] = {};
    QLabel *m_sample = nullptr;
};
