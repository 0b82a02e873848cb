/*
 * Unpacks the clipboard block of a cut or copied archive selection and packs its item names again
 * for extraction.
 */
#include "desktop/browser/ArchiveHdropBlock.h"

bool ArchiveHdropBlock::parse(const QByteArray &block, ArchiveHdropBlock *out)
{
    QStringList strings;
    qsizetype pos = 0;
    bool closed = false;
    while (pos < block.size()) {
        const qsizetype end = block.indexOf('\0', pos);
        if (end < 0)
            return false; // a string runs past the block
        // An empty string right at pos is the terminator; bytes after it are ignored.
        if (end == pos) {
            closed = true;
            break;
        }
        strings.append(QString::fromUtf8(block.constData() + pos, end - pos));
        pos = end + 1;
    }
    // out is written only once every check has passed, so a refused block leaves it untouched.
    if (!closed || strings.size() < 2)
        return false;
    out->archivePath = strings.takeFirst();
    out->items = strings;
    return true;
}

QByteArray ArchiveHdropBlock::itemsBlock() const
{
    QByteArray b;
    for (const QString &i : items) {
        b.append(i.toUtf8());
        b.append('\0');
    }
    b.append('\0');
    return b;
}

QString ArchiveHdropBlock::baseFolder() const
{
    if (items.isEmpty())
        return {};
    QString first = items.first();
    if (first.endsWith(QLatin1Char('/')))
        first.chop(1);
    // "docs/a/" becomes "docs/a", the slash is at 4 and the result "docs"; "a.txt" gives -1 and so
    // an empty folder.
    const int slash = int(first.lastIndexOf(QLatin1Char('/')));
    return slash <= 0 ? QString() : first.left(slash);
}
