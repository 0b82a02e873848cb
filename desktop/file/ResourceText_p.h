#pragma once
// Texts of the string table with printf-style arguments, as the stored
// formats give them ("%5d KBytes of %d KBytes read"); %s takes UTF-8.

#include "platform/ui/strings/StringTable.h"

#include <QByteArray>
#include <QString>

template <typename... Args> QString formatResource(int id, Args... args)
{
    const QByteArray format = pf::loadString(id).toUtf8();
    return QString::asprintf(format.constData(), args...);
}
