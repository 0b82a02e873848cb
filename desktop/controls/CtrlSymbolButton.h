#pragma once
// A push button that shows one character of a symbol font. Without that
// font on the system, the arrows of Wingdings 239 and 240 are drawn as the
// Unicode arrows U+21E6 and U+21E8 in the button's own font.

#include <QPushButton>

class CCtrlSymbolButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CCtrlSymbolButton(QWidget *parent = nullptr);
    // The face, its size in points and the character code in that font.
    void SetSymbol(const QString &face, int points, int code);
    int symbolCode() const { return m_code; }
    // The character shown for a code of the face.
    static QChar DisplayChar(const QString &face, int code);

private:
    int m_code = 0;
};
