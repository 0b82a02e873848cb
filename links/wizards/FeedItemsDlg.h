#pragma once
// CFeedItemsDlg, "Multiple Selection Feed Item Properties" (29539): author,
// publication date, category and comment for several headlines at once;
// only a field whose box is ticked is returned. Controls by objectName:
// boxes 3176 author, 3177 publication date, 3178 category, 3179 comment;
// edits 3212, 3216 (with pickers 3223, 3225), 3213, 3217; OK 1, Cancel 2.

#include <QDialog>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;

class CFeedItemsDlg : public QDialog
{
public:
    enum { IDD = 29539 };
    enum Control {
        IDC_USE_AUTHOR = 3176,
        IDC_USE_PUBDATE = 3177,
        IDC_USE_CATEGORY = 3178,
        IDC_USE_COMMENT = 3179,
        IDC_AUTHOR = 3212,
        IDC_CATEGORY = 3213,
        IDC_PUBDATE = 3216,
        IDC_COMMENT = 3217,
        IDC_DATE = 3223,
        IDC_TIME = 3225
    };

    explicit CFeedItemsDlg(QWidget *parent = nullptr);
    int DoModal();

    // Presets a shared value and ticks its box.
    void SetAuthor(const QString &text);
    void SetCategory(const QString &text);
    void SetComment(const QString &text);
    void SetPubDate(const QString &text);
    // 1 with the value when its box is ticked, else 0 (the output untouched).
    int GetAuthor(QString *out) const;
    int GetCategory(QString *out) const;
    int GetComment(QString *out) const;
    int GetPubDate(QString *out) const;

    void accept() override;

private:
    struct Field
    {
        QCheckBox *box = nullptr;
        QLineEdit *edit = nullptr;
        QString value;
        bool apply = false;
    };
    void preset(Field &field, const QString &text);
    void onBox(Field &field, bool on);
    int get(const Field &field, QString *out) const;

    Field m_author, m_pubDate, m_category, m_comment;
    QDateTimeEdit *m_date = nullptr;
    QDateTimeEdit *m_time = nullptr;
};
