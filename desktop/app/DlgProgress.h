#pragma once
// The desktop's own progress window for loading and saving: caption
// "Velunor Desktop", the operation, action and information lines, the bar,
// and a Cancel button that records a request the worker polls. In the splash
// form it is a borderless child of the start-up splash window holding only
// the bar and the three lines, laid out 20 pixels from the left.
//
// The window takes input (the Cancel button works once EnableCancel(true)).

#include "desktop/app/ProgressDialogBase.h"

class QPushButton;

class CDlgProgress : public ProgressDialogBase
{
    Q_OBJECT

public:
    enum class Form { Window, Splash };
    enum : int { CancelButtonId = 2, UpperGroupId = 3980, LowerGroupId = 3982, IconId = 3981 };

    // `owner`: the creator's variable that points to this window, or null;
    // it is cleared when the window goes. The window is shown by the caller.
    CDlgProgress(QWidget *parent, CDlgProgress **owner, bool autoDelete, Form form = Form::Window);
    ~CDlgProgress() override;

    void EnableCancel(bool enable) override;
    // Steps are the pane's; this window ignores them.
    void SetStepText(const Text &format, int step) override { }
    QString GetLoadCancelText() const override;
    QString GetSaveCancelText() const override;

    Form form() const { return m_form; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CDlgProgress **m_owner;
    Form m_form;
    QPushButton *m_cancel = nullptr;
};
