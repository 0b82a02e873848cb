#pragma once
// Centred single-line text with an optional raised or sunken emboss: a
// highlight copy moved by the offset d, for d = 2 or -2 also a shadow copy
// moved by one pixel the same way, then the text itself.
//
// Colours are COLORREF; the background 0xFF000000 is none and 0xFFFFFFFF the
// 3-D face colour at paint time; the text colour 0xFFFFFFFF is the button
// text colour at paint time.

#include <QWidget>

#include <cstdint>

class CCtrlEmbossStatic : public QWidget
{
public:
    static constexpr std::uint32_t kNoBackground = 0xFF000000;
    static constexpr std::uint32_t kSystemColor = 0xFFFFFFFF;

    explicit CCtrlEmbossStatic(bool autoDelete = false, QWidget *parent = nullptr);

    bool Create(const QString &text, const QRect &rect, QWidget *parent, int id);
    void setText(const QString &text)
    {
        m_text = text;
        update();
    }
    QString text() const { return m_text; }

    std::uint32_t m_clrBackground;
    std::uint32_t m_clrText;
    int m_nEmbossOffset = 0;

    // The copies the last paint drew: offset and colour, in order.
    struct Copy
    {
        QPoint offset;
        QColor color;
    };
    const QList<Copy> &lastCopies() const { return m_copies; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QList<Copy> m_copies;
};
