#pragma once
// The document viewer's window: a note while the document converts (with
// Cancel), then the converted PDF's pages, one below the other, drawn by
// Qt PDF into the viewer's layout rectangle and scrolled over its scroll
// size.
// Threading: the UI thread only.

#include "view/previewer/ViewerWindows.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <map>
#include <memory>

class COleDocViewer;
class QLabel;
class QPdfDocument;
class QPushButton;

class COleDocScrollView final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // The gap between two pages, in pixels at their own size.
    static constexpr int kPageGap = 8;

    explicit COleDocScrollView(COleDocViewer *owner);
    ~COleDocScrollView() override;

    bool Create(QWidget *parent);
    void ShowNote(const QString &text, bool cancellable);
    QString NoteText() const;
    bool LoadPdf(const QString &path);
    void Unload();
    int PageCount() const;
    QSize Extent() const;
    QSize ClientSize() const { return viewport()->size(); }
    void SetLayout(const QRect &rect, const QSize &scrollSize);
    QRect LayoutRect() const { return m_layout; }
    void Draw(QPainter *painter, const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QSize pageSize(int page) const;
    QImage pageImage(int page, const QSize &size);
    void placeNote();

    COleDocViewer *m_owner;
    std::unique_ptr<QPdfDocument> m_pdf;
    QRect m_layout;
    std::map<int, QImage> m_pages; // page -> picture at the size last drawn
    QWidget *m_note = nullptr;
    QLabel *m_noteText = nullptr;
    QPushButton *m_cancel = nullptr;
};

std::unique_ptr<IDocumentWindow> makeDocumentWindow(COleDocViewer *owner);
