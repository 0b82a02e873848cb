#pragma once
// The skin preview's stand-in for a panel's list pane with its filter bar:
// a content window (the sample list the preview puts in) beside a tab
// strip laid out and banded as the skin's filter-bar look asks.

#include "desktop/looks/ui/SampleTabHost.h"

#include <QWidget>

class CWndSampleTabbedView : public QWidget
{
    Q_OBJECT
public:
    explicit CWndSampleTabbedView(QWidget *parent = nullptr);

    // Made hidden, 10 x 10, with that control id.
    bool Create(QWidget *parent, int id);

    void SetTabLook(const CBackgroundSettings &settings);
    void ShowTabs(bool show);
    int AddSampleTab(const QString &text, const QString &toolTip, const QIcon &image, int imageData);
    void SetContent(QWidget *content);
    QWidget *content() const { return m_pContent; }
    CSampleTabHost &tabs() { return m_tabs; }
    void RecalcLayout() { m_tabs.Layout(m_pContent); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CSampleTabHost m_tabs;
    QWidget *m_pContent = nullptr;
};
