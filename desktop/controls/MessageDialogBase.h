#pragma once
// What the program's three message dialogs share (CDlgWarningNotice,
// CDlgWarningQuestion, CDlgMessageDontShow): a template laid out in pixels
// as the dialog resources are, the text and do-not-show-again box exchanged
// with their members, the results, and the layout steps of the question
// forms.
//
// Control ids (objectName): the buttons IDOK (1) "&Yes"/"&OK" and 1324 "&No";
// our own ids for the rest: 1321 the icon, 1322 the message text, 1323 the
// check box "&Don't show this dialog again".
//
// Results: Yes/OK gives IDOK and No 1324, both after reading the box back into
// m_bDontShow; Escape and the close box give IDCANCEL and leave m_bDontShow
// as the caller set it. Shown through pf::ui::execModal, so tests answer them.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class MessageDialogBase : public QDialog
{
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_NO = 1324;
    static constexpr int IDC_ICON = 1321;
    static constexpr int IDC_MESSAGE = 1322;
    static constexpr int IDC_DONT_SHOW = 1323;

    enum class Icon { Stop, Exclamation, Question, Information };

    // Runs the set-up steps and the dialog; answers IDOK, 1324 or IDCANCEL.
    int DoModal();

    QString m_strMessage;
    bool m_bDontShow = false;

    // The look of the icon control for each kind, so that callers and tests
    // compare what is shown.
    QPixmap iconPixmap(Icon icon) const;

protected:
    // `textLines`: the height of the text control in the template, in lines
    // of the dialog's font; `withNo`: the template has a No button.
    MessageDialogBase(QWidget *parent, int width, int textLines, bool withNo);

    // The set-up before showing, the dialog's OnInitDialog.
    virtual void OnInitDialog() = 0;

    // Puts every control back where the template has it.
    void layoutTemplate();
    void setIcon(Icon icon);
    // The icon of a message kind: 1 stop, 2 exclamation, 3 question, any other
    // information.
    void setIconOfKind(int kind);
    // Fits the text control to the message (at least two lines of the sample
    // "Test"); answers the growth of the text control.
    int fitText();
    // Hides the check box; the dialog shrinks by the box's 26 pixels more.
    void hideCheckBox(int &growth);
    // Moves the check box and the buttons down by the growth and grows the
    // dialog by it.
    void applyGrowth(int growth);
    // The steps both question forms take after their icon: the title (an
    // error without one gets "Velunor Desktop Error!"; none keeps the
    // window's own), the text fitted, the check box hidden when asked.
    void setUpText(QString &title, bool errorTitle, bool hideCheck);
    // No goes, Yes takes its place as "OK".
    void makeOkOnly();
    // Yes becomes the default button and takes the focus; otherwise No keeps
    // the default and takes the focus.
    void setOkDefault(bool okDefault);

    void reject() override;

    QLabel *m_icon;
    QLabel *m_text;
    QCheckBox *m_check;
    QPushButton *m_yes;
    QPushButton *m_no; // null without a No button

private:
    void answer(int result);

    int m_width;
    int m_textLines;
};
