#pragma once
// An image list: images of one size at indexes 0..count-1, each with a
// colour picture and, when the list has a mask, a monochrome mask
// (1 = transparent). It reads and writes the common controls' image-list
// stream: a 28-byte header ("IL", version 0x0101, count, maximum, grow,
// width, height, background colour, flags, four overlay indexes), the
// pictures as one BMP of 4 images per row and, with the mask flag, the masks
// as a second, 1-bit BMP of the same layout.
//
// The writer's free choices are fixed: maximum = count, ceil(maximum / 4)
// rows (at least one), background 0xFFFFFFFF (none), overlays 0xFFFF,
// 24 bits, or 32 bits when the flags ask for them.
//
// Errors: read() raises an ArchiveException on damage (another magic or
// version, sizes that are not positive, a bitmap too small for the count, a
// damaged BMP) and endOfFile when the archive runs short.
// Memory: two QImages per image (width x height x 4 bytes plus the mask).
// Threading: a plain value type.

#include "platform/core/Types.h"

#include <QImage>

#include <memory>
#include <vector>

class QPainter;

namespace pf {
class Archive;
}

namespace pf::image {

class ImageList
{
public:
    enum Flags : unsigned {
        mask = 0x0001,
        color4 = 0x0004,
        color8 = 0x0008,
        color16 = 0x0010,
        color24 = 0x0018,
        color32 = 0x0020,
        colorMask = 0x00FE,
    };
    enum DrawStyle : unsigned { normal = 0x0000, transparent = 0x0001, maskOnly = 0x0010 };
    static constexpr u16 kMagic = 0x4C49;
    static constexpr u16 kVersion = 0x0101;
    static constexpr int kPerRow = 4;

    ImageList(int width, int height, unsigned flags, int initialCount, int grow);

    int width() const { return m_width; }
    int height() const { return m_height; }
    unsigned flags() const { return m_flags; }
    int grow() const { return m_grow; }
    int count() const { return int(m_colors.size()); }
    bool hasMask() const { return m_flags & mask; }

    // Appends the images standing side by side in picture (its width a
    // multiple of the list's width); mask, when given, is their mask
    // (nonzero = transparent). The first new index, or -1.
    int add(const QImage &picture, const QImage *maskPicture = nullptr);
    // As add, with every pixel of maskColour (0xRRGGBB) transparent and
    // turned black in the picture.
    int addMasked(const QImage &picture, u32 maskColour);
    // Replaces the image at index with an icon (alpha 0 = transparent), or
    // appends it for -1. The index, or -1.
    int replaceIcon(int index, const QImage &icon);
    // Removes one image (later ones move down), or all for -1.
    bool remove(int index);
    // Removes the images at these indexes (ascending) in one pass.
    void removeSorted(const std::vector<int> &indexes);
    // Grows with empty images or cuts to n.
    bool setImageCount(int n);
    // The image as an icon: transparent where the mask says so.
    QImage icon(int index) const;
    QImage picture(int index) const;
    QImage maskImage(int index) const;
    std::unique_ptr<ImageList> duplicate() const { return std::make_unique<ImageList>(*this); }

    // Draws through the mask for any style but maskOnly, which draws the mask.
    bool draw(QPainter &painter, int index, int x, int y, unsigned style) const;
    // The icon greyed, as a disabled control shows it.
    bool drawDisabled(QPainter &painter, int index, int x, int y) const;

    void write(Archive &ar) const;
    static std::unique_ptr<ImageList> read(Archive &ar);

private:
    int depth() const { return (m_flags & colorMask) == color32 ? 32 : 24; }
    QImage blank() const;
    QImage blankMask() const;

    int m_width;
    int m_height;
    unsigned m_flags;
    int m_grow;
    std::vector<QImage> m_colors; // ARGB32, alpha kept for 32-bit lists
    std::vector<QImage> m_masks; // Format_Mono, 1 = transparent
};

} // namespace pf::image
