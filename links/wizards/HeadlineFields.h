#pragma once
// CHeadlineFields: the seven fields of one headline as the headline dialog
// and the add-headline wizard's second page show them, with the link's
// completion, its toolbar ("Browse for File" 32839, "Check Link" 32828;
// Ctrl+B and Ctrl+T with Ctrl alone) and the date and time pickers kept in
// step with the publication date text. Controls by objectName: edits 3209
// title, 3210 link, 3211 description, 3212 author, 3216 publication date,
// 3213 category, 3217 comment; pickers 3223 date and 3225 time.
//
// Threading: the main thread.

#include <QString>
#include <QStyle>
#include <QWidget>

#include <memory>

class CAutoCompleteEdit;
class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

struct HeadlineTexts
{
    QString title, link, description, author, pubDate, category, comment;
};

class CHeadlineFields : public QWidget
{
public:
    enum Control {
        IDC_TITLE = 3209,
        IDC_LINK = 3210,
        IDC_DESCRIPTION = 3211,
        IDC_AUTHOR = 3212,
        IDC_CATEGORY = 3213,
        IDC_PUBDATE = 3216,
        IDC_COMMENT = 3217,
        IDC_DATE = 3223,
        IDC_TIME = 3225
    };
    enum Command { ID_BROWSE = 32839, ID_CHECK_LINK = 32828 };

    explicit CHeadlineFields(QWidget *parent);
    ~CHeadlineFields() override;

    // Writes the texts to the controls; the pickers take the publication
    // date (now when it is empty or cannot be read).
    void Show(const HeadlineTexts &texts);
    HeadlineTexts Read() const;

    // Link and title or description, else message 36085; false then.
    bool Validate();
    // Ctrl+B and Ctrl+T (Ctrl alone); true when the key was one of them.
    bool HandleKey(QKeyEvent *event);
    // Whether the link's suggestion list is open while the link has the focus.
    bool SuggestionsOpen() const;
    // Closes an open suggestion list of the link; true when one was open.
    bool CloseSuggestions();

    void CheckLink();
    void BrowseForFile();

    QLineEdit *linkEdit() const { return m_link; }
    QToolButton *checkLinkButton() const { return m_checkLink; }
    const CAutoCompleteEdit &completion() const { return *m_completion; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *commandButton(int id, const QString &text, QStyle::StandardPixmap icon);
    void datePicked(const QDateTime &when);

    QLineEdit *m_title = nullptr, *m_link = nullptr, *m_author = nullptr, *m_pubDate = nullptr,
              *m_category = nullptr, *m_comment = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QDateTimeEdit *m_date = nullptr, *m_time = nullptr;
    QToolButton *m_checkLink = nullptr;
    std::unique_ptr<CAutoCompleteEdit> m_completion;
};

// The date and time pickers both at `when`, and the date text its RFC 822
// form (both headline dialogs keep the three in step this way).
void ShowPickedDate(QDateTimeEdit *date, QDateTimeEdit *time, QLineEdit *text, const QDateTime &when);
// The current local time as a publication date text.
QString HeadlineDateNow();
// The library's message dialog with OK only and no box.
void ShowHeadlineMessage(QWidget *owner, int iconKind, int captionId, int textId);
