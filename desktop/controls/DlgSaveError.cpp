/*
 * Builds the save-error prompt and turns the pressed button into a result. The constructor puts
 * the text from MessageText beside a warning icon; the buttons close the dialog with their own
 * control ids, which DoModal passes on.
 */
#include "desktop/controls/DlgSaveError.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QString CDlgSaveError::MessageText(const QString &path, const QString &reason)
{
    // The values are inserted, never read as a format.
    const QString format = pf::loadString(IDS_DESKTOP_FILE_DIRECTORY_NOT_ACCESSIBLE);
    // The text puts its own full stop after the reason.
    QString why = reason.trimmed();
    // A reason "Access denied.." becomes "Access denied", so the message does not end in doubled
    // stops.
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    const QStringList values { path, why };
    QString out;
    int next = 0;
    // A "%" without an "s" after it is copied as it stands. A "%s" beyond the second would insert
    // nothing, because value() gives an empty string past the end.
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size() && format[i + 1] == QLatin1Char('s')) {
            out += values.value(next++);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

CDlgSaveError::CDlgSaveError(const QString &path, const QString &reason, QWidget *parent)
    : QDialog(parent)
{
    pf::ui::setControlId(this, 675);
    setWindowTitle(QStringLiteral("Velunor Desktop - Save Error"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    auto *text = new QLabel(MessageText(path, reason), this);
    pf::ui::setControlId(text, IDC_MESSAGE);
    // Without this a path or reason holding tags could be shown as rich text.
    text->setTextFormat(Qt::PlainText);
    top->addWidget(text, 1);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const struct
    {
        const char *label;
        int id;
    } keys[] = { { "&Retry", IDRETRY_ }, { "Cancel", IDCANCEL_ }, { "&Save As", IDSAVEAS_ } };
    for (const auto &k : keys) {
        auto *b = new QPushButton(QString::fromLatin1(k.label), this);
        pf::ui::setControlId(b, k.id);
        // The id is copied into the lambda because the array is gone once the constructor returns.
        connect(b, &QPushButton::clicked, this, [this, id = k.id] { done(id); });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
}

int CDlgSaveError::DoModal()
{
    const int r = pf::ui::execModal(this);
    // Closing the window ends with 0, which becomes Cancel here.
    return r == IDRETRY_ || r == IDSAVEAS_ ? r : IDCANCEL_;
}
