// The image commands of the images page: add, replace, delete, the unused
// images, and group membership.

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/CtrIMLBox.h"
#include "desktop/looks/ui/DP_Images_AddImage.h"
#include "desktop/looks/ui/DP_Images_Images.h"
#include "desktop/looks/ui/DlgRemovingImages.h"
#include "desktop/looks/ui/LooksUi.h"
#include "platform/image/ImageList.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QPointer>

using pf::ui::messageBox;

// Turns the selected positions into store identifiers, looked up in the shown group. Positions
// stop matching once images leave a group, so the commands that delete, move or detach images
// collect these identifiers first and work from them.
std::vector<CGuid> CDP_Images_Images::selectionIds() const
{
    std::vector<CGuid> ids;
    const CGuid *group = shownGroup();
    for (int p : m_imageBox->selectedPositions())
        ids.push_back(m_pStore->GetGroupImage(group, p));
    return ids;
}

// Adds to the selection without clearing what is already selected, and also selects the focused
// item even if it is not among the positions. A negative focused value leaves the focus alone. The
// box's signals are blocked, so the repeated calls raise no selection notifications.
void CDP_Images_Images::reselect(const std::vector<int> &positions, int focused)
{
    const QSignalBlocker block(m_imageBox);
    for (int p : positions)
        m_imageBox->setItemSelected(p, true);
    if (focused >= 0) {
        m_imageBox->setFocusedItem(focused);
        m_imageBox->setItemSelected(focused, true);
    }
}

bool CDP_Images_Images::CanDeleteSelection() const
{
    if (!editing() || !m_imageBox)
        return false;
    const std::vector<CGuid> ids = selectionIds();
    if (ids.empty())
        return false;
    // One image in use blocks the whole selection: use counts of 0, 0 and 2 give false.
    for (const CGuid &id : ids)
        if (m_pStore->GetUseCount(id) > 0)
            return false;
    return true;
}

bool CDP_Images_Images::CanReplaceSelection() const
{
    return editing() && m_imageBox && m_imageBox->selectedPositions().size() == 1;
}

// The Add Image or Replace Image dialog: the Add Image page alone, its
// Apply (and OK after a change) handing the chosen icons to this page.
void CDP_Images_Images::runAddImageDialog(bool replace)
{
    CCtrlTab2DDlg dialog(this);
    const QString title = pf::loadString(replace ? IDS_REPLACE_IMAGE : IDS_ADD_IMAGE);
    // The page gets the address of m_nAddPageFlags, so a flag it changes there outlives this
    // dialog.
    auto *page = new CDP_Images_AddImage(this, &m_nAddPageFlags);
    const QSize size = LooksUi::dialogSizeFor(dialog, LooksUi::dlu(255, 170), QSize(42, 55));
    dialog.DialogWidth = size.width();
    dialog.DialogHeight = size.height();
    dialog.ShowHelp = false;
    dialog.ShowApply = !replace;
    dialog.ShowUndo = false;
    dialog.setWindowTitle(title);
    dialog.Caption = title;
    dialog.container()->ShowRowStrip(false);
    dialog.container()->ShowTabStrip(false);
    // The callback holds a guarded pointer that turns null if the page is destroyed, so a late
    // Apply does nothing and still returns true.
    QPointer<CDP_Images_AddImage> guard(page);
    dialog.ApplyCallback = [guard](void *) {
        if (guard) {
            LooksUi::WaitCursor wait;
            guard->AddSelectedIcons();
        }
        return true;
    };
    dialog.InsertRow(0, QString());
    dialog.InsertPage(0, 0, QString(), QString(), page);
    // m_pAddDialog points to a local object, so it is set just for the modal run and cleared
    // before the dialog goes out of scope.
    m_pAddDialog = &dialog;
    dialog.DoModal();
    m_pAddDialog = nullptr;
}

void CDP_Images_Images::OnAddImage()
{
    if (!editing())
        return;
    runAddImageDialog(false);
}

void CDP_Images_Images::OnReplaceImage()
{
    if (!editing())
        return;
    // Bit 4 marks a replace run. The page reads the flags through the pointer it is given, so the
    // bit must be set before the dialog is built and cleared after it, or the next Add would start
    // with it.
    m_nAddPageFlags |= 4;
    runAddImageDialog(true);
    m_nAddPageFlags &= ~4;
}

// The checks and picture copies come before the store is touched, so a failure there leaves no
// half-added image. A null group is passed on as the null identifier.
void CDP_Images_Images::AddIconImage(int index, const pf::image::ImageList *smallList,
    const pf::image::ImageList *largeList, const CGuid *group)
{
    if (!editing() || !smallList || !largeList)
        return;
    CGuid id;
    if (!id.Init(1))
        return;
    // The index must exist in both lists: with 10 large and 8 small icons, index 8 is refused.
    if (index < 0 || index >= largeList->count() || index >= smallList->count())
        return;
    QImage largePicture, largeMask, smallPicture, smallMask;
    if (!CZR_Images::CopyImageListImage(largeList, index, &largePicture, &largeMask)
        || !CZR_Images::CopyImageListImage(smallList, index, &smallPicture, &smallMask))
        return;
    const CGuid target = group ? *group : CGuid();
    if (m_pStore->AddImage(target, id, largePicture, &largeMask, smallPicture, &smallMask) == -1)
        return;
    m_imageBox->AddImageItem(m_pStore->GetImageIndex(id));
    markModified();
}

void CDP_Images_Images::ReplaceCurrentImage(
    const QImage &smallIcon, const QImage &largeIcon, const CGuid *group)
{
    const int position = m_imageBox->focusedItem();
    const CGuid id = m_pStore->GetGroupImage(group, position);
    if (position < 0 || !m_pStore->ReplaceIcons(id, smallIcon, largeIcon))
        return;
    // The image keeps its identifier and its place, so redrawing this one item is enough.
    m_imageBox->RefreshItem(position);
    markModified();
}

void CDP_Images_Images::OnDeleteImages()
{
    if (!editing() || !hasShownGroup())
        return;
    const std::vector<int> positions = m_imageBox->selectedPositions();
    if (positions.empty())
        return;
    const int focused = m_imageBox->focusedItem();
    const std::vector<CGuid> ids = selectionIds();
    const int n = int(ids.size());
    // A single image is deleted without a question; two or more need a Yes.
    if (n > 1
        && messageBox(this, pf::loadString(IDS_REMOVE_SELECTED_IMAGES),
               pf::loadString(IDS_VELUNOR_DESKTOP_WARNING_NB), pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
            != pf::ui::IDYES) {
        // Declining puts back the selection and focus saved before the question.
        reselect(positions, focused);
        return;
    }
    CDlgRemovingImages progress(this);
    // The progress window begins with the sixth image: n = 5 runs without it, n = 6 shows it. Step
    // and End are called in both cases.
    if (n > 5)
        progress.Begin(n);
    LooksUi::WaitCursor wait;
    bool removed = false;
    for (int k = 0; k < n; ++k) {
        progress.Step(k, n);
        // Cancelling stops the loop but brings nothing back; images removed so far stay removed,
        // and the removed flag still marks the page modified.
        if (progress.cancelled())
            break;
        removed |= m_pStore->RemoveImage(ids[size_t(k)]);
    }
    const CGuid shown = *shownGroup();
    ShowGroup(&shown);
    // An emptied group gets an explicit "no image" selection; otherwise the selection handler runs
    // for the refilled box.
    if (m_pStore->GetGroupImageCount(&shown) == 0)
        SelectImageItem(-1);
    else
        OnImageSelChange();
    if (removed)
        markModified();
    progress.End();
}

// True means that the user agreed and the removal ran, not that an image was really removed. The
// box is not refilled here and the page is not marked modified.
bool CDP_Images_Images::ConfirmRemoveUnused()
{
    if (messageBox(this, pf::loadString(IDS_REMOVE_UNUSED_IMAGES),
            pf::loadString(IDS_VELUNOR_DESKTOP_WARNING_NB), pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
        != pf::ui::IDYES)
        return false;
    LooksUi::WaitCursor wait;
    CDlgRemovingImages progress(this);
    m_pStore->RemoveUnusedImages(&progress);
    return true;
}

// Sets the state of items both ways, so used images lose an earlier selection. The loop stops at
// the smaller of the store's count and the box's count.
void CDP_Images_Images::SelectUnusedImages(const CGuid *group)
{
    const QSignalBlocker block(m_imageBox);
    const int n = m_pStore->GetGroupImageCount(group);
    for (int i = 0; i < n && i < m_imageBox->count(); ++i)
        m_imageBox->setItemSelected(i, m_pStore->GetUseCount(m_pStore->GetGroupImage(group, i)) == 0);
}

void CDP_Images_Images::AddImagesToGroup(const CGuid *target)
{
    if (!editing() || !target)
        return;
    const std::vector<CGuid> ids = selectionIds();
    if (ids.empty())
        return;
    for (const CGuid &id : ids)
        m_pStore->AddImageToGroup(*target, id);
    const CGuid shown = *shownGroup();
    // Joining a group does not change what "All Images", with its null identifier, shows, so a
    // refill is needed just for a real group.
    if (shown != CGuid())
        ShowGroup(&shown);
    markModified();
}

void CDP_Images_Images::MoveImagesToGroup(const CGuid *shown, int targetIndex)
{
    const std::vector<CGuid> ids = selectionIds();
    const CImageGroup *target = m_pStore->GetGroup(targetIndex);
    if (ids.empty() || !shown || !target)
        return;
    // Both identifiers are copied before the loop changes the store, so the later calls do not
    // depend on the pointers.
    const CGuid from = *shown;
    const CGuid to = target->m_id;
    // An image is added to the target after its removal from the source succeeded; one that could
    // not be removed is not added either.
    for (const CGuid &id : ids)
        if (m_pStore->RemoveImageFromGroup(from, id))
            m_pStore->AddImageToGroup(to, id);
    ShowGroup(&from);
    if (m_pStore->GetGroupImageCount(&from) == 0)
        SelectImageItem(-1);
    markModified();
}

// Takes the images out of this group through RemoveImageFromGroup; unlike OnDeleteImages it does
// not call RemoveImage and asks no question.
void CDP_Images_Images::RemoveImagesFromGroup(const CGuid *shown)
{
    const std::vector<CGuid> ids = selectionIds();
    if (ids.empty() || !shown)
        return;
    const CGuid from = *shown;
    for (const CGuid &id : ids)
        m_pStore->RemoveImageFromGroup(from, id);
    ShowGroup(&from);
    if (m_pStore->GetGroupImageCount(&from) == 0)
        SelectImageItem(-1);
    markModified();
}
