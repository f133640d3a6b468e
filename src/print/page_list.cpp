#include "print/page_list.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(MyPageList);

MyPageList pageList;

MyPage* FindPage(int page)
{
    for (MyPageList::compatibility_iterator node = pageList.GetFirst(); node;
         node = node->GetNext()) {
        MyPage* record = node->GetData();
        if (record->pageNo >= page)
            return record;
    }
    return nullptr;
}
