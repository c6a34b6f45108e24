#pragma once
// The pager of the history window's lists: fifty rows a page (the last page holds what is left), "共n页" after the
// buttons, and the last (newest) page first after a count.

#include "forms/PagerBar.h"

namespace chat::tools {

inline constexpr int kHistoryPageSize = 50;

inline paging::PageBar* historyPager(ui::UiServices& services, QWidget* parent)
{
    return new paging::PageBar(services, kHistoryPageSize, parent, {.withTotal = true, .infoBoxRefusals = true});
}

// After a count: the pager refilled and the newest page loaded.
inline void showNewestPage(paging::PageBar& pager, int count)
{
    pager.setCount(count);
    pager.choosePage(pager.pages());
}

}  // namespace chat::tools
