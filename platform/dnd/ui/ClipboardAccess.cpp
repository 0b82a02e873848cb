#include "platform/dnd/ui/ClipboardAccess.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pf::dnd {

namespace {
// Where RegisterClipboardFormat's numbers begin.
constexpr u32 firstRegisteredFormat = 0xC000;

class SystemClipboard final : public ClipboardAccess
{
public:
    bool open() override { return QGuiApplication::clipboard() != nullptr; }
    void close() override { }
    // Through a data object, so that what another program offers reads as
    // our formats (file lists as CF_HDROP, a cut as "Preferred DropEffect").
    // A registered format put there is available as IsClipboardFormatAvailable
    // has it, even when its data object answers no QueryGetData for it (the
    // archive data object's member list). The standard ones are what the data
    // object makes of the offer (only file URLs are a file list).
    bool hasFormat(u32 format) const override
    {
        const QMimeData *m = mime();
        if (format >= firstRegisteredFormat && m && m->hasFormat(mimeTypeForFormat(format)))
            return true;
        ComPtr<IDataObject> o = ComPtr<IDataObject>::adopt(dataObjectFor(m));
        return o->QueryGetData(formatEtcFor(format)) == S_OK;
    }
    QByteArray data(u32 format) const override
    {
        ComPtr<IDataObject> o = ComPtr<IDataObject>::adopt(dataObjectFor(mime()));
        QByteArray b;
        return o->GetData(formatEtcFor(format), &b) == S_OK ? b : QByteArray();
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
