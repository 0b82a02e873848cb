#pragma once
// Helpers of the application object's files: texts by id with their
// printf-style fields filled in order, and the wait cursor.

#include "platform/ui/StringTable.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopApp)

namespace desktopapp {

// Replaces "%s" and "%d" (and "%%") in order by the given texts; fields with
// no text left stay empty, extra texts are dropped.
inline QString fill(const QString &format, const QStringList &texts = {})
{
    QString out;
    out.reserve(format.size() + 64);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar k = format.at(i + 1);
            if (k == QLatin1Char('s') || k == QLatin1Char('d')) {
                if (next < texts.size())
                    out += texts.at(next);
                ++next;
                ++i;
                continue;
            }
            if (k == QLatin1Char('%')) {
                out += c;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

inline QString text(int id, const QStringList &texts = {})
{
    return fill(pf::loadString(id), texts);
}

// The wait cursor for the life of the object.
struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace desktopapp
