#pragma once
// Helpers of the application object's files: texts by id with their
// printf-style fields filled in order, and the wait cursor.

#include "platform/ui/strings/StringTable.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopApp)

namespace desktopapp {

// Replaces "%s" and "%d" (and "%%") in order by the given texts.
inline QString fill(const QString &format, const QStringList &texts = {})
{
    return pf::fillText(format, texts);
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
