#pragma once
// Controls of an option page bound to int members of its node's copies.
// Loading puts the members into the controls without reporting anything
// and clears the page's changed flag; a change the user makes writes the
// member and reports it (OnDataChanged), then runs `changed` (the page's
// enabling rules).
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

class COptionPageControls
{
public:
    explicit COptionPageControls(CCtrlTab2DDlgPage *page);

    QCheckBox *check(int id, const QString &text, int *member);
    // The spin box keeps to min..max; typed values outside are corrected
    // to the nearer limit when the edit is left.
    QSpinBox *spin(int id, int min, int max, int *member);
    // Items in the given order; the member is the chosen index.
    QComboBox *combo(int id, const QStringList &items, int *member);
    // One button of a group whose member is the index of the chosen one.
    QRadioButton *radio(int id, const QString &text, int index, int *member);

    void load();
    std::function<void()> changed;

private:
    struct Bound
    {
        QCheckBox *check = nullptr;
        QSpinBox *spin = nullptr;
        QComboBox *combo = nullptr;
        QRadioButton *radio = nullptr;
        int index = 0;
        int *member = nullptr;
    };
    void report(int *member, int value);

    CCtrlTab2DDlgPage *m_page;
    std::vector<Bound> m_bound;
    bool m_loading = false;
};

// A group whose header shows in the highlight colour, as the pages' group
// headers do.
QGroupBox *OptionGroup(const QString &title);

// Each named control of the page gets the string of its id as its tooltip.
void AddIdToolTips(CCtrlTab2DDlgPage *page, std::initializer_list<int> ids);

// A page whose controls are bound to its node's copies; OnInitDialog makes
// the controls through m_controls and ends with LoadFromCopies.
template <class Copies> class COptionControlsPage : public CCtrlTab2DDlgPage
{
public:
    COptionControlsPage(int templateId, Copies *copies)
        : CCtrlTab2DDlgPage(templateId, nullptr, true)
        , m_copies(copies)
    {
    }
    void LoadFromCopies() { m_controls.load(); }

protected:
    Copies *m_copies;
    COptionPageControls m_controls { this };
};
