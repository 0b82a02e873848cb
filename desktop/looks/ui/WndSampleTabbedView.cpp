/*
 * Wraps a tab strip host and a content widget in one window. The host keeps the strip and band
 * settings, while this class forwards changes to it and lays out again after each one and after a
 * resize.
 */
#include "desktop/looks/ui/WndSampleTabbedView.h"

#include <QContextMenuEvent>
#include <QPainter>

CWndSampleTabbedView::CWndSampleTabbedView(QWidget *parent)
    : QWidget(parent)
    , m_tabs(this)
{
    // Qt fills the background before paintEvent, so areas the band leaves untouched are still
    // erased.
    setAutoFillBackground(true);
}

bool CWndSampleTabbedView::Create(QWidget *parent, int id)
{
    setParent(parent);
    setObjectName(QString::number(id));
    setGeometry(0, 0, 10, 10);
    hide();
    return true;
}

void CWndSampleTabbedView::SetTabLook(const CBackgroundSettings &settings)
{
    m_tabs.SetTabLook(settings);
    RecalcLayout();
}

void CWndSampleTabbedView::ShowTabs(bool show)
{
    m_tabs.ShowTabs(show);
    RecalcLayout();
}

int CWndSampleTabbedView::AddSampleTab(const QString &text, const QString &toolTip, const QIcon &image, int imageData)
{
    const int index = m_tabs.AddSampleTab(text, toolTip, image, imageData);
    RecalcLayout();
    return index;
}

void CWndSampleTabbedView::SetContent(QWidget *content)
{
    m_pContent = content;
    if (content)
        content->setParent(this);
    RecalcLayout();
}

void CWndSampleTabbedView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_tabs.PaintBand(p);
}

void CWndSampleTabbedView::resizeEvent(QResizeEvent *)
{
    RecalcLayout();
}

void CWndSampleTabbedView::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepting the event stops it from travelling on to the parent widget.
    event->accept();
}
