#pragma once
// The recorder's dialogs: the new-password dialog (entry and confirmation),
// the password dialog with its "Use this password next time" box, and the
// start sheet shown before a recording; and the recorder's windows as the
// service and the sessions ask for them. Controls are named by their ids.
// Threading: the UI thread only.

#include "view/recorder/IRecorderWindows.h"

#include <QDialog>

class CCtrlPasswordEdit;
class QCheckBox;
class QLabel;

inline constexpr int kMinimumPasswordLength = 6;

class CRecNewPasswordDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 29502;
    // With another template there is one edit and OK checks nothing.
    CRecNewPasswordDlg(int templateId, int promptId, QWidget *parent = nullptr);
    QByteArray password() const;

protected:
    void accept() override;

private:
    int m_templateId;
    CCtrlPasswordEdit *m_entry;
    CCtrlPasswordEdit *m_confirm = nullptr;
};

class CRecPasswordDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 29519;
    CRecPasswordDlg(
        const QString &prompt, const QByteArray &initial, bool remember, QWidget *parent = nullptr);
    QByteArray password() const;
    bool remember() const;

private:
    CCtrlPasswordEdit *m_entry;
    QCheckBox *m_remember;
};

class CRecPropSheetStart final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPageTemplateId = 29513;
    static constexpr int kStartButton = 12325;
    static constexpr int kBackButton = 12323;
    explicit CRecPropSheetStart(QWidget *parent = nullptr);
    // 1 when the "Do not show" box was ticked.
    int hideValue() const { return m_hide; }

private:
    int m_hide = 0;
};

// The windows of the recorder in the program.
class CRecorderWindows final : public IRecorderWindows
{
public:
    std::optional<QByteArray> askNewPassword(QWidget *owner, int promptId) override;
    std::optional<QByteArray> askPassword(
        QWidget *owner, const QString &prompt, const QByteArray &initial, bool *remember) override;
    bool runStartSheet(QWidget *owner, int *hide) override;
    pf::HResult runWizard(IRecorderSession *session, pf::IUnknown *host) override;
};

// The module's recorder service, made once with the program's prompts and
// these windows, and handed to the previewers.
pf::IUnknown *moduleRecorderService();
void releaseModuleRecorderService();
