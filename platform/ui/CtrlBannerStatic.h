#pragma once
// A banner: an optional icon or bitmap and up to three lines, each in its own
// font and colour, stacked 2 pixels apart and centred as a block.

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstdint>

class CCtrlBannerStatic : public QWidget
{
public:
    explicit CCtrlBannerStatic(QWidget *parent = nullptr);

    // Alignment 0 left, 1 centre, 2 right (anything else is left); bitmap 0 is
    // none; a null font is the dialog font.
    void SetContent(std::uint32_t background, int bitmapId, bool imageRight, int alignment,
        const QString &title, std::uint32_t titleColor, const QFont *titleFont, const QString &second,
        std::uint32_t secondColor, const QFont *secondFont, const QString &third, std::uint32_t thirdColor,
        const QFont *thirdFont);
    void SetIcon(const QIcon &icon, bool imageRight = false);
    // A picture of the caller's own in place of a wizard bitmap.
    void SetBitmap(const QPixmap &bitmap, bool imageRight);

    int alignment() const { return m_nAlignment; }
    QString line(int i) const { return m_lines[size_t(i)].text; }
    // Where each line was painted last (empty lines have an empty rect).
    QRect lineRect(int i) const { return m_lines[size_t(i)].rect; }
    // Wide enough for the longest line beside the picture, so a layout never
    // has to cut a line short.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Line
    {
        QString text;
        QFont font;
        QColor color;
        QRect rect;
    };
    bool m_bShowIcon = false;
    bool m_bShowBitmap = false;
    bool m_bImageRight = false;
    int m_nAlignment = 0;
    std::array<Line, 3> m_lines;
    QColor m_colorBackground;
    QIcon m_icon;
    QPixmap m_bitmap;
    bool m_bBottomEdge = true;
};
