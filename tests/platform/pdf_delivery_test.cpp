// What the printer context delivers: pages without transparency groups,
// which a PostScript printer's filters keep as text; nothing at all when a
// page could not be drawn; files with the permissions a user expects; and
// no named temporary file while a document is made.
#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cairo.h>
#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include "platform/pdf_page_groups.h"
#include "platform/pdf_printer_dc.h"
#include "print/char_cells.h"
#include "print/layout_metric.h"
#include "print/my_printout.h"
#include "print/page_settings.h"
#include "print/row_painter.h"
#include "private_cups.h"
#include "settings/pref_table.h"
#include "support/folder_names.h"
#include "support/kept_documents.h"

namespace {

using private_cups::ReadAll;
using private_cups::TempDir;

constexpr double SCREEN_TO_PRINTER = 600.0 / 96.0;

wxPrintData ToFile(const wxString& path)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path);
    return data;
}

wxPrintData ToPrinter(const wxString& name)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetPrinterName(name);
    return data;
}

void StartTextPage(wxDC& dc)
{
    dc.StartPage();
    dc.SetUserScale(SCREEN_TO_PRINTER, SCREEN_TO_PRINTER);
    dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
}

// `pages` pages of `rows` rows of text each, as a listing fills them.
void PrintListing(wxDC& dc, int pages, int rows)
{
    ASSERT_TRUE(dc.StartDoc("listing"));
    for (int page = 1; page <= pages; ++page) {
        StartTextPage(dc);
        dc.DrawRectangle(40, 40, 720, 980);
        for (int row = 0; row < rows; ++row)
            dc.DrawText(wxString::Format("%4d  page %d: the quick brown fox jumps over the dog",
                                         row + 1, page),
                        48, 48 + row * 15);
        dc.EndPage();
    }
    dc.EndDoc();
}

std::string ListingRow(int page, int row)
{
    return wxString::Format("%4d  page %d: the quick brown fox jumps over the dog", row, page)
        .ToStdString();
}

// `pages` pages of `rows` rows each in the program's default page font,
// drawn by the painter the print engine draws its rows with.
void PrintListingInPageFont(wxDC& dc, int pages, int rows)
{
    ResetPrefsToDefaults();
    const wxFont font = MakePageFont(CurrentPageSettings());
    const auto metric = LayoutMetric::ForFont(font);
    ASSERT_TRUE(dc.StartDoc("listing"));
    for (int page = 1; page <= pages; ++page) {
        dc.StartPage();
        dc.SetUserScale(SCREEN_TO_PRINTER, SCREEN_TO_PRINTER);
        dc.SetFont(font);
        {
            std::unique_ptr<RowPainter> painter = MakeRowPainter(dc, *metric);
            for (int row = 1; row <= rows; ++row)
                painter->DrawRow(ListingRow(page, row), 48, 48 + (row - 1) * 15);
        }
        dc.EndPage();
    }
    dc.EndDoc();
}

// How often `part` occurs in `text`.
int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// pdffonts' table of `pdf`, one line per font: name, type (one or two
// words), encoding, then "yes"/"no" for embedded, subset and Unicode.
std::vector<std::string> FontLines(const wxString& pdf)
{
    const std::string table = CommandOutput("pdffonts " + private_cups::Quote(pdf) + " | tail -n +3");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start)
            lines.push_back(table.substr(start, end - start));
    return lines;
}

// Each page object's dictionary, from "/Type /Page" to its "endobj".
std::vector<std::string> PageObjects(const std::string& pdf)
{
    std::vector<std::string> pages;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
        if (pdf.compare(at, 12, "/Type /Pages") == 0)
            continue;
        pages.push_back(pdf.substr(at, pdf.find("endobj", at) - at));
    }
    return pages;
}

std::string Quote(const wxString& path)
{
    return private_cups::Quote(path);
}

} // namespace

// No page carries a transparency group, and the rewritten file is still a
// whole PDF: its table of objects holds, so no reader has to repair it.
TEST(PdfDelivery, PagesCarryNoTransparencyGroup)
{
    TempDir dir;
    const wxString pdf = dir.File("out.pdf");
    {
        PdfPrinterDC dc(ToFile(pdf));
        PrintListing(dc, 3, 10);
        ASSERT_FALSE(dc.HasFailed()) << dc.FailureReason();
    }
    const std::vector<std::string> pages = PageObjects(ReadAll(pdf));
    ASSERT_EQ(pages.size(), 3u);
    for (const std::string& page : pages) {
        EXPECT_EQ(page.find("/Group"), std::string::npos) << page;
        EXPECT_EQ(page.find("Transparency"), std::string::npos) << page;
        EXPECT_NE(page.find("/Contents"), std::string::npos) << page;
    }
    EXPECT_EQ(CommandOutput("gs -q -dNOPAUSE -dBATCH -dSAFER -dPDFSTOPONERROR -sDEVICE=nullpage " +
                            Quote(pdf) + " 2>&1"),
              "");
    EXPECT_NE(private_cups::PdfText(pdf, 3).find("page 3: the quick brown fox"), std::string::npos);
}

// A PDF of `objects` (numbered from 1) with its cross-reference table.
std::string PdfOf(const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.5\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t table = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    char entry[32];
    for (const std::size_t offset : offsets) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

// Only a page dictionary's own group goes: a form's group and a stream's
// bytes that read like one stay as they are, and every offset holds.
TEST(PdfDelivery, OnlyPageDictionariesLoseTheirGroup)
{
    const std::string pageGroup =
        "/Group << /Type /Group /S /Transparency /I true /CS /DeviceRGB >>";
    const std::string streamText = "<< /Type /Page /Group << /S /Transparency >> >>";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>",
        "<< /Type /Page % 1\n   /Parent 2 0 R\n   " + pageGroup +
            "\n   /Contents 4 0 R\n   /Resources << /XObject << /x5 5 0 R >> >>\n>>",
        "<< /Length " + std::to_string(streamText.size()) + " >>\nstream\n" + streamText +
            "\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [ 0 0 10 10 ]\n   /Group << /Type /Group /S "
        "/Transparency >>\n   /Length 0\n>>\nstream\n\nendstream",
    };
    const std::string pdf = PdfOf(objects);

    TempDir dir;
    const wxString path = dir.File("groups.pdf");
    {
        wxFFile out(path, "wb");
        ASSERT_TRUE(out.Write(pdf.data(), pdf.size()));
    }
    {
        const int fd = open(path.fn_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(RemovePageTransparencyGroups(fd));
        close(fd);
    }
    std::string expected = pdf;
    const std::size_t group = expected.find(pageGroup);
    expected.replace(group, pageGroup.size(), std::string(pageGroup.size(), ' '));
    EXPECT_EQ(ReadAll(path), expected);
}

// The description of an embedded Type 1 font tells the ascent and descent
// of the face, not the file's bounding box, where the value fits in place;
// other fonts' descriptions and fonts nobody knows stay as they are.
TEST(PdfDelivery, Type1FontDescriptionsTakeTheFacesExtents)
{
    auto descriptor = [](const std::string& name, const std::string& file) {
        return "<< /Type /FontDescriptor\n   /FontName /" + name +
               "\n   /FontBBox [ -161 -317 761 933 ]\n   /Ascent 933\n   /Descent -317\n   /" +
               file + " 9 0 R\n>>";
    };
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        descriptor("ABCDEF+Known", "FontFile"),
        descriptor("GHIJKL+Known", "FontFile3"),
        descriptor("MNOPQR+Unknown", "FontFile"),
        descriptor("STUVWX+Wide", "FontFile"),
    };
    const std::string pdf = PdfOf(objects);
    TempDir dir;
    const wxString path = dir.File("fonts.pdf");
    {
        wxFFile out(path, "wb");
        ASSERT_TRUE(out.Write(pdf.data(), pdf.size()));
    }
    std::vector<std::string> asked;
    {
        const int fd = open(path.fn_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(CorrectType1FontExtents(fd, [&asked](const std::string& name, int& ascent,
                                                         int& descent) {
            asked.push_back(name);
            if (name == "Known") {
                ascent = 603;
                descent = -39;
                return true;
            }
            if (name == "Wide") {
                ascent = 10000;
                descent = -10000;
                return true;
            }
            return false;
        }));
        close(fd);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Known", "Unknown", "Wide"}));
    std::string expected = pdf;
    const std::size_t known = expected.find("/Ascent 933", expected.find("ABCDEF+Known"));
    const std::string cairos = "/Ascent 933\n   /Descent -317";
    expected.replace(known, cairos.size(), "/Ascent 603\n   /Descent -39 ");
    EXPECT_EQ(ReadAll(path), expected);
}

// The PostScript a PostScript printer (the generic PostScript driver)
// receives for a document, and the same made into a PDF again; empty when
// the printer's output did not arrive.
struct PrinterOutput {
    std::string postScript;
    wxString again;
};

PrinterOutput ThroughPostScriptPrinter(const std::function<void(wxDC&)>& draw,
                                       const TempDir& back, const wxString& name)
{
    const wxString out = private_cups::Root() + "/out-postscript";
    const auto before = private_cups::FilesIn(out, "job-*.pdf");
    {
        PdfPrinterDC dc(ToPrinter("PostScript"));
        EXPECT_TRUE(dc.IsOk());
        draw(dc);
        EXPECT_FALSE(dc.HasFailed()) << dc.FailureReason();
    }
    const auto jobs = private_cups::WaitForNewFiles(out, "job-*.pdf", before, 1);
    if (jobs.size() != 1)
        return {};
    PrinterOutput output{ReadAll(*jobs.begin()), back.File(name)};
    CommandOutput("ps2pdf " + Quote(*jobs.begin()) + " " + Quote(output.again));
    return output;
}

// Through the filters of a PostScript printer, pages in the default page
// font stay text: the font reaches the printer as outlines (no Type 3 font
// of bitmap glyphs, no picture of a page), the text reads back as it was
// printed, and the PostScript takes a few times the PDF's size beyond the
// fixed prolog, where glyphs made into bitmaps take over ten times.
TEST(PdfDelivery, PostScriptPrinterReceivesTextNotPictures)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    KeptDocuments kept;
    TempDir back;
    constexpr int kPages = 6;
    constexpr int kRows = 60;
    const PrinterOutput empty = ThroughPostScriptPrinter(
        [](wxDC& dc) {
            ASSERT_TRUE(dc.StartDoc("empty"));
            dc.StartPage();
            dc.EndPage();
            dc.EndDoc();
        },
        back, "empty.pdf");
    const PrinterOutput listing = ThroughPostScriptPrinter(
        [](wxDC& dc) { PrintListingInPageFont(dc, kPages, kRows); }, back, "again.pdf");
    ASSERT_EQ(empty.postScript.compare(0, 4, "%!PS"), 0);
    ASSERT_EQ(listing.postScript.compare(0, 4, "%!PS"), 0);

    // The document itself embeds the page font once, from its Type 1 file.
    const std::vector<std::string> sent = FontLines(kept.Document(2));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("NimbusMono"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(" Type 1 "), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("yes yes yes"), std::string::npos) << sent[0];

    EXPECT_EQ(private_cups::PdfInfo(listing.again, "Pages"), std::to_string(kPages));
    // pdfimages lists one line per picture after two lines of heading;
    // the width is its fourth column.
    const std::string images = CommandOutput("pdfimages -list " + Quote(listing.again) +
                                             " | awk 'NR > 2 && $4 >= 1000'");
    EXPECT_EQ(images, "") << "pages sent as pictures";
    const std::vector<std::string> fonts = FontLines(listing.again);
    ASSERT_FALSE(fonts.empty()) << "no font: the text did not stay text";
    for (const std::string& font : fonts) {
        EXPECT_EQ(font.find("Type 3"), std::string::npos) << "glyphs sent as bitmaps: " << font;
        EXPECT_NE(font.rfind("[none]", 0), 0u) << "a font without a name: " << font;
    }
    for (int page = 1; page <= kPages; ++page) {
        const std::string text = private_cups::PdfText(listing.again, page);
        EXPECT_EQ(Occurrences(text, "page " + std::to_string(page) +
                                        ": the quick brown fox jumps over the dog"),
                  kRows)
            << text;
        EXPECT_TRUE(std::regex_search(
            text, std::regex("\\b" + std::to_string(kRows) + " +page " + std::to_string(page) + ":")))
            << text;
    }

    const double prolog = double(empty.postScript.size());
    const double pdfBytes = double(ReadAll(kept.Document(2)).size());
    const double postScriptBytes = double(listing.postScript.size());
    ASSERT_GT(pdfBytes, 0);
    EXPECT_LT(postScriptBytes, prolog + 6 * pdfBytes)
        << postScriptBytes << " bytes of PostScript for " << pdfBytes << " of PDF and a prolog of "
        << prolog;
}

// Characters the page font lacks come from fallback faces (CJK from a
// CID-keyed CFF face, symbols from a TrueType one): through the filters of a
// PostScript printer they stay outlines with their text, as the page font's
// own glyphs do.
TEST(PdfDelivery, FallbackFacesReachAPostScriptPrinterAsOutlines)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    TempDir back;
    const PrinterOutput output = ThroughPostScriptPrinter(
        [](wxDC& dc) {
            ResetPrefsToDefaults();
            const wxFont font = MakePageFont(CurrentPageSettings());
            const auto metric = LayoutMetric::ForFont(font);
            ASSERT_TRUE(dc.StartDoc("fallback faces"));
            dc.StartPage();
            dc.SetUserScale(SCREEN_TO_PRINTER, SCREEN_TO_PRINTER);
            dc.SetFont(font);
            {
                std::unique_ptr<RowPainter> painter = MakeRowPainter(dc, *metric);
                for (int row = 1; row <= 20; ++row)
                    painter->DrawRow(ShownText(wxString::Format(
                                         L"%2d \u6f22\u5b57\u30c6\u30b9\u30c8 \u2211\u2192 caf\u00e9",
                                         row)),
                                     48, 48 + (row - 1) * 15);
            }
            dc.EndPage();
            dc.EndDoc();
        },
        back, "fallback.pdf");
    ASSERT_EQ(output.postScript.compare(0, 4, "%!PS"), 0);
    const std::string images = CommandOutput("pdfimages -list " + Quote(output.again) +
                                             " | tail -n +3");
    EXPECT_EQ(images, "") << "glyphs or pages sent as pictures";
    const std::vector<std::string> fonts = FontLines(output.again);
    ASSERT_GE(fonts.size(), 2u) << "no fallback face reached the printer";
    for (const std::string& font : fonts)
        EXPECT_EQ(font.find("Type 3"), std::string::npos) << "glyphs sent as bitmaps: " << font;
    // Ideographs narrower than their two cells read back with gaps.
    std::string text = private_cups::PdfText(output.again, 1);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    EXPECT_EQ(Occurrences(text, "\u6f22\u5b57\u30c6\u30b9\u30c8\u2211\u2192caf\u00e9"), 20)
        << text;
}

// A drawing call that fails leaves cairo in an error state that draws
// nothing more: such a document is not delivered, on a file or a queue,
// and the context tells which sheet failed.
TEST(PdfDelivery, APageThatCouldNotBeDrawnFailsTheDocument)
{
    TempDir home;
    const bool server = !private_cups::Root().empty();
    if (server) {
        private_cups::IsolateClient(home.Path());
        private_cups::UseServer(private_cups::Socket());
    }
    TempDir dir;
    static const struct {
        const char* name;
        bool toFile;
    } cases[] = {{"a file", true}, {"a queue", false}};
    for (const auto& c : cases) {
        if (!c.toFile && !server)
            continue;
        SCOPED_TRACE(c.name);
        KeptDocuments kept;
        const wxString pdf = dir.File("out.pdf");
        PdfPrinterDC dc(c.toFile ? ToFile(pdf) : ToPrinter("Keep"));
        ASSERT_TRUE(dc.StartDoc("broken"));
        for (int sheet = 1; sheet <= 3; ++sheet) {
            StartTextPage(dc);
            dc.DrawText("a sheet", 96, 96);
            if (sheet == 2) {
                // Text that is not UTF-8 (a lone surrogate's bytes): cairo's
                // context goes into its error state.
                cairo_glyph_t glyph = {1, 100, 100};
                cairo_text_cluster_t cluster = {3, 1};
                cairo_show_text_glyphs(
                    static_cast<cairo_t*>(dc.GetGraphicsContext()->GetNativeContext()),
                    "\xED\xA0\x80", 3, &glyph, 1, &cluster, 1, cairo_text_cluster_flags_t(0));
            }
            dc.EndPage();
        }
        dc.EndDoc();
        EXPECT_TRUE(dc.HasFailed());
        EXPECT_NE(dc.FailureReason().Find("sheet 2 could not be drawn"), wxNOT_FOUND)
            << dc.FailureReason();
        EXPECT_FALSE(wxFileExists(kept.Document(1))) << "the document was delivered";
        EXPECT_FALSE(wxFileExists(pdf));
    }
}

// A new file gets the permissions the user's mask leaves, as any program's
// new file does; a file replaced keeps its own.
TEST(PdfDelivery, PrintToFileGivesTheModesAUserExpects)
{
    static const struct {
        mode_t mask;
        int existing;  // the mode of a file already there; -1: none
        mode_t expected;
    } cases[] = {
        {022, -1, 0644}, {077, -1, 0600}, {027, -1, 0640},
        {022, 0600, 0600}, {077, 0664, 0664},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + std::to_string(c.existing));
        const wxString pdf = dir.File("out.pdf");
        unlink(pdf.fn_str());
        if (c.existing >= 0) {
            wxFFile(pdf, "w").Write("%PDF-1.4 former");
            chmod(pdf.fn_str(), mode_t(c.existing));
        }
        const mode_t saved = umask(c.mask);
        {
            PdfPrinterDC dc(ToFile(pdf));
            PrintListing(dc, 1, 1);
            EXPECT_FALSE(dc.HasFailed()) << dc.FailureReason();
        }
        umask(saved);
        struct stat status;
        ASSERT_EQ(stat(pdf.fn_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.expected);
        EXPECT_EQ(private_cups::PdfInfo(pdf, "Pages"), "1");
    }
}

// While a document is made, no file of it has a name, neither in the
// temporary folder nor beside the file it is for: a program killed there
// leaves nothing behind.
TEST(PdfDelivery, ADocumentBeingMadeHasNoNamedFile)
{
    TempDir home;
    const bool server = !private_cups::Root().empty();
    if (server) {
        private_cups::IsolateClient(home.Path());
        private_cups::UseServer(private_cups::Socket());
    }
    TempDir temporary, fileFolder, queueFolder;
    const char* formerTemporary = std::getenv("TMPDIR");
    const std::string savedTemporary = formerTemporary != nullptr ? formerTemporary : "";
    setenv("TMPDIR", temporary.Path().utf8_str(), 1);
    for (const bool toFile : {true, false}) {
        if (!toFile && !server)
            continue;
        SCOPED_TRACE(toFile ? "a file" : "a queue");
        const TempDir& dir = toFile ? fileFolder : queueFolder;
        PdfPrinterDC dc(toFile ? ToFile(dir.File("out.pdf")) : ToPrinter("Keep"));
        ASSERT_TRUE(dc.StartDoc("in the making"));
        StartTextPage(dc);
        dc.DrawText("a sheet", 96, 96);
        dc.EndPage();
        EXPECT_EQ(NamesIn(temporary.Path()), std::vector<std::string>());
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>());
        dc.EndDoc();
        EXPECT_FALSE(dc.HasFailed()) << dc.FailureReason();
    }
    if (formerTemporary != nullptr)
        setenv("TMPDIR", savedTemporary.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(NamesIn(temporary.Path()), std::vector<std::string>());
}
