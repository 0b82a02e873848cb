#pragma once
// The masked edit of every password prompt: one "×" (U+00D7) per character,
// the clear text is the edit's text, so typing, deleting, selecting and
// pasting keep it in step with the marks, and a typed "×" stays in the
// password.

#include <QLineEdit>

class CCtrlPasswordEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr char16_t kMask = 0x00D7;
    explicit CCtrlPasswordEdit(QWidget *parent = nullptr);
    // A null text changes nothing; an empty one empties the control.
    void SetPassword(const QString &text);
    QString password() const { return text(); }
    // What the control shows.
    QString shownText() const;
};
