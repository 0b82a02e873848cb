/*
 * Shows a converted PDF as a column of pages and hands the widget to the viewer through a handle
 * that outlives it if need be. LoadPdf opens the file, Extent gives the size of the column
 * unscaled, and SetLayout takes the rectangle to draw into and sets the scroll ranges. Painting
 * shifts the painter by the scroll bar values and calls Draw, which scales the column to the
 * rectangle and renders only pages touching the clip. Resizing, the context menu and the Cancel
 * button are passed to the owner.
 */
#include "view/previewer/ui/OleDocScrollView.h"

#include "platform/shell/gui/Execute.h"
#include "view/previewer/Viewers.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

COleDocScrollView::COleDocScrollView(COleDocViewer *owner)
    : m_owner(owner)
    , m_pdf(std::make_unique<QPdfDocument>())
{
    setObjectName(QStringLiteral("DocumentViewerWindow"));
    setProperty("fillsFrame", true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Mid);
    viewport()->setAutoFillBackground(true);
    // The note is a child of the viewport, so it lies over the pages and its size has to be kept
    // equal to the viewport's by placeNote.
    m_note = new QWidget(viewport());
    auto *layout = new QVBoxLayout(m_note);
    m_noteText = new QLabel(m_note);
    m_noteText->setAlignment(Qt::AlignCenter);
    m_noteText->setWordWrap(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_note);
    m_cancel->setObjectName(QStringLiteral("CancelConversion"));
    // This stretch and the one after the button share the spare height, which keeps text and
    // button in the middle.
    layout->addStretch();
    layout->addWidget(m_noteText);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_owner->CancelConversion(); });
    m_note->hide();
}

COleDocScrollView::~COleDocScrollView() = default;

bool COleDocScrollView::Create(QWidget *parent)
{
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(parent->rect());
    // setParent hides a widget even if it was visible before, so show() must come after it.
    show();
    return true;
}

void COleDocScrollView::ShowNote(const QString &text, bool cancellable)
{
    m_noteText->setText(text);
    m_cancel->setVisible(cancellable);
    placeNote();
    m_note->show();
    viewport()->update();
}

QString COleDocScrollView::NoteText() const
{
    // isVisible is also false while a parent is hidden, so the text reads as empty then too.
    return m_note->isVisible() ? m_noteText->text() : QString();
}

bool COleDocScrollView::LoadPdf(const QString &path)
{
    // Drops the old document and its pictures first. On failure the view is therefore left empty,
    // not showing the previous file. A file that opens without error but has no pages counts as a
    // failure.
    Unload();
    if (m_pdf->load(path) != QPdfDocument::Error::None || m_pdf->pageCount() <= 0) {
        m_pdf->close();
        return false;
    }
    m_note->hide();
    return true;
}

void COleDocScrollView::Unload()
{
    m_pdf->close();
    // Pictures are keyed by page number alone, so one kept from the old document would be shown
    // for the same page of the next if the sizes matched.
    m_pages.clear();
    m_layout = QRect();
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    m_note->hide();
    viewport()->update();
}

int COleDocScrollView::PageCount() const
{
    // Zero unless a document is fully loaded, which makes Extent empty and leaves paintEvent
    // nothing to draw.
    return m_pdf->status() == QPdfDocument::Status::Ready ? m_pdf->pageCount() : 0;
}

QSize COleDocScrollView::pageSize(int page) const
{
    // Points at the screen's resolution, as the page would be printed.
    const QSizeF points = m_pdf->pagePointSize(page);
    // A point is 1/72 inch. A page of 595 x 842 points at 96 dpi becomes 793 x 1123 pixels; 96
    // also stands in when the screen reports no resolution.
    const qreal dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return QSize(qRound(points.width() * dpi / 72), qRound(points.height() * dpi / 72));
}

// The widest page sets the width, and the gap is counted between pages only. Pages of 800 x 1000
// and 600 x 400 give 800 x 1408, that is 1000 + 8 + 400.
QSize COleDocScrollView::Extent() const
{
    const int n = PageCount();
    int width = 0, height = 0;
    for (int i = 0; i < n; ++i) {
        const QSize size = pageSize(i);
        width = std::max(width, size.width());
        height += size.height() + (i > 0 ? kPageGap : 0);
    }
    return QSize(width, height);
}

void COleDocScrollView::SetLayout(const QRect &rect, const QSize &scrollSize)
{
    m_layout = rect;
    // The range is what does not fit: a scroll height of 1408 in a viewport 600 high gives 0 to
    // 808. Content smaller than the viewport gives 0, never a negative range. The ranges hold for
    // the present viewport size only, so a resize calls for a new layout.
    horizontalScrollBar()->setRange(0, std::max(0, scrollSize.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, scrollSize.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    viewport()->update();
}

QImage COleDocScrollView::pageImage(int page, const QSize &size)
{
    auto it = m_pages.find(page);
    // A picture is reused only at exactly the same size. Another size renders the page again and
    // replaces the entry, so a page has at most one picture here.
    if (it != m_pages.end() && it->second.size() == size)
        return it->second;
    QImage image = m_pdf->render(page, size);
    m_pages[page] = image;
    return image;
}

void COleDocScrollView::Draw(QPainter *painter, const QRect &rect)
{
    const QSize extent = Extent();
    if (extent.isEmpty() || rect.isEmpty())
        return;
    // The scale comes from the width alone; the height of rect is only checked for being empty.
    // With an extent 800 wide and a rect 400 wide the scale is 0.5, and a page 600 wide is drawn
    // 300 wide, 50 from the left edge.
    const double scale = double(rect.width()) / extent.width();
    // The clip is given in the painter's own coordinates, after paintEvent's scroll shift, so it
    // can be compared directly with the page rectangles. It is empty when the painter has no clip,
    // and then every page is drawn.
    const QRect clip = painter->clipBoundingRect().toAlignedRect();
    int top = 0;
    for (int i = 0; i < PageCount(); ++i) {
        const QSize own = pageSize(i);
        const QRect place(rect.left() + int((extent.width() - own.width()) / 2.0 * scale),
            rect.top() + int(top * scale), std::max(1, int(own.width() * scale)),
            std::max(1, int(own.height() * scale)));
        // Advanced before the clip test, since a skipped page still takes up its room. top counts
        // unscaled pixels, so the gap shrinks and grows with the pages.
        top += own.height() + kPageGap;
        if (!clip.isEmpty() && !clip.intersects(place))
            continue;
        // The rendered picture may leave the page background transparent, so the white paper is
        // laid down first.
        painter->fillRect(place, Qt::white);
        painter->drawImage(place.topLeft(), pageImage(i, place.size()));
    }
}

void COleDocScrollView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // The event's rectangle is in viewport coordinates and must be set as clip before the painter
    // is shifted.
    painter.setClipRect(event->rect());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    if (PageCount() > 0)
        Draw(&painter, m_layout);
}

void COleDocScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    placeNote();
    // Comes last, when the viewport has its new size and the owner can measure it through
    // ClientSize.
    m_owner->LayOutAgain();
}

void COleDocScrollView::scrollContentsBy(int, int)
{
    // The distances are not needed, because paintEvent reads the bars' positions afresh.
    viewport()->update();
}

void COleDocScrollView::placeNote()
{
    m_note->setGeometry(viewport()->rect());
}

void COleDocScrollView::contextMenuEvent(QContextMenuEvent *event)
{
    // A menu opened from the keyboard has no mouse position to report, so the owner gets -1, -1 in
    // place of screen coordinates.
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    m_owner->ContextMenu(
        this, keyboard ? -1 : event->globalPos().x(), keyboard ? -1 : event->globalPos().y());
}

namespace {

// The viewer holds its window through this handle; the widget lives inside
// the frame, which may delete it first, and goes when the handle goes.
class DocumentWindowHandle final : public IDocumentWindow
{
public:
    explicit DocumentWindowHandle(COleDocViewer *owner)
        : m_window(new COleDocScrollView(owner))
    {
    }
    ~DocumentWindowHandle() override
    {
        if (m_window) {
            m_window->hide();
            // Deletion waits for the event loop, so the handle may go while one of the widget's
            // own events is still being handled; hiding takes effect at once.
            m_window->deleteLater();
        }
    }
    bool Create(QWidget *parent) override { return m_window && m_window->Create(parent); }
    bool HasWindow() const override { return m_window && m_window->parentWidget(); }
    void DestroyWindow() override
    {
        if (m_window) {
            m_window->hide();
            m_window->deleteLater();
        }
    }
    void ShowNote(const QString &text, bool cancellable) override
    {
        if (m_window)
            m_window->ShowNote(text, cancellable);
    }
    bool LoadPdf(const QString &path) override { return m_window && m_window->LoadPdf(path); }
    void Unload() override
    {
        if (m_window)
            m_window->Unload();
    }
    QSize Extent() const override { return m_window ? m_window->Extent() : QSize(); }
    QSize ClientSize() const override { return m_window ? m_window->ClientSize() : QSize(); }
    void SetLayout(const QRect &rect, const QSize &scrollSize) override
    {
        if (m_window)
            m_window->SetLayout(rect, scrollSize);
    }
    void Draw(QPainter *painter, const QRect &rect) override
    {
        if (m_window)
            m_window->Draw(painter, rect);
    }
    void Repaint() override
    {
        if (m_window)
            m_window->viewport()->update();
    }
    void Move(int x, int y, int width, int height) override
    {
        if (m_window)
            m_window->setGeometry(x, y, width, height);
    }
    bool OpenWithOwnProgram(const QString &path, pf::IUserPrompts *prompts) override
    {
        // Needs no widget, so it works even after the frame has deleted the window.
        return pf::shell::openWithDesktop(path, prompts);
    }

private:
    // Becomes null by itself when the frame deletes the widget, which is why the calls that use it
    // test it first.
    QPointer<COleDocScrollView> m_window;
};

} // namespace

std::unique_ptr<IDocumentWindow> makeDocumentWindow(COleDocViewer *owner)
{
    return std::make_unique<DocumentWindowHandle>(owner);
}
