#pragma once
// The page of one headline: the module's template filled with the channel's
// and the headline's texts, and the sanitiser that every description from a
// feed passes before it goes into a page. The page goes into the view as
// text (never a file), in a view with scripts off.
//
// The sanitiser keeps a small set of formatting elements and, of their
// attributes, only plain-text ones and web or mail addresses; script-like
// elements go with their content, every other element leaves its text.
// An end tag closes only what the description itself opened, and what it
// leaves open is closed at its end, so it stays inside the page's cell.
// Memory and time: linear in the input, however deep or broken the markup.
// Threading: plain functions, any thread.

#include <QString>

#include <functional>

class CRSS_Feed;
class CRSS_Item;

// The template the page is made from (with its %...% placeholders).
QString HeadlinePageTemplate();

// A description made safe for a page: no scripts, event attributes, frames,
// forms, styles or addresses other than http, https and mailto (images:
// http and https only).
QString SanitizeHeadlineHtml(const QString &html);

// How the page's link is found. `expandLink` (empty: no expansion) turns a
// "%" placeholder link into a path; only containers the user filled pass it.
struct HeadlinePageLink
{
    std::function<QString(const QString &link)> expandLink;
    // The guid counts as the link only when it is a web address.
    bool guidMustBeWeb = true;
};

// The filled page; empty when the template is empty.
QString FillHeadlinePage(const CRSS_Feed &store, const CRSS_Item &item, const HeadlinePageLink &link = {});
// The same with another template of the same placeholders (the desktop
// search's page); the store gives the channel and the charset.
QString FillHeadlinePage(
    const QString &pageTemplate, const CRSS_Feed &store, const CRSS_Item &item, const HeadlinePageLink &link);

// The headline's link as the page and the open command take it: the link
// (expanded when given), or else the guid when it is a web address.
QString HeadlineLinkOf(const CRSS_Item &item, const HeadlinePageLink &link = {});
