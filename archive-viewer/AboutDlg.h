#pragma once
// The viewer's About box: the banner with the program's name and build, the
// maker's web address and OK.

#include <QDialog>

class CCtrlBannerStatic;

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
    CCtrlBannerStatic *banner() const { return m_banner; }
    // The build shown: the last three characters of the product version.
    static QString BuildText(const QString &productVersion);

private:
    CCtrlBannerStatic *m_banner;
};
