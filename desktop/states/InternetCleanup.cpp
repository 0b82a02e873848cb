#include "desktop/states/InternetCleanup.h"

#include "platform/serial/Archive.h"

void CInternetCleanup::ResetSettings()
{
    cleanAll = cookies = history = temporaryFiles = typedAddresses = 0;
    onlyNewEntries = 1;
    confirmBeforeClosing = 1;
    m_changed = false;
}

void CInternetCleanup::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion << cleanAll << cookies << history << temporaryFiles << typedAddresses
           << onlyNewEntries << confirmBeforeClosing << historyWarningOption;
    } else {
        pf::u8 version = 0;
        ar >> version;
        if (version > 0) {
            ar >> cleanAll >> cookies >> history >> temporaryFiles >> typedAddresses >> onlyNewEntries
                >> confirmBeforeClosing;
            if (version > 1)
                ar >> historyWarningOption;
        }
    }
    m_changed = false;
}
