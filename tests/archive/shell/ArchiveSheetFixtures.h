#pragma once
// What the tests of the archive library's sheets share: the message boxes
// answered and written down, and pictures of a page when asked for.

#include "archive/shell/ui/ArchiveUi.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace sheettest {

// VR_ARCHIVE_SHOTS=<folder> keeps a picture of the widget there.
inline void shoot(QWidget *w, const char *name)
{
    const QString folder = qEnvironmentVariable("VR_ARCHIVE_SHOTS");
    if (folder.isEmpty() || !w)
        return;
    QApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

// Answers every box with `answer` and writes down its text and caption;
// other dialogs go to `onDialog` (rejected without one).
struct Boxes
{
    explicit Boxes(int answer = pf::ui::IDYES)
        : scope([this, answer](const pf::ui::ModalRequest &r) {
            if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
                texts << r.text;
                captions << r.caption;
                return answer;
            }
            return onDialog ? onDialog(r.dialog) : int(QDialog::Rejected);
        })
    {
        InstallArchiveUi();
    }
    QStringList texts;
    QStringList captions;
    std::function<int(QDialog *)> onDialog;
    pf::ui::ModalResponderScope scope;
};

// Answers the folder chooser: notes its title and the status text it
// starts with, picks `folder` and presses OK; other dialogs are rejected.
struct FolderChooser
{
    explicit FolderChooser(const QString &folder)
        : scope([this, folder](const pf::ui::ModalRequest &r) {
            if (!r.dialog || !r.dialog->findChild<QWidget *>(QStringLiteral("14145")))
                return int(QDialog::Rejected);
            title = r.dialog->findChild<QLabel *>(QStringLiteral("14146"))->text();
            status = r.dialog->findChild<QLabel *>(QStringLiteral("14147"))->text();
            dynamic_cast<pf::shell::IBrowseControl *>(r.dialog)->setSelectionPath(folder);
            r.dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
            return r.dialog->result();
        })
    {
    }
    QString title;
    QString status;
    pf::ui::ModalResponderScope scope;
};

} // namespace sheettest
