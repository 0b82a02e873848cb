#pragma once
// The viewers a previewer lists: the document viewer (type 4), the image
// and text viewer (type 64) with its two halves, and the stand-in for web
// pages (type 1) where no web engine is loaded: it refuses every file and
// keeps its state record, so the settings round-trip.
// Threading: the UI thread only.

#include "platform/ui/menu/LogFont.h"
#include "view/previewer/ContentViewer.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

class CPviewCntrItem;
class IDocumentWindow;
class IImageWindow;
class QTemporaryDir;
class QIODevice;
class ITextWindow;

std::unique_ptr<CContentViewer> makeViewer(int type);
// Who makes the viewer of a type (tests list viewers of their own); an empty
// maker restores the library's.
using ViewerMaker = std::function<std::unique_ptr<CContentViewer>(int type)>;
void setViewerMaker(ViewerMaker maker);

// Type 1 until web pages show in the previewer: the 4-byte value and the
// 48-byte web options block of its state, carried through.
class CWebViewerPlaceholder final : public CContentViewer
{
public:
    CWebViewerPlaceholder();
    bool Create() override;
    int CanShow(const QString &address, int *error) override;
    int ShowFile(const QString &address, int *error) override;
    bool Close() override { return true; }
    void Serialize(CStateArchive &ar) override;
    void LoadOldState(CStateArchive &ar) override;
    QByteArray state() const { return m_state; }

private:
    QByteArray m_state; // 52 bytes
};

// Type 4: office documents, converted to PDF by the converter on PATH and
// shown page below page at their own size (zoom mode 20) or fitted to the
// window (11). The conversion runs while the window shows a note; a new
// file, Deactivate or Cancel stops it.
class COleDocViewer final : public CContentViewer
{
public:
    static constexpr pf::u32 kOriginalSize = 20;
    static constexpr pf::u32 kFitToWindow = 11;

    struct Layout
    {
        QRect rect;
        QSize scrollSize;
    };
    // Where a document of `extent` is drawn in a client area of `client`.
    static Layout LayOut(pf::u32 zoomMode, const QSize &extent, const QSize &client);

    COleDocViewer();
    ~COleDocViewer() override;

    bool Create() override;
    int CanShow(const QString &address, int *error) override;
    int ShowFile(const QString &address, int *error) override;
    std::unique_ptr<pf::ui::Menu> GetMenu() override;
    bool QueryCommandState(int id, int *enabled, int *checked) override;
    void ExecCommand(int id) override;
    int Paint(QPainter *painter, const QRect &update) override;
    void Deactivate() override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    void Destroy() override;
    bool Close() override;
    void ContextMenu(QWidget *window, int x, int y) override;
    void ReleaseStatusBar() override;
    void SetupStatusBar() override;
    void Serialize(CStateArchive &ar) override;
    void LoadOldState(CStateArchive &ar) override;

    // From the window: its size changed, or its Cancel was pressed.
    void LayOutAgain();
    void CancelConversion();

    pf::u32 zoomMode() const { return m_zoomMode; }
    bool isShown() const { return m_shown; }
    bool isConverting() const;
    QString shownPath() const { return m_path; }
    // The converted PDF while a document is shown (it goes with the document).
    QString pdfPath() const;
    IDocumentWindow *window() const { return m_window.get(); }
    // A conversion's time limit (tests shorten it).
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }

private:
    void release();
    void converted(bool ok, const QString &reason);

    pf::u32 m_zoomMode = kOriginalSize;
    bool m_shown = false;
    QString m_path;
    std::unique_ptr<IDocumentWindow> m_window;
    std::unique_ptr<CPviewCntrItem> m_item;
    std::unique_ptr<QTemporaryDir> m_profile;
    int m_timeLimitMs;
};

class CImageViewer final : public CContentViewer
{
public:
    CImageViewer();
    ~CImageViewer() override;

    // The format code of a path's extension (lower-cased); 0 for none.
    static int TypeCodeOf(const QString &path);

    bool Create() override;
    int CanShow(const QString &address, int *error) override;
    int ShowFile(const QString &address, int *error) override;
    std::unique_ptr<pf::ui::Menu> GetMenu() override;
    bool QueryCommandState(int id, int *enabled, int *checked) override;
    void ExecCommand(int id) override;
    int Paint(QPainter *painter, const QRect &update) override;
    void Deactivate() override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    void Destroy() override;
    bool Close() override;
    void ContextMenu(QWidget *window, int x, int y) override;
    void ReleaseStatusBar() override;
    void SetupStatusBar() override;
    void Serialize(CStateArchive &ar) override;

    float zoom() const { return m_zoom; }
    int displayMode() const { return m_mode; }
    int thumbnailWidth() const { return m_thumbnailWidth; }
    IImageWindow *window() const { return m_window.get(); }
    // The status texts as SetupStatusBar writes them (parts 0 to 3).
    QStringList statusTexts() const;

private:
    void setZoom(float zoom);
    void dropWindow();

    float m_zoom = 1.0f;
    std::unique_ptr<IImageWindow> m_window;
    int m_mode = 0;
    int m_thumbnailWidth = 135;
    int m_typeCode = 0;
};

class CTextViewer;

// The character cell and the widest line of a text viewer's lines with its
// font, on the screen and on the default printer (the screen's when there
// is none).
class CTextMetrics
{
public:
    explicit CTextMetrics(const CTextViewer *viewer);
    virtual ~CTextMetrics() = default;
    virtual void Invalidate() { m_measured = false; }
    virtual void Measure();
    virtual void GetTextExtent(int *width, int *height);
    virtual void GetCharSize(bool printer, int *width, int *height);
    void SetFont(const QFont &font);

private:
    const CTextViewer *m_viewer;
    QFont m_font;
    bool m_measured = false;
    int m_screenCharWidth = 0, m_screenLineHeight = 0;
    int m_printerCharWidth = 0, m_printerLineHeight = 0;
    int m_widest = 0;
};

class CTextViewer final : public CContentViewer
{
public:
    static constexpr int kMaxLines = 10000;
    static constexpr int kMaxLineLength = 255;
    static constexpr int kProbeBytes = 10240;

    CTextViewer();
    ~CTextViewer() override;

    bool Create() override;
    int CanShow(const QString &address, int *error) override;
    int ShowFile(const QString &address, int *error) override;
    std::unique_ptr<pf::ui::Menu> GetMenu() override;
    bool QueryCommandState(int id, int *enabled, int *checked) override;
    void ExecCommand(int id) override;
    int Paint(QPainter *painter, const QRect &update) override;
    void Deactivate() override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    void Destroy() override;
    bool Close() override;
    void ContextMenu(QWidget *window, int x, int y) override;
    void ReleaseStatusBar() override;
    void SetupStatusBar() override;
    void Serialize(CStateArchive &ar) override;
    void LoadOldState(CStateArchive &ar) override;

    // Reads a text file's entries (at most 10000 of 255 characters, trailing
    // spaces cut): 0 text, 2 binary (a control character in the first 10240
    // bytes), 1 out of memory (no lines kept).
    static int ReadLines(QIODevice &file, QStringList *lines);
    // The next font height magnitude up or down (the sign is the caller's).
    static int LargerFontHeight(int magnitude);
    static int SmallerFontHeight(int magnitude);

    const QStringList &lines() const { return m_lines; }
    const pf::ui::LogFont &logFont() const { return m_logFont; }
    QFont font() const;
    QString loadedPath() const { return m_path; }
    ITextWindow *window() const { return m_window.get(); }
    CTextMetrics *metrics() const { return m_metrics.get(); }
    // The status texts (parts 0 and 1).
    QStringList statusTexts() const;

private:
    void setFontHeight(int magnitude);
    void applyLogFont(const pf::ui::LogFont &font);
    void dropLines();

    QStringList m_lines;
    QString m_path;
    bool m_loaded = false;
    pf::ui::LogFont m_logFont;
    std::unique_ptr<ITextWindow> m_window;
    std::unique_ptr<CTextMetrics> m_metrics;
};

class CImageTextViewer final : public CContentViewer
{
public:
    CImageTextViewer();
    ~CImageTextViewer() override;

    bool Create() override;
    int CanShow(const QString &address, int *error) override;
    int ShowFile(const QString &address, int *error) override;
    std::unique_ptr<pf::ui::Menu> GetMenu() override;
    int Paint(QPainter *painter, const QRect &update) override;
    bool QueryCommandState(int id, int *enabled, int *checked) override;
    void Deactivate() override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    void ExecCommand(int id) override;
    void ContextMenu(QWidget *window, int x, int y) override;
    void Destroy() override;
    bool Close() override;
    void ReleaseStatusBar() override;
    void SetupStatusBar() override;
    void SetFrame(IViewerFrame *frame) override;
    void Serialize(CStateArchive &ar) override;

    CImageViewer *imageViewer() const { return m_image.get(); }
    CTextViewer *textViewer() const { return m_text.get(); }
    CContentViewer *current() const { return m_current; }

private:
    std::unique_ptr<CImageViewer> m_image;
    std::unique_ptr<CTextViewer> m_text;
    CContentViewer *m_current = nullptr;
};
