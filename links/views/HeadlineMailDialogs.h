#pragma once
// Headlines sent by mail from the library's views: one headline through
// "Send Headline Link by Mail" (799), several through "Send Links by Mail"
// (800), both the desktop's dialogs with the library's ids and strings; the
// chosen ones go to the mail program. Whether descriptions go in is kept
// for the next mail of the run.
//
// Threading: the user-interface thread.

#include "links/feeds/HeadlineMail.h"

#include <QString>

#include <vector>

class CRSS_Item;
class CSF_Node;
class QWidget;

// A headline as the mail shows it: its five-word summary with the entities
// decoded, its link and its description.
CHeadlineMailItem HeadlineMailItemOf(const CRSS_Item &item);
// The feed's name, or the node's title for nodes of the 0x40 kinds.
QString HeadlineMailIntroduction(const CSF_Node &node);
// The dialog for the items, then the mail; false when cancelled or nothing
// could be sent.
bool MailHeadlineItems(QWidget *owner, const QString &introduction, std::vector<CHeadlineMailItem> items);
// Every headline of the node's feed.
bool MailNodeHeadlines(QWidget *owner, CSF_Node *node);
