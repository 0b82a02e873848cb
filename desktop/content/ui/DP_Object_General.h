#pragma once
// The General page of every desktop object: name, caption, tooltip and
// comment, the two switches that keep caption and tooltip equal to the
// name, and "Use Default Icon". Typing changes nothing until the page
// reports it: the name is committed when its field loses the focus (a
// refused name shows the rename error and keeps the field), every other
// change raises OnDataChanged and the object's editor takes it.
//
// Control ids (objectName): 4001 name, 4002 caption, 4005 synchronize
// caption, 4003 tooltip, 4006 synchronize tooltip, 4004 comment, 4028
// "Change Icon" (the icon store's "Select Image"), 4012 "Use Default Icon",
// 4026 and 4027 the icon small and large.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/text/Guid.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class CImageStatic;
class CZRO_BaseObject;

struct GeneralValues
{
    QString name;
    QString caption;
    QString tooltip;
    QString comment;
    bool syncCaption = true;
    bool syncTooltip = true;
    bool useDefaultIcon = false;
    CGuid icon;
};

class CDP_Object_General : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 266;
    CDP_Object_General();

    void SetObject(CZRO_BaseObject *object) { m_object = object; }
    CZRO_BaseObject *object() const { return m_object; }
    void SetValues(const GeneralValues &values);
    const GeneralValues &values() const { return m_values; }
    // Reloads the controls from the values (no change notice).
    void UpdateData();
    // Commits the typed name; false (with the error shown) when refused.
    bool ApplyName();
    bool CanDeactivate() override;
    bool nameHasFocus() const;
    bool commentHasFocus() const;
    QLineEdit *nameEdit() const { return m_name; }

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readControls();
    void changed();
    void changeIcon();
    void refreshIcons();
    // The kind's default icon while the object uses it, else the chosen one.
    CGuid shownIcon() const;

    CZRO_BaseObject *m_object = nullptr;
    GeneralValues m_values;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_caption = nullptr;
    QLineEdit *m_tooltip = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QCheckBox *m_syncCaption = nullptr;
    QCheckBox *m_syncTooltip = nullptr;
    QCheckBox *m_defaultIcon = nullptr;
    QPushButton *m_changeIcon = nullptr;
    CImageStatic *m_smallIcon = nullptr;
    CImageStatic *m_largeIcon = nullptr;
    bool m_loading = false;
};

// The rename refusal: the error box over the window (52073, or 52075 for
// an empty name).
void showRenameError(QWidget *window, const QString &typed);
