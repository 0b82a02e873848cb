#pragma once
// The borderless progress pane that the export and import wizards place on
// their pages: the three lines and the bar, no Cancel button, no input. A
// step format shows the position in the information line every `step`
// positions. An optional background colour fills the pane, with the lines
// drawn transparently on it.

#include "desktop/app/ProgressDialogBase.h"

#include <QColor>

class CDlgProgressPane : public ProgressDialogBase
{
    Q_OBJECT

public:
    CDlgProgressPane(QWidget *parent, bool autoDelete);

    // Set by the creator before the pane is shown; invalid = none.
    void setBackgroundColor(const QColor &color);
    // The start-up splash window, while it is shown: a pane without a parent
    // is placed below it.
    void setSplashWindow(QWidget *splash) { m_splash = splash; }

    void SetStepText(const Text &format, int step) override;
    bool SetPos(int position) override;
    QString GetLoadCancelText() const override;
    QString GetSaveCancelText() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QColor m_background;
    QWidget *m_splash = nullptr;
    QString m_stepFormat;
    int m_step = 0;
};
