#pragma once
// The white band over the library's wizard and sheet pages: an icon in a
// 52-pixel column at one side and up to three lines of text (title, second
// and third line), each in its own font and colour, the lines that are not
// empty stacked 2 pixels apart and centred as a block. Only the first icon a
// band is given is ever shown; a set-up without one hides it until one with
// an icon shows it again. Threading: the GUI thread.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class CHeaderBandStatic : public QWidget
{
    Q_OBJECT

public:
    enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
    struct Line
    {
        QString text;
        QColor colour = Qt::black;
        std::optional<QFont> font; // none: the widget's font
    };

    explicit CHeaderBandStatic(QWidget *parent = nullptr);

    // iconRight: the icon column at the right edge. Alignments other than
    // centred and right-aligned are left-aligned.
    void Setup(const QIcon &icon, bool iconRight, int alignment, const std::array<Line, 3> &lines);

    bool hasIcon() const { return m_hasIcon; }
    // The icon shown (the first one given).
    QIcon shownIcon() const { return m_icon; }
    int alignment() const { return m_alignment; }
    // Where each line is drawn; an empty rectangle for an empty line.
    std::array<QRect, 3> LineRects() const;
    QRect IconRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont fontOf(const Line &line) const;

    bool m_hasIcon = false;
    QIcon m_icon;
    bool m_iconRight = false;
    int m_alignment = AlignLeft;
    std::array<Line, 3> m_lines;
};
