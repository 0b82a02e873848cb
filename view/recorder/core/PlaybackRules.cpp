#include "view/recorder/core/PlaybackRules.h"

namespace playback_rules {

namespace {

int commonPrefix(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return int(i);
}

// Equal leading bytes over the shorter length.
double ratio(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    return n == 0 ? 0.0 : double(commonPrefix(a, b)) / double(n);
}

QByteArray field(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString().toUtf8();
}

} // namespace

QJsonArray planFill(const QList<CRecordedField> &fields, const QJsonArray &elements)
{
    QJsonArray plan;
    QList<bool> filled(elements.size(), false);
    for (qsizetype r = 0; r < fields.size(); ++r) {
        const CRecordedField &f = fields[r];
        for (qsizetype e = 0; e < elements.size(); ++e) {
            if (filled[e])
                continue;
            const QJsonObject el = elements[e].toObject();
            if (field(el, "name") != f.name || field(el, "type") != f.type)
                continue;
            const QString kind = el.value(QLatin1String("kind")).toString();
            QJsonObject step { { QStringLiteral("c"), el.value(QLatin1String("c")) } };
            if (kind == QLatin1String("option")) {
                step.insert(QStringLiteral("checked"), f.number != 0);
            } else if (kind == QLatin1String("multiple")) {
                const int options = el.value(QLatin1String("options")).toInt();
                QJsonArray selected;
                const qsizetype take = std::min<qsizetype>(std::max(f.number, 0), fields.size() - r - 1);
                for (qsizetype i = 0; i < take; ++i)
                    if (i < options)
                        selected.append(fields[r + 1 + i].number != 0);
                r += take;
                step.insert(QStringLiteral("selected"), selected);
            } else if (kind == QLatin1String("select")) {
                step.insert(QStringLiteral("selectedIndex"), f.number);
            } else if (kind == QLatin1String("text")) {
                step.insert(QStringLiteral("value"), QString::fromUtf8(f.value));
            } else {
                continue;
            }
            filled[e] = true;
            plan.append(step);
            break;
        }
    }
    return plan;
}

QByteArray reducedUrl(const QByteArray &url)
{
    const QUrl u(QString::fromUtf8(url));
    const QByteArray scheme = u.scheme().toUtf8();
    const QByteArray host = u.host(QUrl::FullyEncoded).toUtf8();
    if (scheme.isEmpty() || host.isEmpty())
        return url;
    // "scheme:host" and the two slashes.
    const qsizetype cut = scheme.size() + 1 + host.size() + 2;
    return cut <= url.size() ? url.mid(cut) : url;
}

std::optional<LinkChoice> chooseLink(const CRecordedAction &action, const QJsonArray &links)
{
    const QByteArray wanted = action.text;
    auto reduce = [&](const QByteArray &href) {
        // Both must give their host part, else the whole URLs are compared.
        const QByteArray a = reducedUrl(wanted), b = reducedUrl(href);
        if (a == wanted || b == href)
            return std::pair(wanted, href);
        return std::pair(a, b);
    };
    std::optional<LinkChoice> best;
    if (action.linkTextKind >= link_text_kind::OuterText
        && action.linkTextKind <= link_text_kind::ImageSource) {
        double top = -1;
        QList<QJsonObject> tied;
        for (const QJsonValue &v : links) {
            const QJsonObject l = v.toObject();
            if (l.value(QLatin1String("kind")).toString() != QLatin1String("a"))
                continue;
            const auto [a, b] = reduce(field(l, "href"));
            const double score = ratio(a, b);
            if (score > top) {
                top = score;
                tied.clear();
            }
            if (score == top)
                tied.append(l);
        }
        double bestText = 0;
        for (const QJsonObject &l : tied) {
            const char *key = action.linkTextKind == link_text_kind::OuterText ? "text"
                : action.linkTextKind == link_text_kind::ChildText             ? "child"
                                                                               : "img";
            const double score = ratio(field(l, key), action.linkText);
            if (score > bestText) {
                bestText = score;
                best = LinkChoice { l.value(QLatin1String("path")).toString(),
                    l.value(QLatin1String("i")).toInt() };
            }
        }
        return best;
    }
    int top = 0;
    for (const QJsonValue &v : links) {
        const QJsonObject l = v.toObject();
        const auto [a, b] = reduce(field(l, "href"));
        const int score = a.size() != b.size() ? -1 : commonPrefix(a, b);
        if (score > top) {
            top = score;
            best = LinkChoice { l.value(QLatin1String("path")).toString(),
                l.value(QLatin1String("i")).toInt() };
        }
    }
    return best;
}

QByteArray lastAddressBefore(const QList<CRecordedAction> &actions, int index)
{
    for (int i = std::min<int>(index, int(actions.size())) - 1; i >= 0; --i) {
        const CRecordedAction &a = actions[i];
        if ((a.kind == action_kind::Navigate || a.kind == action_kind::NavigateFrame
                || a.kind == action_kind::OpenWindow || a.kind == action_kind::FollowLink)
            && !a.text.isEmpty())
            return a.text;
    }
    return {};
}

bool sameSite(const QUrl &a, const QUrl &b)
{
    auto defaultPort = [](const QUrl &u) {
        const QString s = u.scheme().toLower();
        return u.port(s == QLatin1String("https") ? 443 : s == QLatin1String("http") ? 80 : -1);
    };
    return a.isValid() && b.isValid() && !a.host().isEmpty()
        && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

} // namespace playback_rules
