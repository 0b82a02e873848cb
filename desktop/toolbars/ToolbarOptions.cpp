#include "desktop/toolbars/ToolbarOptions.h"

#include "platform/dnd/ClipboardFormats.h"
#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"
#include "platform/ui/bars/Look.h"
#include "platform/ui/bars/Rebar.h"
#include "platform/ui/menu/LogFont.h"

#include <QMimeData>

#include <map>

using namespace pf::ui;

namespace {

constexpr pf::u32 kBandMask = rbbim::STYLE | rbbim::CHILDSIZE | rbbim::SIZE | rbbim::ID | rbbim::IDEALSIZE
    | rbbim::HEADERSIZE; // 0x0B61

void writeFont(pf::Archive &ar, const LogFont &font)
{
    const QByteArray bytes = font.toBytes();
    ar.Write(bytes.constData(), pf::u32(bytes.size()));
}

LogFont readFont(pf::Archive &ar)
{
    QByteArray bytes(LogFont::recordSize, '\0');
    ar.readExact(bytes.data(), LogFont::recordSize);
    LogFont font;
    LogFont::fromBytes(bytes, &font);
    return font;
}

} // namespace

void ResetToolbarOptions()
{
    BarKitOptions &o = BarKit::instance().options;
    o.showTooltips = true;
    o.showShortcutKeys = true;
    o.largeIcons = false;
    o.hotTextColor = -1;
    o.menuAnimation = 0;
    o.recentlyUsedMenus = true;
    o.menuShadows = true;
    o.showAllMenusAfterDelay = true;
    Look::current().setLook2000(false);
}

void SerializeToolbarOptions(pf::Archive &ar)
{
    BarKit &kit = BarKit::instance();
    BarKitOptions &o = kit.options;
    if (ar.IsStoring()) {
        ar << pf::i32(o.showTooltips) << pf::i32(o.showShortcutKeys) << pf::i32(o.largeIcons)
           << o.hotTextColor << o.menuAnimation << pf::i32(o.recentlyUsedMenus) << pf::i32(o.menuShadows)
           << pf::i32(o.showAllMenusAfterDelay) << pf::i32(Look::current().look2000());
        writeFont(ar, kit.menuFont);
        writeFont(ar, kit.verticalMenuFont);
        return;
    }
    pf::i32 v[9] = {};
    for (pf::i32 &x : v)
        ar >> x;
    const LogFont horizontal = readFont(ar);
    const LogFont vertical = readFont(ar);
    o.showTooltips = v[0] != 0;
    o.showShortcutKeys = v[1] != 0;
    o.largeIcons = v[2] != 0;
    o.hotTextColor = v[3];
    o.recentlyUsedMenus = v[5] != 0;
    o.menuShadows = v[6] != 0;
    o.showAllMenusAfterDelay = v[7] != 0;
    Look::current().setLook2000(v[8] != 0);
    kit.menuFont = horizontal;
    kit.verticalMenuFont = vertical;
    o.menuAnimation = v[4]; // applied last, as the kit does
}

void SerializeRebarLayout(pf::Archive &ar, const std::vector<Rebar *> &rebars)
{
    if (ar.IsStoring()) {
        for (const Rebar *rebar : rebars) {
            ar << pf::i32(rebar->controlId()) << pf::i32(rebar->bandCount());
            for (const Rebar::Band &band : rebar->bands())
                ar << pf::i32(band.childId);
            for (const Rebar::Band &band : rebar->bands()) {
                RebarBandInfo info = band.info;
                info.fMask = kBandMask;
                if (info.fStyle & rbbs::FIXEDSIZE)
                    info.cxMinChild += 4;
                const QByteArray bytes = info.toBytes();
                ar.Write(bytes.constData(), RebarBandInfo::recordSize);
            }
        }
        ar << pf::i32(-1);
        return;
    }
    struct Record
    {
        std::vector<pf::i32> childIds;
        std::vector<RebarBandInfo> bands;
    };
    std::map<pf::i32, Record> records;
    for (;;) {
        pf::i32 id = 0;
        ar >> id;
        if (id == -1)
            break;
        pf::i32 n = 0;
        ar >> n;
        if (n < 0)
            throw pf::ArchiveException(pf::ArchiveException::badIndex);
        ar.requireBytes(pf::u64(n), 4 + RebarBandInfo::recordSize);
        Record record;
        for (pf::i32 i = 0; i < n; ++i) {
            pf::i32 child = 0;
            ar >> child;
            record.childIds.push_back(child);
        }
        QByteArray bytes(RebarBandInfo::recordSize, '\0');
        for (pf::i32 i = 0; i < n; ++i) {
            ar.readExact(bytes.data(), RebarBandInfo::recordSize);
            RebarBandInfo info;
            if (!RebarBandInfo::fromBytes(bytes, &info))
                throw pf::ArchiveException(pf::ArchiveException::badIndex);
            // The record holds a fixed band's width grown by 4; the band
            // itself keeps it as it was, so a save and load leave it alone.
            if ((info.fStyle & rbbs::FIXEDSIZE) && info.cxMinChild >= 4)
                info.cxMinChild -= 4;
            record.bands.push_back(info);
        }
        records[id] = std::move(record);
    }
    for (Rebar *rebar : rebars) {
        const auto it = records.find(rebar->controlId());
        if (it == records.end())
            break;
        const Record &record = it->second;
        for (size_t i = 0; i < record.bands.size() && int(i) < rebar->bandCount(); ++i) {
            const int j = rebar->findBand(record.childIds[i], int(i));
            if (j >= 0 && j != int(i))
                rebar->moveBand(j, int(i));
            rebar->setBandInfo(int(i), record.bands[i]);
        }
    }
}

bool RegisterToolbarImages(int count, const unsigned *ids, const ToolbarStrips &strips, bool)
{
    BarKit &kit = BarKit::instance();
    CommandImages &images = kit.images;
    const struct
    {
        CommandImages::Collection collection;
        const QImage *strip;
        QSize size;
    } parts[] = {
        { CommandImages::Normal, &strips.normal, kit.imageSize },
        { CommandImages::Cold, &strips.cold, kit.imageSize },
        { CommandImages::Disabled, &strips.disabled, kit.imageSize },
        { CommandImages::Menu, &strips.menu, kit.menuImageSize },
        { CommandImages::DisabledMenu, &strips.disabledMenu, kit.menuImageSize },
    };
    images.collection(CommandImages::Normal).setImageSize(kit.imageSize);
    if (strips.normal.isNull() || strips.normal.width() < kit.imageSize.width())
        return false;
    int first = -1;
    for (const auto &part : parts) {
        if (part.strip->isNull())
            continue;
        ImageCollection &c = images.collection(part.collection);
        c.setImageSize(part.size);
        const int at = c.addStrip(*part.strip);
        if (part.collection == CommandImages::Normal)
            first = at;
    }
    if (first < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        images.setDefaultImage(ids[i], first + i);
        images.setImage(ids[i], first + i, false);
    }
    return true;
}

void ClearToolbarImages()
{
    BarKit::instance().images.clear();
}

bool IsExternalDropData(const QMimeData *data)
{
    if (!data)
        return false;
    return data->hasUrls() || data->hasText()
        || data->hasFormat(pf::dnd::mimeTypeForName(QStringLiteral("Shell IDList Array")))
        || data->hasFormat(pf::dnd::mimeTypeForName(QStringLiteral("FileContents")));
}
