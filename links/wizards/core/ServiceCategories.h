#pragma once
// The news-search service's category list: "categories.opml" downloaded into
// a private temporary file and read as a tree of titles and ids under the
// root "All Categories" (id 0).
//
// Errors: the download's failure is told through the prompts with the
// service's own words; a text that is not OPML with "head" and "body"
// gives false and leaves the tree as it was. Outlines nested deeper than
// kCategoryDepthLimit are left out, so a hostile file cannot exhaust the
// stack.

#include <QList>
#include <QString>

#include <atomic>

class QWidget;
namespace pf {
class IUserPrompts;
}

constexpr int kCategoryDepthLimit = 64;

struct CategoryNode
{
    QString title;
    int id = 0;
    QList<CategoryNode> children;
};

// True when the text was OPML and *root was filled.
bool ParseCategoryOpml(const QString &text, CategoryNode *root);

// The list cached under "Import Settings"\"Categories"; empty when there is
// none. Writing replaces it.
QString ReadCachedCategories(bool portable);
void WriteCachedCategories(const QString &text, bool portable);

class IFeedPrompts;

struct CategoryDownload
{
    bool ok = false; // false: a message was shown
    QString text; // empty after a cancel
};
CategoryDownload DownloadCategories(const QString &address, QWidget *owner, pf::IUserPrompts &prompts,
    IFeedPrompts &feedPrompts, const std::atomic<int> *abort = nullptr);
