#pragma once
// The links library's wizards as the folder objects run them (the
// build-query wizard for query editing, the discover-feed wizard for a
// page's links, the import/export wizard); the module hands one to the
// library (SetLinkServices).

#include "links/core/ILinkWizards.h"

class CLinkWizards final : public ILinkWizards
{
public:
    bool editNewsQuery(QWidget *owner, QString &link) override;
    void discoverFeeds(const QString &links) override;
    bool importExportWizard(CSF_Node *node, int argument, const CRSS_Feed *headlines) override;
};

// Puts the import/export wizard's container export behind the node's
// commands. The library calls it once at start on the main thread.
void InstallLinkWizards();

// Puts the feed commands' scope questions (Remove Old Headlines, Update All
// Feeds), the headline dialogs, the add-headline wizard, the folder replace
// question and the export save dialog behind the node's commands.
void InstallFeedScopeDialogs();
