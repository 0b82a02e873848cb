#pragma once
// Walks the C++ sources and headers under a folder, line by line: the checks
// that look for a pattern in the tree share it.

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

namespace vrtest {

// Calls visit(path, lines) for each *.cpp and *.h below `folder`, but the
// file whose path ends with `skip` (a check's own samples).
template <typename Visit> void forEachSource(const QString &folder, const QString &skip, Visit &&visit)
{
    QDirIterator it(folder, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!skip.isEmpty() && path.endsWith(skip))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        visit(path, QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')));
    }
}

} // namespace vrtest
