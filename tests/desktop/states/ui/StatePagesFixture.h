/*
 * Builds a properties dialog around one edited state and takes it down again. The constructor
 * installs a profile if asked, publishes its manager through a static slot, adds two states and an
 * option set, routes the dialog's callbacks to the edited state and then opens the pages. Tests
 * fetch controls by id with on(), which also brings the page to the front, change them, and finish
 * with apply() or undo(), which click the dialog's buttons. The destructor releases the pages
 * before it clears the manager and empties the slot, so one fixture should be alive at a time.
 */
#pragma once
// A State Manager with two states and one option set, the second state's
// (or the current desktop's) pages open in a dialog wired as the object
// manager wires it, the program's profile in a file of the test's own.

#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/states/ui/StatePages.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"
#include "tests/desktop/states/StatesTestSupport.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace statepagestest {

using pf::ui::findControl;

inline CZRO_StateManager *&fixtureManager()
{
    // Pages fills this slot and the callback given to CStatePages::Register reads it, so that
    // callback needs no capture and gets null once the fixture is gone.
    static CZRO_StateManager *manager = nullptr;
    return manager;
}

// The program's profile in a file of the test's own.
struct ProfileScope
{
    vrtest::TempDir tmp;
    pf::Registry registry { tmp.file(QStringLiteral("reg")) };
    // Declared last, so the new profile goes in after its file and registry exist; the destructor
    // puts the old one back before either is destroyed.
    std::unique_ptr<pf::Profile> oldProfile = pf::Profile::replaceProgram(
        std::make_unique<pf::Profile>(registry, QStringLiteral("Corvana"), QStringLiteral("Test")));
    ~ProfileScope() { pf::Profile::replaceProgram(std::move(oldProfile)); }
};

struct Pages
{
    // First member, so the profile outlives the dialog and the manager.
    std::unique_ptr<ProfileScope> profile;
    vrtest::StateWorld world;
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    CZRO_DesktopState *state = nullptr;
    CZRO_DesktopState *other = nullptr;
    CZRO_DesktopState current { nullptr, CZRO_DesktopState::currentDesktopKind };
    CCtrlTab2DDlg dialog;

    // ownProfile false: the caller's profile stays (a restart keeps it).
    explicit Pages(bool currentDesktop = false, bool ownProfile = true)
        : profile(ownProfile ? std::make_unique<ProfileScope>() : nullptr)
    {
        fixtureManager() = &manager;
        CStatePages::Register([] { return fixtureManager(); }, [] { return true; });
        manager.setContext(&world.context);
        manager.setCurrentDesktop(&current);
        other = manager.NewState(INSERT_LAST, nullptr);
        // Added after other, so the edited state is the second one.
        state = manager.NewState(INSERT_LAST, nullptr);
        OptionSet set;
        set.name = QStringLiteral("Windows only");
        for (int i = 0; i < StateOptions::count; ++i)
            set.options.at(i) = 0;
        set.options.main[stateoption::windowPlacement] = 1;
        manager.optionSets().push_back(set);
        CZRO_DesktopState *edited = currentDesktop ? &current : state;
        dialog.ModifiedCallback
            = [edited](void *, CCtrlTab2DDlgPage *p) { return edited->ApplyPage(p) ? 1 : 0; };
        dialog.ApplyCallback = [edited](void *) { return edited->SaveEditState(0); };
        dialog.CancelCallback = [edited](void *) {
            edited->RestoreEditState(nullptr);
            return true;
        };
        dialog.UndoCallback = dialog.CancelCallback;
        dialog.PageActivateCallback
            = [edited, this](void *, CCtrlTab2DDlgPage *p, bool on) { edited->OnPageNotify(&dialog, p, on); };
        edited->OnPropertiesOpen();
        edited->CreatePropertyPages(&dialog, nullptr);
        dialog.resize(760, 520);
        dialog.show();
    }
    ~Pages()
    {
        // Which state was edited is not stored; the window page tells it, so the pages must still
        // exist here.
        CZRO_DesktopState *edited
            = pages() && pages()->windowPage() && pages()->windowPage()->state() == &current ? &current
                                                                                             : state;
        dialog.hide();
        edited->ReleasePropertyPages(&dialog, false);
        edited->OnPropertiesClose();
        manager.Clear(nullptr);
        fixtureManager() = nullptr;
    }
    CStatePages *pages() const
    {
        CZRO_DesktopState *s = state->pages() ? state : const_cast<CZRO_DesktopState *>(&current);
        return static_cast<CStatePages *>(s->pages());
    }
    // Shows the page and answers it.
    template <class T = QWidget> T *on(CCtrlTab2DDlgPage *page, int id)
    {
        for (int r = 0; r < dialog.rowCount(); ++r)
            for (int t = 0; t < dialog.pageCount(r); ++t) {
                // Trying the tabs one by one is what leaves the wanted page showing; null means no
                // tab holds it.
                dialog.container()->SelectTab(r, t);
                if (dialog.GetActivePage() == page)
                    return findControl<T>(page, id);
            }
        return nullptr;
    }
    void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), the signal that a user's choice sends.
        emit box->activated(index);
    }
    // What the test set up becomes the pages' baseline.
    void rebase()
    {
        // Works on state, not on current; a test that needs a new baseline for the current desktop
        // calls BeginEdit() on it itself.
        state->BeginEdit();
        pages()->load();
    }
    void apply()
    {
        QTest::mouseClick(findControl<QPushButton>(&dialog, CCtrlTab2DDlg::idApply), Qt::LeftButton);
    }
    void undo()
    {
        QTest::mouseClick(findControl<QPushButton>(&dialog, CCtrlTab2DDlg::idUndo), Qt::LeftButton);
    }
};

} // namespace statepagestest
