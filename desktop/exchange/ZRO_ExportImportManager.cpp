#include "desktop/exchange/ZRO_ExportImportManager.h"

#include "desktop/exchange/ExchangeLogging.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/core/IUserPrompts.h"
#include "platform/registry/Profile.h"
#include "platform/serial/Archive.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

#include <type_traits>

namespace {

} // namespace

void CZRO_ExportImportManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (!m_pages && m_pagesFactory)
        m_pages = m_pagesFactory(this, dialog);
    if (m_pages)
        m_pages->refresh();
}

void CZRO_ExportImportManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    CManagerObject::ReleasePropertyPages(dialog, pagesRemoved);
    if (m_pages && !pagesRemoved)
        m_pages->removeFromDialog(dialog);
    m_pages.reset();
}

bool CZRO_ExportImportManager::modifiedIf(bool changed)
{
    if (changed)
        SetModified();
    return changed;
}

bool CZRO_ExportImportManager::MoveExportTemplate(int index, bool up)
{
    return modifiedIf(m_exports.move(index, up));
}

bool CZRO_ExportImportManager::MoveImportTemplate(int index, bool up)
{
    return modifiedIf(m_imports.move(index, up));
}

template <typename T>
int CZRO_ExportImportManager::createTemplate(
    CTemplateList<T> &list, T &working, int kind, bool askNameOnly, const T *source, const QString &title)
{
    QString name = source ? source->GetName() : QString();
    QString comment = source ? source->GetComment() : QString();
    working.SetName(QString());
    working.SetComment(QString());
    const auto &settings = kind == 0 ? m_sheets.exportSettings : m_sheets.importSettings;
    if (askNameOnly) {
        if (!m_sheets.templateProperties
            || !m_sheets.templateProperties(*this, kind, -1, title, &name, &comment))
            return -1;
        working.SetName(name);
        working.SetComment(comment);
    } else if (!settings || !settings(*this, -1, title)) {
        return -1;
    }
    working.setChangeFlags(false, false);
    int index = -1;
    if constexpr (std::is_same_v<T, CExportTemplate>)
        index = AppendExportTemplate(working);
    else
        index = AppendImportTemplate(working);
    list[index].setChangeFlags(false, false);
    list.select(index);
    return index;
}

int CZRO_ExportImportManager::CreateExportTemplate(bool askNameOnly, const CExportTemplate *source)
{
    if (source) {
        m_workingExport.CopyFrom(*source);
        m_workingExport.SyncWithDesktop();
    } else if (!askNameOnly) {
        m_workingExport.Reset();
    }
    return createTemplate(m_exports, m_workingExport, 0, askNameOnly, source,
        source ? QStringLiteral("Create Export Template Copy")
               : QStringLiteral("Create a New Export Template"));
}

int CZRO_ExportImportManager::CreateImportTemplate(bool askNameOnly, const CImportTemplate *source)
{
    if (source)
        m_workingImport.CopySettings(*source);
    else if (!askNameOnly)
        m_workingImport.ResetRules();
    return createTemplate(m_imports, m_workingImport, 1, askNameOnly, source,
        source ? QStringLiteral("Create an Import Template Copy")
               : QStringLiteral("Create a New Import Template"));
}

template <typename Template> bool CZRO_ExportImportManager::editProperties(int kind, int index, Template *t)
{
    QString name = t ? t->GetName() : QString();
    QString comment = t ? t->GetComment() : QString();
    if (!t || !m_sheets.templateProperties
        || !m_sheets.templateProperties(*this, kind, index, QString(), &name, &comment))
        return false;
    t->SetName(name);
    t->SetComment(comment);
    SetModified();
    return true;
}

bool CZRO_ExportImportManager::EditExportTemplateProperties(int index)
{
    return editProperties(0, index, exportTemplateAt(index));
}

bool CZRO_ExportImportManager::EditImportTemplateProperties(int index)
{
    return editProperties(1, index, importTemplateAt(index));
}

CZRO_ExportImportManager::CZRO_ExportImportManager(const DesktopServices &services)
    : CManagerObject(ObjectType::ExportImportManager, services)
{
    m_settings.read();
}

CZRO_ExportImportManager::~CZRO_ExportImportManager()
{
    m_settings.writeHistory();
}

void CZRO_ExportImportManager::SetExportFileType(int type)
{
    m_settings.setExportFileType(type);
}

void CZRO_ExportImportManager::SetExportWizardMode(int mode)
{
    m_settings.setExportWizardMode(mode);
}

void CZRO_ExportImportManager::SetInstantExportMode(bool on)
{
    m_settings.setInstantExportMode(on);
}

void CZRO_ExportImportManager::SetInstantImportMode(bool on)
{
    m_settings.setInstantImportMode(on);
}

QString CZRO_ExportImportManager::GetLastExportDirectory()
{
    if (m_settings.lastExportDirectory().isEmpty()) {
        QString folder;
        if (!m_settings.exportHistory().isEmpty())
            folder = QFileInfo(m_settings.exportHistory().first()).path();
        if (folder.isEmpty() && services().desktopContainer())
            folder = QFileInfo(services().desktopContainer()->path()).path();
        m_settings.useExportDirectory(folder);
        SetModified();
    }
    return m_settings.lastExportDirectory();
}

void CZRO_ExportImportManager::setDesktop(const ExchangeDesktop &desktop)
{
    m_desktop = desktop;
    m_workingExport.setDesktop(desktop);
    m_workingImport.setDesktop(desktop);
    m_currentImport.setDesktop(desktop);
    for (auto &t : m_exports)
        t->setDesktop(desktop);
}

// ---- the record

template <typename T> void CZRO_ExportImportManager::readList(pf::Archive &ar, CTemplateList<T> &list)
{
    pf::i32 count = 0;
    ar >> count;
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException);
    list.clear();
    for (pf::i32 i = 0; i < count; ++i) {
        auto t = std::make_unique<T>();
        t->setDesktop(m_desktop);
        t->AttachToManager(this);
        t->Serialize(ar);
        list.append(std::move(t));
    }
}

void CZRO_ExportImportManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        ar << pf::i32(m_exports.count());
        for (auto &t : m_exports)
            t->Serialize(ar);
        ar << pf::i32(m_imports.count());
        for (auto &t : m_imports)
            t->Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version != 0) {
        CZRO_BaseObject::Serialize(ar);
        if (version == 1) {
            QString ignored;
            ar >> ignored >> ignored;
        }
        readList(ar, m_exports);
        readList(ar, m_imports);
    }
    m_name = objectTypeText(ObjectType::ExportImportManager);
}

void CZRO_ExportImportManager::ClearTemplates(CProgressSink *progress)
{
    if (progress)
        progress->SetAction(IDS_CLEANING_EXPORT_IMPORT_SETTINGS);
    m_exports.clear();
    m_imports.clear();
    m_exports.select(-1);
    m_imports.select(-1);
    if (progress)
        progress->SetAction(nullptr);
}

// ---- commands and wizards

bool CZRO_ExportImportManager::CanRunCommand(unsigned id) const
{
    // The Desktop Manager opens the Desktop Management window for the
    // manager's own command.
    return id == ExchangeCommand::ExportImportManager || id == ExchangeCommand::ExportWizard
        || id == ExchangeCommand::ImportWizard || id == ExchangeCommand::ExportToRss
        || id == ExchangeCommand::ExportToOpml;
}

bool CZRO_ExportImportManager::RunCommand(unsigned id, qintptr lParam)
{
    switch (id) {
    case ExchangeCommand::ExportWizard:
        return RunExportWizard(1);
    case ExchangeCommand::ExportToRss:
        return RunExportWizard(2);
    case ExchangeCommand::ExportToOpml:
        return RunExportWizard(3);
    case ExchangeCommand::ImportWizard:
        return RunImportWizard(QString());
    default:
        return CManagerObject::RunCommand(id, lParam);
    }
}

bool CZRO_ExportImportManager::RunExportWizard(int mode)
{
    m_workingExport.Reset();
    m_workingExport.setDesktop(m_desktop);
    if (!m_workingExport.AttachToManager(this))
        return false;
    m_workingExport.SyncWithDesktop();
    m_workingExport.setChangeFlags(false, false);
    m_exports.select(-1);
    const int savedType = m_settings.exportFileType();
    if (mode == 2 || mode == 3)
        m_settings.useExportFileType(mode);
    m_exportWizardRunning = true;
    if (m_sheets.exportWizard)
        m_sheets.exportWizard(*this, mode);
    m_exportWizardRunning = false;
    m_workingExport.Clear();
    m_workingExport.Reset();
    if (mode == 2 || mode == 3)
        m_settings.useExportFileType(savedType);
    return true;
}

bool CZRO_ExportImportManager::RunImportWizard(const QString &path)
{
    m_workingImport.setDesktop(m_desktop);
    if (!m_workingImport.AttachToManager(this))
        return false;
    m_workingImport.Clear();
    m_workingImport.ClearSelectionAndRules();
    m_currentImport.CopySettings(m_workingImport);
    m_imports.select(-1);
    m_importWizardRunning = true;
    if (m_sheets.importWizard)
        m_sheets.importWizard(*this, path);
    m_importWizardRunning = false;
    m_workingImport.Clear();
    m_workingImport.ClearSelectionAndRules();
    m_workingExport.Reset();
    m_workingExport.Clear();
    return true;
}

bool CZRO_ExportImportManager::ConfirmCancelWizard()
{
    if (!m_settings.confirmCancelWizard())
        return true;
    QString text;
    if (m_exportWizardRunning)
        text = QStringLiteral("Do you really want to cancel Export Wizard?");
    else if (m_importWizardRunning)
        text = QStringLiteral("Do you really want to cancel Import Wizard?");
    else
        return true;
    bool dontShow = false;
    // A question in the warning box: the warning's title, not the error's.
    const int answer = prompts().askDontShow({ .text = text,
                                                 .caption = QStringLiteral("Velunor Desktop Warning!"),
                                                 .style = pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION },
        &dontShow);
    if (dontShow)
        m_settings.SetConfirmCancelWizard(false);
    return answer == pf::ui::IDYES;
}

// ---- template lists

CExportTemplate *CZRO_ExportImportManager::exportTemplateAt(int index) const
{
    return m_exports.at(index);
}

CImportTemplate *CZRO_ExportImportManager::importTemplateAt(int index) const
{
    return m_imports.at(index);
}

int CZRO_ExportImportManager::AppendExportTemplate(const CExportTemplate &source)
{
    auto t = std::make_unique<CExportTemplate>();
    t->setDesktop(m_desktop);
    t->AttachToManager(this);
    t->CopyFrom(source);
    const int index = m_exports.append(std::move(t));
    SetModified();
    return index;
}

int CZRO_ExportImportManager::AppendImportTemplate(const CImportTemplate &source)
{
    auto t = std::make_unique<CImportTemplate>();
    t->AttachToManager(this);
    t->CopySettings(source);
    const int index = m_imports.append(std::move(t));
    SetModified();
    return index;
}

int CZRO_ExportImportManager::EditExportTemplate(int index)
{
    if (index < -1 || index >= exportTemplateCount())
        return -1;
    if (index == -1) {
        m_workingExport.Reset();
        m_workingExport.SyncWithDesktop();
        m_workingExport.SetName(QString());
        m_workingExport.SetComment(QString());
    } else {
        CExportTemplate &stored = m_exports[index];
        if (!stored.IsValidForDesktop()) {
            if (m_settings.confirmTemplateSync()) {
                bool dontShow = false;
                const int answer = prompts().askDontShow(
                    { .text = QStringLiteral(
                          "The export Template \"%1\" does not reflect current desktop. To modify "
                          "this Template it should be synchronized with the current desktop! "
                          "Would you like to synchronize it and continue?")
                                  .arg(stored.GetName()),
                        .style = pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION },
                    &dontShow);
                if (dontShow)
                    m_settings.SetConfirmTemplateSync(false);
                SetModified();
                if (answer != pf::ui::IDYES)
                    return -1;
            } else {
                SetModified();
            }
        }
        stored.SyncWithDesktop();
        m_workingExport.CopyFrom(stored);
    }
    const QString title = index == -1 ? QStringLiteral("Create New Export Template")
                                      : QStringLiteral("Modify Export Template Settings");
    if (!m_sheets.exportSettings || !m_sheets.exportSettings(*this, index, title))
        return -1;
    if (index == -1)
        return AppendExportTemplate(m_workingExport);
    CExportTemplate &stored = m_exports[index];
    if (!m_workingExport.IsSameAs(stored)) {
        stored.CopyFrom(m_workingExport);
        SetModified();
    }
    return index;
}

int CZRO_ExportImportManager::EditImportTemplate(int index)
{
    if (index < -2 || index >= importTemplateCount())
        return -1;
    QString title;
    if (index >= 0) {
        m_workingImport.CopySettings(m_imports[index]);
        title = QStringLiteral("Modify Import Template Settings");
    } else if (index == -1) {
        m_workingImport.ResetRules();
        m_workingImport.SetName(QString());
        m_workingImport.SetComment(QString());
        title = QStringLiteral("Create New Import Template");
    } else {
        m_workingImport.CopySettings(m_currentImport);
        title = QStringLiteral("Modify Current Import Settings");
    }
    if (!m_sheets.importSettings || !m_sheets.importSettings(*this, index, title))
        return -1;
    if (index == -1)
        return AppendImportTemplate(m_workingImport);
    if (index == -2) {
        m_currentImport.CopySettings(m_workingImport);
        return 0;
    }
    CImportTemplate &stored = m_imports[index];
    const bool same = stored.IsSameSettings(m_workingImport);
    stored.CopySettings(m_workingImport);
    if (!same)
        SetModified();
    return index;
}

template <typename T>
bool CZRO_ExportImportManager::deleteTemplate(CTemplateList<T> &list, int index, const QString &question)
{
    if (index < 0 || index >= list.count())
        return false;
    if (m_settings.confirmDeleteTemplate()) {
        bool dontShow = false;
        const int answer = prompts().askDontShow({ .text = question.arg(list[index].GetName()),
                                                     .style = pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION },
            &dontShow);
        if (dontShow)
            m_settings.SetConfirmDeleteTemplate(false);
        if (answer != pf::ui::IDYES)
            return false;
    }
    list.remove(index);
    SetModified();
    return true;
}

bool CZRO_ExportImportManager::DeleteExportTemplate(int index)
{
    return deleteTemplate(
        m_exports, index, QStringLiteral("Would you like to remove an export Template:\n%1 ?"));
}

bool CZRO_ExportImportManager::DeleteImportTemplate(int index)
{
    return deleteTemplate(
        m_imports, index, QStringLiteral("Would you like to remove an import Template:\n%1 ?"));
}

bool CZRO_ExportImportManager::SelectExportTemplate(int index)
{
    if (index == -1) {
        m_workingExport.Reset();
        m_exports.select(-1);
        return false;
    }
    if (index < 0 || index >= exportTemplateCount())
        return false;
    m_workingExport.CopyFrom(m_exports[index]);
    m_workingExport.SyncWithDesktop();
    m_workingExport.setChangeFlags(false, false);
    m_exports.select(index);
    if (m_wizardListsReset)
        m_wizardListsReset();
    return true;
}

bool CZRO_ExportImportManager::SelectImportTemplate(int index)
{
    if (index == m_imports.selected())
        return false;
    if (index < -1 || index >= importTemplateCount())
        return false;
    if (m_imports.selected() == -1)
        m_currentImport.CopySettings(m_workingImport);
    m_workingImport.CopySettings(index == -1 ? m_currentImport : m_imports[index]);
    m_imports.select(index);
    return true;
}

bool CZRO_ExportImportManager::UpdateExportTemplate(int index)
{
    CExportTemplate *stored = exportTemplateAt(index);
    if (!stored)
        return false;
    if (!prompts().askYesNo({ .text
            = QStringLiteral("Would you like to update export Template \"%1\" with the current settings?")
                  .arg(stored->GetName()),
            .caption = QStringLiteral("Export/Import") }))
        return false;
    m_workingExport.setChangeFlags(false, false);
    stored->CopyFrom(m_workingExport);
    SetModified();
    return true;
}

bool CZRO_ExportImportManager::CheckExportTemplateName(int index, const QString &name, bool tell) const
{
    return m_exports.nameIsFree(tell ? &prompts() : nullptr, index, name,
        QStringLiteral("Export Template with the specified name exists already. Please specify other name!"));
}

bool CZRO_ExportImportManager::CheckImportTemplateName(int index, const QString &name, bool tell) const
{
    return m_imports.nameIsFree(tell ? &prompts() : nullptr, index, name,
        QStringLiteral(
            "Import template with the specified name already exists. Please specify another name!"));
}

bool CZRO_ExportImportManager::CheckLibraryPassword(
    pf::IUserPrompts *ui, const QString &password, const QString &confirmation)
{
    QString message;
    // Bytes as the stored key has them: a character outside Latin-1 counts twice.
    const qsizetype bytes = password.toLocal8Bit().size();
    if (password.isEmpty())
        message = QStringLiteral("Password not specified. Please enter password or uncheck \"Protect library "
                                 "file with password\"!");
    else if (confirmation.isEmpty())
        message = QStringLiteral("Confirm password not specified. Please reenter the same password!");
    else if (password != confirmation)
        message = QStringLiteral("The confirmed password differs from the entered password. Please enter the "
                                 "same password in both fields!");
    else if (bytes < 5 || bytes > 20)
        message = QStringLiteral(
            "Entered password has incorrect length!\nPlease enter a password with at least 5 "
            "characters and a maximum of 20 characters.");
    if (message.isEmpty())
        return true;
    if (ui)
        ui->messageBox({ .text = message,
            .caption = QStringLiteral("Password Verification Error"),
            .style = pf::ui::MB_OK | pf::ui::MB_ICONSTOP });
    return false;
}
