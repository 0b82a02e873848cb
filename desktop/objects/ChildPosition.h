#pragma once
// Where a child goes in its parent's list: one of the three insert codes, or
// right after a given child. The codes and child pointers share one argument,
// as the tree's callers pass them; a null child (or a literal 0) is the
// invalid position.

class CZRO_BaseObject;

enum InsertCode : int {
    INSERT_FIRST = -65535,
    INSERT_LAST = -65534,
    INSERT_SORTED = -65531,
};

class ChildPosition
{
public:
    constexpr ChildPosition(InsertCode code)
        : m_code(code)
    {
    }
    // After that child; null is invalid.
    constexpr ChildPosition(CZRO_BaseObject *after)
        : m_code(0)
        , m_after(after)
    {
    }

    constexpr bool isValid() const { return m_code != 0 || m_after; }
    constexpr bool isCode() const { return m_code != 0; }
    constexpr bool is(InsertCode code) const { return m_code == code; }
    constexpr InsertCode code() const { return InsertCode(m_code); }
    // The child to insert after; null for a code.
    constexpr CZRO_BaseObject *after() const { return m_after; }

    friend constexpr bool operator==(ChildPosition a, ChildPosition b)
    {
        return a.m_code == b.m_code && a.m_after == b.m_after;
    }

private:
    int m_code;
    CZRO_BaseObject *m_after = nullptr;
};
