/*
 * Resolves a shell shortcut to its target and reads a shell view's selection as ID lists. Both
 * functions empty their ID list outputs before the steps that can fail, so an early false return
 * leaves no old lists behind.
 */
#include "desktop/web/ShellItemUtilities.h"

#include "desktop/pidl/PidlHelpers.h"
#include "platform/shell/ShellTypes.h"

#include <QFile>

using pf::shell::IdList;

bool ResolveShortcutFile(
    QWidget *, pf::shell::IShellFolder *folder, const pf::u8 *item, ShortcutTarget *target, pf::u32 flags)
{
    if (!target)
        return false;
    // The path is not reset here, only further down under wantPath, so pathValid tells whether it
    // belongs to this call.
    target->valid = 0;
    target->parentFolder = {};
    target->childItem = IdList();
    target->targetItem = IdList();
    target->attributes = 0;
    if (!folder || !item)
        return false;
    bool named = false;
    const QString link = GetFolderItemName(folder, item, pf::shell::shgdn::FORPARSING, &named);
    if (!named || link.isEmpty())
        return false;
    const QString resolved = ResolveShortcutPath(link);
    if (resolved.isEmpty())
        return false;
    bool result = false;
    bool pathFound = false;
    if (flags & shortcutflag::wantPath) {
        target->path.clear();
        // The length must stay below the limit: with a limit of 100, 99 characters pass and 100
        // leave the path empty and pathValid unset.
        if (resolved.size() < target->pathLimit) {
            target->path = resolved;
            target->valid |= ShortcutTarget::pathValid;
            result = pathFound = true;
        }
    }
    if ((flags & shortcutflag::wantAttributes)
        || ((flags & shortcutflag::keepItems) && (!(flags & shortcutflag::wantPath) || pathFound))) {
        // Success now depends on binding to the parent folder; if that fails the result is false,
        // even though pathValid may already be set.
        result = false;
        IdList absolute = PidlFromPath(resolved);
        pf::shell::IShellFolder *parent = nullptr;
        IdList child;
        if (!absolute.isNull() && PidlBindToParent(absolute.data(), &parent, &child) && parent) {
            result = true;
            // Takes over the reference that the bind returned, so it is released on leaving the
            // block unless moved into the target.
            auto held = pf::ComPtr<pf::shell::IShellFolder>::adopt(parent);
            if (flags & shortcutflag::wantAttributes) {
                pf::u32 attributes = 0xFFFFFFFFu;
                const pf::u8 *rel = child.data();
                // A failure here leaves the result true; only the missing attributesValid bit
                // shows it.
                if (pf::succeeded(held->GetAttributesOf(1, &rel, &attributes))) {
                    target->attributes = attributes;
                    target->valid |= ShortcutTarget::attributesValid;
                } else {
                    target->attributes = 0;
                }
            }
            if (flags & shortcutflag::keepItems) {
                // The moves come last because the attribute query above reads the child list
                // through a raw pointer.
                target->parentFolder = std::move(held);
                target->childItem = std::move(child);
                target->targetItem = std::move(absolute);
            }
        }
    }
    return result;
}

bool GetViewSelectionIdLists(pf::shell::IShellView *view, IdList *parent, IdList *item, IdList *absolute)
{
    for (IdList *out : { parent, item, absolute })
        if (out)
            *out = IdList();
    if (!view)
        return false;
    IdList whole = GetShellViewSelItem(view, 0, true);
    IdList relative = GetShellViewSelItem(view, 0, false);
    if (whole.isNull() || relative.isNull())
        return false;
    // The parent is the full list without its relative tail: 4 items less 1 leaves the first 3.
    // This must precede the moves below, which give both lists away.
    if (parent)
        *parent = IdList::copyFirst(whole.data(), whole.count() - relative.count());
    if (item)
        *item = std::move(relative);
    if (absolute)
        *absolute = std::move(whole);
    return true;
}
