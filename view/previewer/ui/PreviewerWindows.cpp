/*
 * Connects the previewer's logic to its Qt windows. installPreviewerWindows fills a table of maker
 * functions and registers it, together with the printer measuring function and the web viewer;
 * uninstallPreviewerWindows takes these three back. Image and text viewers receive handles, not
 * widgets: a handle forwards each call to its widget while that exists and otherwise does nothing
 * or returns a fixed value. This lets the frame delete its child widgets without leaving a viewer
 * with a dangling pointer.
 */
#include "view/previewer/ui/PreviewerWindows.h"

#include "view/previewer/TextPrinterMetrics.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/ui/ImageWindows.h"
#include "view/previewer/ui/OleDocScrollView.h"
#include "view/previewer/ui/OpenAddressDialog.h"
#include "view/previewer/ui/TextScrollView.h"
#include "view/previewer/ui/ViewerFrame.h"
#include "view/previewer/ui/WebPreviewViewer.h"

#include <QFontMetrics>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The viewers hold their windows through these handles; the widgets live
// inside the frame, which may delete them first, and go when a handle goes.
class ImageWindowHandle final : public IImageWindow
{
public:
    // The splitter starts without a parent and is given one through Create; until then only this
    // handle can delete it.
    explicit ImageWindowHandle(CImageViewer *owner)
        : m_window(new CViewXImgSplitter(owner))
    {
    }
    ~ImageWindowHandle() override
    {
        // Null if the frame has already deleted the splitter, so it is not deleted twice.
        // Otherwise it disappears at once and is deleted when control returns to the event loop.
        if (m_window) {
            m_window->hide();
            m_window->deleteLater();
        }
    }
    bool Create(QWidget *parent) override { return m_window && m_window->Create(parent); }
    bool HasWindow() const override { return m_window && m_window->HasWindow(); }
    void DestroyWindow() override
    {
        // Leaves the work to the splitter and keeps the pointer, unlike the destructor, which gets
        // rid of the widget itself.
        if (m_window)
            m_window->DestroyWindow();
    }
    bool Load(const QString &path, int typeCode) override
    {
        return m_window && m_window->Load(path, typeCode);
    }
    void SetMode(int mode) override
    {
        if (m_window)
            m_window->SetMode(mode);
    }
    int Mode() const override { return m_window ? m_window->Mode() : 0; }
    void SetThumbnailWidth(int width) override
    {
        if (m_window)
            m_window->SetThumbnailWidth(width);
    }
    // The fallback equals the splitter's own starting width, so a caller that stores this value
    // still gets a usable one.
    int ThumbnailWidth() const override { return m_window ? m_window->ThumbnailWidth() : 135; }
    void SelectFrame(int index) override
    {
        if (m_window)
            m_window->SelectFrame(index);
    }
    void SetZoom(float zoom) override
    {
        if (m_window)
            m_window->SetZoom(zoom);
    }
    int FrameCount() const override { return m_window ? m_window->FrameCount() : 0; }
    int CurrentFrame() const override { return m_window ? m_window->CurrentFrame() : 0; }
    int ImageWidth() const override { return m_window ? m_window->ImageWidth() : 0; }
    int ImageHeight() const override { return m_window ? m_window->ImageHeight() : 0; }
    // With no window there is no active pane, and -1 says so; 0 is not used here as it is for the
    // counts and sizes above.
    int ActivePaneKind() const override { return m_window ? m_window->ActivePaneKind() : -1; }
    void Transform(int command) override
    {
        if (m_window)
            m_window->Transform(command);
    }
    void Paint(QPainter *painter) override
    {
        if (m_window)
            m_window->Paint(painter);
    }
    void Move(int x, int y, int width, int height) override
    {
        if (m_window)
            m_window->Move(x, y, width, height);
    }

private:
    // Clears itself when the widget is deleted. A plain pointer would make the tests in this class
    // useless.
    QPointer<CViewXImgSplitter> m_window;
};

class TextWindowHandle final : public ITextWindow
{
public:
    explicit TextWindowHandle(CTextViewer *owner)
        : m_window(new CTextScrollView(owner))
    {
    }
    ~TextWindowHandle() override
    {
        if (m_window) {
            m_window->hide();
            m_window->deleteLater();
        }
    }
    bool Create(QWidget *parent) override { return m_window && m_window->Create(parent); }
    void Layout() override
    {
        if (m_window)
            m_window->Layout();
    }
    void Repaint() override
    {
        if (m_window)
            m_window->Repaint();
    }
    void Move(int x, int y, int width, int height) override
    {
        if (m_window)
            m_window->Move(x, y, width, height);
    }
    // False when the window is gone, and the font is then left as it was.
    bool ChooseFont(QFont *font) override { return m_window && m_window->ChooseFont(font); }

private:
    QPointer<CTextScrollView> m_window;
};

// Measures the average character width and the line height of a font as the default printer would
// set it. Both results are written only when it returns true, so a caller must check that before
// using them.
bool printerCell(const QFont &font, int *charWidth, int *lineHeight)
{
    // Without a default printer there is nothing to measure against, so this is checked before a
    // QPrinter is made.
    if (QPrinterInfo::defaultPrinter().isNull())
        return false;
    QPrinter printer;
    // Passing the printer gives sizes in its device pixels, not the screen's. The line height adds
    // the leading to the font height: 40 and 3 give 43.
    const QFontMetrics metrics(font, &printer);
    *charWidth = metrics.averageCharWidth();
    *lineHeight = metrics.height() + metrics.leading();
    return true;
}

} // namespace

void installPreviewerWindows()
{
    ViewerWindowMakers makers;
    // The frame is returned as a plain pointer, while image, text and document windows come in a
    // unique_ptr that their holder owns.
    makers.frame = [](CPreviewer *owner) -> IViewerFrame * { return new CViewerFrame(owner); };
    makers.imageWindow = [](CImageViewer *owner) -> std::unique_ptr<IImageWindow> {
        return std::make_unique<ImageWindowHandle>(owner);
    };
    makers.textWindow = [](CTextViewer *owner) -> std::unique_ptr<ITextWindow> {
        return std::make_unique<TextWindowHandle>(owner);
    };
    makers.documentWindow = &makeDocumentWindow;
    makers.pageInformation = &showPageInformation;
    makers.openAddress = &COpenAddressDialog::run;
    makers.autoComplete = &COpenAddressDialog::attachCompletion;
    // The table is moved from here, so any new maker has to be set above this line.
    setViewerWindowMakers(std::move(makers));
    text_printer_metrics::install(printerCell);
    installWebViewer();
}

void uninstallPreviewerWindows()
{
    // An empty table replaces the makers, so none of the functions set at installation stays
    // registered. Whatever is added to installPreviewerWindows needs its counterpart here.
    setViewerWindowMakers(ViewerWindowMakers());
    text_printer_metrics::install({});
    setWebViewerMaker(nullptr);
}
