/*
 * Moves the shared list's record pointers aside on construction and restores them in order on
 * destruction.
 */
#include "jobs/page_list_stash.h"

#include "print/page_list.h"

PageListStash::PageListStash()
{
    for (auto node = pageList.GetFirst(); node; node = node->GetNext())
        m_pages.push_back(node->GetData());
    // With deletion on, Clear would destroy the stashed records.
    pageList.DeleteContents(false);
    pageList.Clear();
}

PageListStash::~PageListStash()
{
    pageList.DeleteContents(true);
    pageList.Clear();
    for (MyPage* page : m_pages)
        pageList.Append(page);
}
