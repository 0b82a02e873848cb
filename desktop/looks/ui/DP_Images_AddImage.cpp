/*
 * Offers pictures from an image file or the system's icons, to be added to an image group or to
 * replace the current image. Each source fills two lists, small and large, in step, so one
 * position names the same picture in both. The listing shows one of them at a time, and
 * AddSelectedIcons passes the chosen positions to the owning page. The caller's flags are read at
 * the start and updated as the user switches: 1 is the large view and 2 the file source, while 4,
 * replacing, is only read.
 */
#include "desktop/looks/ui/DP_Images_AddImage.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/CtrIMLGroupList.h"
#include "desktop/looks/ui/CtrIMLSourceBox.h"
#include "desktop/looks/ui/DP_Images_Images.h"
#include "desktop/looks/ui/LooksUi.h"
#include "desktop/looks/ui/MOXHistoryCombo.h"
#include "platform/image/Dib.h"
#include "platform/image/ImageList.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QComboBox>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

namespace {

using pf::image::ImageList;

std::unique_ptr<ImageList> makeList(int size)
{
    return std::make_unique<ImageList>(size, size, ImageList::color32 | ImageList::mask, 0, 0);
}

// The image of an icon file nearest the size, scaled to it.
QImage iconAt(const QString &path, int size)
{
    QImageReader reader(path);
    QImage best;
    // imageCount may give 0 for a format without several images, and the loop must still read
    // once.
    for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        // The nearest width wins, and the first one read keeps a tie; between equal widths the
        // deeper colour wins. For size 32, frames of 16 and 48 are both 16 away, so the one read
        // first stays until a frame of 32 turns up.
        if (best.isNull() || std::abs(image.width() - size) < std::abs(best.width() - size)
            || (image.width() == best.width() && image.depth() > best.depth()))
            best = image;
    }
    if (best.isNull())
        return {};
    if (best.width() != size || best.height() != size)
        best = best.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return best.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Adds one image to each list, or none to either, and returns which. Both lists must grow in the
// same order, because AddSelectedIcons uses one position for the two.
bool CDP_Images_AddImage::LoadIconsOf(const QString &path, ImageList &small, ImageList &large)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // Programs and libraries carry no icon resources here.
    if (suffix == QLatin1String("exe") || suffix == QLatin1String("dll"))
        return false;
    if (suffix == QLatin1String("ico") || suffix == QLatin1String("cur")) {
        // Both sizes are read before either is stored, so a failure cannot leave one list longer
        // than the other.
        const QImage l = iconAt(path, large.width());
        const QImage s = iconAt(path, small.width());
        if (l.isNull() || s.isNull())
            return false;
        large.replaceIcon(-1, l);
        small.replaceIcon(-1, s);
        return true;
    }
    // Anything else as a picture at its own size, scaled, without a mask.
    QImage picture;
    if (suffix == QLatin1String("bmp")) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // A bitmap the parser rejects by throwing ends as a null picture, and so as a plain
            // false below.
            try {
                picture = pf::image::Dib::parse(file.readAll()).toImage();
            } catch (const std::exception &) {
                picture = {};
            }
        }
    } else {
        picture = QImage(path);
    }
    if (picture.isNull())
        return false;
    large.add(picture.scaled(large.width(), large.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    small.add(picture.scaled(small.width(), small.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return true;
}

// Keeps the flags pointer, not a copy: the page reads and writes the caller's variable while it is
// in use, so that variable must outlive it.
CDP_Images_AddImage::CDP_Images_AddImage(CDP_Images_Images *owner, int *flags, QWidget *parent)
    : CCtrlTab2DDlgPage(templateId, parent, true)
    , m_owner(owner)
    , m_flags(flags)
{
    pf::ui::setControlId(this, templateId);
}

CDP_Images_AddImage::~CDP_Images_AddImage() = default;

bool CDP_Images_AddImage::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    resize(LooksUi::dlu(255, 170));
    LooksUi::heading(this, 27252, QStringLiteral("Image Group"), LooksUi::dluRect(8, 4, 243, 8));
    (new QLabel(QStringLiteral("Name:"), this))->setGeometry(LooksUi::dluRect(12, 20, 34, 8));
    LooksUi::heading(this, 27253, QStringLiteral("Image Source"), LooksUi::dluRect(8, 36, 243, 8));
    LooksUi::heading(this, 27254, QStringLiteral("Image Listing"), LooksUi::dluRect(8, 88, 194, 8));

    m_groupCombo = new QComboBox(this);
    pf::ui::setControlId(m_groupCombo, ID_GROUP);
    m_groupCombo->setGeometry(LooksUi::dluRect(51, 18, 153, 12));
    m_system = new QRadioButton(QStringLiteral("&System"), this);
    pf::ui::setControlId(m_system, ID_SYSTEM);
    m_system->setGeometry(LooksUi::dluRect(12, 49, 47, 10));
    m_file = new QRadioButton(QStringLiteral("&File"), this);
    pf::ui::setControlId(m_file, ID_FILE);
    m_file->setGeometry(LooksUi::dluRect(12, 64, 38, 12));
    m_fileCombo = new CMOXHistoryCombo(this);
    m_fileCombo->setGeometry(LooksUi::dluRect(51, 64, 153, 12));
    m_fileCombo->m_filter = pf::loadString(IDS_IMAGE_FILES_FILTER);
    m_fileCombo->PlaceBar();
    m_listing = new CCtrIMLSourceBox(this);
    m_listing->setGeometry(LooksUi::dluRect(8, 100, 243, 65));

    const int flags = *m_flags;
    fillGroups();
    // The entry's folder is where the browse dialog opens (the combo's
    // OnBrowse), so the process's current folder is left as it is.
    if (m_fileCombo->currentIndex() >= 0)
        m_path = m_fileCombo->currentText();
    // Flags of 3 open with large images from a file; 0 opens with small images from the system.
    m_bSmallListing = !(flags & 1);
    m_listing->Setup(flags);
    // setChecked does not raise clicked, so OnFile and OnSystem do not run here; their work on
    // m_bSystem, the combo's controls and the lists is done directly.
    if (flags & 2) {
        m_file->setChecked(true);
        m_bSystem = false;
        m_fileCombo->SetControlsEnabled(true);
        if (m_fileCombo->currentIndex() >= 0)
            LoadPath();
    } else {
        m_system->setChecked(true);
        m_bSystem = true;
        m_fileCombo->SetControlsEnabled(false);
        LoadSystemIcons();
    }

    connect(m_file, &QRadioButton::clicked, this, &CDP_Images_AddImage::OnFile);
    connect(m_system, &QRadioButton::clicked, this, &CDP_Images_AddImage::OnSystem);
    connect(m_fileCombo, &QComboBox::activated, this, [this] {
        if (m_fileCombo->currentIndex() >= 0) {
            m_path = m_fileCombo->currentText();
            LoadPath();
        }
    });
    // Runs on each change of the text. A half-typed path is normally not a file, so LoadIconsOf
    // turns it down and the listing stays empty until the path is complete.
    connect(m_fileCombo, &QComboBox::editTextChanged, this, [this](const QString &text) {
        m_path = text;
        LoadPath();
    });
    connect(m_fileCombo, &CMOXHistoryCombo::browsed, this, [this](const QString &path) {
        m_path = path;
        LoadPath();
    });
    connect(m_listing, &CCtrIMLSourceBox::selectionChangedByUser, this, [this] {
        if (!m_listing->selectedPositions().empty())
            OnDataChanged(0);
    });
    connect(m_listing, &CCtrIMLSourceBox::viewSwitch, this, &CDP_Images_AddImage::OnSwitchView);
    connect(m_listing, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_pDlg)
            m_pDlg->accept();
    });
    m_bReady = true;
    return true;
}

void CDP_Images_AddImage::fillGroups()
{
    const bool replace = *m_flags & 4;
    const CCtrIMLGroupList *rows = m_owner ? m_owner->m_groupList : nullptr;
    int current = -1;
    for (int i = 0; rows && i < rows->count(); ++i) {
        // Rows 1 and 2 are offered only when replacing.
        if (!replace && (i == 1 || i == 2))
            continue;
        const QListWidgetItem *it = rows->item(i);
        if (it->text().isEmpty())
            continue;
        m_groupCombo->addItem(it->text(), it->data(Qt::UserRole));
        if (it->isSelected())
            current = m_groupCombo->count() - 1;
    }
    // A sorted list: the chosen entry is found again by its group.
    const QVariant chosen = current >= 0 ? m_groupCombo->itemData(current) : QVariant();
    m_groupCombo->model()->sort(0);
    current = chosen.isValid() ? m_groupCombo->findData(chosen) : -1;
    // No selected row, or one left out above, falls back to the first entry in sorted order; an
    // empty combo box gets -1.
    m_groupCombo->setCurrentIndex(current >= 0 ? current : (m_groupCombo->count() ? 0 : -1));
    m_groupCombo->setEnabled(!replace);
}

void CDP_Images_AddImage::resetLists()
{
    // The listing lets go of the old list first, because the assignments below free it.
    m_listing->SetList(nullptr);
    m_small = makeList(smallIconSize);
    m_large = makeList(iconSize);
}

void CDP_Images_AddImage::showLists()
{
    m_listing->SetList(m_bSmallListing ? m_small.get() : m_large.get());
    // The first row becomes current but not selected: adding takes nothing until the user selects,
    // while replacing, which goes by the current row, already has a picture.
    if (m_listing->count() > 0)
        m_listing->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void CDP_Images_AddImage::LoadPath()
{
    LooksUi::WaitCursor wait;
    resetLists();
    LoadIconsOf(m_path, *m_small, *m_large);
    showLists();
}

void CDP_Images_AddImage::LoadSystemIcons()
{
    LooksUi::WaitCursor wait;
    resetLists();
    // The system's icons: folders, files and the common places, from the
    // icon theme, else from the style.
    const QFileIconProvider provider;
    const struct
    {
        QFileIconProvider::IconType type;
        QStyle::StandardPixmap fallback;
    } kinds[] = { { QFileIconProvider::Computer, QStyle::SP_ComputerIcon },
        { QFileIconProvider::Desktop, QStyle::SP_DesktopIcon },
        { QFileIconProvider::Trashcan, QStyle::SP_TrashIcon },
        { QFileIconProvider::Network, QStyle::SP_DriveNetIcon },
        { QFileIconProvider::Drive, QStyle::SP_DriveHDIcon },
        { QFileIconProvider::Folder, QStyle::SP_DirIcon }, { QFileIconProvider::File, QStyle::SP_FileIcon } };
    auto pictureOf = [this](const QIcon &icon, QStyle::StandardPixmap fallback, int size) {
        QImage image = icon.pixmap(size, size).toImage();
        if (image.isNull())
            image = style()->standardIcon(fallback).pixmap(size, size).toImage();
        // A pixmap may come out smaller than asked, and the lists need the exact size.
        return image.isNull() ? image : image.scaled(size, size);
    };
    for (const auto &kind : kinds) {
        const QIcon icon = provider.icon(kind.type);
        const QImage l = pictureOf(icon, kind.fallback, iconSize);
        const QImage s = pictureOf(icon, kind.fallback, smallIconSize);
        if (l.isNull() || s.isNull())
            continue;
        m_large->replaceIcon(-1, l);
        m_small->replaceIcon(-1, s);
    }
    showLists();
}

void CDP_Images_AddImage::OnFile()
{
    // A click on the button that is already checked raises clicked too; without this test it would
    // load the file again.
    if (!m_bSystem)
        return;
    m_bSystem = false;
    m_fileCombo->SetControlsEnabled(true);
    resetLists();
    // With no history entry current, m_path keeps the last typed or browsed path, so coming back
    // from the system icons loads it again.
    if (m_fileCombo->currentIndex() >= 0)
        m_path = m_fileCombo->currentText();
    if (!m_path.isEmpty())
        LoadPath();
    *m_flags |= 2;
}

void CDP_Images_AddImage::OnSystem()
{
    if (m_bSystem)
        return;
    m_bSystem = true;
    m_fileCombo->SetControlsEnabled(false);
    LoadSystemIcons();
    *m_flags &= ~2;
}

void CDP_Images_AddImage::OnSwitchView()
{
    // The positions must be taken before showLists fills the listing anew. They hold for the other
    // size as well, as both lists have the same order.
    const std::vector<int> selected = m_listing->selectedPositions();
    m_bSmallListing = !m_bSmallListing;
    if (m_bSmallListing)
        *m_flags &= ~1;
    else
        *m_flags |= 1;
    showLists();
    m_listing->selectPositions(selected);
}

void CDP_Images_AddImage::AddSelectedIcons()
{
    if (!m_owner)
        return;
    // The entry's data is the group's address stored as an integer, copied from the group list's
    // row, so the group must still exist here. With no entry it is 0 and the target is a default
    // CGuid.
    const quintptr data = m_groupCombo->currentData().value<quintptr>();
    const CImageGroup *group = reinterpret_cast<const CImageGroup *>(data);
    const CGuid target = group ? group->m_id : CGuid();
    if (*m_flags & 4) {
        const int i = m_listing->currentRow();
        if (i < 0 || i >= m_small->count())
            return;
        m_owner->ReplaceCurrentImage(m_small->icon(i), m_large->icon(i), &target);
        return;
    }
    for (int i : m_listing->selectedPositions())
        m_owner->AddIconImage(i, m_small.get(), m_large.get(), &target);
    // The selection is dropped so that a second call does not add the same images again; the
    // blocker keeps the listing from announcing it.
    const QSignalBlocker block(m_listing);
    m_listing->clearSelection();
    if (m_listing->count() > 0)
        m_owner->ShowGroup(&target);
}
