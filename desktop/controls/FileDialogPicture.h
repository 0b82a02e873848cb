#pragma once
// The picture open dialog through which the bitmap page and the bitmap combo
// box add or replace background pictures: the program's file dialog with a
// preview, a placement choice (Tile, Normal, Center, Stretch, Stretch
// Proportionally) and "&Add" (hidden when a picture is being replaced). The
// chosen picture goes to the owner; "&Add" keeps the dialog open for more.

#include "desktop/controls/FileDialogEx.h"

#include <QImage>

#include <functional>

class QComboBox;
class QPainter;
class QRect;
class QPushButton;

class CFileDialogPicture : public CFileDialogEx
{
    Q_OBJECT
public:
    enum { ModeAdd = 1, ModeReplace = 2 };
    enum { IDC_PREVIEW = 27756, IDC_ADD = 27757, IDC_PLACEMENT = 27758 };
    // The owner's add (mode 1) or replace (mode 2) of a picture file.
    using Receiver = std::function<void(const QString &path, const QImage &picture, int mode)>;
    // Draws the chosen picture file into the preview in a placement mode;
    // without one the preview shows the picture scaled to fit.
    using PreviewPainter
        = std::function<void(QPainter &painter, const QRect &target, const QString &path, int mode)>;

    CFileDialogPicture(Receiver receiver, int modeFlags, QWidget *parent = nullptr);

    // The program-wide last picture folder.
    static QString &lastFolder();
    // Placement modes 4 Tile, 1 Normal, 2 Center, 8 Stretch, 16 Proportional.
    int previewMode() const { return m_previewMode; }
    QString currentPath() const { return m_current; }
    const QImage &picture() const { return m_picture; }
    void setPreviewPainter(PreviewPainter painter);
    // The preview as it is drawn now.
    QImage previewImage() const;
    // A selection or folder change of the dialog.
    void OnSelectionChanged(const QString &path);
    void OnAdd();
    int DoModal();

protected:
    void accept() override;

private:
    void handOver();
    void paintPreview(QPainter &p, const QRect &target) const;
    Receiver m_receiver;
    int m_mode;
    int m_previewMode = 4;
    QString m_current;
    QImage m_picture;
    QWidget *m_preview;
    PreviewPainter m_previewPainter;
    QPushButton *m_add;
    QComboBox *m_placement;
};
