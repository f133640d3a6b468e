// Pagination and the drawing of every page on the recording context, on
// arbitrary bytes, settings, fonts and paper.
//
// Input: settings (fuzz_settings.h), the context's character width and
// height, its resolution and paper size, then the bytes of the file. The
// file is paginated as a print job's counting pass does, then every page
// is drawn from its record. The properties:
// - pagination ends (the fuzzer's time limit) within bounded memory (its
//   memory limit);
// - the records are the pages 1 to the page count, each starting further
//   into the file than the one before;
// - drawing takes the rows its record holds: all of them on every page but
//   the last, and at least one there;
// - wrapped, the rows of all pages show every character of every line
//   once, in order, each line's number once; cut, each row shows the start
//   of its line, in order.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_settings.h"
#include "fuzz_toolkit.h"
#include "print/engine_hooks.h"
#include "print/layout_metric.h"
#include "print/line_layout.h"
#include "print/my_printout.h"
#include "print/page_list.h"
#include "print/page_settings.h"
#include "print/text_encoding.h"
#include "print/text_source.h"
#include "row_text.h"
#include "settings/pref_table.h"
#include "support/test_dc.h"

namespace {

// What a failure reports besides its own words: the settings and the page
// the engine worked with.
std::string g_setup;

[[noreturn]] void Fail(const std::string& what)
{
    FuzzFailure(what + "\n  with " + g_setup);
}

std::string Describe(const PageSettings& s, const TestDCOptions& o, const PageArea& area)
{
    return wxString::Format("wrap %d, numbered %d, digits %d, tabs %d, layout %ld, %d pt; "
                            "cells %dx%d, %d ppi, %dx%d mm; text width %d, rows %d",
                            s.wrapMode, s.numbered, s.digits, s.tabSpaces, s.layout,
                            s.fontPoints, o.charWidth, o.charHeight, o.ppi.x, o.sizeMM.x,
                            o.sizeMM.y, area.textWidth, area.rows)
        .utf8_string();
}

TestDCOptions ContextFrom(FuzzInput& input)
{
    TestDCOptions options;
    options.charWidth = static_cast<int>(input.InRange(1, 40));
    options.charHeight = static_cast<int>(input.InRange(1, 60));
    const int ppi = static_cast<int>(input.InRange(72, 1200));
    options.ppi = wxSize(ppi, ppi);
    options.sizeMM = wxSize(static_cast<int>(input.InRange(50, 400)),
                            static_cast<int>(input.InRange(50, 400)));
    options.sizePixels = wxSize(options.sizeMM.x * ppi * 10 / 254, options.sizeMM.y * ppi * 10 / 254);
    return options;
}

// The characters of bytes [start, end) as `decoding` reads them, TABs left
// out (spaces do not count).
wxString DecodedText(const unsigned char* view, wxInt64 start, wxInt64 end,
                     const TextDecoding& decoding)
{
    wxString text;
    for (wxInt64 at = start; at < end;) {
        const DecodedChar c = DecodeAt(decoding, view, end, at);
        if (c.code != '\t')
            text.append(1, static_cast<wchar_t>(c.code));
        at += c.length;
    }
    return text;
}

// Each line's row string, as the reader builds it behind its prefix, in
// the encoding the printout read the file in.
std::vector<wxString> ExpectedLines(const std::string& bytes, const PageSettings& settings,
                                    const TextDecoding& decoding)
{
    std::vector<wxString> lines;
    const auto* view = reinterpret_cast<const unsigned char*>(bytes.data());
    const wxInt64 size = static_cast<wxInt64>(bytes.size());
    wxInt64 position = decoding.textStart;
    while (position < size) {
        wxString line = LineStartPrefix(settings.numbered, settings.digits,
                                        static_cast<long>(lines.size()) + 1);
        const wxInt64 start = position;
        ReadSourceLine(line, view, size, position, settings.tabSpaces);
        if (decoding.encoding != TextEncoding::Latin1 || settings.tabStops) {
            // Bytes read as another encoding; the line ends where the
            // reader found it (UTF-8 and single-byte sets keep the ASCII
            // line ends), its trailing white space gone.
            wxInt64 end = FindLineEnd(view, size, start);
            while (end > start && IsLineWhiteSpace(view[end - 1]))
                --end;
            line = LineStartPrefix(settings.numbered, settings.digits,
                                   static_cast<long>(lines.size()) + 1);
            line += DecodedText(view, start, end, decoding);
        }
        lines.push_back(WithoutSpaces(DisplayText(line)));
    }
    return lines;
}

// The rows a page drew: every text but the header's and the footer's. Those
// stand on rows of their own, which on a tiny cell may be a row of text too,
// but they never begin with a blank as every row of text does (its prefix).
std::vector<wxString> PageRows(const TestDC& dc, const PageArea& area, const PageSettings& settings)
{
    std::vector<wxString> rows;
    for (const RecordedText& t : dc.Texts()) {
        const bool onOwnRow = (settings.header && t.y == area.headerY)
                              || (settings.footer && t.y == area.footerY);
        if (!onOwnRow || t.text.StartsWith(" "))
            rows.push_back(t.text);
    }
    return rows;
}

std::vector<MyPage> Records()
{
    std::vector<MyPage> records;
    for (auto node = pageList.GetFirst(); node; node = node->GetNext())
        records.push_back(*node->GetData());
    return records;
}

void CheckRecords(const std::vector<MyPage>& records, int pages, wxInt64 size)
{
    if (static_cast<int>(records.size()) != pages)
        Fail("records and page count differ");
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].pageNo != static_cast<int>(i) + 1)
            Fail("pages are not numbered 1 to the page count");
        if (records[i].startOffset < 0 || records[i].startOffset >= size)
            Fail("a page starts outside the file");
        if (i > 0 && records[i].startOffset <= records[i - 1].startOffset)
            Fail("a page does not move on");
    }
}

void CheckText(const std::vector<wxString>& rows, const std::vector<wxString>& lines,
               int wrapMode)
{
    if (wrapMode != WRAP_CUT) {
        wxString shown, all;
        for (const wxString& row : rows)
            shown += WithoutSpaces(row);
        for (const wxString& line : lines)
            all += line;
        if (shown != all) {
            size_t at = 0;
            while (at < shown.length() && at < all.length() && shown[at] == all[at])
                ++at;
            const size_t from = at > 40 ? at - 40 : 0;
            Fail("the pages lost or repeated text: drawn \""
                        + shown.Mid(from, 80).utf8_string() + "\", the file's \""
                        + all.Mid(from, 80).utf8_string() + "\"");
        }
        return;
    }
    // Cut: one row per line that shows anything (on a narrow page perhaps
    // only the blanks before the line's number).
    size_t row = 0;
    for (const wxString& line : lines) {
        if (line.empty())
            continue;
        if (row == rows.size() || !StartsWith(line, WithoutSpaces(rows[row])))
            Fail("a cut row is not the start of its line: row \""
                        + (row < rows.size() ? rows[row].utf8_string() : std::string())
                        + "\", line \"" + line.utf8_string() + "\"");
        ++row;
    }
    if (row != rows.size())
        Fail("more cut rows than lines");
}

void PaginateAndDraw(const std::string& bytes, const TestDCOptions& options)
{
    MemoryFile file(bytes);
    TestDC dc(options);
    MyPrintout printout(file.Path());
    // The page font measured on the recording context, as the tests do.
    printout.SetMetricReference(&dc);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(options.ppi.x, options.ppi.y);
    printout.SetDC(&dc);
    printout.SetPageSizePixels(options.sizePixels.x, options.sizePixels.y);
    printout.SetPageSizeMM(options.sizeMM.x, options.sizeMM.y);
    printout.m_countOnly = true;
    printout.OnPreparePrinting();
    if (printout.m_numPages > 0)
        g_setup = Describe(printout.Settings(), options, printout.LayoutPage(1, 1));
    const std::vector<MyPage> records = Records();
    CheckRecords(records, printout.m_numPages, static_cast<wxInt64>(bytes.size()));
    std::vector<wxString> rows;
    for (const MyPage& record : records) {
        dc.ClearRecords();
        printout.SetupGeometry(&dc);
        const int used = printout.DrawPage(record.pageNo, 1);
        const int capacity = std::max(record.rows, 1);
        const bool last = record.pageNo == printout.m_numPages;
        if (last ? (used < 1 || used > capacity) : used != capacity)
            Fail("page " + std::to_string(record.pageNo) + " drew "
                        + std::to_string(used) + " rows of " + std::to_string(capacity));
        const std::vector<wxString> drawn =
            PageRows(dc, printout.LayoutPage(record.pageNo, 1), printout.Settings());
        if (static_cast<int>(drawn.size()) > used)
            Fail("more rows drawn than used");
        rows.insert(rows.end(), drawn.begin(), drawn.end());
    }
    CheckText(rows, ExpectedLines(bytes, printout.Settings(), printout.Decoding()),
              printout.Settings().wrapMode);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartToolkitForFuzzing(argc, argv);
    // Notices (an empty file cannot be mapped) are no finding; progress
    // and yields need no window.
    EngineHooks& hooks = GetEngineHooks();
    hooks.notice = [](const wxString&, const wxString&) {};
    hooks.progress = [](const wxString&) {};
    hooks.yield = [] {};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    FuzzSettings(input);
    const TestDCOptions options = ContextFrom(input);
    // A file with a UTF-16 mark ends its lines at two-byte units, which the
    // expected lines above (cut at bytes) do not follow; the unit tests
    // cover it. Such a mark is broken, so that the file is read by bytes.
    std::string bytes = input.Rest(32768);
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE')
                              || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
        bytes[0] = 'x';
    PaginateAndDraw(bytes, options);
    pageList.DeleteContents(true);
    pageList.Clear();
    return 0;
}
