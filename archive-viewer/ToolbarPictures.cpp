/*
 * Supplies one picture for each command in kSources and registers them all with the kit.
 * ToolbarPicture tries the desktop theme, then the style's standard icon, then a drawing made
 * here. RegisterToolbarPictures stores each picture with its disabled form and remembers its
 * index, which ToolbarPictureIndex looks up afterwards. Until that registration has run, each
 * lookup gives -1.
 */
#include "archive-viewer/ToolbarPictures.h"

#include "archive-viewer/ViewerCommands.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

constexpr QSize kPictureSize { 22, 20 };

// One command's sources in the order they are tried. SP_CustomBase in the last field makes
// ToolbarPicture skip the style and go on to drawnPicture.
struct PictureSource
{
    pf::u32 command;
    const char *themeName;
    QStyle::StandardPixmap standard; // SP_CustomBase: none
};

// The order here is the order in which the pictures are added to the kit's collections. An entry
// with SP_CustomBase needs a case in drawnPicture, or its button stays empty when the theme has no
// icon.
constexpr PictureSource kSources[] = {
    { avcmd::UP, "go-up", QStyle::SP_FileDialogToParent },
    { avcmd::TOGGLE_FOLDERS, "folder", QStyle::SP_DirIcon },
    { avcmd::CUT, "edit-cut", QStyle::SP_CustomBase },
    { avcmd::COPY, "edit-copy", QStyle::SP_CustomBase },
    { avcmd::PASTE, "edit-paste", QStyle::SP_CustomBase },
    { avcmd::DELETE_ITEMS, "edit-delete", QStyle::SP_TrashIcon },
    { avcmd::PROPERTIES, "document-properties", QStyle::SP_FileDialogInfoView },
    { avcmd::NEW_FOLDER, "folder-new", QStyle::SP_FileDialogNewFolder },
    { avcmd::EXTRACT, "archive-extract", QStyle::SP_CustomBase },
    { avcmd::VIEW_TYPE, "view-list-details", QStyle::SP_FileDialogDetailedView },
};

QImage blank()
{
    QImage image(kPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A sheet of paper with a folded corner at the rectangle.
void drawSheet(QPainter &p, const QRectF &r)
{
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - 4, r.top());
    sheet.lineTo(r.right(), r.top() + 4);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(70, 70, 90), 1));
    p.drawPath(sheet);
    // The text lines start 5 below the top and stop 2 short of the bottom. A sheet with top 1.5
    // and height 12 ends at 13.5, so it gets lines at 6.5 and 9.5.
    for (qreal y = r.top() + 5; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

// Our own pictures of the commands the theme may lack.
QImage drawnPicture(pf::u32 command)
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Outlined shapes sit on half coordinates so that a pen 1 wide covers whole pixels: an edge at
    // 3.5 fills 3 to 4. A command without a case leaves the image transparent but not null.
    switch (command) {
    case avcmd::CUT:
        p.setPen(QPen(QColor(60, 60, 60), 1.6));
        p.drawLine(QPointF(7, 2), QPointF(14, 13));
        p.drawLine(QPointF(15, 2), QPointF(8, 13));
        p.setPen(QPen(QColor(180, 30, 30), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 15.5), 3, 3);
        p.drawEllipse(QPointF(15, 15.5), 3, 3);
        break;
    case avcmd::COPY:
        drawSheet(p, QRectF(3.5, 1.5, 10, 12));
        // Drawn second, so its white fill covers the part of the first sheet that lies behind it.
        drawSheet(p, QRectF(8.5, 6.5, 10, 12));
        break;
    case avcmd::PASTE:
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(QColor(190, 140, 70));
        p.drawRoundedRect(QRectF(3.5, 2.5, 12, 16), 1.5, 1.5);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(6.5, 1.5, 6, 3));
        drawSheet(p, QRectF(10.5, 7.5, 9, 11));
        break;
    case avcmd::EXTRACT: {
        // A box with an arrow coming out of it.
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(QColor(210, 170, 100));
        p.drawRect(QRectF(3.5, 9.5, 15, 9));
        p.drawLine(QPointF(3.5, 12.5), QPointF(18.5, 12.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 120, 40));
        QPainterPath arrow;
        arrow.moveTo(11, 1);
        arrow.lineTo(16, 6);
        arrow.lineTo(13, 6);
        arrow.lineTo(13, 11);
        arrow.lineTo(9, 11);
        arrow.lineTo(9, 6);
        arrow.lineTo(6, 6);
        arrow.closeSubpath();
        p.drawPath(arrow);
        break;
    }
    default:
        break;
    }
    return image;
}

QImage iconPicture(const QIcon &icon)
{
    if (icon.isNull())
        return {};
    const QPixmap pixmap = icon.pixmap(QSize(16, 16));
    if (pixmap.isNull())
        return {};
    QImage image = blank();
    QPainter p(&image);
    // Centres the 16 by 16 icon in the 22 by 20 picture, at (3, 2).
    p.drawPixmap((kPictureSize.width() - 16) / 2, (kPictureSize.height() - 16) / 2, pixmap);
    return image;
}

// The command and index pairs of the last registration, created on first use.
std::vector<std::pair<pf::u32, int>> &registered()
{
    static std::vector<std::pair<pf::u32, int>> indexes;
    return indexes;
}

} // namespace

QImage ToolbarPicture(pf::u32 command)
{
    for (const PictureSource &source : kSources) {
        if (source.command != command)
            continue;
        QImage image = iconPicture(QIcon::fromTheme(QString::fromLatin1(source.themeName)));
        // Asking for a style needs an application object, hence the qApp test.
        if (image.isNull() && source.standard != QStyle::SP_CustomBase && qApp)
            image = iconPicture(qApp->style()->standardIcon(source.standard));
        return image.isNull() ? drawnPicture(command) : image;
    }
    return {};
}

void RegisterToolbarPictures()
{
    pf::ui::BarKit &kit = pf::ui::BarKit::instance();
    kit.imageSize = kPictureSize;
    pf::ui::ImageCollection &normal = kit.images.collection(pf::ui::CommandImages::Normal);
    pf::ui::ImageCollection &disabled = kit.images.collection(pf::ui::CommandImages::Disabled);
    normal.setImageSize(kPictureSize);
    disabled.setImageSize(kPictureSize);
    // Registering again starts a fresh list; otherwise the lookup, which takes the first match,
    // would keep returning the old indexes.
    registered().clear();
    for (const PictureSource &source : kSources) {
        const QImage picture = ToolbarPicture(source.command);
        const int index = normal.add(picture);
        // The kit is given one index per command, taken from the normal collection, so both
        // collections must grow in step.
        disabled.add(pf::ui::disabledForm(picture));
        kit.images.setImage(source.command, index);
        registered().emplace_back(source.command, index);
    }
}

int ToolbarPictureIndex(pf::u32 command)
{
    for (const auto &[id, index] : registered())
        if (id == command)
            return index;
    return -1;
}
