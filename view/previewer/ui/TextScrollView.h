#pragma once
// The text viewer's window: the loaded lines in the viewer's font, tabs
// expanded every eight average character widths, scrolled by lines.
// Threading: the UI thread only.

#include "view/previewer/ViewerWindows.h"

#include <QAbstractScrollArea>

class CTextViewer;

class CTextScrollView final : public QAbstractScrollArea, public ITextWindow
{
    Q_OBJECT
public:
    explicit CTextScrollView(CTextViewer *owner);

    bool Create(QWidget *parent) override;
    void Layout() override;
    void Repaint() override { viewport()->update(); }
    void Move(int x, int y, int width, int height) override { setGeometry(x, y, width, height); }
    bool ChooseFont(QFont *font) override;

    // The first and last line a clip of the viewport shows.
    void visibleLines(const QRect &clip, int *first, int *last) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CTextViewer *m_owner;
    int m_lineHeight = 1;
    int m_charWidth = 1;
};
