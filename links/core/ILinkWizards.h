#pragma once
// The wizards the folder objects run (links/wizards), handed in by the
// library's module (or a test) through SetLinkServices.
// Threading: the user-interface thread.

#include <QtGlobal>

class CRSS_Feed;
class CSF_Node;
QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

class ILinkWizards
{
public:
    virtual ~ILinkWizards() = default;
    // The build-query wizard over the owner on the link (empty for a new
    // query); true on Finish, with the new link in it.
    virtual bool editNewsQuery(QWidget *owner, QString &link) = 0;
    // The discover-feed wizard on a page's links, one a line.
    virtual void discoverFeeds(const QString &links) = 0;
    // The import/export wizard on the node for the start argument (-1: its
    // first page), with a container's headlines when given (those marked
    // are chosen); false when that wizard could not be shown.
    virtual bool importExportWizard(CSF_Node *node, int argument, const CRSS_Feed *headlines = nullptr) = 0;
};
