#pragma once
// The tip of the day: one tip at a time from a plain-text tips file in the
// program's folder (the first valid line welcomes, each further one is a
// tip with the HTML static's markup), arrows to page through them, and
// "Show tips at startup". Its state lives in the profile section
// "TipOfTheDay": "StartUp", "TipNo" and "TimeStamp" (the file's time, so a
// changed file starts again at tip 1).

#include <QDialog>

class CCtrlHtmlStatic;
class CCtrlSymbolButton;
class QCheckBox;

namespace pf {
class Profile;
}

class CDlgTipOfTheDay : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDC_SIDE = 28300,
        IDC_NEXT = 28306,
        IDC_STARTUP = 28307,
        IDC_TIPSTRING = 28308,
        IDC_PREV = 28309,
        IDC_TIPHEADER = 28310
    };

    // An empty name is "Tips.txt"; an empty folder the program's own.
    CDlgTipOfTheDay(const QString &tipsFile, QWidget *parent = nullptr, const QString &folder = {},
        pf::Profile *profile = nullptr);
    ~CDlgTipOfTheDay() override;

    bool m_bStartup = true; // the creator may set it before DoModal
    int DoModal();

    int currentTip() const { return m_current; }
    int tipCount() const { return m_count; }
    QString headerWord() const { return m_header; }
    QString tipText() const { return m_text; }
    CCtrlHtmlStatic *tipControl() const { return m_tip; }
    void Next();
    void Previous();
    // The file's time as the C library's ctime text, without its line end.
    static QString TimeStampText(const QDateTime &time);
    // The valid lines of a tips file (tabs, blanks, ";" and empty lines skipped).
    static QStringList ValidLines(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void done(int result) override;

private:
    void open();
    void show(int tip);
    void setHeader(const QString &word);
    QString m_path;
    pf::Profile *m_profile;
    bool m_visible = true;
    bool m_fileOpen = false;
    QStringList m_lines;
    int m_current = 0;
    int m_count = 0;
    QString m_text;
    QString m_header;
    CCtrlHtmlStatic *m_headerCtl;
    CCtrlHtmlStatic *m_tip;
    CCtrlSymbolButton *m_next;
    CCtrlSymbolButton *m_prev;
    QCheckBox *m_check;
    QWidget *m_side;
};
