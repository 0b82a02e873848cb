#pragma once
// The desktop's entries in the program profile, each declared once with its
// section, entry, type and default. Read answers the default when the entry is
// missing or of another type; write returns false on failure (as pf::Profile).

#include "platform/registry/Profile.h"

#include <QLatin1String>
#include <QString>

namespace profilesettings {

struct IntSetting
{
    QLatin1String section;
    QLatin1String entry;
    int defaultValue;

    int read(const pf::Profile &profile) const { return profile.GetProfileInt(section, entry, defaultValue); }
    bool write(pf::Profile &profile, int value) const
    {
        return profile.WriteProfileInt(section, entry, value);
    }
};

struct StringSetting
{
    QLatin1String section;
    QLatin1String entry;
    QLatin1String defaultValue;

    QString read(const pf::Profile &profile) const
    {
        return profile.GetProfileString(section, entry, defaultValue);
    }
    // Reads with another default, for callers that must tell a missing entry
    // from an empty one.
    QString read(const pf::Profile &profile, const QString &missing) const
    {
        return profile.GetProfileString(section, entry, missing);
    }
    bool write(pf::Profile &profile, const QString &value) const
    {
        return profile.WriteProfileString(section, entry, value);
    }
};

inline constexpr QLatin1String settingsSection { "Settings" };

// 0 off, 1 on; the minutes between two automatic saves.
inline constexpr IntSetting autosave { settingsSection, QLatin1String("Desktop Autosave"), 1 };
inline constexpr IntSetting autosaveMinutes { settingsSection, QLatin1String("Desktop Autosave Time"), 10 };
inline constexpr StringSetting templatesPath { settingsSection, QLatin1String("Desktop Templates Path"), {} };
// The key that opens desktops saved without a password; its default is the
// password record's.
inline constexpr StringSetting unprotectedKey { settingsSection, QLatin1String("Unprotected Key"), {} };
// The aliases' automatic replacement, one bit a place (1, 2, 4); all on.
// The New Desktop dialog's template view: 0 large icons, other small icons.
inline constexpr IntSetting newDesktopImages { settingsSection, QLatin1String("New Desktop Images"), 0 };
inline constexpr IntSetting aliasAutoReplace { settingsSection, QLatin1String("Alias Auto Replace"), 7 };

// Set once the program has started for the first time (in the local or the
// portable application key).
inline constexpr IntSetting alreadyStarted { settingsSection, QLatin1String("Already started"), 0 };

// The note a session-end save that failed leaves for the next start: the
// desktop whose changes were not saved, and the file that keeps them or, when
// nothing of them reached the disk, the reason.
inline constexpr StringSetting unsavedDesktop { settingsSection, QLatin1String("Unsaved Desktop"), {} };
inline constexpr StringSetting unsavedDesktopCopy { settingsSection, QLatin1String("Unsaved Desktop Copy"),
    {} };
inline constexpr StringSetting unsavedDesktopReason { settingsSection,
    QLatin1String("Unsaved Desktop Reason"), {} };

// The recent desktops, "File1" (the newest) to "File8".
inline constexpr QLatin1String recentFileSection { "Recent File List" };
inline constexpr int recentFileCount = 8;
inline QString recentFileEntry(int position)
{
    return QStringLiteral("File%1").arg(position);
}

} // namespace profilesettings
