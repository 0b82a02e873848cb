#pragma once
// Where the desktop program keeps its settings and data: the registry key of
// the program, the data folder "Velunor Data", the first-start check and the
// preparation of a default environment on the very first start.
//
// Errors: the preparation reports its own failures in message boxes and never
// stops the start.

#include <QString>

namespace pf {
class IUserPrompts;
class Registry;
} // namespace pf

class CSettingsLocations
{
public:
    // "Software\Corvana\Velunor Desktop", with " Roamix" in portable mode.
    static QString applicationKey(bool portable);
    static QString applicationName(bool portable);
    // The folder of the program's executable.
    static QString programFolder();
    static QString documentsFolder();
    // The user's Application Data folder ($XDG_DATA_HOME).
    static QString applicationDataFolder();
    // "Velunor Data" beside the program in portable mode, else in the user's
    // documents.
    static QString GetDataFolder(bool portable);
    // The placeholders the start-up values use: "%PERSONAL%" (documents) and
    // "%APPDATA%"; other text is kept.
    static QString ExpandPathPlaceholders(const QString &text);

    // True when the program's key is missing, or "Settings"\"Already started"
    // is 0 (which is then set to 1).
    static bool IsFirstStart(pf::Registry &registry, bool portable);
    // False only when the program's registry key already exists. The
    // default data is the "Velunor Data" folder in `programFolder`; a copy
    // that fails is told through `prompts`.
    static bool PrepareDefaultEnvironment(pf::Registry &registry, bool portable, pf::IUserPrompts &prompts,
        const QString &programFolder = CSettingsLocations::programFolder());
};
