#pragma once
// The Tabs page of desktop objects: how the object's tab looks, its five
// colours (-1 the skin's) and where the tab puts its icon (0 as the skin
// says, 5 top, 6 bottom, 7 left, 8 right), with a sample tab. Without
// display settings of its own the object keeps the skin's colours: the
// pickers and the four explicit placements are disabled.
//
// Control ids (objectName): pickers 4021 foreground, 4045 background, 4022
// active foreground, 4024 active background, 4025 fly-by; radios 4033
// "Cabinet Skin", 4032 left, 4030 right, 4029 top, 4031 bottom; 4010 the
// sample tab; 4011 the creator's note; group captions 4007, 4008, 4009.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/text/Guid.h"
#include "platform/core/Types.h"

#include <QString>

class QRadioButton;
class CCtrlColorPickerButton;
class CZRO_BaseObject;
class CCtrlTabPreview;

struct TabLooks
{
    // Display settings 1 to 5: inactive text, inactive background, active
    // text, active background, fly-by text (COLORREF; -1 default).
    pf::i32 colors[5] = { -1, -1, -1, -1, -1 };
    int alignment = 0;
    bool operator==(const TabLooks &other) const;
};

class CDP_Object_Tabs : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 203;
    static constexpr int pickerIds[5] = { 4021, 4045, 4022, 4024, 4025 };

    CDP_Object_Tabs();

    // Before the page shows: whether the colours may change, the colours
    // the default entries stand for, and the default entries' names (the
    // inactive background, the active background, the three texts; empty
    // gives "Default").
    void SetEditable(bool editable);
    void SetDefaults(const pf::i32 colors[5], const QString names[3]);
    void SetDefaultNames(const QString names[3]);
    // The sample tab's text, tooltip and icon, and the skin's own placement
    // used while the alignment is 0.
    void SetPreview(const QString &caption, const QString &tooltip, const CGuid &icon, int skinAlignment);
    void SetNote(const QString &text);

    void SetValues(const TabLooks &values);
    const TabLooks &values() const { return m_values; }
    // Reloads the controls from the values (no change notice).
    bool RefreshControls();
    CCtrlTabPreview *preview() const { return m_preview; }

    // An alignment code the page knows (0, 5, 6, 7, 8); others are 0.
    static int knownAlignment(int code);

protected:
    bool OnInitDialog() override;

private:
    void pickerChosen();
    void radioClicked();
    void updatePreview();
    void applyEditable();

    TabLooks m_values;
    bool m_editable = true;
    pf::i32 m_defaults[5];
    QString m_defaultNames[3];
    QString m_caption;
    QString m_tooltip;
    CGuid m_icon;
    int m_skinAlignment = 7;
    QString m_note;
    CCtrlColorPickerButton *m_pickers[5] = {};
    // "Cabinet Skin", left, right, top, bottom.
    QRadioButton *m_radios[5] = {};
    CCtrlTabPreview *m_preview = nullptr;
    bool m_loading = false;
};

// An object's tab looks as the page edits them.
TabLooks tabLooksOf(const CZRO_BaseObject *object);
// The page shows the object's looks; the pickers' default entries keep the
// system colours and carry the skin's name.
void fillTabsPageFrom(CDP_Object_Tabs *page, const CZRO_BaseObject *object);
// The object takes the looks; false when they are its own already.
bool applyTabLooksTo(CZRO_BaseObject *object, const TabLooks &looks);
