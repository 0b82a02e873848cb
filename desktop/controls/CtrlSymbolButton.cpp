#include "desktop/controls/CtrlSymbolButton.h"

CCtrlSymbolButton::CCtrlSymbolButton(QWidget *parent)
    : QPushButton(parent)
{
}

QChar CCtrlSymbolButton::DisplayChar(const QString &face, int code)
{
    if (face.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0) {
        if (code == 239)
            return QChar(0x21E6);
        if (code == 240)
            return QChar(0x21E8);
    }
    return QChar(char16_t(code));
}

void CCtrlSymbolButton::SetSymbol(const QString &face, int points, int code)
{
    m_code = code;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    setText(QString(DisplayChar(face, code)));
}
