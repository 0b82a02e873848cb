/*
 * Hosts a splitter pane's window in a top-level tool window below a caption label, and keeps the
 * pane's floatRect current as the frame moves or resizes. Create takes the window from the
 * splitter and places the frame; Redock only asks the splitter to dock, and the splitter does the
 * rest. An end without detach() runs through the destructor, which has the splitter remove the
 * pane. The splitter's frameOf(cell) must name this frame before a rectangle is stored or a pane
 * removed.
 */
#include "desktop/controls/CtrlSplitterFrame.h"

#include "desktop/controls/CtrlSplitter.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

// The frame menu's Redock command.
static constexpr int kRedockCommand = 57344;

CCtrlSplitterFrame::CCtrlSplitterFrame(CCtrlSplitter *splitter, int cell)
    : QWidget(splitter, Qt::Tool)
    , m_splitter(splitter)
    , m_cell(cell)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_strip = new QLabel(this);
    m_strip->setObjectName(QStringLiteral("caption"));
    m_strip->setAutoFillBackground(true);
    m_strip->setContentsMargins(4, 2, 4, 2);
    QPalette pal = m_strip->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    m_strip->setPalette(pal);
    // The label receives the double click itself, so the frame has to filter its events to see it.
    m_strip->installEventFilter(this);
    layout->addWidget(m_strip);
}

CCtrlSplitterFrame::~CCtrlSplitterFrame()
{
    // Closed in any way but docking: the pane goes with its window.
    if (!m_detached && m_splitter) {
        CCtrlSplitter *s = m_splitter;
        m_detached = true;
        // The cell is row * 2 + column, so cell 3 is row 1, column 1. A frame that the splitter no
        // longer lists for the cell must not take the pane there with it.
        if (s->frameOf(m_cell) == this)
            s->RemovePane(m_cell / 2, m_cell % 2, true);
    }
}

bool CCtrlSplitterFrame::Create()
{
    if (!m_splitter || !m_splitter->panes[m_cell])
        return false;
    setPaneWindow(m_splitter->GetPane(m_cell / 2, m_cell % 2));
    updateTitle();
    SplitterPane &pane = *m_splitter->panes[m_cell];
    if (pane.floatRect.isEmpty()) {
        // Over the pane's cell, by the stored bar positions.
        WinRect r = m_splitter->GetPaneRect(m_cell);
        if (r.isEmpty())
            r = m_splitter->paneArea();
        // Border minus margin at the left and top, the reverse at the right and bottom: with a
        // margin of 4 and a border of 1 the rectangle grows by 3 on each side.
        r = r.adjusted(m_splitter->PaneBorderX - m_splitter->MarginX,
            m_splitter->PaneBorderY - m_splitter->MarginY, m_splitter->MarginX - m_splitter->PaneBorderX,
            m_splitter->MarginY - m_splitter->PaneBorderY);
        const QPoint tl = m_splitter->mapClientToGlobal(QPoint(r.left, r.top));
        resize(std::max(80, r.width()), std::max(60, r.height()));
        move(tl);
    } else {
        // A placement request; the window manager may place it elsewhere.
        setGeometry(pane.floatRect.toQRect());
    }
    show();
    storeRect();
    return true;
}

void CCtrlSplitterFrame::setPaneWindow(QWidget *window)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // The former window only leaves the layout; it is not reparented here.
    if (m_pane && m_pane != window)
        layout->removeWidget(m_pane);
    m_pane = window;
    if (window) {
        window->setParent(this);
        layout->addWidget(window, 1);
        window->show();
    }
}

void CCtrlSplitterFrame::updateTitle()
{
    QString parentText;
    if (m_splitter && m_splitter->parentWidget())
        parentText = m_splitter->parentWidget()->window()->windowTitle();
    const QString pane = m_pane ? m_pane->windowTitle() : QString();
    setWindowTitle(parentText + QLatin1Char('\\') + pane);
    m_strip->setText(pane);
}

void CCtrlSplitterFrame::Redock()
{
    if (!m_splitter)
        return;
    if (isMinimized() || isMaximized())
        showNormal();
    // Docking destroys this frame when the owner agrees; a refusal keeps
    // the pane floating here.
    m_splitter->Dock(m_cell);
}

void CCtrlSplitterFrame::storeRect()
{
    // Until the splitter lists this frame for the cell, move and resize events leave the stored
    // rectangle alone.
    if (m_splitter && m_splitter->panes[m_cell] && m_splitter->frameOf(m_cell) == this)
        m_splitter->panes[m_cell]->floatRect = WinRect::fromQRect(frameGeometry());
}

void CCtrlSplitterFrame::moveEvent(QMoveEvent *)
{
    storeRect();
}

void CCtrlSplitterFrame::resizeEvent(QResizeEvent *)
{
    storeRect();
}

void CCtrlSplitterFrame::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The deferred delete lets the close event finish first; the destructor then closes the pane.
    deleteLater();
}

void CCtrlSplitterFrame::contextMenuEvent(QContextMenuEvent *event)
{
    // The owner may take the menu over.
    if (m_splitter && m_splitter->notify(SplitterNotify::frameContextMenu, m_cell, event->globalPos()) != 0)
        return;
    QMenu menu(this);
    QAction *redock = menu.addAction(QStringLiteral("Redock"));
    redock->setObjectName(QString::number(kRedockCommand));
    if (menu.exec(event->globalPos()) == redock)
        Redock();
}

bool CCtrlSplitterFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip && event->type() == QEvent::MouseButtonDblClick) {
        Redock();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
