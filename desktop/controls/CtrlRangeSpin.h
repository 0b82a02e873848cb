#pragma once
// A number edit with a range whose typed value outside the range becomes
// the nearer limit when the edit is left or Enter is pressed (a plain spin
// box refuses digits past the maximum and puts back the previous value).
//
// Threading: the UI thread.

#include <QSpinBox>

#include <algorithm>
#include <functional>

class CCtrlRangeSpin : public QSpinBox
{
public:
    explicit CCtrlRangeSpin(QWidget *parent = nullptr)
        : QSpinBox(parent)
    {
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }
    // Told the typed value each time one outside the range is corrected.
    std::function<void(int typed)> outOfRange;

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
        if (number) {
            input = textFromValue(std::clamp(value, minimum(), maximum()));
            if (outOfRange && (value < minimum() || value > maximum()))
                outOfRange(value);
        } else
            QSpinBox::fixup(input);
    }
};
