#pragma once
// A cabinet's "Global" page (Global Cabinet Settings): the captions of its
// three panes, their icons, the skin the cabinet takes its looks from, and
// "Reset", which returns the looks of its drawers and sections to the skin
// (at once: Cancel does not undo it).
//
// Control ids (objectName): 4241, 4243, 4245 the tree, list and preview
// captions; 4242, 4244, 4246 their icon buttons ("Select Icon"), 4247 ..
// 4252 their icons small and large; 4253 the skin list; 4259
// "Reset".

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/text/Guid.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class CImageStatic;
class CZRO_Cabinet;

struct CabinetLooks
{
    QString captions[3];
    CGuid icons[3];
    CGuid skin;
};

class CDP_Cabinet_Global : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 275;
    explicit CDP_Cabinet_Global(CZRO_Cabinet *cabinet);

    void SetCabinet(CZRO_Cabinet *cabinet);
    void SetValues(const CabinetLooks &values);
    const CabinetLooks &values() const { return m_values; }

protected:
    bool OnInitDialog() override;

private:
    void load();
    void reset();
    void showIcons();
    // The pane's "Select Icon" over the icon store.
    void chooseIcon(int pane);

    CZRO_Cabinet *m_cabinet;
    CabinetLooks m_values;
    QLineEdit *m_captions[3] = {};
    // Per pane the icon small and large (4247 .. 4252).
    CImageStatic *m_images[3][2] = {};
    QComboBox *m_skins = nullptr;
    QPushButton *m_reset = nullptr;
    bool m_loading = false;
};

// "Reset Cabinet Objects": what (1 colours, 2 alignment, 3 both) and where
// (1 drawers, 2 sections, 3 both). Lists 4257 and 4258; OK waits for a
// choice of what.
class CDlg_ResetCabinetObjects : public QDialog
{
    Q_OBJECT
public:
    explicit CDlg_ResetCabinetObjects(QWidget *parent = nullptr);
    int what() const;
    int where() const;

private:
    QComboBox *m_what = nullptr;
    QComboBox *m_where = nullptr;
    QPushButton *m_ok = nullptr;
};

CabinetLooks looksOf(const CZRO_Cabinet *cabinet);
void applyLooks(CZRO_Cabinet *cabinet, const CabinetLooks &looks);
