#pragma once
// A user interface for the archive model without widgets: the prompts are
// a RecordingPrompts (its table and fallback answer them), an operation
// runs in place, and the dialogs answer from the functions a test sets
// (none set: Cancel, no name, no clipboard). No view, icon or extension
// object is made.

#include "archive/shell/ArchiveOperation.h"
#include "archive/shell/IArchiveUi.h"
#include "tests/support/RecordingPrompts.h"

#include <QFileInfo>
#include <QStringList>

#include <functional>

class FakeArchiveUi final : public IArchiveUi
{
public:
    RecordingPrompts recorder;
    // The prompts in use; the recorder unless a test hands in others.
    pf::IUserPrompts *promptsInUse = &recorder;
    std::function<QMimeData *()> clipboard;
    std::function<int(QWidget *, const QString &, const QString &, int, bool)> deleteQuestion;
    std::function<int(QWidget *, const QString &, ALEntryList &, bool, int, QString *, QString *)> extract;
    int beeps = 0;

    pf::IUserPrompts &prompts() override { return *promptsInUse; }
    void waitCursor(bool) override { }
    void beep(unsigned) override { ++beeps; }
    int duplicatesDialog(QWidget *, const QString &, ALEntryList &) override { return pf::ui::IDCANCEL; }
    pf::HResult makeView(CArchiveFolder *, const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    pf::HResult makeItemIcon(const QString &, int, const pf::Guid &, void **) override
    {
        return pf::E_NOINTERFACE;
    }
    int runOperation(QWidget *, CArchiveOperation &operation) override { return operation.Run(); }
    QWidget *widgetOf(QObject *) override { return nullptr; }
    QMimeData *clipboardData() override { return clipboard ? clipboard() : nullptr; }
    bool setClipboard(pf::dnd::IDataObject *) override { return false; }
    void emptyClipboard() override { }
    int confirmDelete(
        QWidget *owner, const QString &archivePath, const QString &first, int count, bool folder) override
    {
        return deleteQuestion ? deleteQuestion(owner, archivePath, first, count, folder) : pf::ui::IDCANCEL;
    }
    QString askNewFolderName(QWidget *, CArchiveFolder *) override { return {}; }
    int extractSheet(QWidget *owner, const QString &archivePath, ALEntryList &list, bool spanned, int type,
        QString *target, QString *password) override
    {
        return extract ? extract(owner, archivePath, list, spanned, type, target, password)
                       : pf::ui::IDCANCEL;
    }
    void extractWholeArchive(QWidget *, const QString &) override { }
    void itemProperties(QWidget *, CArchiveFolder *, const QList<pf::shell::IdList> &) override { }
    pf::HResult makeShellExt(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    bool askPassword(QString *) override { return false; }
    void markCut(QWidget *) override { }
    // The files opened, by name, answered as opened.
    int execute(const QString &target, const QString &, const QString &, const QString &) override
    {
        executed << QFileInfo(target).fileName();
        return 33;
    }
    QStringList executed;
};
