#pragma once
// The traces the Internet cleanup removes in the program: the shared web
// profile's cookies, HTTP cache and visited links, and the typed addresses
// under the profile's "URL History" (the address fields' live list reads
// them again after every change, so no later save writes the old ones back).
//
// Threading: the UI thread.

#include "desktop/states/InternetCleanup.h"

#include <functional>

class CBrowserTraces final : public ICleanupTraces
{
public:
    // `reloadTypedAddresses` reads the live list again (none: nothing).
    explicit CBrowserTraces(std::function<void()> reloadTypedAddresses);

    QDateTime now() const override;
    bool removeCookies(const std::optional<QDateTime> &since) override;
    bool clearCache() override;
    bool clearHistory() override;
    std::optional<QByteArray> takeTypedAddresses() override;
    bool restoreTypedAddresses(const QByteArray &snapshot) override;
    bool removeTypedAddresses(QString *error) override;

private:
    std::function<void()> m_reload;
};
