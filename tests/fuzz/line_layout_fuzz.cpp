// The line reader and the line layout on arbitrary bytes and settings.
//
// Input: settings (fuzz_settings.h), the context's character width, even or
// uneven widths, the text width, the rows left on the page, whether the
// bytes are read as UTF-8 and TABs go to stops, then the bytes of the file. Every source line is read by the reader and laid out from
// the cursor; the properties:
// - the cursor builds the reader's row string and ends the line where the
//   reader does;
// - the layout ends, takes at least one row, and draws no more rows than it
//   takes and no more than the page has left;
// - wrapped, the rows show every character of the row string once, in
//   order; cut, the one row shows its start;
// - at a page break inside the line, the rest begins past the line's start
//   and within it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "fuzz_settings.h"
#include "fuzz_toolkit.h"
#include "print/layout_metric.h"
#include "print/line_cursor.h"
#include "print/line_layout.h"
#include "print/my_printout.h"
#include "print/page_settings.h"
#include "print/row_painter.h"
#include "print/text_encoding.h"
#include "print/text_source.h"
#include "row_text.h"
#include "settings/pref_table.h"
#include "support/test_dc.h"

namespace {

struct Layout {
    TestDCOptions options;
    int width;
    int rowsLeft;
    bool utf8;
    bool tabStops;
};

Layout LayoutFrom(FuzzInput& input)
{
    Layout layout;
    layout.options.charWidth = static_cast<int>(input.InRange(1, 40));
    if (input.Bool())
        layout.options.textWidth = [](const wxString& s) {
            int width = 0;
            for (wxUniChar c : s)
                width += 1 + static_cast<int>(c.GetValue() % 9);
            return width;
        };
    layout.width = static_cast<int>(input.InRange(1, 1200));
    layout.rowsLeft = input.Bool() ? INT_MAX : static_cast<int>(input.InRange(1, 4));
    layout.utf8 = input.Bool();
    layout.tabStops = input.Bool();
    return layout;
}

void CheckRows(const std::vector<wxString>& rows, const wxString& expected, int wrapMode,
               bool cut, int taken, int rowsLeft)
{
    if (taken < 1 || taken > rowsLeft)
        FuzzFailure("rows taken: " + std::to_string(taken));
    if (static_cast<int>(rows.size()) > taken)
        FuzzFailure("more rows drawn than taken");
    wxString shown;
    for (const wxString& row : rows)
        shown += WithoutSpaces(row);
    const wxString all = WithoutSpaces(DisplayText(expected));
    if (wrapMode == WRAP_CUT) {
        if (rows.size() > 1 || !StartsWith(all, shown))
            FuzzFailure("a cut row is not the start of its line");
    } else if (cut ? !StartsWith(all, shown) : shown != all) {
        FuzzFailure("wrapped rows lost or repeated text");
    }
}

// The characters of bytes [start, end) of UTF-8 text, trailing white space
// and TABs left out (how many spaces a TAB becomes is the layout's business).
wxString DecodedLine(const unsigned char* text, wxInt64 size, wxInt64 start, wxInt64 end,
                     const TextDecoding& decoding)
{
    while (end > start && IsLineWhiteSpace(text[end - 1]))
        --end;
    wxString line;
    for (wxInt64 at = start; at < end;) {
        const DecodedChar c = DecodeAt(decoding, text, std::min(size, end), at);
        if (c.code != '\t')
            line.append(1, static_cast<wchar_t>(c.code));
        at += c.length;
    }
    return line;
}

void LayOutEveryLine(const std::string& bytes, const Layout& layout)
{
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    const wxInt64 size = static_cast<wxInt64>(bytes.size());
    // The settings as the engine bounds them, the font measured on the
    // recording context, one layout for the whole file as pagination has.
    const PageSettings settings = CurrentPageSettings();
    TestDC dc(layout.options);
    const LayoutMetric metric(dc, MakePageFont(settings));
    const std::unique_ptr<RowPainter> painter = MakeRowPainter(dc, metric);
    LineLayout lineLayout(metric, settings, painter.get(), RowPlace{layout.width, 0, 16});
    TextDecoding decoding;
    if (layout.utf8)
        decoding.encoding = TextEncoding::Utf8;
    LineSource source;
    source.text = text;
    source.size = size;
    source.decoding = &decoding;
    source.tabSpaces = settings.tabSpaces;
    source.tabStops = layout.tabStops;
    wxInt64 position = 0;
    long lineNo = 1;
    while (position < size) {
        const wxString prefix = LineStartPrefix(settings.numbered, settings.digits, lineNo++);
        const wxInt64 start = position;
        wxString expected = prefix;
        ReadSourceLine(expected, text, size, position, settings.tabSpaces);
        if (layout.utf8 || layout.tabStops) {
            expected = prefix;
            expected += DecodedLine(text, size, start, FindLineEnd(text, size, start), decoding);
        }
        LineCursor line;
        line.Start(source, start, prefix);
        dc.ClearRecords();
        int y = 0;
        bool cut = false;
        size_t rest = 0;
        const int taken = lineLayout.OutputLine(line, y, 0, layout.rowsLeft, cut, rest);
        painter->Flush();
        std::vector<wxString> rows;
        for (const RecordedText& t : dc.Texts())
            rows.push_back(t.text);
        CheckRows(rows, expected, settings.wrapMode, cut, taken, layout.rowsLeft);
        if (cut) {
            const wxInt64 restart = line.RestartOffset(rest);
            if (restart <= start || restart > position)
                FuzzFailure("the rest of a line does not move on");
        }
        if (line.NextLinePosition() != position)
            FuzzFailure("cursor and reader end the line at different places");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartToolkitForFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    FuzzSettings(input);
    const Layout layout = LayoutFrom(input);
    LayOutEveryLine(input.Rest(8192), layout);
    return 0;
}
