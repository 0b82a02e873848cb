// The GIF decoder against Pillow: fixtures that Pillow writes (and a few it
// is made to write by moving bytes), read back by Pillow and by us, must
// give the same palette and colour indexes. Refusals answer false.

#include "tests/support/GTestQt.h"

#include "desktop/looks/gif/ZR_GifDecoder.h"
#include "platform/image/Dib.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Writes the fixtures into the folder and prints, per fixture, what Pillow
// reads of its first frame (cropped to the image's own rectangle).
const char kFixtures[] = R"PY(
import json, sys, os, random
from PIL import Image
out = sys.argv[1]
random.seed(7)
def picture(w, h, colours):
    im = Image.new('P', (w, h))
    pal = []
    for i in range(colours):
        pal += [(i * 37) % 256, (i * 91 + 13) % 256, (255 - i * 5) % 256]
    im.putpalette(pal)
    im.putdata([random.randrange(colours) if (x * y) % 7 else (x + y) % colours for y in range(h) for x in range(w)])
    return im
files = {}
for n in (2, 4, 16, 256):
    p = os.path.join(out, 'c%d.gif' % n)
    picture(37, 23, n).save(p, 'GIF', optimize=False)
    files['colours%d' % n] = p
im = picture(41, 29, 16)
im.save(os.path.join(out, 'inter.gif'), 'GIF', interlace=True, optimize=False)
im.save(os.path.join(out, 'plain.gif'), 'GIF', interlace=False, optimize=False)
files['interlaced'] = os.path.join(out, 'inter.gif')
files['plainTwin'] = os.path.join(out, 'plain.gif')
picture(20, 10, 8).save(os.path.join(out, 'ext.gif'), 'GIF', comment=b'hello', duration=120, transparency=3,
                        optimize=False)
files['extensions'] = os.path.join(out, 'ext.gif')
frames = [picture(16, 16, 4) for _ in range(3)]
frames[0].save(os.path.join(out, 'anim.gif'), 'GIF', save_all=True, append_images=frames[1:], duration=50, loop=0,
               optimize=False)
files['animation'] = os.path.join(out, 'anim.gif')
# A local table: the global table moved behind the image descriptor.
raw = bytearray(open(files['colours16'], 'rb').read())
packed = raw[10]
size = 3 * (2 << (packed & 7))
table = raw[13:13 + size]
raw[10] = packed & 0x70
del raw[13:13 + size]
at = raw.index(0x2C, 13)
raw[at + 9] = (raw[at + 9] & 0x40) | 0x80 | (packed & 7)
raw[at + 10:at + 10] = table
open(os.path.join(out, 'local.gif'), 'wb').write(raw)
files['localTable'] = os.path.join(out, 'local.gif')
# An image inside a larger screen.
raw = bytearray(open(files['colours4'], 'rb').read())
raw[6:10] = (80).to_bytes(2, 'little') + (60).to_bytes(2, 'little')
at = raw.index(0x2C, 13 + 3 * (2 << (raw[10] & 7)))
raw[at + 1:at + 5] = (9).to_bytes(2, 'little') + (5).to_bytes(2, 'little')
open(os.path.join(out, 'screen.gif'), 'wb').write(raw)
files['insideScreen'] = os.path.join(out, 'screen.gif')
seen = {}
for name, p in files.items():
    im = Image.open(p)
    x0, y0, x1, y1 = im.tile[0][1]
    im.load()
    frame = im.crop((x0, y0, x1, y1)) if im.size != (x1 - x0, y1 - y0) else im
    pal = im.getpalette() or []
    seen[name] = {'path': p, 'w': x1 - x0, 'h': y1 - y0, 'palette': pal, 'indexes': list(frame.getdata())}
print(json.dumps(seen))
)PY";

} // namespace

// For each fixture the script's JSON is the reference and a decoder reads the same file. Size,
// palette, colour indexes and the BMP made from them are checked in turn. The name streamed into
// each check tells which fixture failed.
TEST(GifDecoder, MatchesPillowOnItsFixtures)
{
    // The folder must outlive the loop, because the JSON carries only paths and the decoder opens
    // the files there.
    vrtest::TempDir dir;
    QByteArray out, err;
    // With -c the script text is not a file, so the folder path arrives as sys.argv[1].
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(kFixtures), dir.path() }, &out, &err),
        0)
        << err.toStdString();
    const QJsonObject seen = QJsonDocument::fromJson(out).object();
    // Text that is not valid JSON gives an empty object. Without this count the loop would then
    // run zero times and the test would pass having compared nothing.
    ASSERT_EQ(seen.size(), 10);
    QByteArray interlaced, plain;
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        const QJsonObject expect = it.value().toObject();
        const std::string name = it.key().toStdString();
        CZR_GifDecoder gif;
        ASSERT_TRUE(gif.ReadFile(expect.value(QStringLiteral("path")).toString())) << name;
        // For insideScreen the screen says 80 by 60 while the image is 37 by 23 at (9, 5), so the
        // expected size is the image's own and not the screen's.
        EXPECT_EQ(gif.width(), expect.value(QStringLiteral("w")).toInt()) << name;
        EXPECT_EQ(gif.height(), expect.value(QStringLiteral("h")).toInt()) << name;
        const QJsonArray pal = expect.value(QStringLiteral("palette")).toArray();
        // The two palettes may differ in length, so only the entries both have are compared. The
        // check for more than zero keeps an empty palette from passing.
        const size_t entries = std::min<size_t>(gif.palette().size(), size_t(pal.size() / 3));
        ASSERT_GT(entries, 0u) << name;
        for (size_t i = 0; i < entries; ++i) {
            // Entries are packed as 0x00RRGGBB: red 37, green 104, blue 250 gives 0x2568FA.
            const pf::u32 rgb = pf::u32(pal[int(3 * i)].toInt()) << 16
                | pf::u32(pal[int(3 * i + 1)].toInt()) << 8 | pf::u32(pal[int(3 * i + 2)].toInt());
            EXPECT_EQ(gif.palette()[i], rgb) << name << " entry " << i;
        }
        const QJsonArray idx = expect.value(QStringLiteral("indexes")).toArray();
        ASSERT_EQ(idx.size(), gif.indexes().size()) << name;
        // Differences are counted, so a wrong decode gives one number and not up to 851 messages
        // for a 37 by 23 picture. The uchar cast matters for indexes above 127, which a signed
        // char would turn negative.
        int differing = 0;
        for (int i = 0; i < idx.size(); ++i)
            differing += idx[i].toInt() != uchar(gif.indexes()[i]);
        EXPECT_EQ(differing, 0) << name;
        if (it.key() == QLatin1String("interlaced"))
            interlaced = gif.Bmp();
        if (it.key() == QLatin1String("plainTwin"))
            plain = gif.Bmp();
        // The BMP it makes is one our BMP reader takes, at the depth the
        // colour count asks for.
        const pf::image::Dib dib = pf::image::Dib::parse(gif.Bmp());
        EXPECT_EQ(dib.bitCount(), CZR_GifDecoder::BitsForColours(pf::u32(gif.palette().size()))) << name;
        // Index 0 is the top left pixel, so rows written in the wrong vertical order can show up
        // here.
        EXPECT_EQ(dib.toImage().pixelIndex(0, 0), uchar(gif.indexes()[0])) << name;
    }
    // Interlaced rows are stored in four passes: 0, 8, 16, 24, then 4, 12, 20, 28, then every
    // fourth row from 2, then the odd ones. Equal bitmaps mean that all 29 rows were put back in
    // their place.
    EXPECT_EQ(interlaced, plain) << "interlaced twins give one bitmap";
}

TEST(GifDecoder, DepthsAndRowSizes)
{
    // Four colours take 4 bits, since the depths in use are 1, 4 and 8. A single colour gives 0,
    // which is no depth at all.
    EXPECT_EQ(CZR_GifDecoder::BitsForColours(2), 1);
    EXPECT_EQ(CZR_GifDecoder::BitsForColours(4), 4);
    EXPECT_EQ(CZR_GifDecoder::BitsForColours(8), 4);
    EXPECT_EQ(CZR_GifDecoder::BitsForColours(256), 8);
    EXPECT_EQ(CZR_GifDecoder::BitsForColours(1), 0);
    // 5 x 1, two colours, codes: clear, 0, 1, 0, 1, 0, end (3 bits each).
    QByteArray gif("GIF89a\x05\x00\x01\x00\x80\x00\x00", 13);
    // Two entries, black and white. The explicit lengths are needed because the literals contain
    // zero bytes.
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    // Descriptor at (0, 0), 5 by 1, no local table, then the minimum code size 2. That makes 4 the
    // clear code, 5 the end code and 6 the first free one.
    gif += QByteArray("\x2C\x00\x00\x00\x00\x05\x00\x01\x00\x00\x02", 11);
    // Codes least significant bit first; the code size grows to 4 bits once
    // the next free code reaches 8.
    const std::pair<pf::u32, int> codes[]
        = { { 4, 3 }, { 0, 3 }, { 1, 3 }, { 0, 3 }, { 1, 4 }, { 0, 4 }, { 5, 4 } };
    pf::u32 buffer = 0;
    int bits = 0;
    QByteArray data;
    // The seven codes take 4 x 3 + 3 x 4 = 24 bits and come out as the bytes 0x44, 0x10, 0x50.
    for (auto [c, size] : codes) {
        buffer |= c << bits;
        bits += size;
        while (bits >= 8) {
            data += char(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits)
        data += char(buffer);
    // One sub-block: its length, the data, a zero length that ends the chain, and the trailer.
    gif += char(data.size()) + data + QByteArray(1, '\0') + QByteArray(";");
    CZR_GifDecoder decoder;
    ASSERT_TRUE(decoder.ReadData(gif));
    EXPECT_EQ(decoder.indexes(), QByteArray("\x00\x01\x00\x01\x00", 5));
    EXPECT_EQ(decoder.bitCount(), 1);
    const QByteArray bmp = decoder.Bmp();
    // 54 bytes of headers, two palette entries of 4 bytes, and 5 bits of pixels padded to a 4 byte
    // row.
    EXPECT_EQ(bmp.size(), 54 + 8 + 4) << "one row of 4 bytes";
    // Pixels start at 54 + 8 = 62. The leftmost pixel is the highest bit, so 0, 1, 0, 1, 0 becomes
    // 01010000.
    EXPECT_EQ(uchar(bmp[62]), 0x50);

    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray noTable = gif;
    // Byte 10 holds the flag for the global table. The table's six bytes go as well, so the
    // descriptor still follows the header directly.
    noTable[10] = 0;
    noTable.remove(13, 6);
    QByteArray badCodeSize = gif;
    // 13 header bytes, 6 table bytes and 10 descriptor bytes come before the code size. The length
    // byte follows it, and the first data byte is at 13 + 6 + 12.
    badCodeSize[13 + 6 + 10] = 1;
    QByteArray nineBits = gif;
    nineBits[13 + 6 + 10] = 9;
    QByteArray aboveFree = gif;
    aboveFree[13 + 6 + 12] = char(0x3C); // clear, then code 7 (above the next free 6)
    // The cut at 21 leaves two bytes of the image descriptor, and the one at 19 ends right after
    // the colour table.
    const Row rows[] = {
        { "version", QByteArray("GIF88a") + gif.mid(6) },
        { "signature", QByteArray("XIF89a") + gif.mid(6) },
        { "noColourTable", noTable },
        { "codeSize1", badCodeSize },
        { "codeSize9", nineBits },
        { "codeAboveNextFree", aboveFree },
        { "trailerFirst", gif.left(19) + ";" },
        { "cutBeforeImage", gif.left(21) },
        { "empty", QByteArray() },
    };
    for (const Row &row : rows) {
        // A new decoder for each row, so that HasPicture speaks only of the refused input.
        CZR_GifDecoder d;
        EXPECT_FALSE(d.ReadData(row.bytes)) << row.name;
        EXPECT_FALSE(d.HasPicture()) << row.name;
    }
}
