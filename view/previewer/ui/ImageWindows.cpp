/*
 * Shows a decoded picture in a splitter, with numbered thumbnails on the left and the picture on
 * the right. The splitter keeps the path, type code and mode, and passes loads, frame choices,
 * zoom and transforms to its panes. Mode 0 shows the picture only, 1 the thumbnails only, 2 both,
 * and 3 plays the frames in the image pane. Playing reads the frames held by the thumbnails pane,
 * so that pane must be loaded before the animation starts. Create makes the panes and has to
 * succeed before anything that uses them. Both panes draw through PaintInto, which serves the
 * screen and the splitter's Paint alike.
 */
#include "view/previewer/ui/ImageWindows.h"

#include "view/previewer/Viewers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <QTransform>

namespace {

// Room below the last cell for its number, counted into the scroll height so the caption can be
// scrolled into view.
constexpr int kCaptionGap = 40;
constexpr int kModeAnimate = 3;

// The GIF's transparent colour fills behind a picture, else the window colour.
QColor fillColour(const DecodedFrame &frame, int typeCode, const QColor &window)
{
    if (typeCode == 2 && frame.transparentIndex != -1)
        return QColor::fromRgb(frame.transparentColour);
    return window;
}

// Tied to a scope so that each return from a load takes its wait cursor off Qt's override stack
// again.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// --- thumbnails pane ----------------------------------------------------------

CViewXImg1::CViewXImg1(CViewXImgSplitter *splitter)
    : m_splitter(splitter)
{
    setObjectName(QStringLiteral("ThumbnailsPane"));
    setFrameShape(QFrame::NoFrame);
    // paintEvent covers the whole viewport from its buffer, so a background fill beforehand would
    // be wasted.
    viewport()->setAutoFillBackground(false);
}

bool CViewXImg1::LoadFile(const QString &path, int typeCode)
{
    // The path alone decides, ignoring case; a different type code for the same path does not
    // reload.
    if (!m_path.isEmpty() && path.compare(m_path, Qt::CaseInsensitive) == 0)
        return true;
    m_frames.clear();
    m_current = 0;
    verticalScrollBar()->setRange(0, 0);
    if (!image_decoder::loadFrames(path, typeCode, &m_frames)) {
        m_frames.clear();
        // A picture that cannot be decoded is one empty picture, as the image
        // pane shows it; only a frame of a file of several frames fails.
        DecodedInfo info;
        if (image_decoder::readInfo(path, typeCode, &info) && info.frameCount >= 2) {
            // With no path kept, the next call for this file tries to decode it again.
            m_path.clear();
            return false;
        }
        // The empty frame still gets a cell with number 1. The path is kept below, so the file is
        // not decoded again on the next call.
        m_frames.emplace_back();
    }
    m_path = path;
    m_typeCode = typeCode;
    viewport()->update();
    return true;
}

void CViewXImg1::SetCurrent(int index)
{
    // The index is not checked; one outside the frames simply leaves no cell marked.
    m_current = index;
    viewport()->update();
}

void CViewXImg1::PaintInto(QPainter *painter, const QSize &size)
{
    const QColor window = palette().base().color();
    painter->fillRect(QRect(QPoint(), size), window);
    const QColor frameColour = palette().windowText().color();
    // The first frame's colour serves all cells. It is painted under each picture and shows
    // through its transparent pixels.
    const QColor fill = m_frames.empty() ? window : fillColour(m_frames.front(), m_typeCode, window);
    for (int i = 0; i < int(m_frames.size()); ++i) {
        const QRect cell = thumbnailCell(i, size.width());
        if (i == m_current) {
            painter->setPen(QPen(frameColour, 2));
            painter->drawRect(cell.adjusted(-5, -5, 5, 5));
        }
        const QImage &image = m_frames[size_t(i)].image;
        const QRect picture = thumbnailPicture(image.size(), cell);
        painter->fillRect(picture, fill);
        painter->drawImage(picture, image);
        painter->setPen(QPen(frameColour, 1));
        painter->drawRect(cell.adjusted(-1, -1, 1, 1));
        painter->drawText(QPoint(cell.left() - 1, cell.bottom() + 5 + painter->fontMetrics().ascent()),
            QString::number(i + 1));
    }
}

void CViewXImg1::paintEvent(QPaintEvent *)
{
    const int width = viewport()->width();
    // Cell positions depend on the viewport's width, so the scroll range is worked out anew at
    // each paint. With a bottom of 900 and a viewport 400 high, the range is 0 to 500.
    const int bottom
        = m_frames.empty() ? 0 : thumbnailCell(int(m_frames.size()) - 1, width).bottom() + 1 + kCaptionGap;
    verticalScrollBar()->setRange(0, std::max(0, bottom - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Drawn off screen and copied in one go, against flicker. A new QImage has undefined pixels;
    // PaintInto's first fill covers them, because it is given the full content height and not just
    // the visible part.
    QImage buffer(viewport()->size(), QImage::Format_RGB32);
    {
        QPainter p(&buffer);
        p.translate(0, -verticalScrollBar()->value());
        PaintInto(&p, QSize(width, std::max(bottom, viewport()->height())));
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, buffer);
}

void CViewXImg1::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cells are laid out in content coordinates, so the scroll offset is added to the viewport
    // position. The hit area grows by one pixel to take in the drawn border.
    const QPoint at = event->position().toPoint() + QPoint(0, verticalScrollBar()->value());
    for (int i = 0; i < int(m_frames.size()); ++i) {
        if (thumbnailCell(i, viewport()->width()).adjusted(-1, -1, 1, 1).contains(at)) {
            // Through the splitter the image pane follows the choice; without one only the mark
            // moves.
            if (m_splitter)
                m_splitter->SelectFrame(i);
            else
                SetCurrent(i);
            return;
        }
    }
}

void CViewXImg1::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_splitter && m_splitter->owner())
        m_splitter->owner()->ContextMenu(this, event->globalPos().x(), event->globalPos().y());
}

// --- image pane ---------------------------------------------------------------

CViewXImg2::CViewXImg2(CViewXImgSplitter *splitter)
    : m_splitter(splitter)
{
    setObjectName(QStringLiteral("ImagePane"));
    setFrameShape(QFrame::NoFrame);
}

// Returns true on every path: a file that fails to decode becomes an empty picture. The first
// frame is shown, and the zoom is kept from the picture before.
bool CViewXImg2::LoadFile(const QString &path, int typeCode)
{
    if (!m_path.isEmpty() && path.compare(m_path, Qt::CaseInsensitive) == 0)
        return true;
    // Ends playing and drops the canvas of the former picture; StartAnimation has to be called
    // again to play the new one.
    StopAnimation();
    m_image = QImage();
    DecodedFrame frame;
    DecodedInfo info;
    if (!image_decoder::readInfo(path, typeCode, &info)
        || !image_decoder::loadFrame(path, typeCode, 0, &frame)) {
        // A picture that cannot be decoded is shown as an empty one.
        frame = DecodedFrame();
        info = DecodedInfo();
    }
    m_frame = frame;
    m_image = frame.image;
    m_info = info;
    m_currentFrame = 0;
    m_path = path;
    m_typeCode = typeCode;
    m_frameCount = info.frameCount;
    updateScrollSize();
    // In animate mode the repaint is left to StartAnimation and the timer.
    if (!m_splitter || m_splitter->Mode() != kModeAnimate)
        viewport()->update();
    return true;
}

void CViewXImg2::ShowFrame(int index)
{
    if (index < 0 || index >= m_frameCount)
        return;
    DecodedFrame frame;
    // Decodes the frame from the file again, so a rotation or flip made before is lost. On failure
    // the former frame stays on show.
    if (!image_decoder::loadFrame(m_path, m_typeCode, index, &frame))
        return;
    m_frame = frame;
    m_image = frame.image;
    m_currentFrame = index;
    updateScrollSize();
    viewport()->update();
}

void CViewXImg2::SetZoom(float zoom)
{
    m_zoom = zoom;
    updateScrollSize();
    viewport()->update();
}

void CViewXImg2::Transform(int command)
{
    // Changes only m_image, in memory; m_frame and the file stay as decoded. Commands add up, so
    // 111 twice turns the picture by 180 degrees.
    if (m_image.isNull())
        return;
    switch (command) {
    // 111 turns counter-clockwise and 112 clockwise, 113 swaps top and bottom, 114 left and right.
    case 111:
        m_image = m_image.transformed(QTransform().rotate(-90));
        break;
    case 112:
        m_image = m_image.transformed(QTransform().rotate(90));
        break;
    case 113:
        m_image = m_image.mirrored(false, true);
        break;
    case 114:
        m_image = m_image.mirrored(true, false);
        break;
    default:
        return;
    }
    updateScrollSize();
    viewport()->update();
}

void CViewXImg2::StartAnimation()
{
    if (m_image.isNull() || !m_splitter || m_splitter->thumbnails()->frames().empty())
        return;
    m_shown = 0;
    // No previous frame tells PaintInto to make a new canvas and clear all of it.
    m_previous = -1;
    m_counter = 0;
    m_delay = m_splitter->thumbnails()->frames().front().delay;
    // Delays are in hundredths of a second and the timer takes milliseconds: 5 gives 50 ms, and 0
    // is raised to 1 ms.
    m_animation.start(std::max(1, m_delay * 10), this);
    updateScrollSize();
    viewport()->update();
}

void CViewXImg2::StopAnimation()
{
    // Does nothing unless playing, so it can be called freely. Setting m_shown to -1 sends
    // PaintInto back to the still picture.
    if (m_shown >= 0 || m_animation.isActive()) {
        m_animation.stop();
        m_shown = -1;
        m_previous = -1;
        m_canvas = QImage();
        viewport()->update();
    }
}

void CViewXImg2::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_animation.timerId() || !m_splitter)
        return;
    const auto &frames = m_splitter->thumbnails()->frames();
    if (frames.empty()) {
        StopAnimation();
        return;
    }
    m_previous = m_shown;
    m_shown = m_counter % int(frames.size());
    const DecodedFrame &now = frames[size_t(m_shown)];
    const int before = m_previous >= 0 ? frames[size_t(m_previous)].delay : m_frame.delay;
    // The timer repeats by itself, so it is restarted only when the delay changes. With delays 10,
    // 10 and 50, frame 1 keeps the 100 ms timer and frame 2 restarts it at 500 ms.
    if (now.delay != before) {
        m_delay = now.delay;
        m_animation.start(std::max(1, m_delay * 10), this);
    }
    // Chooses what PaintInto clears before it draws the new frame. On the return to frame 0 that
    // is frame 0's own area; after a frame with disposal 2 it is that frame's area. Otherwise
    // nothing is cleared and the frame is drawn over what is there.
    if (m_previous < 0)
        m_dirty = QRect(QPoint(), viewport()->size().expandedTo(m_info.canvas));
    else if (m_counter == 0)
        m_dirty = QRect(now.offset, now.image.size());
    else if (frames[size_t(m_previous)].disposal == 2)
        m_dirty = QRect(frames[size_t(m_previous)].offset, frames[size_t(m_previous)].image.size());
    else
        m_dirty = QRect();
    // Advanced last, because the test for frame 0 above needs the index of the frame now being
    // shown.
    m_counter = (m_counter + 1) % int(frames.size());
    viewport()->update();
}

QColor CViewXImg2::transparentColour() const
{
    return fillColour(m_frame, m_typeCode, palette().base().color());
}

void CViewXImg2::updateScrollSize()
{
    // Must run again whenever the image, zoom, mode or viewport size changes. An 800 by 600
    // picture at zoom 1.5 is 1200 by 900; in a 1000 by 700 viewport both ranges become 0 to 200.
    // Zoom 0 fits the picture to the window and needs no scrolling. Animation uses the full
    // canvas, since a single frame may be smaller.
    QSize size;
    if (m_splitter && m_splitter->Mode() == kModeAnimate)
        size = m_info.canvas;
    else if (m_zoom == 0.0f)
        size = QSize();
    else
        size = QSize(int(m_image.width() * m_zoom), int(m_image.height() * m_zoom));
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void CViewXImg2::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollSize();
}

void CViewXImg2::PaintInto(QPainter *painter, const QSize &client)
{
    const QColor window = palette().base().color();
    if (m_image.isNull()) {
        painter->fillRect(QRect(QPoint(), client), window);
        return;
    }
    if (m_splitter && m_splitter->Mode() == kModeAnimate && m_shown >= 0) {
        const auto &frames = m_splitter->thumbnails()->frames();
        if (m_shown >= int(frames.size()))
            return;
        const DecodedFrame &frame = frames[size_t(m_shown)];
        // Cleared areas take the window colour, unless the frame's transparent colour equals the
        // picture's background colour; then they take that one.
        QColor clear = window;
        if (frame.transparentIndex >= 0 && frame.transparentIndex <= 255
            && QColor::fromRgb(frame.transparentColour) == QColor::fromRgb(m_info.backgroundColour))
            clear = QColor::fromRgb(frame.transparentColour);
        // The canvas outlives the paint, so partial frames build on those before. The minimum of 1
        // by 1 keeps the image valid when the canvas size is empty.
        if (m_previous < 0 || m_canvas.isNull())
            m_canvas = QImage(m_info.canvas.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter canvas(&m_canvas);
        if (m_previous < 0)
            canvas.fillRect(m_canvas.rect(), clear);
        else if (!m_dirty.isEmpty())
            canvas.fillRect(m_dirty, clear);
        canvas.drawImage(frame.offset, frame.image);
        // The canvas painter must be finished before m_canvas is drawn as an image.
        canvas.end();
        painter->fillRect(QRect(QPoint(), client), window);
        painter->drawImage(QPoint(0, 0), m_canvas);
        return;
    }
    painter->fillRect(QRect(QPoint(), client), window);
    if (m_zoom != 0.0f) {
        // Rounded down in the same way as in updateScrollSize, so the scroll ranges match the
        // drawn size.
        const QRect target(0, 0, int(m_image.width() * m_zoom), int(m_image.height() * m_zoom));
        painter->fillRect(target, transparentColour());
        painter->drawImage(target, m_image);
        return;
    }
    QRect target(QPoint(), client);
    if (m_image.width() > 0 && m_image.height() > 0) {
        const double sx = double(client.width()) / m_image.width();
        const double sy = double(client.height()) / m_image.height();
        // The smaller scale wins, so the whole picture fits, anchored at the top left. A 400 by
        // 200 picture in 800 by 300 has scales 2 and 1.5 and is drawn 600 by 300; small pictures
        // are enlarged.
        if (sx > sy)
            target.setSize(QSize(int(m_image.width() * sy), client.height()));
        else
            target.setSize(QSize(client.width(), int(m_image.height() * sx)));
    }
    painter->fillRect(target, transparentColour());
    painter->drawImage(target, m_image);
}

void CViewXImg2::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    // Viewport plus scroll maximum is the whole content size, so the background fill reaches every
    // scrolled position. At zoom 0 the maximums are 0, and the picture is fitted to the viewport
    // itself.
    PaintInto(&painter,
        viewport()->size() + QSize(horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()));
}

void CViewXImg2::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_splitter && m_splitter->owner())
        m_splitter->owner()->ContextMenu(this, event->globalPos().x(), event->globalPos().y());
}

// --- splitter -----------------------------------------------------------------

CViewXImgSplitter::CViewXImgSplitter(CImageViewer *owner)
    : m_owner(owner)
{
    setObjectName(QStringLiteral("ImageViewerWindow"));
    setProperty("fillsFrame", true);
    // applySizes hides a pane by giving it size 0, and barMoved reads 0 as a closed pane; both
    // need collapsible children.
    setChildrenCollapsible(true);
    connect(this, &QSplitter::splitterMoved, this, [this] { barMoved(); });
}

CViewXImgSplitter::~CViewXImgSplitter() = default;

bool CViewXImgSplitter::Create(QWidget *parent)
{
    if (!parent)
        return false;
    setParent(parent);
    m_thumbs = new CViewXImg1(this);
    m_image = new CViewXImg2(this);
    addWidget(m_thumbs);
    addWidget(m_image);
    setGeometry(parent->rect());
    // Set before show, so that a resize event arriving with it already lays out the panes for the
    // mode.
    m_created = true;
    show();
    return true;
}

void CViewXImgSplitter::DestroyWindow()
{
    // The window and its panes are only hidden, not deleted. From here on ActivePaneKind gives -1
    // and resizing no longer applies the sizes.
    m_created = false;
    hide();
}

bool CViewXImgSplitter::Load(const QString &path, int typeCode)
{
    m_path = path;
    if (path.isEmpty())
        return false;
    WaitCursor wait;
    // Mode 0 skips decoding all frames for a hidden pane; SetMode or barMoved loads them when
    // needed. If the thumbnails fail, the image pane keeps its former picture.
    if (m_mode != 0 && !m_thumbs->LoadFile(path, typeCode))
        return false;
    if (!m_image->LoadFile(path, typeCode))
        return false;
    m_typeCode = typeCode;
    return true;
}

void CViewXImgSplitter::applySizes()
{
    const int w = width();
    // While this is set barMoved returns at once, so sizes set here are not taken for a drag by
    // the user.
    m_applying = true;
    switch (m_mode) {
    case 1:
        setSizes({ w, 0 });
        m_activePane = 0;
        break;
    case 2:
        // A window 600 wide with a thumbnail width of 135 gives 135 and 465. In a window narrower
        // than the thumbnails the image's share is 0, not negative.
        setSizes({ m_thumbnailWidth, std::max(0, w - m_thumbnailWidth) });
        m_activePane = 1;
        break;
    default:
        setSizes({ 0, w });
        m_activePane = 1;
        break;
    }
    m_applying = false;
}

void CViewXImgSplitter::SetMode(int mode)
{
    // The mode comes first because Load reads it to decide on the thumbnails, and those frames
    // must be there before StartAnimation. A pane that already holds the path returns at once, so
    // switching modes does not decode again.
    m_mode = mode;
    if (mode != 0 && !m_path.isEmpty())
        Load(m_path, m_typeCode);
    applySizes();
    if (mode == kModeAnimate)
        m_image->StartAnimation();
    else
        m_image->StopAnimation();
}

void CViewXImgSplitter::SetThumbnailWidth(int width)
{
    m_thumbnailWidth = width;
    // Applies the width through SetMode; in mode 3 this also starts the animation over from the
    // first frame.
    SetMode(m_mode);
}

void CViewXImgSplitter::SelectFrame(int index)
{
    m_thumbs->SetCurrent(index);
    m_image->ShowFrame(index);
}

void CViewXImgSplitter::SetZoom(float zoom)
{
    m_image->SetZoom(zoom);
}

int CViewXImgSplitter::FrameCount() const
{
    // An empty picture counts as no frames, whatever count the file's information gave.
    return m_image->image().isNull() ? 0 : m_image->frameCount();
}

int CViewXImgSplitter::CurrentFrame() const
{
    return m_image->currentFrame();
}

int CViewXImgSplitter::ImageWidth() const
{
    return m_image->imageSize().width();
}

int CViewXImgSplitter::ImageHeight() const
{
    return m_image->imageSize().height();
}

int CViewXImgSplitter::ActivePaneKind() const
{
    // 0 is the thumbnails pane and 1 the image pane; -1 means there is no live window.
    return m_created ? m_activePane : -1;
}

void CViewXImgSplitter::Transform(int command)
{
    m_image->Transform(command);
}

void CViewXImgSplitter::Paint(QPainter *painter)
{
    const QList<int> s = sizes();
    if (s.value(0) > 0)
        m_thumbs->PaintInto(painter, QSize(s.value(0), height()));
    painter->save();
    // Moves the image past the thumbnails and the bar: with 135 and a handle of 5 it starts at x =
    // 140. The panes' scroll positions play no part here, so both are drawn from their top.
    painter->translate(s.value(0) + (s.value(0) > 0 ? handleWidth() : 0), 0);
    m_image->PaintInto(painter, QSize(s.value(1), height()));
    painter->restore();
}

void CViewXImgSplitter::Move(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
}

void CViewXImgSplitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    // QSplitter shares a new width out between its panes; applying the mode's sizes again keeps
    // the thumbnails at their set width.
    if (m_created)
        applySizes();
}

void CViewXImgSplitter::barMoved()
{
    if (m_applying)
        return;
    const QList<int> s = sizes();
    const int thumbs = s.value(0), image = s.value(1);
    // Animation keeps its mode: a bar pulled open is put back.
    if (m_mode == kModeAnimate) {
        if (thumbs > 0)
            applySizes();
        return;
    }
    // The dragged sizes decide the mode: no image gives 1, both panes 2, no thumbnails 0. The
    // thumbnails are loaded here because mode 0 may have skipped them; further moves of the same
    // drag find the path already loaded.
    if (image == 0) {
        m_mode = 1;
        m_thumbs->LoadFile(m_path, m_typeCode);
        m_activePane = 0;
    } else if (thumbs > 0) {
        m_mode = 2;
        m_thumbs->LoadFile(m_path, m_typeCode);
        // Remembered so that the next resize keeps the dragged width. Closing either pane leaves
        // the last width in place for a later mode 2.
        m_thumbnailWidth = thumbs;
        m_activePane = 1;
    } else {
        m_mode = 0;
        m_activePane = 1;
    }
    m_thumbs->viewport()->update();
}
