// Keeps the page records that an open preview drew its pages from out of
// the way of a print job started from that preview: the job paginates into
// the same shared list and empties it when it ends.
#pragma once

#include <vector>

struct MyPage;

class PageListStash {
public:
    // Takes every record out of the shared page list.
    PageListStash();
    // Empties the list of whatever the job left and puts the records back.
    ~PageListStash();
    PageListStash(const PageListStash&) = delete;
    PageListStash& operator=(const PageListStash&) = delete;

private:
    std::vector<MyPage*> m_pages; // owned while stashed
};
