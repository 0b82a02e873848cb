#pragma once
// The window text without a background, in the parent's font. The
// alignment follows the static styles: SS_CENTER (0x1) centres, SS_RIGHT
// (0x2) right-aligns, SS_CENTERIMAGE (0x200) centres vertically; with none of
// 0x1, 0x2 and 0x8 the text wraps.

#include <QWidget>

class CCtrlTransparentStatic : public QWidget
{
public:
    explicit CCtrlTransparentStatic(bool autoDelete = false, QWidget *parent = nullptr);

    void setText(const QString &text)
    {
        m_text = text;
        update();
    }
    QString text() const { return m_text; }
    void setStyle(unsigned style)
    {
        m_style = style;
        update();
    }
    // The Qt flags the style gives.
    int textFlags() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    unsigned m_style = 0;
};
