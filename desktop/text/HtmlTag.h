#pragma once
// The tag record that reading a tag fills: the tag's name and its attributes,
// which the record owns. One record serves a whole walk; reading the next tag
// replaces both.

#include <QList>
#include <QPair>
#include <QString>

class CHtmlTag
{
public:
    using Attribute = QPair<QString, QString>;

    QString name;
    QList<Attribute> attributes;

    void clear()
    {
        name.clear();
        attributes.clear();
    }
};
