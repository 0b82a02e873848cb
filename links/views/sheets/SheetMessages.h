#pragma once
// The boxes the node sheets and pages show, through the host's prompts: a
// text of the library's table under a caption of the table.

#include <QString>

class CRSS_Feed;
class QWidget;

// The button pressed (pf::ui::IDOK, IDYES, ...).
int SheetMessage(QWidget *owner, int captionId, int textId, unsigned style, const QString &text = {});

// The text of a name that could not be had from a link, by the download's
// result (the "Link Check Result !" warnings).
int NameFromLinkFailureText(int result);
// The text of the "RSS Feed Error" a bookmark's link check shows, by the
// download's result; 0 (no text) for the results without one.
int FeedErrorText(int result);
// Why a feed's whole download (result of CRSS_Feed::Download without the
// probe flags) gave no feed, for the line after "not valid"; empty when the
// result says no more than that.
QString FeedFailureReason(const CRSS_Feed &feed, int result);
