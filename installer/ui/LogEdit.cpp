/*
 * Keeps the log as one CR LF string and rebuilds the whole display from it after each change. Tabs
 * and line ends are adapted only in the displayed copy, so text() still returns what was stored.
 */
#include "installer/ui/LogEdit.h"

#include <QFontMetricsF>
#include <QRegularExpression>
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
        // "a\nb" becomes "a\r\nb", while an existing CR LF pair stays as it is.
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            converted += QLatin1Char('\r');
        converted += text[i];
    }
    // The break goes before the new line, not after it, so a following Append continues that line.
    if (!m_strText.isEmpty())
        m_strText += QStringLiteral("\r\n");
    m_strText += converted;
    showText();
}

void CLogEdit::Append(const QString &text)
{
    m_strText += text;
    showText();
}

void CLogEdit::Clear()
{
    m_strText.clear();
    showText();
}

void CLogEdit::showText()
{
    QString shown = m_strText;
    shown.remove(QLatin1Char('\r'));
    // The step lines pad their names with tabs counted for another font:
    // one tab stop just past the widest name puts every result in one column.
    static const QRegularExpression tabs(QStringLiteral("\t+"));
    shown.replace(tabs, QStringLiteral("\t"));
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (const QStringView line : QStringView(shown).split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips lines without a tab (-1) or starting with one (0).
        if (tab > 0)
            widest = qMax(widest, metrics.horizontalAdvance(line.first(tab).toString()));
    }
    // The three spaces keep the widest name short of the stop; reaching it would push that result
    // one column further.
    if (widest > 0)
        setTabStopDistance(widest + metrics.horizontalAdvance(QStringLiteral("   ")));
    setPlainText(shown);
    // setPlainText puts the cursor back at the start.
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}
