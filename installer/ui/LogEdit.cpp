#include "installer/ui/LogEdit.h"

#include <QScrollBar>

CLogEdit::CLogEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CLogEdit::AppendLine(const QString &text)
{
    QString converted;
    converted.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            converted += QLatin1Char('\r');
        converted += text[i];
    }
    if (!m_strText.isEmpty())
        m_strText += QStringLiteral("\r\n");
    m_strText += converted;
    show();
}

void CLogEdit::Append(const QString &text)
{
    m_strText += text;
    show();
}

void CLogEdit::Clear()
{
    m_strText.clear();
    show();
}

void CLogEdit::show()
{
    QString shown = m_strText;
    shown.remove(QLatin1Char('\r'));
    setPlainText(shown);
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}
