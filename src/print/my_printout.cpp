#include "print/my_printout.h"

#include "print/engine_hooks.h"
#include "print/line_cursor.h"
#include "print/line_layout.h"
#include "print/page_list.h"
#include "print/text_source.h"
#include "settings/pref_table.h"

MyPrintout::MyPrintout(const wxString& fileName)
    : wxPrintout(fileName),
      m_text(nullptr),
      m_textSize(0),
      m_tabSpaces(static_cast<int>(PrefInt(PREF_TABS_SPACES))),
      m_countOnly(false),
      m_numPages(0),
      m_frameInset(2),
      m_fileName(fileName),
      m_marginRect(0, 0, 0, 0)
{
}

MyPrintout::~MyPrintout()
{
    ReleaseText();
    // The records are shared by every printout: the last word on them is
    // whoever goes first.
    pageList.DeleteContents(true);
    pageList.Clear();
}

void MyPrintout::ReleaseText()
{
    if (m_text != nullptr)
        UnmapTextFile(m_text);
    m_text = nullptr;
    m_textSize = 0;
}

void MyPrintout::OnPreparePrinting()
{
    ReleaseText();
    m_text = MapTextFile(GetTitle(), m_textSize);
    m_lossCount = TextLossCount();
    m_lossReported = false;
    if (m_textSize > 0 && (m_countOnly || IsPreview()) && SetupGeometry(GetDC()))
        Paginate();
}

void MyPrintout::OnBeginPrinting()
{
}

void MyPrintout::OnEndPrinting()
{
}

bool MyPrintout::OnBeginDocument(int startPage, int endPage)
{
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

void MyPrintout::OnEndDocument()
{
    wxPrintout::OnEndDocument();
    EngineProgress("Done");
}

bool MyPrintout::HasPage(int page)
{
    return page <= m_numPages;
}

void MyPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = m_numPages;
    *pageFrom = 1;
    *pageTo = m_numPages;
}

bool MyPrintout::OnPrintPage(int page)
{
    EngineProgress(wxString::Format("Printing Page: %d", page));
    if (SetupGeometry(GetDC()))
        DrawPage(page, 1);
    return true;
}

int MyPrintout::OutputLine(bool draw, LineCursor& line, int width, int x, int& y, int step,
                           wxDC* dc, int rowsDone, int rowsMax, bool& cut, size_t& restStart)
{
    m_measure.Attach(dc);
    LineLayout layout(dc, m_measure, draw, RowPlace{width, x, step});
    return layout.OutputLine(line, y, rowsDone, rowsMax, cut, restStart);
}

int MyPrintout::WrapAtCharacter(bool draw, LineCursor& line, int width, int x, int& y,
                                int step, wxDC* dc, int rowsDone, int rowsMax, bool& cut,
                                size_t& restStart)
{
    m_measure.Attach(dc);
    LineLayout layout(dc, m_measure, draw, RowPlace{width, x, step});
    return layout.WrapAtCharacter(line, y, rowsDone, rowsMax, cut, restStart);
}

void MyPrintout::ReadLine(wxString& line, const unsigned char* view, wxInt64 size,
                          wxInt64& position) const
{
    ReadSourceLine(line, view, size, position, m_tabSpaces);
}

void MyPrintout::CheckTextLoss()
{
    if (m_text == nullptr || TextLossCount() == m_lossCount)
        return;
    m_lossCount = TextLossCount();
    const wxInt64 readable = ReadableTextSize(m_text);
    if (readable >= m_textSize)
        return;
    m_textSize = readable;
    if (m_lossReported)
        return;
    m_lossReported = true;
    EngineNotice(wxString::Format("The file %s became shorter while it was being printed: "
                                  "only the text that is still there is printed.",
                                  m_fileName),
                 "Notice");
}
