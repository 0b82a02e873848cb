#pragma once
// A list of stored templates the Export/Import Manager keeps (its export
// templates and its import templates): the templates in their order and
// the one chosen in the wizard (-1 none), which follows the template
// through moves and removals.
// Threading: the main thread only.

#include "platform/core/IUserPrompts.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

template <typename Template> class CTemplateList
{
public:
    int count() const { return int(m_items.size()); }
    Template *at(int index) const
    {
        return index >= 0 && index < count() ? m_items[size_t(index)].get() : nullptr;
    }
    Template &operator[](int index) const { return *m_items[size_t(index)]; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    int selected() const { return m_selected; }
    void select(int index) { m_selected = index; }

    // The new template's index.
    int append(std::unique_ptr<Template> t)
    {
        m_items.push_back(std::move(t));
        return count() - 1;
    }
    // The templates go; the choice is the caller's.
    void clear() { m_items.clear(); }

    void remove(int index)
    {
        m_items.erase(m_items.begin() + index);
        if (m_selected == index)
            m_selected = -1;
        else if (m_selected > index)
            --m_selected;
    }

    // Swaps the template with its upper (lower) neighbour; false at the end.
    bool move(int index, bool up)
    {
        const int other = up ? index - 1 : index + 1;
        if (index < 0 || index >= count() || other < 0 || other >= count())
            return false;
        std::swap(m_items[size_t(index)], m_items[size_t(other)]);
        if (m_selected == index)
            m_selected = other;
        else if (m_selected == other)
            m_selected = index;
        return true;
    }

    // Whether the name (any case) is free for the template at index (-1 a
    // new one); ui, when given, hears the message when it is not.
    bool nameIsFree(pf::IUserPrompts *ui, int index, const QString &name, const QString &message) const
    {
        for (int i = count() - 1; i >= 0; --i) {
            if (m_items[size_t(i)]->GetName().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (i == index)
                return true;
            if (ui)
                ui->warning({ .text = message, .caption = QStringLiteral("Velunor Desktop Warning!") });
            return false;
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<Template>> m_items;
    int m_selected = -1;
};
