/*
 * Shows a picture widget beside a tab strip inside a sunken frame, and can serve as a tab page.
 * Activate calls Create only until it has succeeded once, and later calls just show and enable the
 * page. Look, tab and size changes all end in RecalcLayout, which hands the picture to the strip
 * host.
 */
#include "desktop/looks/ui/Wnd_WEBSamplePage.h"

#include "desktop/looks/BuiltInPictures.h"
#include "desktop/looks/ui/Wnd_DIB.h"

#include <QPainter>

namespace {

constexpr int pictureId = 100;
constexpr int pictureMode = 4;

} // namespace

CWnd_WEBSamplePage::CWnd_WEBSamplePage(bool focusOnClick, QWidget *parent)
    : QFrame(parent)
    , m_bFocusOnClick(focusOnClick)
    , m_tabs(this)
{
}

bool CWnd_WEBSamplePage::Create(const QString &text, const QRect &rect, QWidget *parent, int id)
{
    setParent(parent);
    setObjectName(QString::number(id));
    setWindowTitle(text);
    // The client edge, no plain border.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setGeometry(rect);
    m_pPicture = new CWnd_DIB(this);
    // The 100 x 100 size is provisional, as the layout below receives the picture. On failure the
    // pointer is cleared and m_bCreated stays false, so a later Activate tries again.
    if (!m_pPicture->Create(BuiltInPictures::sampleWebPageId, pictureMode, QRect(0, 0, 100, 100), this, pictureId)) {
        delete m_pPicture;
        m_pPicture = nullptr;
        return false;
    }
    m_bCreated = true;
    show();
    RecalcLayout();
    return true;
}

bool CWnd_WEBSamplePage::Activate(QWidget *frame, int id)
{
    // The frame and id matter only while the page is not yet created; afterwards they are ignored.
    if (!m_bCreated && !Create(QString(), frame->rect(), frame, id))
        return false;
    m_bActive = true;
    setEnabled(true);
    show();
    return true;
}

bool CWnd_WEBSamplePage::Deactivate(bool destroy)
{
    m_bActive = false;
    if (destroy) {
        // Deletion waits for the event loop, so a handler still running on this page can finish.
        deleteLater();
        return true;
    }
    hide();
    setEnabled(false);
    return true;
}

void CWnd_WEBSamplePage::SetTabLook(const CBackgroundSettings &settings)
{
    m_tabs.SetTabLook(settings);
    RecalcLayout();
}

void CWnd_WEBSamplePage::ShowTabs(bool show)
{
    m_tabs.ShowTabs(show);
    RecalcLayout();
}

int CWnd_WEBSamplePage::AddSampleTab(const QString &text, const QString &toolTip, const QIcon &image, int imageData)
{
    const int index = m_tabs.AddSampleTab(text, toolTip, image, imageData);
    RecalcLayout();
    return index;
}

void CWnd_WEBSamplePage::RecalcLayout()
{
    // The picture is null until Create makes it, which Layout accepts.
    m_tabs.Layout(m_pPicture);
}

void CWnd_WEBSamplePage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    m_tabs.PaintBand(p);
    // The painter must end here because the base class opens its own on the same widget. The frame
    // comes last so that the fill and band don't cover its edge.
    p.end();
    QFrame::paintEvent(event);
}

void CWnd_WEBSamplePage::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    RecalcLayout();
}

void CWnd_WEBSamplePage::mousePressEvent(QMouseEvent *event)
{
    if (m_bFocusOnClick)
        setFocus(Qt::MouseFocusReason);
    QFrame::mousePressEvent(event);
}
