#pragma once
// One recorded action of a login recording and the form fields it carries,
// and the plain action list as it is stored (the MFC archive form: a uint32
// byte count, then the archive word, the action count and each action).
//
// Reading takes untrusted bytes: every count and length is checked against
// the bytes left, a record whose version word is not 0 stops after that word
// (the record is kept, its other members empty), and an archive that ends
// early or is damaged is refused whole: no half login is ever replayed.
// Threading: none (plain data).

#include <QByteArray>
#include <QList>

#include <optional>

namespace action_kind {
inline constexpr int Navigate = 1;
inline constexpr int NavigateFrame = 2;
inline constexpr int OpenWindow = 3;
inline constexpr int SubmitForm = 4;
inline constexpr int FollowLink = 5;
inline constexpr int WaitDocument = 6;
inline constexpr int HistoryStep = 7;
} // namespace action_kind

namespace link_text_kind {
inline constexpr int None = 0;
inline constexpr int OuterText = 1;
inline constexpr int ChildText = 2;
inline constexpr int ImageSource = 3;
} // namespace link_text_kind

// Texts are the page's UTF-8 bytes, kept as they were captured.
struct CRecordedField
{
    int version = 0;
    int elementIndex = 0;
    QByteArray name, type, value;
    int number = 0;

    bool operator==(const CRecordedField &) const = default;
    // A password field's value: stored only under a password.
    bool isPassword() const { return type.compare("password", Qt::CaseInsensitive) == 0; }
};

struct CRecordedAction
{
    int version = 0;
    int kind = 0;
    QByteArray text; // URL, or the submit control's outer HTML
    QByteArray framePath; // "0;1;" per frame level; the history delta for kind 7
    QByteArray formIndex;
    QByteArray linkText;
    int linkTextKind = 0;
    QList<CRecordedField> fields;

    bool operator==(const CRecordedAction &) const = default;
    bool carriesForm() const
    {
        return (kind == action_kind::SubmitForm || kind == action_kind::FollowLink) && !fields.isEmpty();
    }
};

struct RecordedActionList
{
    int archiveWord = 0;
    QList<CRecordedAction> actions;
};

namespace recording_archive {

// The plain recording: uint32 length, then the archive bytes.
QByteArray write(const RecordedActionList &list);
// From the plain recording (length word first); nullopt for a short,
// damaged or truncated one.
std::optional<RecordedActionList> read(const QByteArray &plain);
// The same list with every password field's value emptied.
RecordedActionList withoutPasswords(RecordedActionList list);
bool holdsPasswords(const RecordedActionList &list);

} // namespace recording_archive
