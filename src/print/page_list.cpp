#include "print/page_list.h"

#include <algorithm>
#include <vector>

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(MyPageList);

MyPageList pageList;

namespace {

unsigned long g_recordGeneration = 0;

struct PageIndex {
    std::vector<const MyPage*> records;
    unsigned long generation = ~0UL;
    size_t count = 0;
};

const std::vector<const MyPage*>& CurrentIndex()
{
    static PageIndex index;
    if (index.generation != g_recordGeneration || index.count != pageList.GetCount()) {
        index.records.clear();
        index.records.reserve(pageList.GetCount());
        for (MyPageList::compatibility_iterator node = pageList.GetFirst(); node;
             node = node->GetNext())
            index.records.push_back(node->GetData());
        index.generation = g_recordGeneration;
        index.count = pageList.GetCount();
    }
    return index.records;
}

} // namespace

void MyPage::NoteRecordsChanged()
{
    ++g_recordGeneration;
}

void DeleteAllPages()
{
    pageList.DeleteContents(true);
    pageList.Clear();
}

MyPage* FindPage(int page)
{
    const std::vector<const MyPage*>& records = CurrentIndex();
    // Page numbers grow along the list; the first not below `page` is the
    // one a walk from the start would find.
    auto found = std::lower_bound(records.begin(), records.end(), page,
                                  [](const MyPage* record, int wanted) {
                                      return record->pageNo < wanted;
                                  });
    if (found != records.end())
        return const_cast<MyPage*>(*found);
    // Numbers out of order (never made by pagination): the first record
    // at or after the page, in the list's order.
    for (const MyPage* record : records) {
        if (record->pageNo >= page)
            return const_cast<MyPage*>(record);
    }
    return nullptr;
}
