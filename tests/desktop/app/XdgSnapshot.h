#pragma once
// Every file and folder below the user's XDG data and config folders, with
// its bytes, so a test sees what a run left behind.

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStandardPaths>

inline QMap<QString, QByteArray> xdgFiles()
{
    QMap<QString, QByteArray> files;
    for (const auto location :
        { QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation }) {
        const QString root = QStandardPaths::writableLocation(location);
        QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            files.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<dir>"));
        }
    }
    return files;
}
