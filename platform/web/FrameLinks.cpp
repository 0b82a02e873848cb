#include "platform/web/FrameLinks.h"

#include "platform/web/WebView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <memory>

namespace pf::web {

namespace {

struct Walk
{
    QPointer<WebView> page;
    QStringList foreign;
    std::function<bool()> keepGoing;
    std::function<void(const QJsonArray &)> done;
    QJsonArray links;
    int asked = 0;
};

void askNext(const std::shared_ptr<Walk> &walk)
{
    // Asked also when the view went, so the caller hears that the walk ended.
    const bool go = !walk->keepGoing || walk->keepGoing();
    if (!go || !walk->page)
        return;
    if (walk->foreign.isEmpty() || walk->asked >= kMostForeignFrames) {
        walk->done(walk->links);
        return;
    }
    const QString path = walk->foreign.takeFirst();
    ++walk->asked;
    walk->page->recorderCall(QStringLiteral("links"),
        QJsonDocument(QJsonArray { path }).toJson(QJsonDocument::Compact),
        [walk, path](const QByteArray &answer) {
            const QJsonObject frame = QJsonDocument::fromJson(answer).object();
            for (const QJsonValue &l : frame.value(QLatin1String("links")).toArray()) {
                QJsonObject o = l.toObject();
                o.insert(QLatin1String("path"), path + o.value(QLatin1String("path")).toString());
                walk->links.append(o);
            }
            // The frame's own frames of other sites come before the next sibling's.
            QStringList inner;
            for (const QString &p : foreignFramePaths(frame))
                inner << path + p;
            walk->foreign = inner + walk->foreign;
            askNext(walk);
        });
}

} // namespace

QStringList foreignFramePaths(const QJsonObject &linksAnswer)
{
    QStringList paths;
    for (const QJsonValue &p : linksAnswer.value(QLatin1String("foreign")).toArray())
        paths << p.toString();
    return paths;
}

void collectForeignFrameLinks(WebView *page, const QStringList &foreign, std::function<bool()> keepGoing,
    std::function<void(const QJsonArray &links)> done)
{
    if (!page || !done)
        return;
    auto walk = std::make_shared<Walk>();
    walk->page = page;
    walk->foreign = foreign;
    walk->keepGoing = std::move(keepGoing);
    walk->done = std::move(done);
    askNext(walk);
}

} // namespace pf::web
