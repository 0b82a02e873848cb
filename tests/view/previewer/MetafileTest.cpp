// Metafiles drawn as pictures: a placeable WMF and an EMF, each a red
// rectangle filling its frame, come out at their own size with the colour
// inside; damaged or foreign data gives no picture and no crash, and the
// image viewer takes both extensions.

#include "MetafileFixtures.h"
#include "view/previewer/ImageDecoder.h"
#include "view/previewer/MetafileDecoder.h"
#include "view/previewer/Viewers.h"

#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace metafile_fixtures;

TEST(Metafile, WmfAndEmfAreDrawnAtTheirOwnSizeWithTheirColours)
{
    struct Case
    {
        const char *name;
        QByteArray data;
        metafile::Kind kind;
    } cases[]
        = { { "placeable WMF", placeableWmf(), metafile::Kind::Wmf }, { "EMF", emf(), metafile::Kind::Emf } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(metafile::kindOf(c.data), c.kind);
        const QImage image = metafile::decode(c.data);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
        EXPECT_EQ(image.pixelColor(kWidth / 2, kHeight / 2), QColor(Qt::red));
    }
}

TEST(Metafile, DamagedOrForeignDataGivesNoPicture)
{
    const QByteArray wmf = placeableWmf();
    const QByteArray e = emf();
    QByteArray badSum = wmf;
    badSum[20] = char(badSum[20] ^ 0x5A);
    QByteArray emfTooLong = e;
    qToLittleEndian<quint32>(quint32(e.size() + 4096), emfTooLong.data() + 48);
    QByteArray wmfHuge = wmf;
    qToLittleEndian<quint32>(0x7FFFFFFF, wmfHuge.data() + 22 + 6);
    struct Case
    {
        const char *name;
        QByteArray data;
    } cases[] = { { "empty", QByteArray() }, { "text", QByteArray("not a metafile at all, just words") },
        { "placeable header only", wmf.left(22) }, { "WMF cut in its header", wmf.left(30) },
        { "placeable checksum wrong", badSum }, { "WMF size beyond the data", wmfHuge },
        { "EMF cut after its header", e.left(88) }, { "EMF size beyond the data", emfTooLong },
        { "PNG signature", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, '\0') } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(metafile::decode(c.data).isNull());
    }
    // Records cut short past a sound header are the libraries' to refuse.
    EXPECT_NO_FATAL_FAILURE(metafile::decode(wmf.left(wmf.size() - 10)));
    EXPECT_NO_FATAL_FAILURE(metafile::decode(e.left(e.size() - 12)));
}

// Every cut and many flipped bytes of both fixtures: a picture or none,
// never a crash or a picture beyond the limit.
TEST(Metafile, CutOrFlippedMetafilesNeverCrashTheReader)
{
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (const QByteArray &whole : { placeableWmf(), emf() }) {
        for (qsizetype n = 0; n < whole.size(); ++n)
            EXPECT_NO_FATAL_FAILURE(metafile::decode(whole.left(n)));
        for (int round = 0; round < 400; ++round) {
            QByteArray bent = whole;
            for (int flips = 1 + int(next() % 4); flips > 0; --flips)
                bent[qsizetype(next() % quint32(bent.size()))] = char(next());
            const QImage image = metafile::decode(bent);
            EXPECT_LE(qint64(image.width()) * image.height(), image_decoder::kMaxPixels);
        }
    }
}

TEST(Metafile, TheImageViewerTakesBothExtensions)
{
    CImageViewer viewer;
    for (const char *name : { "/tmp/a.wmf", "/tmp/B.EMF" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CImageViewer::TypeCodeOf(QString::fromLatin1(name)), image_decoder::kMetafileCode);
        EXPECT_EQ(viewer.CanShow(QString::fromLatin1(name), nullptr), 0);
    }
}
