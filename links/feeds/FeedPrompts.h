#pragma once
// The seams through which the headless feed layer reaches the user and the
// host: the replace confirmation, the sign-in dialog, the progress dialog of
// a download and the host's placeholder paths. The user-interface layer and
// the links library install them once on the main thread; without them a
// question answers Cancel, a download runs silently and "%" paths stay.

#include "links/feeds/RSS_Feed.h"

#include <functional>

class CHTTPDownload;
class CSF_Node;

struct FeedSeams
{
    HeadlineReplaceConfirm confirmReplace;
    // Shows the sign-in dialog with the values to show; true on OK with the
    // values entered.
    std::function<bool(QWidget *owner, QString &user, QString &password)> authenticate;
    // Runs the transfer behind a modal progress dialog over the owner and
    // returns when it ended; false when no dialog could be shown (the
    // transfer then runs silently).
    std::function<bool(QWidget *owner, CHTTPDownload &download)> runProgressDialog;
    // Expands a "%" placeholder path (at most size - 1 characters); false
    // when there is no resolver or it does not know the path.
    std::function<bool(const QString &path, QString *out, int size)> expandPath;
    // Runs the build-query wizard over the owner on the link (empty for a new
    // query); true on Finish, with the new link in it.
    std::function<bool(QWidget *owner, QString &link)> editNewsQuery;
    // Runs the discover-feed wizard on a page's links, one a line.
    std::function<void(const QString &links)> discoverFeeds;
    // Runs the import/export wizard on the node for the start argument;
    // false when that wizard could not be shown.
    std::function<bool(CSF_Node *node, int argument)> importExportWizard;
};

FeedSeams &feedSeams();
