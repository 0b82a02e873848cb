#pragma once
// A push button that shows one character of a symbol font (face
// "WingDings", character 180 at first). Without that font on the system,
// the arrows of Wingdings 239 and 240 are drawn as the Unicode arrows U+21E6
// and U+21E8 in the button's own font. And TrackMouseLeave: leave tracking
// by a 100 ms timer for windows that need a leave notice of their own.

#include <QPointer>
#include <QPushButton>

class CCtrlSymbolButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CCtrlSymbolButton(QWidget *parent = nullptr);
    // Height = -MulDiv(points, the display's vertical dots per inch, 72).
    void SetSymbol(int points, const QString &face, int code);
    void SetSymbolChar(int code);
    int symbolCode() const { return m_code; }
    int fontHeight() const { return m_height; }
    QString face() const { return m_face; }
    static int FontHeight(int points, int dpi);
    // The character shown for a code of the face.
    static QChar DisplayChar(const QString &face, int code);

private:
    int m_height = -30;
    QString m_face = QStringLiteral("WingDings");
    int m_code = 180;
};

// The leave-tracking record: its size must be at least 16, the flags must
// hold 2 (leave).
struct TrackMouseEventRecord
{
    unsigned cbSize = 16;
    unsigned dwFlags = 2;
    QPointer<QWidget> window;
    unsigned dwHoverTime = 0;
};
// Starts a 100 ms test of whether the pointer is still over the window; when
// it is not, the window gets a Leave event and the test stops. Answers the
// timer id (the flags) or 0 when the record is refused.
int TrackMouseLeave(const TrackMouseEventRecord &record);
