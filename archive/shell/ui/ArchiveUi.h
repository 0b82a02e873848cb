#pragma once
// The widget half's user interface of the archive model: the program's
// message boxes, the wait cursor, the dialogs and sheets, the views and
// item icons, the clipboard. The library makes one when it loads and
// registers its classes with it (InstallArchiveUi); a test or a bench that
// makes folders of its own makes its own.

#include "archive/shell/IArchiveUi.h"
#include "platform/ui/MessageBoxPrompts.h"

class CArchiveUi final : public IArchiveUi
{
public:
    pf::IUserPrompts &prompts() override { return m_prompts; }
    void waitCursor(bool on) override;
    void beep(unsigned type) override;
    int duplicatesDialog(QWidget *owner, const QString &archivePath, ALEntryList &list) override;
    pf::HResult makeView(CArchiveFolder *folder, const pf::Guid &iid, void **out) override;
    pf::HResult makeItemIcon(const QString &name, int kind, const pf::Guid &iid, void **out) override;
    int runOperation(QWidget *owner, CArchiveOperation &operation) override;
    QWidget *widgetOf(QObject *owner) override;
    QMimeData *clipboardData() override;
    bool setClipboard(pf::dnd::IDataObject *object) override;
    void emptyClipboard() override;
    int confirmDelete(QWidget *owner, const QString &archivePath, const QString &firstItem, int count,
        bool folder) override;
    QString askNewFolderName(QWidget *owner, CArchiveFolder *folder) override;
    int extractSheet(QWidget *owner, const QString &archivePath, ALEntryList &list, bool spanned, int type,
        QString *target, QString *password) override;
    void extractWholeArchive(QWidget *owner, const QString &archivePath) override;
    void itemProperties(
        QWidget *owner, CArchiveFolder *folder, const QList<pf::shell::IdList> &items) override;
    pf::HResult makeShellExt(const pf::Guid &iid, void **out) override;
    bool askPassword(QString *password) override;
    void markCut(QWidget *owner) override;
    int execute(const QString &target, const QString &verb, const QString &args, const QString &dir) override;

private:
    pf::ui::MessageBoxPrompts m_prompts;
};

// Registers the library's classes with the library's own user interface
// (done when the library loads; a test may call it first).
void InstallArchiveUi();
