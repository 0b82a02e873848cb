/*
 * Answers clipboard queries through Qt, turning each format number into a MIME type first. One
 * shared object serves all callers and stores nothing, fetching the QMimeData again on every query
 * because Qt may replace it when the clipboard changes.
 */
#include "platform/dnd/Clipboard.h"

#include "platform/dnd/ClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pf::dnd {

namespace {
class SystemClipboard final : public ClipboardAccess
{
public:
    bool open() override { return QGuiApplication::clipboard() != nullptr; }
    void close() override { }
    bool hasFormat(u32 format) const override
    {
        const QMimeData *m = mime();
        const QString type = mimeTypeForFormat(format);
        // Parameters after the semicolon are cut, so text/plain;charset=utf-8 is looked up as
        // text/plain.
        return m && !type.isEmpty() && m->hasFormat(type.section(QLatin1Char(';'), 0, 0));
    }
    QByteArray data(u32 format) const override
    {
        const QMimeData *m = mime();
        const QString type = mimeTypeForFormat(format);
        return m && !type.isEmpty() ? m->data(type.section(QLatin1Char(';'), 0, 0)) : QByteArray();
    }
    void empty() override
    {
        if (QClipboard *c = QGuiApplication::clipboard())
            c->clear();
    }

private:
    static const QMimeData *mime()
    {
        QClipboard *c = QGuiApplication::clipboard();
        return c ? c->mimeData() : nullptr;
    }
};
} // namespace

ClipboardAccess &systemClipboard()
{
    static SystemClipboard clipboard;
    return clipboard;
}

} // namespace pf::dnd
