// What the printer context delivers: PostScript of cairo's own to a
// PostScript printer, its pages text and outlines, turned onto the paper
// when they are landscape; nothing at all when a page could not be drawn;
// files with the permissions a user expects; and no named temporary file
// while a document is made.
#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <cairo.h>
#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include "platform/pdf_printer_dc.h"
#include "print/char_cells.h"
#include "print/layout_metric.h"
#include "print/my_printout.h"
#include "print/page_settings.h"
#include "print/row_painter.h"
#include "private_cups.h"
#include "settings/pref_table.h"
#include "support/folder_names.h"
#include "support/ink_surface.h"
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

wxPrintData ToPrinter(const wxString& name, wxPrintOrientation orientation = wxPORTRAIT)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetOrientation(orientation);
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
void PrintListingInPageFont(wxDC& dc, int pages, int rows, const wxString& title = "listing")
{
    ResetPrefsToDefaults();
    const wxFont font = MakePageFont(CurrentPageSettings());
    const auto metric = LayoutMetric::ForFont(font);
    ASSERT_TRUE(dc.StartDoc(title));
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

std::string Quote(const wxString& path)
{
    return private_cups::Quote(path);
}

} // namespace

// What the test server's PostScript printer (the generic PostScript
// driver) was given for one document: the PostScript its backend
// received, the same made into a PDF again, and what the server keeps of
// the job. Empty when the job did not arrive.
struct PrinterOutput {
    std::string postScript;
    wxString again;
    std::map<std::string, std::string> job;
};

// Prints with `draw` on the PostScript queue; `title` is the document's,
// which `draw` gives it and no other test's document has.
PrinterOutput ThroughPostScriptPrinter(const std::function<void(wxDC&)>& draw,
                                       const wxString& title, const TempDir& back)
{
    {
        PdfPrinterDC dc(ToPrinter("PostScript"));
        EXPECT_TRUE(dc.IsOk());
        draw(dc);
        EXPECT_FALSE(dc.HasFailed()) << dc.FailureReason();
    }
    const int job = private_cups::NewestJobTitled("PostScript", title);
    if (job == 0 || !private_cups::WaitForJobCompleted(job))
        return {};
    const wxString received =
        private_cups::Root() + wxString::Format("/out-postscript/job-%d.pdf", job);
    PrinterOutput output{ReadAll(received), back.File(wxString::Format("job-%d.pdf", job)),
                         private_cups::JobAttributes(job)};
    CommandOutput("ps2pdf " + Quote(received) + " " + Quote(output.again));
    return output;
}

// pdfimages' list of the pictures in `pdf`, one line each (its two
// lines of heading left out).
std::string Pictures(const wxString& pdf)
{
    return CommandOutput("pdfimages -list " + Quote(pdf) + " | tail -n +3");
}

// A PostScript printer is given PostScript that cairo drew, not a PDF that
// its filters would turn into PostScript through Ghostscript: the job is
// PostScript, and the printer receives the program's own PostScript with
// its structure comments. Its pages stay text: the page font goes as
// outlines (no Type 3 font of bitmap glyphs, no picture of a page), the
// text reads back as it was printed, and the PostScript takes a few times
// the PDF's size beyond its fixed prolog, where glyphs or pages made into
// pictures take over ten times.
TEST(PdfDelivery, PostScriptPrinterReceivesTheProgramsPostScriptAsText)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    KeptDocuments kept;
    TempDir back;
    constexpr int kPages = 6;
    constexpr int kRows = 60;
    const wxString emptyTitle = "empty " + back.Path();
    const wxString listingTitle = "listing " + back.Path();
    const PrinterOutput empty = ThroughPostScriptPrinter(
        [&](wxDC& dc) {
            ASSERT_TRUE(dc.StartDoc(emptyTitle));
            dc.StartPage();
            dc.EndPage();
            dc.EndDoc();
        },
        emptyTitle, back);
    const PrinterOutput listing = ThroughPostScriptPrinter(
        [&](wxDC& dc) { PrintListingInPageFont(dc, kPages, kRows, listingTitle); }, listingTitle,
        back);
    ASSERT_EQ(empty.postScript.compare(0, 4, "%!PS"), 0);
    ASSERT_EQ(listing.postScript.compare(0, 4, "%!PS"), 0);
    EXPECT_EQ(listing.job.at("document-format-supplied"), "application/postscript");
    EXPECT_EQ(listing.job.at("media"), "Letter");
    EXPECT_NE(listing.postScript.find("\n%%Creator: cairo "), std::string::npos)
        << "the printer did not get the program's PostScript";

    // As the program sent it: of the queue's level, the page font once as
    // outlines, each page set up as a portrait page; no PDF.
    EXPECT_FALSE(wxFileExists(kept.Document(2)));
    const std::string sent = ReadAll(kept.Document(2, "ps"));
    ASSERT_EQ(sent.compare(0, 15, "%!PS-Adobe-3.0\n"), 0);
    EXPECT_NE(sent.find("\n%%LanguageLevel: 2\n"), std::string::npos);
    EXPECT_NE(sent.find("\n%%Pages: " + std::to_string(kPages) + "\n"), std::string::npos);
    EXPECT_EQ(Occurrences(sent, "\n%%PageOrientation: Portrait\n"), kPages);
    EXPECT_GE(Occurrences(sent, "\n%%BeginResource: font "), 1);
    EXPECT_EQ(Occurrences(sent, "/FontType 3 "), 0) << "glyphs sent as bitmaps";

    EXPECT_EQ(private_cups::PdfInfo(listing.again, "Pages"), std::to_string(kPages));
    EXPECT_EQ(Pictures(listing.again), "") << "pages or glyphs sent as pictures";
    const std::vector<std::string> fonts = FontLines(listing.again);
    ASSERT_FALSE(fonts.empty()) << "no font: the text did not stay text";
    for (const std::string& font : fonts)
        EXPECT_EQ(font.find("Type 3"), std::string::npos) << "glyphs sent as bitmaps: " << font;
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

    // The same pages as a PDF, printed to a file.
    const wxString pdf = back.File("listing.pdf");
    {
        PdfPrinterDC dc(ToFile(pdf));
        PrintListingInPageFont(dc, kPages, kRows);
        ASSERT_FALSE(dc.HasFailed()) << dc.FailureReason();
    }
    const double prolog = double(empty.postScript.size());
    const double pdfBytes = double(ReadAll(pdf).size());
    const double postScriptBytes = double(listing.postScript.size());
    ASSERT_GT(pdfBytes, 0);
    EXPECT_LT(postScriptBytes, prolog + 6 * pdfBytes)
        << postScriptBytes << " bytes of PostScript for " << pdfBytes << " of PDF and a prolog of "
        << prolog;
}

// Characters the page font lacks come from fallback faces (CJK from a
// CID-keyed CFF face, symbols from a TrueType one): a PostScript printer
// gets them as outlines with their text, as the page font's own glyphs.
TEST(PdfDelivery, FallbackFacesReachAPostScriptPrinterAsOutlines)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    KeptDocuments kept;
    TempDir back;
    const wxString title = "fallback faces " + back.Path();
    const PrinterOutput output = ThroughPostScriptPrinter(
        [&](wxDC& dc) {
            ResetPrefsToDefaults();
            const wxFont font = MakePageFont(CurrentPageSettings());
            const auto metric = LayoutMetric::ForFont(font);
            ASSERT_TRUE(dc.StartDoc(title));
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
        title, back);
    ASSERT_EQ(output.postScript.compare(0, 4, "%!PS"), 0);
    const std::string sent = ReadAll(kept.Document(1, "ps"));
    EXPECT_GE(Occurrences(sent, "\n%%BeginResource: font "), 3)
        << "the page font and the two fallback faces";
    EXPECT_EQ(Occurrences(sent, "/FontType 3 "), 0) << "glyphs sent as bitmaps";

    EXPECT_EQ(Pictures(output.again), "") << "glyphs or pages sent as pictures";
    const std::vector<std::string> fonts = FontLines(output.again);
    ASSERT_GE(fonts.size(), 3u) << "no fallback face reached the printer";
    for (const std::string& font : fonts)
        EXPECT_EQ(font.find("Type 3"), std::string::npos) << "glyphs sent as bitmaps: " << font;
    // Ideographs narrower than their two cells read back with gaps.
    std::string text = private_cups::PdfText(output.again, 1);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    EXPECT_EQ(Occurrences(text, "\u6f22\u5b57\u30c6\u30b9\u30c8\u2211\u2192caf\u00e9"), 20)
        << text;
}

// A landscape sheet goes to a PostScript printer on its paper as it feeds,
// turned a quarter to the left (the sheet's top along the paper's left
// edge) as CUPS turns landscape pages, and each page says it is
// landscape: a square at the sheet's top-left corner is printed at the
// paper's bottom-left, whole.
TEST(PdfDelivery, LandscapeSheetsAreTurnedOntoThePaperOfAPostScriptPrinter)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    KeptDocuments kept;
    {
        PdfPrinterDC dc(ToPrinter("PostScript", wxLANDSCAPE));
        ASSERT_TRUE(dc.IsOk());
        ASSERT_TRUE(dc.StartDoc("landscape"));
        for (int sheet = 1; sheet <= 2; ++sheet) {
            dc.StartPage();
            dc.SetUserScale(SCREEN_TO_PRINTER, SCREEN_TO_PRINTER);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(0, 0, 96, 96);  // an inch
            dc.EndPage();
        }
        dc.EndDoc();
        ASSERT_FALSE(dc.HasFailed()) << dc.FailureReason();
    }
    const wxString sent = kept.Document(1, "ps");
    const std::string postScript = ReadAll(sent);
    EXPECT_NE(postScript.find("\n%%DocumentMedia: Letter 612 792 "), std::string::npos);
    EXPECT_EQ(Occurrences(postScript, "\n%%PageOrientation: Landscape\n"), 2);

    // The first page at 20 pixels per inch: 170 by 220.
    TempDir dir;
    const wxString png = dir.File("page.png");
    CommandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r20 -dFirstPage=1 "
                  "-dLastPage=1 -sOutputFile=" + Quote(png) + " " + Quote(sent) + " 2>&1");
    cairo_surface_t* page = cairo_image_surface_create_from_png(png.utf8_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(page), 170);
    ASSERT_EQ(cairo_image_surface_get_height(page), 220);
    InkSurface ink(170, 220);
    cairo_set_source_surface(ink.Context(), page, 0, 0);
    cairo_paint(ink.Context());
    cairo_surface_destroy(page);
    const InkBox square = ink.Ink();
    ASSERT_FALSE(square.Empty());
    EXPECT_LT(square.right, 85) << "not along the paper's left edge";
    EXPECT_GT(square.top, 110) << "not at the paper's bottom";
    EXPECT_NEAR(square.Width(), 20, 2);
    EXPECT_NEAR(square.Height(), 20, 2);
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
        const char* queue;  // none: a file
    } cases[] = {{"a file", nullptr}, {"a queue", "Keep"}, {"a PostScript queue", "PostScript"}};
    for (const auto& c : cases) {
        if (c.queue != nullptr && !server)
            continue;
        SCOPED_TRACE(c.name);
        KeptDocuments kept;
        const wxString pdf = dir.File("out.pdf");
        PdfPrinterDC dc(c.queue == nullptr ? ToFile(pdf) : ToPrinter(c.queue));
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
        EXPECT_FALSE(wxFileExists(kept.Document(1, "ps"))) << "the document was delivered";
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
    for (const char* queue : {"", "Keep", "PostScript"}) {
        const bool toFile = *queue == '\0';
        if (!toFile && !server)
            continue;
        SCOPED_TRACE(toFile ? "a file" : queue);
        const TempDir& dir = toFile ? fileFolder : queueFolder;
        PdfPrinterDC dc(toFile ? ToFile(dir.File("out.pdf")) : ToPrinter(queue));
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
