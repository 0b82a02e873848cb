/*
 * Reports a failed save with the file and the reason, and returns the user's choice as a code:
 * IDRETRY, IDCANCEL, or IDOK for "Save As".
 */
#include "desktop/app/DlgSaveError.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/StringTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int runSaveErrorDialog(QWidget *parent, const QString &file, const QString &reason)
{
    using namespace pf::ui;
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("675"));
    dlg.setWindowTitle(pf::loadString(54900));
    auto *layout = new QVBoxLayout(&dlg);
    auto *text = new QLabel(file + QLatin1String("\n\n") + reason, &dlg);
    text->setObjectName(QStringLiteral("message"));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(&dlg);
    const struct
    {
        const char *label;
        int result;
    } keys[] = { { "&Retry", IDRETRY }, { "Cancel", IDCANCEL }, { "Save &As...", IDOK } };
    // ActionRole buttons neither accept nor reject the dialog, so each one ends it through done()
    // with its own code.
    for (const auto &k : keys) {
        auto *b = buttons->addButton(QString::fromLatin1(k.label), QDialogButtonBox::ActionRole);
        b->setObjectName(QString::number(k.result));
        QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg, r = k.result] { dlg.done(r); });
    }
    layout->addWidget(buttons);
    const int r = execModal(&dlg);
    // Escape ends a QDialog with 0, which is reported as IDCANCEL so that the caller has one value
    // for giving up.
    return r == 0 ? IDCANCEL : r;
}
