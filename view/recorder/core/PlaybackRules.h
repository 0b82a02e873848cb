#pragma once
// The decisions of a playback step that need no web engine: which page
// elements get which recorded field values, which link of a page is the
// recorded one, and whether a page is on the site a recorded action was
// recorded on (recorded values, passwords among them, go to that site only).
// The page's side comes from the web bridge's JSON answers.
// Threading: none (plain functions).

#include "view/recorder/core/RecordedAction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace playback_rules {

// The fill plan for the bridge's applyFill: [{c, checked|selected|
// selectedIndex|value}], from the recorded fields and the form's elements
// (formInfo's "elements").
QJsonArray planFill(const QList<CRecordedField> &fields, const QJsonArray &elements);

struct LinkChoice
{
    QString path;
    int index = -1;
};
// The link to click for a FollowLink action among the bridge's links
// (anchors and areas, the document first, then its frames depth first).
std::optional<LinkChoice> chooseLink(const CRecordedAction &action, const QJsonArray &links);
// A URL without its scheme and host (both must be there), else the URL.
QByteArray reducedUrl(const QByteArray &url);

// The last address the recording holds before the action at `index` (a
// navigation, a new window or a followed link); empty when none.
QByteArray lastAddressBefore(const QList<CRecordedAction> &actions, int index);
// Scheme, host and port equal (default ports count as given).
bool sameSite(const QUrl &a, const QUrl &b);

} // namespace playback_rules
