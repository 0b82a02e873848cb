#pragma once
// The links library's two small file dialogs on the program's file dialog:
// CBrowseFileDialog, an open dialog titled "Browse" that keeps the chosen
// file's full path, and CDirectoryDialog, the same dialog as a folder
// chooser: its file name box offers "Directory Selection" in every folder,
// and OK then answers the open folder.
//
// Threading: the GUI thread; run through DoModal (tests answer it).

#include "desktop/controls/FileDialogEx.h"

class QLineEdit;

class CBrowseFileDialog : public CFileDialogEx
{
    Q_OBJECT

public:
    CBrowseFileDialog(
        const QString &filter, const QString &defaultExtension, const QString &fileName, QWidget *owner);
    // Empty until a name was accepted.
    QString chosenPath() const { return m_strPath; }

protected:
    // The accepted name's full path; false refuses it.
    virtual bool OnFileNameOK(const QString &fullPath);
    void accept() override;
    QLineEdit *fileNameBox() const;

    QString m_strPath;
    QString m_strTitle;
};

class CDirectoryDialog : public CBrowseFileDialog
{
    Q_OBJECT

public:
    CDirectoryDialog(const QString &filter, const QString &defaultExtension, const QString &fileName,
        bool moveToOwnerClient, QWidget *owner);

    // The text the file name box offers (string 36102).
    static QString selectionText();

protected:
    bool OnFileNameOK(const QString &fullPath) override;
    void accept() override;
    void showEvent(QShowEvent *event) override;

private:
    void offerSelectionText(bool onlyWhenEmpty);
    bool m_bMove = false;
};
