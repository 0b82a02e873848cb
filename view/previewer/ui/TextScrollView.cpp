/*
 * Draws the loaded lines of a CTextViewer and keeps the scroll bars matched to them. Layout
 * measures the text through the owner and sets the ranges; paintEvent then uses the cached
 * character and line sizes to place the rows that a clip touches. Lines, font and metrics stay
 * with the owner, so Layout has to run again when they change. A resize runs it by itself.
 */
#include "view/previewer/ui/TextScrollView.h"

#include "platform/ui/ModalResponder.h"
#include "view/previewer/Viewers.h"

#include <QContextMenuEvent>
#include <QFontDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>

CTextScrollView::CTextScrollView(CTextViewer *owner)
    : m_owner(owner)
{
    setObjectName(QStringLiteral("TextViewerWindow"));
    setProperty("fillsFrame", true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Base);
}

bool CTextScrollView::Create(QWidget *parent)
{
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(parent->rect());
    show();
    return true;
}

void CTextScrollView::Layout()
{
    CTextMetrics *metrics = m_owner->metrics();
    int widest = 0;
    if (metrics) {
        metrics->GetCharSize(false, &m_charWidth, &m_lineHeight);
        metrics->GetTextExtent(&widest, nullptr);
    }
    // visibleLines divides by the line height, so it is kept at 1 or more even without metrics.
    // Ten lines of 16 pixels in a 100 pixel viewport give a vertical range of 0 to 60.
    m_lineHeight = std::max(1, m_lineHeight);
    m_charWidth = std::max(1, m_charWidth);
    const int lines = int(m_owner->lines().size());
    int longest = 0;
    for (const QString &line : m_owner->lines())
        longest = std::max(longest, int(line.size()));
    const int width = std::max(widest, longest * m_charWidth);
    const int height = lines * m_lineHeight;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setSingleStep(m_charWidth);
    verticalScrollBar()->setSingleStep(m_lineHeight);
    horizontalScrollBar()->setPageStep(viewport()->width());
    // A page is one line short of the viewport, so one line stays in sight as a guide for the
    // reader. A viewport lower than two lines still moves by a full line.
    verticalScrollBar()->setPageStep(std::max(m_lineHeight, viewport()->height() - m_lineHeight));
    viewport()->setFont(m_owner->font());
}

bool CTextScrollView::ChooseFont(QFont *font)
{
    QFontDialog dialog(this);
    dialog.setCurrentFont(*font);
    const bool ok = pf::ui::execModal(&dialog) == QDialog::Accepted;
    if (ok)
        *font = dialog.selectedFont();
    return ok;
}

// With 16 pixel lines, a scroll value of 40 and a clip from 0 with height 100, first is 40 / 16 =
// 2 and last is 2 + 6 + 1 = 9; the extra line covers rows cut at the edges. Both come out as 0
// when there are no lines, so the caller has to check for that.
void CTextScrollView::visibleLines(const QRect &clip, int *first, int *last) const
{
    const int top = clip.top() + verticalScrollBar()->value();
    const int count = int(m_owner->lines().size());
    *first = std::min(std::abs(top / m_lineHeight), std::max(0, count - 1));
    *last = std::min(*first + std::abs(clip.height()) / m_lineHeight + 1, std::max(0, count - 1));
}

void CTextScrollView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().base());
    const QStringList &lines = m_owner->lines();
    if (lines.isEmpty())
        return;
    painter.setFont(m_owner->font());
    painter.setPen(palette().text().color());
    int first = 0, last = 0;
    visibleLines(event->rect(), &first, &last);
    QTextOption option;
    option.setTabStopDistance(8.0 * m_charWidth);
    option.setWrapMode(QTextOption::NoWrap);
    const int x = -horizontalScrollBar()->value();
    const int y0 = -verticalScrollBar()->value();
    for (int i = first; i <= last && i < int(lines.size()); ++i) {
        const QRectF row(x, y0 + i * m_lineHeight, 1e6, m_lineHeight);
        painter.drawText(row, lines[i], option);
    }
}

void CTextScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Layout();
}

void CTextScrollView::contextMenuEvent(QContextMenuEvent *event)
{
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    // A menu opened from the keyboard has no mouse position, so the owner gets -1, -1.
    m_owner->ContextMenu(
        this, keyboard ? -1 : event->globalPos().x(), keyboard ? -1 : event->globalPos().y());
}
