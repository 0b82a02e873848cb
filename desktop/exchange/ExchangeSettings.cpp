#include "desktop/exchange/ExchangeSettings.h"

#include "platform/registry/Profile.h"

namespace {

const QString kSection = QStringLiteral("Settings\\Export_Import");
const QString kHistorySection = QStringLiteral("Export Files History");

} // namespace

pf::Profile &CExchangeSettings::profile()
{
    return pf::Profile::program();
}

void CExchangeSettings::read()
{
    const pf::Profile &p = profile();
    m_exportFileType = p.GetProfileInt(kSection, QStringLiteral("Export File Type"), 0);
    m_exportWizardMode = p.GetProfileInt(kSection, QStringLiteral("Export Wizard Mode"), 0);
    m_instantExport = p.GetProfileInt(kSection, QStringLiteral("Instant Export Mode"), 1) != 0;
    m_instantImport = p.GetProfileInt(kSection, QStringLiteral("Instant Import Mode"), 1) != 0;
    m_confirmDelete = p.GetProfileInt(kSection, QStringLiteral("Confirm Delete Template"), 1) != 0;
    m_confirmCancel = p.GetProfileInt(kSection, QStringLiteral("Confirm Cancel Wizard"), 1) != 0;
    m_confirmUpdateImport
        = p.GetProfileInt(kSection, QStringLiteral("Confirm Update Import Settings"), 1) != 0;
    m_confirmSync = p.GetProfileInt(kSection, QStringLiteral("Confirm Synchronize Template"), 1) != 0;
    m_lastImportDirectory = p.GetProfileString(kSection, QStringLiteral("Last Import Directory"));
    m_lastExportDirectory = p.GetProfileString(kSection, QStringLiteral("Last Export Directory"));
    m_history.clear();
    for (int i = 1; i <= historyLimit; ++i) {
        const QString entry = p.GetProfileString(kHistorySection, QStringLiteral("File%1").arg(i));
        if (!entry.isEmpty())
            m_history.append(entry);
    }
}

void CExchangeSettings::writeHistory() const
{
    pf::Profile &p = profile();
    p.deleteSection(kHistorySection);
    int n = 0;
    for (const QString &entry : m_history)
        if (!entry.isEmpty())
            p.WriteProfileString(kHistorySection, QStringLiteral("File%1").arg(++n), entry);
}

void CExchangeSettings::writeInt(const char *entry, int value)
{
    profile().WriteProfileInt(kSection, QString::fromLatin1(entry), value);
}

void CExchangeSettings::setExportFileType(int type)
{
    if (type == m_exportFileType)
        return;
    m_exportFileType = type;
    writeInt("Export File Type", type);
}

void CExchangeSettings::setExportWizardMode(int mode)
{
    if (mode == m_exportWizardMode)
        return;
    m_exportWizardMode = mode;
    writeInt("Export Wizard Mode", mode);
}

void CExchangeSettings::setInstantExportMode(bool on)
{
    if (on == m_instantExport)
        return;
    m_instantExport = on;
    writeInt("Instant Export Mode", on ? 1 : 0);
}

void CExchangeSettings::setInstantImportMode(bool on)
{
    if (on == m_instantImport)
        return;
    m_instantImport = on;
    writeInt("Instant Import Mode", on ? 1 : 0);
}

void CExchangeSettings::setConfirmation(bool &field, const char *entry, bool on)
{
    if (field == on)
        return;
    field = on;
    writeInt(entry, on ? 1 : 0);
}

void CExchangeSettings::SetConfirmDeleteTemplate(bool on)
{
    setConfirmation(m_confirmDelete, "Confirm Delete Template", on);
}

void CExchangeSettings::SetConfirmCancelWizard(bool on)
{
    setConfirmation(m_confirmCancel, "Confirm Cancel Wizard", on);
}

void CExchangeSettings::SetConfirmTemplateSync(bool on)
{
    setConfirmation(m_confirmSync, "Confirm Synchronize Template", on);
}

void CExchangeSettings::SetConfirmUpdateImportSettings(bool on)
{
    setConfirmation(m_confirmUpdateImport, "Confirm Update Import Settings", on);
}

void CExchangeSettings::AddExportHistory(const QString &path)
{
    m_history.removeAll(path);
    m_history.prepend(path);
    while (m_history.size() > historyLimit)
        m_history.removeLast();
}

void CExchangeSettings::SetLastImportDirectory(const QString &folder)
{
    if (folder.isEmpty() || folder == m_lastImportDirectory)
        return;
    m_lastImportDirectory = folder;
    profile().WriteProfileString(kSection, QStringLiteral("Last Import Directory"), folder);
}

void CExchangeSettings::SetLastExportDirectory(const QString &folder)
{
    if (folder.isEmpty() || folder == m_lastExportDirectory)
        return;
    m_lastExportDirectory = folder;
    profile().WriteProfileString(kSection, QStringLiteral("Last Export Directory"), folder);
}
