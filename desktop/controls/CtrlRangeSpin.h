#pragma once
// A number edit with a range whose typed value outside the range becomes
// the nearer limit when the edit is left or Enter is pressed (a plain spin
// box refuses digits past the maximum and puts back the previous value).
//
// Threading: the UI thread.

#include <QSpinBox>

#include <algorithm>

class CCtrlRangeSpin : public QSpinBox
{
public:
    explicit CCtrlRangeSpin(QWidget *parent = nullptr)
        : QSpinBox(parent)
    {
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }

protected:
    QValidator::State validate(QString &text, int &pos) const override
    {
        const QValidator::State state = QSpinBox::validate(text, pos);
        bool number = false;
        locale().toInt(text.trimmed(), &number);
        return state == QValidator::Invalid && number ? QValidator::Intermediate : state;
    }
    void fixup(QString &input) const override
    {
        bool number = false;
        const int value = locale().toInt(input.trimmed(), &number);
        if (number)
            input = textFromValue(std::clamp(value, minimum(), maximum()));
        else
            QSpinBox::fixup(input);
    }
};
