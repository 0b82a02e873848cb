#pragma once
// The desktop's own progress bar: a multi-colour gradient bar with the value
// as text in two colours (over the filled and the empty part), vertical,
// reversed, as a moving snake or with a moving gradient. CGradient builds the
// colour bands, CProgressBarPainter holds the state and paints a whole bar,
// CCtrlProgressBar is the widget. Drawn in true colour.

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QPainter;

class CGradient
{
public:
    struct Band
    {
        QColor color;
        int width;
    };
    virtual ~CGradient() = default;

    void SetColors(const QList<QColor> &colors);
    const QList<QColor> &colors() const { return m_colors; }
    // 0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top.
    void SetDirection(int direction) { m_direction = direction; }
    int direction() const { return m_direction; }
    void SetScale(float scale) { m_scale = scale; }
    float scale() const { return m_scale; }

    // Bands over `length` pixels; with a phase the list is rotated by it.
    QList<Band> BuildBands(int length, int phase = 0) const;
    // Lays the whole gradient over `full` in the direction and paints the
    // part inside `visible`.
    void DrawGradient(QPainter &p, const QRect &full, const QRect &visible, int phase) const;

protected:
    QList<QColor> m_colors;
    QList<double> m_shares;
    int m_direction = 0;
    float m_scale = 1.0f;
};

class CProgressBarPainter : public CGradient
{
public:
    enum Style : std::uint32_t {
        Vertical = 0x0004,
        TextLeft = 0x0010,
        TextRight = 0x0020,
        TextTop = 0x0040,
        TextBottom = 0x0080,
        TextPercent = 0x0100,
        TextPosition = 0x0200,
        TextTied = 0x1000,
        ShapeStretch = 0x2000,
        Reversed = 0x4000,
        Snake = 0x8000,
    };

    CProgressBarPainter();

    void SetRange(int a, int b);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    int SetPos(int pos);
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
    int pos() const { return m_pos; }
    int snakeTail() const { return m_tail; }
    void SetSnakeLength(int length) { m_snakeLength = length; }

    // A null/empty format or mode 0 clears the text mode; false (and nothing
    // changed) for a format that is not one integer with "%%" escapes.
    bool SetTextFormat(const QString &format, std::uint32_t mode);
    QString textFormat() const { return m_format; }
    // Stores a format without touching the text mode (the window text).
    bool StoreFormat(const QString &format);
    static bool IsValidTextFormat(const QString &format);
    // The text shown now ("" when none).
    QString FormatText() const;
    // The value the text shows: percent or position; empty range gives 0.
    double GetValue() const;

    std::uint32_t style() const { return m_style; }
    void SetStyle(std::uint32_t style) { m_style = style; }
    void ModifyStyle(std::uint32_t remove, std::uint32_t add) { m_style = (m_style & ~remove) | add; }

    void SetBarColor(std::optional<QColor> solid) { m_barColor = solid; }
    // nullopt: transparent, the parent's pixels stay.
    void SetBkColor(std::optional<QColor> color) { m_bkColor = color; }
    void SetTextColors(const QColor &onBar, const QColor &onBackground);
    void SetMargins(const QMargins &m) { m_margins = m; }
    void SetFont(const QFont &font) { m_font = font; }
    void SetGradientOffset(int offset) { m_gradientOffset = offset; }
    int gradientOffset() const { return m_gradientOffset; }

    // The filled part of the bar in `rect` (empty: no bar).
    QRect FilledRect(const QRect &rect) const;
    void Draw(QPainter &p, const QRect &rect) const;

protected:
    // Snake mode only; false when the plain operation runs instead.
    bool SetSnakePos(int head, bool relative);

private:
    void clamp();
    QRect barRect(const QRect &rect) const { return rect.marginsRemoved(m_margins); }

    std::optional<QColor> m_barColor;
    std::optional<QColor> m_bkColor;
    QColor m_textOnBar;
    QColor m_textOnBk;
    int m_tail = 0;
    int m_snakeLength = 40;
    int m_step = 10;
    int m_lower = 0;
    int m_upper = 100;
    QMargins m_margins;
    QString m_format;
    QFont m_font;
    std::uint32_t m_style = 0xF0;
    int m_pos = 0;
    int m_gradientOffset = 0;
};

class CCtrlProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit CCtrlProgressBar(QWidget *parent = nullptr);
    CProgressBarPainter &painter() { return m_painter; }

    int SetPos(int pos);
    int OffsetPos(int delta);
    int StepIt();
    int SetStep(int step);
    // Returns the old range, upper in the high word.
    std::uint32_t SetRange32(int lower, int upper);
    int GetPos() const { return m_painter.pos(); }
    // A two-stop gradient from `from` to `to`, or solid `to` without `from`.
    void SetBarColor(std::optional<QColor> from, const QColor &to);
    void SetBkColor(std::optional<QColor> color);
    void SetWindowText(const QString &format);
    QString windowText() const { return m_painter.textFormat(); }
    void SetControlStyle(std::uint32_t style);
    // Timer 11 steps; timer 12 moves the gradient.
    void OnTimer(int id);
    void SetGradientStep(int step) { m_gradientStep = step; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CProgressBarPainter m_painter;
    int m_gradientStep = 1;
};
