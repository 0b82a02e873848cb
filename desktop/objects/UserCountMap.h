#pragma once
// Counts, for an object that others use (a filter, a filter group), which
// objects use it and how often. A user is known by its address only; the map
// never dereferences it.
//
// Threading: the main thread only. Errors: false answers, nothing thrown.

#include <QHash>

class CUserCountMap
{
public:
    // An iteration position; false once past the last user.
    class Position
    {
    public:
        Position() = default;
        explicit operator bool() const { return m_it != m_end; }

    private:
        friend class CUserCountMap;
        QHash<void *, quint16>::const_iterator m_it;
        QHash<void *, quint16>::const_iterator m_end;
    };

    // With allowRepeats the same user may be counted more than once.
    explicit CUserCountMap(bool allowRepeats = false);
    virtual ~CUserCountMap();

    // A new user counts 1. A known user is refused unless repeats are
    // allowed; then its count grows, up to 65535 (a further use is refused
    // rather than wrapping the 16-bit count to 0).
    bool AddUser(void *user);
    // False for a user that is not counted; the user is forgotten when its
    // count reaches 0.
    bool ReleaseUser(void *user);

    Position GetStartPosition() const;
    // The user at the position; the position moves on. Only while the map
    // is not changed.
    void *GetNextUser(Position &position) const;

    int userCount() const { return int(m_users.size()); }
    // 0 for a user that is not counted.
    int useCount(void *user) const { return m_users.value(user, 0); }

private:
    bool m_allowRepeats;
    QHash<void *, quint16> m_users;
};
