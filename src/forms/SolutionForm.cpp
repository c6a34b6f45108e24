/*
 * Prepares the three tables and turns grid clicks, through SolutionPanes, into the selected link
 * id and a call to the form's showReason.
 */
#include "forms/SolutionForm.h"

#include "remote/uTools.h"

namespace solutiongrids {

SolutionForm::SolutionForm(int serialColumn) : m_serialColumn(serialColumn)
{
    for (MemTable* t : {&kbmtblOrder, &kbmtblPart, &kbmtblPartSL})
        SetupMemTable(*t);
}

SolutionForm::~SolutionForm() = default;

void SolutionForm::clickOldLine(int row)
{
    follow(m_panes.clickOld(row, m_serialColumn));
}

void SolutionForm::clickSolutionLine(int row)
{
    follow(m_panes.clickSolution(row, m_serialColumn));
}

void SolutionForm::follow(const std::optional<SolutionPanes::Followed>& followed)
{
    // A click that followed no link leaves FSeleLinkID and the reason panel unchanged.
    if (followed) {
        FSeleLinkID = followed->link;
        showReason(followed->solutionRow);
    }
}

}  // namespace solutiongrids
