#pragma once
// The edit of an alias name: keeps its text in token form ("%" + up to 30 of
// A-Z, 0-9 and "_" + "%") while the user types, pastes or moves the caret.
// Lower-case letters become upper case, other characters beep and are not
// taken; the caret and the selection stay between the two "%".
//
// Threading: the UI thread.

#include <QLineEdit>

class CCtrlAliasEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int maxInner = 30;

    explicit CCtrlAliasEdit(QWidget *parent = nullptr);
    // "%" + the first 30 characters between the first and the last one,
    // upper-cased, with everything but A-Z, 0-9 and "_" dropped, + "%".
    static QString normalForm(const QString &text);

signals:
    // A refused character (the asterisk sound).
    void beeped();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void beep();
    void clampSelection();
    // Moves the caret to pos, selecting from the anchor with select.
    void moveTo(int pos, bool select);

    QChar m_open = QLatin1Char('%');
    QChar m_close = QLatin1Char('%');
    QString m_lastText;
    int m_lastLength = 0;
    bool m_fixing = false;
};
