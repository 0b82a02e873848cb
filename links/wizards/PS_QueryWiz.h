#pragma once
// The build-query wizard: a welcome page, seven filter pages that each own
// one part of a news query link, and a finish page. The wizard's own Finish
// button (always shown, enabled while the parts make a usable query) jumps
// to the finish page from any page, Back from there returns, and Finish on
// the finish page ends the wizard with the new link in m_sQueryLink.
//
// A link given to BuildQuery is spread over the pages, which show it when
// they are first shown.

#include "desktop/controls/WP_PropertySheetEx.h"

#include "links/wizards/core/QueryLink.h"

class QPushButton;

class CPS_QueryWiz : public CWP_PropertySheetEx
{
public:
    CPS_QueryWiz(const QString &caption, QWidget *parent);
    ~CPS_QueryWiz() override;

    // Keeps the link and spreads its parameters over the pages' parts.
    void BuildQuery(const QString &link);
    bool HasQuery() const { return m_parts.HasQuery(); }
    void UpdateFinishButton(bool enable);

    // The link given to BuildQuery, or after Finish the new one.
    QString m_sQueryLink;
    QueryParts m_parts;
    // The page the own Finish button jumped from (-1 when none).
    int m_nRemembered = -1;

    QPushButton *finishButton() const { return m_ownFinish; }

private:
    void OnOwnFinish();

    QPushButton *m_ownFinish = nullptr;
};
