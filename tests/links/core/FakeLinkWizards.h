#pragma once
// The folder objects' wizards for tests: each run answers through the
// function the test sets; unset, it is a wizard the user cancels.

#include "links/core/ILinkWizards.h"

#include <QString>

#include <functional>

namespace vrtest {

class FakeLinkWizards final : public ILinkWizards
{
public:
    std::function<bool(QWidget *owner, QString &link)> onEditNewsQuery;
    std::function<void(const QString &links)> onDiscoverFeeds;
    std::function<bool(CSF_Node *node, int argument, const CRSS_Feed *headlines)> onImportExportWizard;

    bool editNewsQuery(QWidget *owner, QString &link) override
    {
        return onEditNewsQuery && onEditNewsQuery(owner, link);
    }
    void discoverFeeds(const QString &links) override
    {
        if (onDiscoverFeeds)
            onDiscoverFeeds(links);
    }
    bool importExportWizard(CSF_Node *node, int argument, const CRSS_Feed *headlines) override
    {
        return onImportExportWizard && onImportExportWizard(node, argument, headlines);
    }
};

} // namespace vrtest
