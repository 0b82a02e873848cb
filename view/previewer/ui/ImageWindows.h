/*
 * Declares the two panes and the splitter that joins them. The splitter is the part the viewer
 * talks to: it implements IImageWindow and is a widget itself, so each request made through the
 * interface arrives there. Both panes are built with a pointer to the splitter, and through it
 * they can reach the owner and each other. The thumbnails pane keeps a vector of decoded frames,
 * while the image pane keeps one frame, the picture made for display and the state of a running
 * animation.
 */
#pragma once
// The image viewer's window: a splitter with the thumbnails pane (one cell
// per frame, captioned from 1) and the image pane (the current frame at a
// zoom, fitted to the window, or the running GIF animation). Dragging the
// splitter bar switches between One Page, Thumbnails and Page and
// Thumbnails. Rotation, flip and mirror change the shown image only.
// Threading: the UI thread only.

#include "view/previewer/ImageDecoder.h"
#include "view/previewer/ViewerWindows.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPointer>
#include <QSplitter>

class CImageViewer;
class CViewXImgSplitter;

class CViewXImg1 final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CViewXImg1(CViewXImgSplitter *splitter);
    bool LoadFile(const QString &path, int typeCode);
    void SetCurrent(int index);
    int current() const { return m_current; }
    // Hands out a reference to the pane's own vector, so it lives only as long as the pane, and a
    // caller that needs the frames past a later load should copy them.
    const std::vector<DecodedFrame> &frames() const { return m_frames; }
    QString path() const { return m_path; }
    void PaintInto(QPainter *painter, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CViewXImgSplitter *m_splitter;
    std::vector<DecodedFrame> m_frames;
    QString m_path;
    int m_current = 0;
    int m_typeCode = 0;
};

class CViewXImg2 final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CViewXImg2(CViewXImgSplitter *splitter);
    bool LoadFile(const QString &path, int typeCode);
    void ShowFrame(int index);
    void SetZoom(float zoom);
    void StartAnimation();
    void StopAnimation();
    void Transform(int command);
    // The timer itself is the record of whether an animation runs; there is no separate flag to
    // keep in step with it.
    bool animating() const { return m_animation.isActive(); }
    int frameCount() const { return m_frameCount; }
    int currentFrame() const { return m_currentFrame; }
    // Before an image is set, m_image is a null QImage and this gives 0 x 0.
    QSize imageSize() const { return m_image.size(); }
    const QImage &image() const { return m_image; }
    // The frame the animation shows (-1 when none).
    int animationFrame() const { return m_shown; }
    void PaintInto(QPainter *painter, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void updateScrollSize();
    QColor transparentColour() const;

    CViewXImgSplitter *m_splitter;
    QImage m_image;
    DecodedFrame m_frame;
    float m_zoom = 1.0f;
    int m_frameCount = 0;
    int m_currentFrame = 0;
    QString m_path;
    int m_typeCode = 0;
    DecodedInfo m_info;
    QBasicTimer m_animation;
    int m_shown = -1, m_previous = -1, m_counter = 0, m_delay = 0;
    QImage m_canvas;
    QRect m_dirty;
};

// QSplitter has to stay the first base, because moc requires the QObject side of a multiple
// inheritance to come first.
class CViewXImgSplitter final : public QSplitter, public IImageWindow
{
    Q_OBJECT
public:
    explicit CViewXImgSplitter(CImageViewer *owner);
    ~CViewXImgSplitter() override;

    bool Create(QWidget *parent) override;
    // Answers from the flag and not from the pane pointers, so code that makes or drops the window
    // must keep m_created right.
    bool HasWindow() const override { return m_created; }
    void DestroyWindow() override;
    bool Load(const QString &path, int typeCode) override;
    void SetMode(int mode) override;
    int Mode() const override { return m_mode; }
    void SetThumbnailWidth(int width) override;
    int ThumbnailWidth() const override { return m_thumbnailWidth; }
    void SelectFrame(int index) override;
    void SetZoom(float zoom) override;
    int FrameCount() const override;
    int CurrentFrame() const override;
    int ImageWidth() const override;
    int ImageHeight() const override;
    int ActivePaneKind() const override;
    void Transform(int command) override;
    void Paint(QPainter *painter) override;
    void Move(int x, int y, int width, int height) override;

    CImageViewer *owner() const { return m_owner; }
    // Null until the pane has been made, as is imagePane().
    CViewXImg1 *thumbnails() const { return m_thumbs; }
    CViewXImg2 *imagePane() const { return m_image; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void barMoved();
    void applySizes();

    CImageViewer *m_owner;
    CViewXImg1 *m_thumbs = nullptr;
    CViewXImg2 *m_image = nullptr;
    bool m_created = false;
    bool m_applying = false;
    int m_mode = 0;
    // ImageWindowHandle reports the same 135 when its widget is gone, so change both together.
    int m_thumbnailWidth = 135;
    int m_typeCode = 0;
    QString m_path;
    int m_activePane = 1;
};
