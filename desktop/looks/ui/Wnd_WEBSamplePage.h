#pragma once
// The skin preview's stand-in for a panel's PreView pane with its page bar:
// a web page picture beside a tab strip laid out and banded as the skin's
// page-bar look asks. As a tab page it is made on first activation.

#include "desktop/looks/ui/SampleTabHost.h"

#include <QFrame>

class CWnd_DIB;

class CWnd_WEBSamplePage : public QFrame
{
    Q_OBJECT
public:
    explicit CWnd_WEBSamplePage(bool focusOnClick, QWidget *parent = nullptr);

    bool Create(const QString &text, const QRect &rect, QWidget *parent, int id);

    // Tab-page operations: made under frame on first use, then shown and
    // enabled; deactivating hides and disables it, or destroys it.
    bool Activate(QWidget *frame, int id);
    bool Deactivate(bool destroy);
    bool isActivePage() const { return m_bActive; }

    void SetTabLook(const CBackgroundSettings &settings);
    void ShowTabs(bool show);
    int AddSampleTab(const QString &text, const QString &toolTip, const QIcon &image, int imageData);
    CWnd_DIB *picture() const { return m_pPicture; }
    CSampleTabHost &tabs() { return m_tabs; }
    void RecalcLayout();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_bFocusOnClick;
    bool m_bActive = false;
    bool m_bCreated = false;
    CSampleTabHost m_tabs;
    CWnd_DIB *m_pPicture = nullptr;
};
