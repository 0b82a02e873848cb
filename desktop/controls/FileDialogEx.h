#pragma once
// The open and save dialog of the whole program: Qt's own (non-native)
// file dialog with the standard places in its side bar, centred on its
// owner, taking MFC filter strings ("Text Files|*.txt;*.log|All|*.*||").
// Shown through pf::ui::execModal, so tests answer it.

#include <QFileDialog>

class CFileDialogEx : public QFileDialog
{
    Q_OBJECT
public:
    // OFN_ALLOWMULTISELECT, OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT as stored.
    enum { OFN_OVERWRITEPROMPT = 0x2, OFN_ALLOWMULTISELECT = 0x200, OFN_FILEMUSTEXIST = 0x1000 };

    CFileDialogEx(bool open, const QString &defaultExtension = {}, const QString &fileName = {},
        unsigned flags = 0, const QString &filter = {}, QWidget *parent = nullptr);
    // IDOK (1) when a file was chosen, IDCANCEL (2) otherwise.
    int DoModal();
    QString GetPathName() const;
    QStringList GetPathNames() const { return selectedFiles(); }

    // "Text|*.x;*.y||" as Qt name filters ("Text (*.x *.y)").
    static QStringList NameFiltersFromMfc(const QString &filter);

protected:
    void showEvent(QShowEvent *event) override;
};
