#pragma once
// The skin preview (template 663 "Skin sample"): a modeless window with a
// miniature panel pane drawn with the look being edited. Its caption is
// painted active or inactive, and in it a two-level drawer/section tab
// control holds a tree (TreeView), or a list with filter tabs (ListView),
// or a web page picture with page tabs (PreView). The owner copies the
// look into the public fields and calls SetSampleType; each kind's sample
// is built on first use and kept, the look applied again on every call.
//
// Buttons (objectName = id): 4231 "&Inactive", 4232 "&Active", 4233
// "Hide". A click into the sample makes it active within 400 ms; only
// Inactive makes it inactive again. The window keeps bitmap references for
// the looks it holds and gives them back when it goes.
//
// UI thread only.

#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/SkinSettings.h"
#include "desktop/looks/SkinLook.h"

#include <QBasicTimer>
#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class CCtrlPeSplitter;
class CCtrlViewHolder;
class CWndSampleTabbedView;
class CWndViewFrame;
class CWnd_WEBSamplePage;
class QPushButton;

// One view's caption as the preview paints it.
struct SkinSampleCaption
{
    bool autoHeight = true;
    int height = 17;
    bool painted = false;
    // Active first, inactive second; null paints the palette's captions.
    const CCaptionLook *pair = nullptr;
};

class CDlgSkinSample : public QDialog
{
    Q_OBJECT
public:
    static constexpr int templateId = 663;
    enum Kind { None = -1, TreeView = 0, ListView = 1, PreView = 2 };
    enum Button { InactiveId = 4231, ActiveId = 4232, HideId = 4233 };
    static constexpr int focusTimerMs = 400;

    CDlgSkinSample(QWidget *parent, bool autoDelete);
    ~CDlgSkinSample() override;

    // Builds the miniature panel; the window stays hidden until shown.
    bool Create();
    void SetSampleType(int kind);

    void OnActive();
    void OnInactive();
    void OnHide();

    int sampleKind() const { return m_nKind; }
    bool isActive() const { return m_bActive; }
    CCtrlPeSplitter *splitter() const;
    CWndViewFrame *viewFrame() const;
    CCtrlViewHolder *treeHost() const { return m_treeHost.get(); }
    CCtrlViewHolder *listHost() const { return m_listHost.get(); }
    CWnd_WEBSamplePage *webSample() const;
    // The window of the shown kind (tab control or web sample).
    QWidget *sampleWindow(int kind) const;

    // Width of the three buttons for a client width.
    static int ButtonWidth(int clientWidth);

    // ---- what the owner fills
    // Asked for the pane's caption records (active, inactive).
    std::function<bool(std::array<CCaptionLook, 2> &pair)> captionCallback;
    // Hide was pressed.
    std::function<void()> closedCallback;
    int treeBorderStyle = 0;
    int listBorderStyle = 0;
    CSkinData treeLook;
    CSkinData listLook;
    CBackgroundSettings filterBarLook;
    CBackgroundSettings pageBarLook;
    bool showFilterTabs = true;
    bool showPageTabs = true;
    bool sameCaption = false;
    // All views, TreeView, ListView, PreView.
    std::array<SkinSampleCaption, 4> captions {};

protected:
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool buildPreview();
    bool buildSample(int kind);
    void fillDrawerTabs(CCtrlViewHolder *host, int kind);
    void fillPageTabs();
    void applyBorderStyle(CCtrlViewHolder *host, int style);
    void applyCaption(int kind);
    void layoutButtons();
    void destroySamples();

    bool m_bAutoDelete;
    bool m_bActive = false;
    int m_nKind = None;
    QPushButton *m_pInactive = nullptr;
    QPushButton *m_pActive = nullptr;
    QPushButton *m_pHide = nullptr;
    QPointer<CCtrlPeSplitter> m_pSplitter;
    QPointer<CWndViewFrame> m_pViewFrame;
    std::unique_ptr<CCtrlViewHolder> m_treeHost;
    std::unique_ptr<CCtrlViewHolder> m_listHost;
    QPointer<CWnd_WEBSamplePage> m_pWebSample;
    QBasicTimer m_timer;
};
