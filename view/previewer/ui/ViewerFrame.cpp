#include "view/previewer/ui/ViewerFrame.h"

#include "platform/shell/StatusWindow.h"
#include "view/previewer/Previewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>

#include <cstring>

namespace {

// The icon of a status part's role.
QIcon iconFor(const QString &role)
{
    QStyle *style = QApplication::style();
    if (role == QLatin1String("padlock"))
        return QIcon::fromTheme(
            QStringLiteral("security-high"), style->standardIcon(QStyle::SP_DialogApplyButton));
    if (role.startsWith(QLatin1String("busy:")))
        return style->standardIcon(QStyle::SP_BrowserReload);
    if (role == QLatin1String("zone:0"))
        return style->standardIcon(QStyle::SP_ComputerIcon);
    if (role.startsWith(QLatin1String("zone:")))
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    return style->standardIcon(QStyle::SP_FileIcon);
}

// The host's status bar as parts: one label a part, sized by right edges.
class StatusBarParts final : public IPreviewerStatusBar
{
public:
    explicit StatusBarParts(QStatusBar *bar)
        : m_bar(bar)
    {
    }
    ~StatusBarParts() override { clear(); }
    void SetSimple(bool) override { }
    void SetParts(const std::vector<int> &edges) override
    {
        clear();
        if (!m_bar)
            return;
        int left = 0;
        for (int edge : edges) {
            auto *label = new QLabel(m_bar);
            label->setObjectName(QStringLiteral("PreviewerStatusPart%1").arg(m_labels.size()));
            if (edge >= 0) {
                label->setFixedWidth(std::max(0, edge - left));
                left = edge;
                m_bar->addWidget(label);
            } else {
                m_bar->addWidget(label, 1);
            }
            label->show();
            m_labels.push_back(label);
        }
    }
    void SetText(int part, const QString &text) override
    {
        if (QLabel *label = at(part))
            label->setText(text);
    }
    void SetIcon(int part, const QString &role) override
    {
        QLabel *label = at(part);
        if (!label)
            return;
        auto *icon = label->findChild<QLabel *>(QStringLiteral("PreviewerStatusIcon"));
        if (role.isEmpty()) {
            delete icon;
            label->setIndent(-1);
            label->setProperty("vrIcon", QString());
            return;
        }
        if (!icon) {
            icon = new QLabel(label);
            icon->setObjectName(QStringLiteral("PreviewerStatusIcon"));
        }
        icon->setPixmap(iconFor(role).pixmap(16, 16));
        icon->setGeometry(2, std::max(0, (label->height() - 16) / 2), 16, 16);
        icon->show();
        label->setIndent(20);
        label->setProperty("vrIcon", role);
    }
    void SetPartWidget(int part, QWidget *widget) override
    {
        QLabel *label = at(part);
        if (!label || !widget)
            return;
        widget->setParent(label);
        widget->setGeometry(label->rect().adjusted(1, 1, -1, -1));
        widget->show();
    }

private:
    QLabel *at(int part) const
    {
        return part >= 0 && part < int(m_labels.size()) ? m_labels[size_t(part)].data() : nullptr;
    }
    void clear()
    {
        for (QPointer<QLabel> &label : m_labels) {
            if (label) {
                // A widget its owner placed in a part outlives the part.
                for (QWidget *child : label->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    if (child->objectName() != QLatin1String("PreviewerStatusIcon")) {
                        child->hide();
                        child->setParent(nullptr);
                    }
                }
                if (m_bar)
                    m_bar->removeWidget(label);
                delete label.data();
            }
        }
        m_labels.clear();
    }
    QPointer<QStatusBar> m_bar;
    std::vector<QPointer<QLabel>> m_labels;
};

// A status window of the host's (a sink carried by the window, as the
// desktop's status bars are): parts, texts, icons and part widgets go
// through it; a part widget placed there is taken back when the bar goes.
class StatusWindowParts final : public IPreviewerStatusBar
{
public:
    StatusWindowParts(QWidget *window, pf::shell::IBrowserStatusBar *sink)
        : m_window(window)
        , m_sink(sink)
    {
    }
    ~StatusWindowParts() override { takeWidgetsBack(); }
    void SetSimple(bool simple) override
    {
        if (auto *s = sink())
            s->setSimple(simple);
    }
    void SetParts(const std::vector<int> &edges) override
    {
        auto *s = sink();
        if (!s)
            return;
        takeWidgetsBack();
        s->setParts(QList<int>(edges.begin(), edges.end()));
        for (int i = 0; i < int(edges.size()); ++i)
            s->setIcon(i, QIcon());
    }
    void SetText(int part, const QString &text) override
    {
        if (auto *s = sink())
            s->setText(part, text);
    }
    void SetIcon(int part, const QString &role) override
    {
        if (auto *s = sink())
            s->setIcon(part, role.isEmpty() ? QIcon() : iconFor(role));
    }
    void SetPartWidget(int part, QWidget *widget) override
    {
        auto *s = sink();
        if (!s)
            return;
        s->setPartWidget(part, widget);
        m_widgetParts.removeAll(part);
        if (widget)
            m_widgetParts.append(part);
    }

private:
    // Null once the window or its sink went.
    pf::shell::IBrowserStatusBar *sink() const
    {
        return m_window && pf::shell::statusWindowSink(m_window) == m_sink ? m_sink : nullptr;
    }
    void takeWidgetsBack()
    {
        if (auto *s = sink())
            for (int part : m_widgetParts)
                s->setPartWidget(part, nullptr);
        m_widgetParts.clear();
    }

    QPointer<QWidget> m_window;
    pf::shell::IBrowserStatusBar *m_sink;
    QList<int> m_widgetParts;
};

} // namespace

CViewerFrame::CViewerFrame(CPreviewer *previewer)
    : m_previewer(previewer)
{
    setObjectName(QStringLiteral("VrViewFrameWnd"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
}

CViewerFrame::~CViewerFrame()
{
    m_statusBar.reset();
    releasePreviewer();
}

void CViewerFrame::releasePreviewer()
{
    CPreviewer *previewer = m_previewer;
    m_previewer = nullptr;
    if (!previewer)
        return;
    previewer->FrameGone();
    m_reference.reset();
}

bool CViewerFrame::CreateWindow(
    pf::u32, pf::u32, int x, int y, int width, int height, QWidget *parent, int id)
{
    if (!parent)
        return false;
    setParent(parent);
    setProperty("controlId", id);
    setGeometry(x, y, std::max(0, width), std::max(0, height));
    m_created = true;
    if (!m_reference && m_previewer)
        m_reference = pf::ComPtr<IPreviewer>(static_cast<IPreviewer *>(m_previewer));
    RecalcLayout();
    return true;
}

void CViewerFrame::MoveWindow(int x, int y, int width, int height)
{
    setGeometry(x, y, std::max(0, width), std::max(0, height));
}

QWidget *CViewerFrame::SetParentWidget(QWidget *parent)
{
    QWidget *old = parentWidget();
    const bool shown = isVisible();
    setParent(parent);
    if (shown)
        show();
    return old;
}

void CViewerFrame::AttachStatusBar(QWidget *bar)
{
    m_statusBar.reset();
    if (pf::shell::IBrowserStatusBar *sink = pf::shell::statusWindowSink(bar))
        m_statusBar = std::make_unique<StatusWindowParts>(bar, sink);
    else if (auto *status = qobject_cast<QStatusBar *>(bar))
        m_statusBar = std::make_unique<StatusBarParts>(status);
}

void CViewerFrame::PreviewerGone()
{
    m_previewer = nullptr;
    // The previewer's own last reference went, so the frame's is spent
    // already: let go of it without a second release. The window closes soon.
    (void)m_reference.detach();
    QMetaObject::invokeMethod(
        this, [this] { deleteLater(); }, Qt::QueuedConnection);
}

void CViewerFrame::PostClose()
{
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void CViewerFrame::SetMessage(const QString &text, bool withIcon, const QString &iconPath)
{
    m_text = text;
    // Drawn, not a label: screen readers get it from the description.
    setAccessibleDescription(text);
    m_icon = QIcon();
    if (withIcon && !iconPath.isEmpty()) {
        static QFileIconProvider provider;
        m_icon = provider.icon(QFileInfo(iconPath));
    }
    if (isVisible())
        repaint();
    else if (!text.isEmpty() && m_created)
        show();
    RecalcLayout();
}

bool CViewerFrame::HasMessage() const
{
    return !m_text.isEmpty() || !m_icon.isNull();
}

void CViewerFrame::ShowFrame(bool show)
{
    if (!m_created)
        return;
    setVisible(show);
}

void CViewerFrame::RecalcLayout()
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    // The current viewer's window fills the frame.
    for (QObject *child : children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && w->property("fillsFrame").toBool())
            w->setGeometry(rect());
    }
    m_inLayout = false;
}

void CViewerFrame::PostShowAddress(const QString &address)
{
    QMetaObject::invokeMethod(
        this,
        [this, copy = address] {
            if (m_previewer)
                m_previewer->ShowPostedAddress(copy);
        },
        Qt::QueuedConnection);
}

void CViewerFrame::reportAddress(const QString &text)
{
    QMetaObject::invokeMethod(
        this,
        [this, copy = text] {
            if (m_previewer)
                m_previewer->ReportAddress(copy);
        },
        Qt::QueuedConnection);
}

int CViewerFrame::queryText(char *buffer, int chars)
{
    return m_previewer ? m_previewer->QueryFrameText(buffer, chars) : 0;
}

void CViewerFrame::ScreenOrigin(int *x, int *y) const
{
    const QPoint p = mapToGlobal(QPoint(0, 0));
    *x = p.x();
    *y = p.y();
}

void CViewerFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!HasMessage()) {
        if (!m_previewer || !m_previewer->currentViewer())
            painter.fillRect(rect(), palette().base());
        return;
    }
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    int top = height() / 2;
    if (!m_icon.isNull()) {
        const int size = style()->pixelMetric(QStyle::PM_LargeIconSize);
        const int iconTop = (height() - size) / 2;
        m_icon.paint(&painter, QRect((width() - size) / 2, iconTop, size, size));
        top = iconTop + size;
    }
    painter.drawText(
        QRect(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text);
}

void CViewerFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (QWidget *recorder
        = findChild<QWidget *>(QStringLiteral("VV_RecorderView"), Qt::FindDirectChildrenOnly)) {
        recorder->setGeometry(rect());
        return;
    }
    RecalcLayout();
    if (!m_previewer || !m_previewer->currentViewer())
        update();
}

void CViewerFrame::contextMenuEvent(QContextMenuEvent *event)
{
    CContentViewer *viewer = m_previewer ? m_previewer->currentViewer() : nullptr;
    if (!viewer)
        return;
    int x = event->globalPos().x(), y = event->globalPos().y();
    if (event->reason() == QContextMenuEvent::Keyboard)
        x = y = -1;
    viewer->ContextMenu(this, x, y);
}

void CViewerFrame::closeEvent(QCloseEvent *event)
{
    // The system close: no viewers, no associations; the previewer lives on.
    if (m_previewer)
        m_previewer->FrameClosing();
    event->accept();
    releasePreviewer();
    deleteLater();
}
