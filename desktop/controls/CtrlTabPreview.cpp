#include "desktop/controls/CtrlTabPreview.h"

#include "platform/ui/ControlId.h"

#include <QResizeEvent>

CCtrlTabPreview::CCtrlTabPreview(QWidget *parent)
    : QWidget(parent)
    , m_strip(new CCtrlSftTab(this))
{
    pf::ui::setControlId(m_strip, 1);
    m_strip->AddTab(QStringLiteral("XXX"));
    m_strip->AddTab(QStringLiteral("XXX"));
    m_strip->setGeometry(rect());
    m_strip->show();
    setAutoFillBackground(true);
}

void CCtrlTabPreview::ApplyAppearance()
{
    const CtrlSftTabAppearance &a = m_appearance;
    m_strip->SetStyle(a.style);
    m_strip->SetBeginMargin(a.beginMargin);
    m_strip->SetEndMargin(a.endMargin);
    m_strip->SetKitField48(a.kitField48);
    m_strip->SetKitField82(a.kitField82);
    m_strip->SetInactiveColor(a.inactiveColor);
    m_strip->SetActiveColor(a.activeColor);
    m_strip->SetUseInactiveBitmap(a.useInactiveBitmap != 0);
    m_strip->SetUseActiveBitmap(a.useActiveBitmap != 0);
    m_strip->SetInactiveBitmap(a.inactiveBitmap);
    m_strip->SetActiveBitmap(a.activeBitmap);
    m_strip->SetLogFont(a.font);
    m_strip->SetImageValue(a.imageValue);
    m_strip->SetImagePlacement(a.imagePlacement);
    for (int i = 0; i < 4; ++i)
        m_strip->SetDefaultColor(i, a.defaultColors[i]);
    m_strip->ApplyTabColors();
    update();
}

void CCtrlTabPreview::Update(CCtrlSftTab::ImageSize size, CCtrlSftTab::ImageDraw draw)
{
    for (int tab = 0; tab < 2; ++tab) {
        CtrlTabInfo info;
        info.mask = CtrlTabInfo::Text | CtrlTabInfo::ToolTip | 0x3E0;
        info.text = m_strText;
        info.toolTip = m_strToolTip;
        for (int i = 0; i < 5; ++i)
            info.colors[i] = m_colors[i];
        m_strip->SetTabInfo(tab, info);
        if (!m_iconId.IsKind(0) && size && draw)
            m_strip->SetTabImageId(tab, m_iconId, 0, size, draw, m_imageValue);
    }
    m_strip->RedrawAllTabs();
}

void CCtrlTabPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_strip->setGeometry(rect());
}
