#pragma once
// The About dialog (template 100, "About Velunor Desktop"): the version block
// from the program's version resource, the maker's web address as a link
// (clicking it ends the dialog with 9, and the caller opens the address),
// "&System Check" (through the hook the system check sets) and
// "&Tech Support" (a mail to the support address). The edition name, the
// web address and the support address are settings ("Settings": "Edition",
// "Web Address", "Support Email").

#include <QDialog>

#include <functional>

class CCtrlBannerStatic;

class CDlgAbout : public QDialog
{
    Q_OBJECT
public:
    enum { IDC_VERSION = 1694, IDC_SYSTEMCHECK = 1695, IDC_LINK = 1696, IDC_SUPPORT = 1589, IDLINK = 9 };

    explicit CDlgAbout(QWidget *parent = nullptr, bool portableOrNetwork = false);
    // IDOK (OK or the close box), IDCANCEL (Escape) or 9 for the link.
    int DoModal();

    // The system check with its dialog shown; set by the system check.
    static std::function<void(QWidget *parent)> &systemCheckHook();
    // How the support mail is opened (tests replace it).
    std::function<void(const QString &mailto)> openMail;

    // "5.0,0,187" gives "5.0" and "187".
    static void SplitProductVersion(const QString &productVersion, QString *version, QString *build);
    static QString WebAddress();
    static QString SupportAddress();
    static QString VersionText();

protected:
    void closeEvent(QCloseEvent *event) override;
};
