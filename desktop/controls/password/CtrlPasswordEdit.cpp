/*
 * Uses the line edit's own password mode and replaces only the style's answers for the mark and
 * its delay.
 */
#include "desktop/controls/password/CtrlPasswordEdit.h"

#include <QProxyStyle>

namespace {
// The mark character, whatever the application style.
class MaskStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return CCtrlPasswordEdit::kMask;
        // Zero masks a typed character at once instead of showing it briefly.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

CCtrlPasswordEdit::CCtrlPasswordEdit(QWidget *parent)
    : QLineEdit(parent)
{
    auto *s = new MaskStyle;
    // setStyle takes no ownership, so the edit as parent deletes the style.
    s->setParent(this);
    setStyle(s);
    setEchoMode(QLineEdit::Password);
}

void CCtrlPasswordEdit::SetPassword(const QString &text)
{
    if (text.isNull())
        return;
    setText(text);
}

QString CCtrlPasswordEdit::shownText() const
{
    // The count is in UTF-16 units.
    return QString(text().size(), QChar(kMask));
}
