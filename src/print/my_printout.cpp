#include "print/my_printout.h"

#include <wx/font.h>

#include "print/engine_hooks.h"
#include "print/layout_metric.h"
#include "print/page_list.h"
#include "print/text_source.h"

MyPrintout::MyPrintout(const wxString& fileName, const ProgramInputs& program)
    : wxPrintout(fileName),
      m_text(nullptr),
      m_textSize(0),
      m_tabSpaces(0),
      m_countOnly(false),
      m_numPages(0),
      m_frameInset(2),
      m_fileName(fileName),
      m_marginRect(0, 0, 0, 0)
{
    m_settings.program = program;
    TakeSettings();
}

void MyPrintout::TakeSettings()
{
    m_settings = CurrentPageSettings(m_settings.program);
    m_tabSpaces = m_settings.tabSpaces;
    m_metric.reset();
}

const LayoutMetric& MyPrintout::Metric()
{
    if (!m_metric) {
        const wxFont font = MakePageFont(m_settings);
        if (m_metricReference != nullptr)
            m_metric = std::make_shared<const LayoutMetric>(*m_metricReference, font);
        else
            m_metric = LayoutMetric::ForFont(font);
    }
    return *m_metric;
}

void MyPrintout::SetMetricReference(wxDC* reference)
{
    m_metricReference = reference;
    m_metric.reset();
}

MyPrintout::~MyPrintout()
{
    ReleaseText();
    // The records are shared by every printout: the last word on them is
    // whoever goes first.
    DeleteAllPages();
}

void MyPrintout::ReleaseText()
{
    if (m_text != nullptr)
        UnmapTextFile(m_text);
    m_text = nullptr;
    m_textSize = 0;
    m_decoding = TextDecoding();
}

LineSource MyPrintout::Source() const
{
    LineSource source;
    source.text = m_text;
    source.size = m_textSize;
    source.decoding = &m_decoding;
    source.tabSpaces = m_tabSpaces;
    source.tabStops = m_settings.tabStops;
    return source;
}

void MyPrintout::OnPreparePrinting()
{
    ReleaseText();
    TakeSettings();
    TextIdentity mapped;
    m_pagesBeforeCountingAgain = -1;
    m_text = MapTextFile(GetTitle(), m_textSize, &mapped);
    m_decoding = DecideDecoding(m_text, m_textSize, m_settings.encoding);
    m_lossCount = TextLossCount();
    m_lossReported = false;
    m_textCut = false;
    if (m_countOnly || IsPreview()) {
        m_countedIdentity = mapped;
        m_counted = true;
        if (m_textSize > 0 && SetupGeometry(GetDC()))
            Paginate();
    } else if (m_counted && mapped != m_countedIdentity) {
        CountAgain(mapped);
    }
}

// The records hold byte offsets into the file as it was counted; another
// file at the path, or the same file written since, would have its pages
// start inside other lines. So the pages are counted again, on this sheet,
// before any is printed; the job compares their number with the one the
// user chose pages from.
void MyPrintout::CountAgain(const TextIdentity& mapped)
{
    m_pagesBeforeCountingAgain = m_numPages;
    DeleteAllPages();
    m_numPages = 0;
    m_countedIdentity = mapped;
    if (m_textSize > 0 && SetupGeometry(GetDC()))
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
    if (page > m_numPages)
        return false;
    // The preview turns its pages as counted; a print stops where the text
    // does, rather than putting out sheets of nothing.
    return IsPreview() || !IsPastCutEnd(page);
}

bool MyPrintout::IsPastCutEnd(int page)
{
    if (m_text == nullptr)
        return false;
    RecheckTextSize(m_text);
    CheckTextLoss();
    if (!m_textCut)
        return false;
    const MyPage* record = FindPage(page);
    return record == nullptr || record->pageNo != page || record->startOffset >= m_textSize;
}

int MyPrintout::LastPageWithText()
{
    int last = 0;
    for (int page = 1; page <= m_numPages; ++page) {
        const MyPage* record = FindPage(page);
        if (record == nullptr || record->pageNo != page || record->startOffset >= m_textSize)
            break;
        last = page;
    }
    return last;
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

void TurnSheet(wxDC& dc)
{
    int width = 0, height = 0;
    dc.GetSize(&width, &height);
    dc.SetAxisOrientation(false, true);
    dc.SetDeviceOrigin(width, height);
}

bool MyPrintout::PrintPageAt(int page, int cell, bool turned)
{
    EngineProgress(wxString::Format("Printing Page: %d", page));
    wxDC* dc = GetDC();
    if (!SetupGeometry(dc))
        return true;
    if (turned)
        TurnSheet(*dc);
    DrawPage(page, page - cell);
    return true;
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
    m_textCut = true;
    if (m_lossReported)
        return;
    m_lossReported = true;
    // What becomes of the pages past the new end is the job's to tell.
    EngineNotice(wxString::Format("The file %s became shorter while it was being printed.",
                                  m_fileName),
                 "Notice");
}
