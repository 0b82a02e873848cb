#include "platform/registry/Profile.h"

#include "platform/core/HResult.h"
#include "platform/registry/RegistryLogging.h"

#include <QCoreApplication>
#include <QRect>
#include <QtEndian>

namespace pf {

namespace {

std::mutex s_programMutex;
std::unique_ptr<Profile> s_program;

} // namespace

Profile::Profile(Registry &registry, QString maker, QString application)
    : m_registry(registry)
    , m_maker(std::move(maker))
    , m_application(std::move(application))
{
}

QString Profile::applicationKey() const
{
    return QLatin1String("Software\\") + m_maker + QLatin1Char('\\') + m_application;
}

QString Profile::sectionPath(const QString &section) const
{
    return section.isEmpty() ? applicationKey() : applicationKey() + QLatin1Char('\\') + section;
}

u32 Profile::readValue(const QString &section, const QString &entry, RegistryValue *value) const
{
    RegistryKey key;
    u32 r = m_registry.openKey(RegistryRoot::CurrentUser, sectionPath(section), RegistryAccess::Read, &key);
    if (r == win32::ERROR_SUCCESS)
        r = key.queryValue(entry, value);
    return r;
}

int Profile::GetProfileInt(const QString &section, const QString &entry, int defaultValue) const
{
    RegistryValue v;
    if (readValue(section, entry, &v) != win32::ERROR_SUCCESS || v.type != REG_DWORD || v.data.size() != 4)
        return defaultValue;
    return int(v.dword());
}

QString Profile::GetProfileString(
    const QString &section, const QString &entry, const QString &defaultValue) const
{
    RegistryValue v;
    if (readValue(section, entry, &v) != win32::ERROR_SUCCESS
        || (v.type != REG_SZ && v.type != REG_EXPAND_SZ))
        return defaultValue;
    return v.text();
}

bool Profile::GetProfileBinary(const QString &section, const QString &entry, QByteArray *data) const
{
    RegistryValue v;
    if (readValue(section, entry, &v) != win32::ERROR_SUCCESS || v.type != REG_BINARY)
        return false;
    *data = v.data;
    return true;
}

bool Profile::writeValue(const QString &section, const QString &entry, u32 type, const QByteArray &data)
{
    RegistryKey key;
    u32 r = m_registry.createKey(RegistryRoot::CurrentUser, sectionPath(section), &key);
    if (r == win32::ERROR_SUCCESS)
        r = key.setValue(entry, type, data);
    if (r != win32::ERROR_SUCCESS) {
        qCWarning(lcRegistry).noquote()
            << "could not write the setting" << sectionPath(section) << entry << "error" << r;
        return false;
    }
    return true;
}

bool Profile::WriteProfileInt(const QString &section, const QString &entry, int value)
{
    return writeValue(section, entry, REG_DWORD, RegistryValue::fromDword(entry, u32(value)).data);
}

bool Profile::WriteProfileString(const QString &section, const QString &entry, const QString &value)
{
    return writeValue(section, entry, REG_SZ, encodeRegistryString(value));
}

bool Profile::WriteProfileBinary(const QString &section, const QString &entry, const QByteArray &data)
{
    return writeValue(section, entry, REG_BINARY, data);
}

bool Profile::deleteEntry(const QString &section, const QString &entry)
{
    RegistryKey key;
    u32 r = m_registry.openKey(RegistryRoot::CurrentUser, sectionPath(section), RegistryAccess::Full, &key);
    if (r == win32::ERROR_SUCCESS)
        r = key.deleteValue(entry);
    if (r == win32::ERROR_SUCCESS || r == win32::ERROR_FILE_NOT_FOUND || r == win32::ERROR_KEY_DELETED)
        return true;
    qCWarning(lcRegistry).noquote() << "could not delete the setting" << sectionPath(section) << entry
                                    << "error" << r;
    return false;
}

bool Profile::deleteSection(const QString &section)
{
    const u32 r = m_registry.deleteTree(RegistryRoot::CurrentUser, sectionPath(section));
    if (r == win32::ERROR_SUCCESS || r == win32::ERROR_FILE_NOT_FOUND)
        return true;
    qCWarning(lcRegistry).noquote() << "could not delete the settings section" << sectionPath(section)
                                    << "error" << r;
    return false;
}

Profile &Profile::program()
{
    std::lock_guard guard(s_programMutex);
    if (!s_program)
        s_program = std::make_unique<Profile>(
            Registry::program(), QStringLiteral("Corvana"), QCoreApplication::applicationName());
    return *s_program;
}

std::unique_ptr<Profile> Profile::replaceProgram(std::unique_ptr<Profile> profile)
{
    std::lock_guard guard(s_programMutex);
    std::swap(s_program, profile);
    return profile;
}

bool Profile::GetProfileRect(const QString &section, const QString &entry, QRect *rect) const
{
    QByteArray bytes;
    if (!GetProfileBinary(section, entry, &bytes) || bytes.size() != 16)
        return false;
    const char *d = bytes.constData();
    const int l = qFromLittleEndian<qint32>(d), t = qFromLittleEndian<qint32>(d + 4),
              r = qFromLittleEndian<qint32>(d + 8), b = qFromLittleEndian<qint32>(d + 12);
    *rect = QRect(l, t, r - l, b - t);
    return true;
}

bool Profile::WriteProfileRect(const QString &section, const QString &entry, const QRect &rect)
{
    QByteArray bytes(16, '\0');
    char *d = bytes.data();
    qToLittleEndian<qint32>(rect.left(), d);
    qToLittleEndian<qint32>(rect.top(), d + 4);
    qToLittleEndian<qint32>(rect.left() + rect.width(), d + 8);
    qToLittleEndian<qint32>(rect.top() + rect.height(), d + 12);
    return WriteProfileBinary(section, entry, bytes);
}

} // namespace pf
