/*
 * Keeps the one set of window makers that the viewers ask for their windows, and computes where
 * thumbnails and their pictures go.
 */
#include "view/previewer/ViewerWindows.h"

#include <algorithm>

namespace {

ViewerWindowMakers &makers()
{
    static ViewerWindowMakers m;
    return m;
}

} // namespace

void setViewerWindowMakers(ViewerWindowMakers m)
{
    makers() = std::move(m);
}

const ViewerWindowMakers &viewerWindowMakers()
{
    return makers();
}

namespace {
constexpr int kMargin = 20;
constexpr int kCaptionGap = 40;
constexpr int kCellWidth = 85;
constexpr int kCellHeight = 110;
} // namespace

// Wraps when the next cell and its margin would reach the pane's edge; the first column is always
// used. At width 240, column 2 fits (230 < 240) and column 3 does not, so index 3 is in row 2,
// column 2, at (125, 170).
QRect thumbnailCell(int index, int clientWidth)
{
    int column = 1, row = 1;
    for (int i = 0; i < index; ++i) {
        ++column;
        if (kMargin + (kMargin + kCellWidth) * column >= clientWidth) {
            ++row;
            column = 1;
        }
    }
    const int right = column * (kMargin + kCellWidth);
    const int bottom = row * kCellHeight + (row - 1) * kCaptionGap + kMargin;
    return QRect(right - kCellWidth, bottom - kCellHeight, kCellWidth, kCellHeight);
}

QRect thumbnailPicture(const QSize &size, const QRect &cell)
{
    if (size.isEmpty())
        return QRect(cell.topLeft(), QSize());
    QSize fitted = size;
    if (size.width() > cell.width() || size.height() > cell.height()) {
        // A picture of 170 x 110 in a cell of 85 x 110 has ratios 2 and 1, so it becomes 85 x 55.
        const double ratio
            = std::max(double(size.width()) / cell.width(), double(size.height()) / cell.height());
        fitted = QSize(int(size.width() / ratio), int(size.height() / ratio));
    }
    return QRect(cell.left() + (cell.width() - fitted.width()) / 2,
        cell.top() + (cell.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}
