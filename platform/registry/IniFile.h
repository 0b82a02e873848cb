#pragma once
// An initialisation file with the Windows rules (GetPrivateProfileString and
// WritePrivateProfileString):
// - "[section]" lines open sections; "key=value" lines hold values; section
//   and key names compare without regard to case; the first matching section
//   and, in it, the first matching key win;
// - blanks around names and values are dropped, and so are double quotes
//   around a whole value; lines starting with ';' are comments;
// - a missing file, section or key reads as the default (trailing blanks of
//   the default dropped).
// The file is read anew on every call, as UTF-8 or, when not valid UTF-8, as
// Windows-1252; it is written as UTF-8. A write replaces the file atomically
// and keeps every other line (comments, order, line endings) as it was.
//
// Errors: reads answer the default (and log when the file exists but cannot
// be read). Writes return a Win32 error number, 0 on success:
// ERROR_INVALID_PARAMETER for a name or value that would change the file's
// lines (a line break, '=' in a key, ']' in a section name), else the
// failure of reading or writing the file. Threads: any; no state.

#include "platform/core/Types.h"

#include <QList>
#include <QPair>
#include <QString>

namespace pf {

class IniFile
{
public:
    explicit IniFile(QString path);

    QString path() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Every key of the first section of that name, in file order, with its
    // value read as readString reads it.
    QList<QPair<QString, QString>> readSection(const QString &section) const;

    // Creates the file, the section or the key when missing.
    [[nodiscard]] u32 writeString(const QString &section, const QString &key, const QString &value) const;
    // Removes the key from the first section of that name (every line of
    // it, so that no later duplicate shows through).
    [[nodiscard]] u32 deleteKey(const QString &section, const QString &key) const;
    // Removes every section of that name with all its lines.
    [[nodiscard]] u32 deleteSection(const QString &section) const;

private:
    QString m_path;
};

} // namespace pf
