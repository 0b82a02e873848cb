#pragma once
// The pages of the start wizard (see StartWizard.h): start, templates
// folder, desktop file and finish, all on the common wizard page base.
// Controls carry their ids as object names.

#include "desktop/controls/WizardPage.h"

#include <QColor>
#include <QString>
#include <QStringList>

class CCtrlCaptionStatic;
class CStartWizard;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// The start wizard's caption; tooltips of the controls (setControlTips);
// no help button.
class CWP_SW_Common : public WizardPage
{
public:
    explicit CWP_SW_Common(QWidget *parent = nullptr);
};

// Welcome and completion pages: a picture, a title in dark blue and two
// texts, all on white.
class CWP_SW_IntroPage : public CWP_SW_Common
{
public:
    // ids: picture, title, first and second text.
    CWP_SW_IntroPage(int pictureId, int titleId, const QString &title, int textId, int text2Id);
    QLabel *textLabel() const { return m_text; }

protected:
    QLabel *m_text = nullptr;
    QLabel *m_text2 = nullptr;
};

class CWP_SW_01_Start : public CWP_SW_IntroPage
{
public:
    CWP_SW_01_Start();
    // Fills the four places of the first text, in order; missing lines stay
    // empty.
    void SetReasons(const QStringList &lines);
    bool OnSetActive() override;
    bool OnKillActive() override;
};

class CWP_SW_06_Finish : public CWP_SW_IntroPage
{
public:
    CWP_SW_06_Finish();
    bool OnSetActive() override;
};

class CWP_SW_04_Templates : public CWP_SW_Common
{
public:
    CWP_SW_04_Templates();

    void SetFolder(const QString &folder, bool dontSpecify);
    // The folder as the user left it, and the box.
    QString folder() const { return m_strFolder; }
    bool dontSpecify() const { return m_bDontSpecify; }
    // The templates folder for a new desktop: empty while the box is checked.
    QString templateStart() const { return m_bDontSpecify ? QString() : m_strFolder; }

    void OnInitDialog() override;
    bool OnSetActive() override;

    void Validate();
    void OnSelectFolder();
    void OnCreateFolder();

    QString labelText() const;
    QColor labelColor() const { return m_labelColor; }

private:
    void onCheck(bool checked);
    void writeEdit(const QString &text);
    void updateToolbar();
    void setLabel(const QString &text, QColor color);

    CCtrlCaptionStatic *m_header = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_label = nullptr;
    QCheckBox *m_check = nullptr;
    QToolButton *m_select = nullptr;
    QToolButton *m_create = nullptr;
    QString m_strFolder;
    bool m_bDontSpecify = false;
    bool m_bWritingEdit = false;
    QColor m_labelColor;
};

class CWP_SW_05_DesktopFile : public CWP_SW_Common
{
public:
    CWP_SW_05_DesktopFile(CStartWizard &wizard, CWP_SW_04_Templates &templates);

    void SetExistingFile(const QString &path) { m_strExistingFile = path; }
    int mode() const { return m_nMode; }
    QString existingFile() const { return m_strExistingFile; }
    QString newFile() const { return m_strNewFile; }
    QString newTemplate() const { return m_strNewTemplate; }
    bool templateChosen() const { return m_bTemplateChosen; }

    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;

    // Validates `path` (or the combo box's text when null) and shows the
    // result.
    bool Validate(const QString *path, bool addExtension, bool checkStreams);
    void OnSelectFile();
    void OnCreateFile();

    QString labelText() const;
    QColor labelColor() const { return m_labelColor; }

private:
    void setMode(int mode);
    void updateControls();
    void setComboText(const QString &text);

    CStartWizard &m_wizard;
    CWP_SW_04_Templates &m_templates;
    CCtrlCaptionStatic *m_header = nullptr;
    QRadioButton *m_existing = nullptr;
    QRadioButton *m_new = nullptr;
    QComboBox *m_combo = nullptr;
    QLabel *m_label = nullptr;
    QToolButton *m_select = nullptr;
    QToolButton *m_create = nullptr;
    int m_nMode = 0;
    QString m_strExistingFile;
    QString m_strNewFile;
    QString m_strNewTemplate;
    bool m_bTemplateChosen = false;
    bool m_bLeavingByNext = false;
    bool m_bWritingCombo = false;
    QColor m_labelColor;
};
