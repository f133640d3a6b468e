// The records of the logical pages that pagination found: enough to draw
// any page on its own, with no text in them.
#pragma once

#include <wx/defs.h>
#include <wx/list.h>

struct MyPage {
    MyPage(wxInt32 page, wxInt32 first, wxInt32 capacity, wxInt64 offset, bool inLine)
        : pageNo(page), firstLine(first), rows(capacity), startOffset(offset), midLine(inLine)
    {
        NoteRecordsChanged();
    }
    MyPage(const MyPage& other) = default;
    MyPage& operator=(const MyPage& other) = default;
    ~MyPage() { NoteRecordsChanged(); }

    // Every record made or deleted invalidates the page index.
    static void NoteRecordsChanged();

    wxInt32 pageNo;       // from 1, consecutive in list order
    wxInt32 firstLine;    // source line (from 1) of the page's first row
    wxInt32 rows;         // row capacity, the same for every page of one pagination
    wxInt64 startOffset;  // byte offset of the first character the page prints
    bool midLine;         // the page starts inside a wrapped line
};

WX_DECLARE_LIST(MyPage, MyPageList);

// The one list of page records, shared by every printout of the program.
extern MyPageList pageList;

// Deletes every record of the list.
void DeleteAllPages();

// The record of page `page`: the first whose number is not below it, or
// null when there is none. Found by binary search in an index of the list
// that is rebuilt whenever records were made or deleted.
MyPage* FindPage(int page);
