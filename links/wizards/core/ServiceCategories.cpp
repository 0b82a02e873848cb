#include "links/wizards/core/ServiceCategories.h"

#include "links/wizards/core/ServiceAccount.h"
#include "links/wizards/core/TextBlock.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"

#include "links/feeds/HTTPDownload.h"
#include "links/feeds/RSS_Feed.h"

#include "desktop/file/XmlDocument.h"
#include "links/feeds/FeedPrompts.h"
#include "platform/core/IUserPrompts.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kCategoriesValue = QStringLiteral("Categories");
const QString kFailed = QStringLiteral("Loading categories from Quillora failed!\n\n");

void addOutlines(CXmlDocument &doc, CategoryNode &parent, int depth)
{
    while (doc.FindElement(QStringLiteral("outline"))) {
        QString title = doc.GetAttribute(doc.currentElement(), QStringLiteral("title"));
        if (title.isEmpty())
            title = doc.GetAttribute(doc.currentElement(), QStringLiteral("text"));
        if (title.isEmpty())
            continue;
        CategoryNode node { title, doc.GetAttribute(doc.currentElement(), QStringLiteral("id")).toInt(), {} };
        if (depth < kCategoryDepthLimit && doc.IntoElement()) {
            addOutlines(doc, node, depth + 1);
            doc.OutOfElement();
        }
        parent.children.append(std::move(node));
    }
}

void tell(pf::IUserPrompts &prompts, QWidget *owner, const QString &text)
{
    pf::UserPrompt p;
    p.text = kFailed + text;
    p.caption = QStringLiteral("Error");
    p.style = pf::ui::MB_OK | pf::ui::MB_ICONERROR;
    p.owner = owner;
    prompts.messageBox(p);
}

} // namespace

bool ParseCategoryOpml(const QString &text, CategoryNode *root)
{
    CXmlDocument doc;
    if (text.isEmpty() || !doc.SetDoc(text) || !doc.FindElement() || doc.GetTagName() != QLatin1String("opml")
        || !doc.IntoElement() || !doc.FindElement(QStringLiteral("head"))
        || !doc.FindElement(QStringLiteral("body")))
        return false;
    CategoryNode tree { QStringLiteral("All Categories"), 0, {} };
    if (doc.IntoElement())
        addOutlines(doc, tree, 1);
    *root = std::move(tree);
    return true;
}

QString ReadCachedCategories(bool portable)
{
    pf::RegistryKey key;
    QByteArray block;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, ImportSettingsKey(portable), pf::RegistryAccess::Read, &key)
            != 0
        || key.readBinary(kCategoriesValue, &block) != 0)
        return QString();
    // A cache that does not expand counts as none.
    const std::optional<QByteArray> bytes = ExpandTextBlock(block);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

void WriteCachedCategories(const QString &text, bool portable)
{
    const QByteArray block = CompressTextBlock(text.toUtf8());
    pf::RegistryKey key;
    // A failed write leaves the list to be downloaded again next time.
    if (!block.isEmpty()
        && pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, ImportSettingsKey(portable), &key)
            == 0)
        key.setBinary(kCategoriesValue, block);
}

CategoryDownload DownloadCategories(const QString &address, QWidget *owner, pf::IUserPrompts &prompts,
    IFeedPrompts &feedPrompts, const std::atomic<int> *abort)
{
    // A folder of our own (0700), not a fixed name in the shared temporary
    // folder another user could prepare.
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("categories.opml"));
    CHTTPDownload download(false, false, abort, owner);
    const int result = folder.isValid() ? download.Download(feedPrompts, owner, address, local)
                                        : int(HttpCannotCreateFile);
    switch (result) {
    case HttpOk: {
        QFile file(local);
        if (!file.open(QIODevice::ReadOnly)) {
            tell(prompts, owner, file.errorString());
            return {};
        }
        return { true, DecodeXmlBytes(file.readAll()) };
    }
    case HttpCancelled:
        return { true, QString() };
    case HttpCannotCreateFile:
        tell(prompts, owner,
            QStringLiteral(
                "Cannot create local file:\n\n\"%1\"\n\nCheck if you have permission to create this file!")
                .arg(local));
        return {};
    case HttpWriteFailed:
        tell(prompts, owner, QStringLiteral("Cannot write to local file:\n\n\"%1\"").arg(local));
        return {};
    case HttpRequestFailed:
        tell(prompts, owner, QStringLiteral("Please check if you are online!"));
        return {};
    default:
        tell(prompts, owner, QStringLiteral("Error: %1").arg(result));
        return {};
    }
}
