#pragma once
// Small texts the content kinds share: a fixed name copied the way CopyName
// copies, and the description of an object ("Open Cabinet "x" - comment").

#include <QString>

class CZRO_BaseObject;

// CopyName's rules for a fixed text: the length without a buffer, -1 when
// it does not fit, else the text and its terminator.
int copyNameText(const QString &text, char *buffer, int size);
// "<verb> "<display name>"", then " - " and the comment, else " - " and the
// tooltip when it is not empty and differs from the display name.
QString describeObject(const QString &verb, const CZRO_BaseObject *object);
