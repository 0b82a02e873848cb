#pragma once
// The windows the headless viewers draw through, made by the widget layer:
// it installs its makers when the library loads (installViewerWindows in
// view/previewer/ui). Without makers (a headless test) no frame or viewer
// window can be made, and the viewers answer as for a failed window.
// Threading: the UI thread only.

#include "interfaces/PreviewerInterfaces.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class CPreviewer;
class COleDocViewer;
class CImageViewer;
class CTextViewer;
class IViewerFrame;
class QPainter;

namespace pf {
class IUserPrompts;
}

// The image viewer's splitter: thumbnails pane and image pane.
class IImageWindow
{
public:
    virtual ~IImageWindow() = default;
    virtual bool Create(QWidget *parent) = 0;
    virtual bool HasWindow() const = 0;
    virtual void DestroyWindow() = 0;
    virtual bool Load(const QString &path, int typeCode) = 0;
    virtual void SetMode(int mode) = 0;
    virtual int Mode() const = 0;
    virtual void SetThumbnailWidth(int width) = 0;
    virtual int ThumbnailWidth() const = 0;
    virtual void SelectFrame(int index) = 0;
    virtual void SetZoom(float zoom) = 0;
    virtual int FrameCount() const = 0;
    virtual int CurrentFrame() const = 0;
    virtual int ImageWidth() const = 0;
    virtual int ImageHeight() const = 0;
    // 1 the image pane is active, 0 the thumbnails pane, -1 neither.
    virtual int ActivePaneKind() const = 0;
    // 111 left, 112 right, 113 flip, 114 mirror.
    virtual void Transform(int command) = 0;
    virtual void Paint(QPainter *painter) = 0;
    virtual void Move(int x, int y, int width, int height) = 0;
};

// The text viewer's scroll view.
class ITextWindow
{
public:
    virtual ~ITextWindow() = default;
    virtual bool Create(QWidget *parent) = 0;
    virtual void Layout() = 0;
    virtual void Repaint() = 0;
    virtual void Move(int x, int y, int width, int height) = 0;
    // The font dialog, started with the given font; false when cancelled.
    virtual bool ChooseFont(QFont *font) = 0;
};

// The document viewer's scroll view: a note while the document converts
// (with a way to cancel), then its pages drawn into the viewer's layout.
class IDocumentWindow
{
public:
    virtual ~IDocumentWindow() = default;
    virtual bool Create(QWidget *parent) = 0;
    virtual bool HasWindow() const = 0;
    virtual void DestroyWindow() = 0;
    // A centred note instead of pages; `cancellable` offers Cancel, which
    // reaches the owner's CancelConversion.
    virtual void ShowNote(const QString &text, bool cancellable) = 0;
    // The converted pages; false when the PDF cannot be read.
    virtual bool LoadPdf(const QString &path) = 0;
    virtual void Unload() = 0;
    // The pages one below the other, in pixels on the screen.
    virtual QSize Extent() const = 0;
    virtual QSize ClientSize() const = 0;
    virtual void SetLayout(const QRect &rect, const QSize &scrollSize) = 0;
    // Draws the pages scaled into `rect` (the window's own painting and
    // the viewer's Paint both come here).
    virtual void Draw(QPainter *painter, const QRect &rect) = 0;
    virtual void Repaint() = 0;
    virtual void Move(int x, int y, int width, int height) = 0;
    // The file to its own program, as the desktop opens it; a handler that
    // fails is told through `prompts` when there are any.
    virtual bool OpenWithOwnProgram(const QString &path, pf::IUserPrompts *prompts) = 0;
};

struct ViewerWindowMakers
{
    std::function<IViewerFrame *(CPreviewer *owner)> frame;
    std::function<std::unique_ptr<IImageWindow>(CImageViewer *owner)> imageWindow;
    std::function<std::unique_ptr<ITextWindow>(CTextViewer *owner)> textWindow;
    std::function<std::unique_ptr<IDocumentWindow>(COleDocViewer *owner)> documentWindow;
    // The page-information dialog for the previewer's page: its result.
    std::function<int(CPreviewer *owner, const PageInformationRecord &record)> pageInformation;
    // The Open dialog: the address chosen, empty when cancelled.
    std::function<QString(QWidget *parent)> openAddress;
    // Address completion on an edit; false when it cannot be attached.
    std::function<bool(QWidget *edit, pf::u32 options)> autoComplete;
};

void setViewerWindowMakers(ViewerWindowMakers makers);
const ViewerWindowMakers &viewerWindowMakers();

// The cell of thumbnail `index` in a pane `clientWidth` pixels wide: cells
// of 85 x 110 every 105 pixels from a margin of 20, rows 150 apart.
QRect thumbnailCell(int index, int clientWidth);
// A picture of `size` fitted into `cell`: at its own size when it fits, else
// scaled down by the larger ratio; centred.
QRect thumbnailPicture(const QSize &size, const QRect &cell);
