#pragma once
// The browser's eight context-menu entries of the add-URL helper: what the
// registration writes for each, what the browser extension shows, and how a
// click's context becomes the helper's address, title, holding page and
// request, as each entry's page does it.
//
// A click arrives from the extension through the native host as one JSON
// object (outside input): `requestFromMessage` checks its shape and sizes and
// never runs anything it holds.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

namespace browser_entries {

// What an entry's page hands over.
enum class Target {
    Clicked, // the link (or image, selection) clicked, else the page
    Page, // the top page
    Frame, // the frame clicked in
};

struct Entry
{
    int text; // menu text id
    const char *page; // the page beside the module, with its leading slash
    pf::u32 contexts; // the browser's contexts mask
    pf::u32 command; // the helper's request
    Target target;
};

// In the order they are written and shown.
std::span<const Entry> entries();

// An entry's name in messages: its page's base name ("VrLinkRSS").
QString nameOf(const Entry &entry);

// The extension's contexts for a mask: 0x1 the page (a frame entry: the
// frame), 0x2 images, 0x4 controls, 0x10 a selection, 0x20 links. Tables
// (0x8) and the rest have no menu context of their own in an extension.
QStringList webContexts(pf::u32 mask, Target target);

// The table the extension builds its menu from: the entries with their
// texts and contexts, and the text for a desktop that is not running; the
// texts come from the helper's string table, which its module holds.
QByteArray extensionTable(const std::function<QString(int)> &textOf);

// One click, ready for the helper.
struct Request
{
    QString entry;
    pf::u32 command = 0;
    QString url;
    QString name;
    QString parentUrl;
};

// Texts longer than this (characters) are refused before the desktop sees
// them; the desktop's block is smaller still.
inline constexpr qsizetype kMaxText = 8192;

// The request of one message, or nothing with `why` set: not an object, an
// unknown entry, a field that is not a text, a text too long, an address
// that is not http, https, ftp or file.
std::optional<Request> requestFromMessage(const QByteArray &json, QString *why);

} // namespace browser_entries
