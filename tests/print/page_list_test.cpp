// Finding a page's record: the first record whose number is not below the
// page asked for, whatever was appended, deleted or cleared before.
#include "print/page_list.h"
#include "print_test_support.h"

namespace {

class PageListTest : public EngineTest {
protected:
    static void Append(int count, int rows)
    {
        for (int n = 1; n <= count; ++n)
            pageList.Append(new MyPage(n, n * 10, rows, wxInt64(n) * 1000, false));
    }
};

TEST_F(PageListTest, EveryPageOfALongJobIsFound)
{
    Append(50000, 61);
    for (int page : {1, 2, 777, 25000, 49999, 50000}) {
        const MyPage* record = FindPage(page);
        ASSERT_NE(record, nullptr) << page;
        EXPECT_EQ(record->pageNo, page);
        EXPECT_EQ(record->startOffset, wxInt64(page) * 1000);
    }
    // Numbers below the first give the first record; past the last, none.
    EXPECT_EQ(FindPage(0)->pageNo, 1);
    EXPECT_EQ(FindPage(-5)->pageNo, 1);
    EXPECT_EQ(FindPage(50001), nullptr);
}

// The records of one pagination replaced by another's of the same count:
// the lookup gives the new records, never the deleted ones.
TEST_F(PageListTest, ReplacedRecordsAreFoundAfresh)
{
    Append(20, 61);
    ASSERT_EQ(FindPage(7)->rows, 61);
    pageList.DeleteContents(true);
    pageList.Clear();
    EXPECT_EQ(FindPage(1), nullptr);
    Append(20, 33);
    ASSERT_NE(FindPage(7), nullptr);
    EXPECT_EQ(FindPage(7)->rows, 33);
    EXPECT_EQ(FindPage(20)->rows, 33);
}

} // namespace
