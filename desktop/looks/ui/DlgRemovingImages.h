#pragma once
// The small modeless "Removing Images" window that shows the icon store's
// cleanup progress ("%d from %d") with a Cancel button that only marks the
// removal cancelled; the removal stops at its next image.
//
// Threading: the main thread only.

#include "desktop/looks/ZR_Images.h"

#include <QDialog>

class QLabel;

class CDlgRemovingImages : public QDialog, public IRemovingImagesProgress
{
    Q_OBJECT
public:
    static constexpr int templateId = 150;
    static constexpr int progressTextId = 27249;

    explicit CDlgRemovingImages(QWidget *parent = nullptr);

    void Begin(int total) override;
    void Step(int done, int total) override;
    bool IsCancelled() override;
    void End() override;

    QString progressText() const;
    bool cancelled() const { return m_cancelled; }

protected:
    void reject() override;

private:
    QLabel *m_progress;
    bool m_cancelled = false;
};
