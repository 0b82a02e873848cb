#include "desktop/toolbars/ToolbarPageMakers.h"

#include <QHash>

namespace {
QHash<int, ToolbarPageMaker> &makers()
{
    static QHash<int, ToolbarPageMaker> table;
    return table;
}
} // namespace

void SetToolbarPageMaker(int templateId, ToolbarPageMaker maker)
{
    if (maker)
        makers().insert(templateId, std::move(maker));
    else
        makers().remove(templateId);
}

CCtrlTab2DDlgPage *MakeToolbarPage(int templateId, CZRO_ToolbarManager *manager)
{
    const auto it = makers().constFind(templateId);
    return it != makers().constEnd() && *it ? (*it)(manager) : nullptr;
}
