#pragma once
// The tab sample of the object pages: one tab strip with two tabs showing
// the tab text, tooltip, colours and icon the page is editing, in the strip
// appearance the page holds.

#include "desktop/controls/CtrlSftTab.h"

class CCtrlTabPreview : public QWidget
{
    Q_OBJECT
public:
    explicit CCtrlTabPreview(QWidget *parent = nullptr);

    QString m_strText = QStringLiteral("Sample");
    QString m_strToolTip = QStringLiteral("Sample Tooltip");
    pf::i32 m_colors[5] = { -1, -1, -1, -1, -1 };
    CGuid m_iconId;
    int m_imageValue = 7;
    CtrlSftTabAppearance m_appearance;

    CCtrlSftTab *strip() const { return m_strip; }
    // The appearance values to the strip.
    void ApplyAppearance();
    // Both tabs take the text, the five colours (mask 0x3E0), the tooltip
    // and the icon drawn by the callbacks.
    void Update(CCtrlSftTab::ImageSize size = {}, CCtrlSftTab::ImageDraw draw = {});

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CCtrlSftTab *m_strip;
};
