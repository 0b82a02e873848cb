#pragma once
// The progress page's log: read-only text whose lines the installation's
// steps add. The shown text is always the whole log, scrolled to its end.

#include <QPlainTextEdit>

class CLogEdit : public QPlainTextEdit
{
public:
    explicit CLogEdit(QWidget *parent = nullptr);

    // A new line; bare line feeds in the text become CR LF.
    void AppendLine(const QString &text);
    // Added to the current line as it is.
    void Append(const QString &text);
    void Clear();
    // The log with its CR LF line ends.
    QString text() const { return m_strText; }

private:
    void showText();

    QString m_strText;
};
