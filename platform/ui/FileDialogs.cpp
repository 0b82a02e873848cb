/*
 * Each function builds a QFileDialog on the stack, sets its mode and hands it to run, which shows
 * it modally and turns the result into one path. The dialog lives only for the call.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/ui/ModalResponder.h"

#include <QFileDialog>

namespace pf::ui {

namespace {

QString run(QFileDialog &dialog)
{
    // Qt's getters offer local files only.
    dialog.setSupportedSchemes({ QStringLiteral("file") });
    if (execModal(&dialog) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string rather than failing if the list of selected files is empty.
    return dialog.selectedFiles().value(0);
}

} // namespace

QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    // AnyFile lets the user type a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return run(dialog);
}

QString existingDirectory(QWidget *parent, const QString &caption, const QString &folder)
{
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return run(dialog);
}

} // namespace pf::ui
