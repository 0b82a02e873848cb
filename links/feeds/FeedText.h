#pragma once
// Address and name helpers that the feed layer and the links tree share.

#include <QString>

// The address in lower case, without a leading "http://", cut before its
// first "/" unless that is its first character.
QString GetUrlHost(const QString &address);
// Colon, slash, backslash, <, > and | become "-", the double quote and the
// line feed a blank; beyond 64 characters the text is cut to 64, its last
// three becoming "..."; * and ? stay.
void MakeSafeFileName(QString &text);
