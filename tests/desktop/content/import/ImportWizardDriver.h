#pragma once
// Driving the links-data import wizard in tests: its controls by id, the
// conversion that Finish posts, and what the fake links library wrote
// (read back with python3-olefile).

#include "tests/support/GTestQt.h"

#include "desktop/content/import/WP_VRC_02_VrLinkFile.h"
#include "desktop/content/import/WP_VRC_03_VrIcons.h"
#include "desktop/content/import/WP_VRC_04_Finish.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "platform/ui/ControlId.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>

namespace importtest {

// The fake links library built beside the programs.
inline const QString kFakeLibrary = QStringLiteral("VrTestLinks.dll");

using Sheet = CWP_PropertySheetEx;
using Data = CWP_VRC_02_VrLinkFile;
using Icons = CWP_VRC_03_VrIcons;
using Finish = CWP_VRC_04_Finish;

template <class T = QWidget> T *control(QWidget *sheet, int id)
{
    T *c = pf::ui::findControl<T>(sheet, id);
    EXPECT_TRUE(c) << "control " << id;
    return c;
}
inline void click(QWidget *sheet, int id)
{
    if (auto *b = control<QAbstractButton>(sheet, id))
        b->click();
}
inline void type(QWidget *sheet, int id, const QString &text)
{
    if (auto *c = control<QComboBox>(sheet, id))
        c->setEditText(text);
}
inline QString label(QWidget *sheet, int id)
{
    auto *l = control<QLabel>(sheet, id);
    return l ? l->text() : QString();
}
inline bool enabled(QWidget *sheet, int id)
{
    auto *c = control(sheet, id);
    return c && c->isEnabled();
}
// Finish posts the conversion; run it.
inline void pressFinish(Sheet *sheet)
{
    sheet->PressButton(Sheet::ID_WIZFINISH);
    QCoreApplication::sendPostedEvents();
}

// With VR_SHOTS set (a folder), a picture of the sheet as it is now.
inline void shoot(Sheet *sheet, const QString &name)
{
    if (const QByteArray shots = qgetenv("VR_SHOTS"); !shots.isEmpty()) {
        for (QWidget *w : sheet->findChildren<QWidget *>())
            if (w->layout())
                w->layout()->activate();
        sheet->resize(sheet->sizeHint().expandedTo(QSize(560, 400)));
        sheet->grab().save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/links-import-") + name + QStringLiteral(".png"));
    }
}

// What python3-olefile finds in a desktop file: the text of "VR Data"
// (null when missing) and the names under "VR Icons".
struct LinksData
{
    QJsonValue data;
    QStringList icons;
};
inline LinksData readLinksData(const QString &path)
{
    static const char script[] = R"(
import json, sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
data = ole.openstream('VR Data').read().decode('utf-8') if ole.exists('VR Data') else None
icons = sorted(e[1] for e in ole.listdir() if len(e) == 2 and e[0] == 'VR Icons')
print(json.dumps({'data': data, 'icons': icons}))
)";
    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(script), path }, &out, &err),
        0)
        << err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    LinksData d;
    d.data = o.value(QStringLiteral("data"));
    for (const QJsonValue &v : o.value(QStringLiteral("icons")).toArray())
        d.icons << v.toString();
    return d;
}

} // namespace importtest
