#pragma once
// The header band of wizard pages and dialogs: an optional 32 by 32 icon or a
// bitmap at the left or right, a bold title and a wrapped description below
// it, on the window colour with an etched line along the bottom.
//
// The text is split at its first line break: the title before, the
// description after. A text without a line break, or one that starts with
// one, shows no text at all, only the image.

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <utility>

class CCtrlCaptionStatic : public QWidget
{
public:
    explicit CCtrlCaptionStatic(QWidget *parent = nullptr);

    // A null icon clears show icon.
    void SetIcon(const QIcon &icon, bool imageRight = false);
    // The bitmap resource of that id (low 16 bits, see WizardBitmaps.h); 0 or
    // one that does not load clears show bitmap.
    void SetBitmap(int resourceId, bool imageRight = false);
    void SetBitmap(const QPixmap &bitmap, bool imageRight = false);
    // which 0: the title colour, 1: the description colour (COLORREF).
    void SetTextColor(int which, std::uint32_t color);
    void SetText(const QString &text);
    // Qt::Alignment flags added to both texts' formats.
    void setTextFormat(int flags)
    {
        m_nTextFormat = flags;
        update();
    }
    void setBottomEdge(bool on)
    {
        m_bBottomEdge = on;
        update();
    }
    void setBackground(std::uint32_t color);

    QString title() const { return m_strTitle; }
    QString description() const { return m_strDescription; }
    bool showsIcon() const { return m_bShowIcon; }
    bool showsBitmap() const { return m_bShowBitmap; }
    // The rectangles painted last, for tests: title and description.
    QRect titleRect() const { return m_titleRect; }
    QRect descriptionRect() const { return m_descriptionRect; }

    QSize sizeHint() const override { return { 400, 58 }; }
    // Taller than the usual 58 pixels when the description wraps to more
    // lines than that holds.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override { layoutText(); }

private:
    void layoutText();
    QRect textArea(int width) const;
    // The title's and the description's heights in a text area that wide.
    std::pair<int, int> textHeights(int areaWidth) const;

    bool m_bShowIcon = false;
    bool m_bShowBitmap = false;
    bool m_bImageRight = false;
    int m_nTextFormat = 0;
    QString m_strTitle;
    QString m_strDescription;
    QFont m_fontBold;
    QFont m_fontNormal;
    QColor m_colorTitle = Qt::black;
    QColor m_colorDescription = Qt::black;
    QColor m_colorBackground;
    QIcon m_icon;
    QPixmap m_bitmap;
    bool m_bBottomEdge = true;
    QRect m_titleRect;
    QRect m_descriptionRect;
};
