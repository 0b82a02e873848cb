#pragma once
// Headlines sent by mail: the body of HeadlineMail.h handed with its subject
// to the desktop's mail program (asynchronously; a missing program is told
// by the sender itself, in the links library's words).
//
// Threading: the user-interface thread.

#include "links/feeds/HeadlineMail.h"

// False when the sender could not start.
bool SendHeadlinesByMail(
    const QString &introduction, const std::vector<CHeadlineMailItem> &items, bool includeDescriptions);
bool SendHeadlineByMail(
    const QString &introduction, const QString &title, const QString &link, const QString &description);
