#pragma once
// A skin's pages in the Desktop Management window: the General row, then
// Captions, View Border, Drawers, Sections, Filters and Page-Tabs (six
// pages each) and, but for the template, References; the edit copy that
// Undo and Cancel go back to; the pages passed on when the window switches
// to another skin; the panels that show the skin told after Apply.
//
// The page last shown is remembered for the next skin (not for the
// template). UI thread only.

#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/looks/SkinLook.h"
#include "desktop/looks/SkinSheetModel.h"

#include <QPointer>
#include <QRect>

#include <array>
#include <memory>
#include <vector>

class CCtrlOXCaptionPainter;
class CDP_SkinPage;
class CDlgSkinSample;
class CDP_Skin_Cabinets;
class CZRO_Skin;

class CSkinEditor : public CObjectEditor
{
public:
    CSkinEditor(CZR_ObjectManagerWindow *window, CZRO_Skin *skin);
    ~CSkinEditor() override;

    // Makes the Desktop Management window edit skins with this editor.
    static void Register();

    void CreatePages(CCtrlTab2DDlg *dialog) override;
    void TakeOverPages(CObjectEditor *previous) override;
    void ReleasePages(CCtrlTab2DDlg *dialog) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    bool SaveEditState() override;
    void RestoreEditState() override;
    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override;
    // The skin's keys in the object tree; a refused one beeps.
    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift) override;
    void ShowContextMenu(QWidget *owner, QPoint global) override;

    // ---- the skin preview
    void ShowPreview(bool show);
    void RefreshPreview();
    // Every page's preview toggle shows whether the preview is shown.
    void RefreshSampleButtons();
    // The caption pair the preview's view shows; false when not painted.
    bool CopyPreviewCaption(std::array<CCaptionLook, 2> &pair) const;
    // The user hid the preview.
    void OnPreviewClosed();
    // The caption painting dialog changed its styles: the pair of the
    // previewed view follows them.
    bool PreviewCaptionEdit(const CCtrlOXCaptionPainter &painter);
    CDlgSkinSample *previewWindow() const;
    static bool previewShown();
    // Where the preview window was last (left, top, right, bottom).
    static QRect storedPreviewRect();
    static void storePreviewRect(const QRect &rect);

    // Skin rows of object trees come and go; with none left the next pages
    // open on the first tab again.
    static void OnTreeItemAdded();
    static void OnTreeItemRemoved();
    static int treeItemCount();

    // A manager holds at most this many skins.
    static constexpr int maxSkins = 128;

    CSkinSheetModel &sheet() { return m_sheet; }
    const CSkinLook &editCopy() const { return *m_editCopy; }
    CZRO_Skin *skin() const { return m_skin; }
    // The remembered page, back to the first when no tree shows skins.
    static void ForgetRememberedPage();

private:
    void fillPages();
    void hookPage(CDP_SkinPage *page);
    // A command of the skin's tree menu and keys; false when refused.
    bool runCommand(unsigned command);
    void pointPreviewAtMe();

    CZRO_Skin *m_skin;
    CSkinSheetModel m_sheet;
    std::unique_ptr<CSkinLook> m_editCopy;
    std::vector<CDP_SkinPage *> m_pages;
    CDP_Skin_Cabinets *m_cabinets = nullptr;
    QPointer<CDlgSkinSample> m_preview;
    bool m_releasing = false;
};
