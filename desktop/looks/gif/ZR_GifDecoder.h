#pragma once
// The first image of a GIF file (87a or 89a) as a BMP with a palette: the
// image descriptor's size, the file's colour table (local before global)
// and its colour indexes at 1, 4 or 8 bits. Extensions, further images and
// the placement on the logical screen are skipped.
//
// Errors: false for anything that is not a GIF, has no colour table or no
// image, a minimum code size outside 2..8, a code above the next free one,
// or more than 64 M pixels; no bitmap is left then.
// Memory: the file, one index byte per pixel and the BMP.
// Threading: one object per thread.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace pf {
class File;
}

// What a GIF file says about its images without decoding them: the logical
// screen, the background index, and per image its place, size, delay
// (hundredths of a second), disposal method and transparent index (-1 for
// none) with the colour at that index. Walks the blocks only; a damaged
// file gives the images before the damage.
struct GifFrameInfo
{
    int left = 0, top = 0, width = 0, height = 0;
    int delay = 0;
    int disposal = 0;
    int transparentIndex = -1;
    pf::u32 transparentColour = 0; // 0x00RRGGBB, when the index lies in the table
};

struct GifLayout
{
    int screenWidth = 0, screenHeight = 0;
    int backgroundIndex = -1; // -1 without a global colour table
    pf::u32 backgroundColour = 0;
    std::vector<GifFrameInfo> frames;
};

class CZR_GifDecoder
{
public:
    static constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;

    CZR_GifDecoder() = default;
    virtual ~CZR_GifDecoder() = default;

    bool ReadFile(const QString &path);
    bool ReadData(QByteArrayView data);
    // The BMP file of the picture; false without a picture or a file.
    bool WriteBmp(pf::File *file) const;
    QByteArray Bmp() const;

    bool HasPicture() const { return m_bitCount != 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitCount() const { return m_bitCount; }
    // The colour table as 0x00RRGGBB.
    const std::vector<pf::u32> &palette() const { return m_palette; }
    // One index a pixel, top row first.
    const QByteArray &indexes() const { return m_pixels; }

    // The images' layout; false for data that is not a GIF.
    static bool ReadLayout(QByteArrayView data, GifLayout *layout);

    // Bits a pixel for a colour count: 1, 4, 8, 16, 24, or 0.
    static int BitsForColours(pf::u32 count);

private:
    bool decodeImage(const uchar *&p, const uchar *end, bool interlaced, pf::u32 colourMask);
    void clear();

    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    std::vector<pf::u32> m_palette;
    QByteArray m_pixels;
};
