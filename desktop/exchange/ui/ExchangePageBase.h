#pragma once
// The bases of the export and import wizards' pages and of the settings
// panels the expert and settings pages show inside their tabs.
//
// CWP_E_Common: a wizard page named by its dialog id (the id Next and Back
// answer to jump to it), with the manager that built the sheet (not owned)
// and the question before the wizard is cancelled. A numbered control's tip
// is the text after the first line break of the string with its id, at
// most 80 characters; a string without a line break gives no tip.
//
// CDlgTemplateSettings: a plain child panel, built on its first showing and
// then only shown and hidden. A key pressed with Ctrl alone inside it goes
// to the host page first (the page's template commands, Ctrl+P and the
// like) and is taken when the page used it.
//
// Threading: the UI thread.

#include "desktop/controls/WizardPage.h"
#include "desktop/exchange/ui/ExportPageParts.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class CCtrlCaptionStatic;
class CExportTemplate;
class CZRO_ExportImportManager;
class QLabel;
class QLineEdit;
class QToolBar;
class QVBoxLayout;

// The import template commands of the template and expert pages.
namespace ImportTemplateCommand {
enum : int { Properties = 51192, Remove = 51193, Create = 51194 };
}

class CWP_E_Common : public WizardPage
{
public:
    // The header band of an ordinary page.
    static constexpr int IDC_HEADER = 1000;

    explicit CWP_E_Common(int dialogId, QWidget *parent = nullptr);

    int dialogId() const { return pageId(); }
    // The tip of a string: the text after its first line break, at most
    // 80 characters; empty without a line break.
    static QString tipText(const QString &text);
    static QString tipTextOf(int stringId);
    // Gives every numbered child of root its tip (tipTextOf its id).
    static void applyTipsTo(QWidget *root);

    void OnInitDialog() override;
    // With a manager and the confirmation on: the manager's question.
    bool OnQueryCancel() override;
    // A key pressed with Ctrl alone, in the page or a settings panel on it;
    // true when the page used it.
    virtual bool OnCtrlKey(int key)
    {
        Q_UNUSED(key);
        return false;
    }

    CZRO_ExportImportManager *m_pManager = nullptr;
    bool m_bConfirmCancel = true;

protected:
    // The manager's working export template; null without a manager.
    CExportTemplate *tmpl() const;
    // The header band of an ordinary page: title and description split at
    // the first line break, with the header picture (724).
    CCtrlCaptionStatic *makeHeader(int id, const QString &text);
    // The title of a start or finish page: navy, bold, 18 pixels, on the
    // white page with the tall picture (722) at its left (see whitePage).
    QLabel *makeWhiteTitle(int id, const QString &text);
    // Makes the page white with the tall picture at its left; answers the
    // area right of it for the page's controls.
    QWidget *whitePage();
    // A section label: the text in the highlight colour and an etched line.
    QWidget *makeSectionLabel(int id, const QString &text);
    // The top of a template properties page: the name (6271) and comment
    // (6272) edits and a blank separator (2214); answers the page's layout.
    QVBoxLayout *makeNameAndComment(
        QLineEdit **name, const QString &nameText, QLineEdit **comment, const QString &commentText);
    // Gives every numbered child its tip (tipTextOf its id).
    void applyTips() { applyTipsTo(this); }

    bool keyPressed(QKeyEvent *event);
    void keyPressEvent(QKeyEvent *event) override;
};

// The one-page sheet of a template's settings, titled title, with Finish
// and Cancel only, shown modally; finished runs, while the page still
// exists, when the user finished it; answers whether they did.
bool RunSettingsSheet(const QString &title, CWP_E_Common *page, const std::function<void()> &finished = {});

// The welcome page of either wizard: only Next while it shows, Back and
// Next again once it is left; the page draws its own texts.
class CWP_StartPage : public CWP_E_Common
{
public:
    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    using CWP_E_Common::CWP_E_Common;
};

// A page with the template commands on a small bar: the bar made from the
// commands, each command's button enabled as the page's commandEnabled
// says, and the command a key stands for run through the page's OnCommand.
class CWP_TemplateCommands : public CWP_E_Common
{
public:
    virtual bool commandEnabled(int id) const = 0;
    virtual void OnCommand(int id) = 0;

protected:
    using CWP_E_Common::CWP_E_Common;
    QToolBar *makeTemplateBar(std::initializer_list<exportpage::BarCommand> commands);
    void enableCommands();
    // Runs the command (0: none); true when it ran.
    bool runKeyCommand(int id);

    QToolBar *m_bar = nullptr;

private:
    std::vector<int> m_commands;
};

class CDlgTemplateSettings : public QWidget
{
public:
    explicit CDlgTemplateSettings(int templateId, QWidget *parent = nullptr);

    // Shows the panel in parent (built on its first showing), or hides it;
    // hiding without a parent leaves the window as it is (the panels store
    // their view into the template on that call).
    virtual void Activate(bool show, QWidget *parent);
    virtual int GetTemplateId() const { return m_templateId; }
    virtual void MarkForRefresh() { m_bRefresh = true; }
    bool isBuilt() const { return m_built; }

    bool m_bRefresh = false;

protected:
    // Builds the panel's controls on the first showing.
    virtual void OnInitDialog() { }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchKeys();
    int m_templateId;
    bool m_built = false;
};
