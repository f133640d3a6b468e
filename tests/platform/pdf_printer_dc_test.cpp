// The program's printer device context: what it reports, the PDF it makes
// (pages, paper, orientation, text), and where its documents go: a file,
// a CUPS queue byte for byte, or nowhere when the printer does not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include <wx/cmndata.h>
#include <wx/font.h>

#include "platform/pdf_printer_dc.h"
#include "private_cups.h"
#include "support/kept_documents.h"
#include "support/pdf_words.h"

namespace {

using private_cups::TempDir;

// The print engine lays pages out in screen pixels and scales them to the
// printer: 600 device pixels per inch against 96 on the screen.
constexpr double SCREEN_TO_PRINTER = 600.0 / 96.0;

wxPrintData LetterData(wxPrintOrientation orientation)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetOrientation(orientation);
    return data;
}

wxPrintData ToFile(const wxString& path, wxPrintOrientation orientation = wxPORTRAIT)
{
    wxPrintData data = LetterData(orientation);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path);
    return data;
}

wxPrintData ToPrinter(const wxString& name, wxPrintOrientation orientation = wxPORTRAIT)
{
    wxPrintData data = LetterData(orientation);
    data.SetPrinterName(name);
    return data;
}

// One document whose pages carry the texts given, one line each, in a
// 10-point fixed-pitch font at an inch from the top left corner.
void PrintDocument(wxDC& dc, const std::vector<wxString>& pages,
                   const wxString& title = "test document")
{
    ASSERT_TRUE(dc.StartDoc(title));
    dc.SetUserScale(SCREEN_TO_PRINTER, SCREEN_TO_PRINTER);
    dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    for (const wxString& text : pages) {
        dc.StartPage();
        dc.DrawRectangle(48, 48, 100, 50);
        dc.DrawText(text, 96, 96);
        dc.EndPage();
    }
    dc.EndDoc();
}

} // namespace

TEST(PdfPrinterDC, ReportsTheSheetOfThePrintData)
{
    static const struct {
        wxPrintOrientation orientation;
        wxSize pixels;
        wxSize millimetres;
    } cases[] = {
        {wxPORTRAIT, {5100, 6600}, {216, 279}},
        {wxLANDSCAPE, {6600, 5100}, {279, 216}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        PdfPrinterDC dc(ToFile(dir.File("out.pdf"), c.orientation));
        ASSERT_TRUE(dc.IsOk());
        EXPECT_EQ(dc.GetPPI(), wxSize(600, 600));
        EXPECT_EQ(dc.GetSize(), c.pixels);
        EXPECT_EQ(dc.GetSizeMM(), c.millimetres);
        EXPECT_EQ(dc.GetPaperRect(), wxRect(c.pixels));
    }
}

TEST(PdfPrinterDC, WritesEachPageWithItsTextToTheFile)
{
    TempDir dir;
    const wxString pdf = dir.File("out.pdf");
    PdfPrinterDC dc(ToFile(pdf));
    PrintDocument(dc, {"first sheet", "second sheet", "third sheet"});
    EXPECT_FALSE(dc.HasFailed());
    EXPECT_EQ(private_cups::PdfInfo(pdf, "Pages"), "3");
    EXPECT_EQ(private_cups::PdfInfo(pdf, "Page size"), "612 x 792 pts (letter)");
    EXPECT_NE(private_cups::PdfText(pdf, 1).find("first sheet"), std::string::npos);
    EXPECT_NE(private_cups::PdfText(pdf, 2).find("second sheet"), std::string::npos);
    EXPECT_EQ(private_cups::PdfText(pdf, 2).find("first sheet"), std::string::npos);
    EXPECT_NE(private_cups::PdfText(pdf, 3).find("third sheet"), std::string::npos);
}

TEST(PdfPrinterDC, LandscapeSheetsAreWideAndTextKeepsItsPointSize)
{
    TempDir dir;
    const wxString pdf = dir.File("out.pdf");
    PdfPrinterDC dc(ToFile(pdf, wxLANDSCAPE));
    PrintDocument(dc, {"MMMMMMMMMM"});
    EXPECT_EQ(private_cups::PdfInfo(pdf, "Page size"), "792 x 612 pts (letter)");
    // Ten characters of a 10-point fixed-pitch font are 60 points wide, and
    // the text starts an inch (72 points) in from the left.
    const std::vector<Word> words = AllWordsOf(pdf);
    const Word* box = FindWord(words, "MMMMMMMMMM");
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->xMin, 72.0, 1.0);
    EXPECT_NEAR(box->xMax - box->xMin, 60.0, 1.0);
}

TEST(PdfPrinterDC, EveryDocumentIsAPdfOfItsOwn)
{
    KeptDocuments kept;
    TempDir dir;
    PdfPrinterDC dc(ToFile(dir.File("out.pdf")));
    PrintDocument(dc, {"copy one, page one", "copy one, page two"});
    PrintDocument(dc, {"copy two"});
    EXPECT_EQ(private_cups::PdfInfo(kept.Document(1), "Pages"), "2");
    EXPECT_EQ(private_cups::PdfInfo(kept.Document(2), "Pages"), "1");
    EXPECT_NE(private_cups::PdfText(kept.Document(2), 1).find("copy two"), std::string::npos);
    // The file named by the print data holds the last document.
    EXPECT_EQ(private_cups::ReadAll(dir.File("out.pdf")),
              private_cups::ReadAll(kept.Document(2)));
}

TEST(PdfPrinterDC, DocumentWithoutPagesWritesNothing)
{
    TempDir dir;
    PdfPrinterDC dc(ToFile(dir.File("out.pdf")));
    PrintDocument(dc, {});
    EXPECT_FALSE(wxFileExists(dir.File("out.pdf")));
    EXPECT_FALSE(dc.HasFailed());
}

// The document's file is made as the document starts, so a file that
// cannot be made fails at once, with the system's reason.
TEST(PdfPrinterDC, UnwritableFileIsAFailure)
{
    TempDir dir;
    PdfPrinterDC dc(ToFile(dir.File("no-such-folder/out.pdf")));
    EXPECT_FALSE(dc.StartDoc("test document"));
    EXPECT_TRUE(dc.HasFailed());
    EXPECT_EQ(dc.FailureReason(), "No such file or directory");
}

TEST(PdfPrinterDC, PrintToFileWithoutAFileNameIsNotUsable)
{
    EXPECT_FALSE(PdfPrinterDC(ToFile(wxString())).IsOk());
}

TEST(PdfPrinterDC, PrinterOfNoServerIsNotUsable)
{
    TempDir home;
    private_cups::IsolateClient(home.Path());
    private_cups::UseServer(home.File("no-such-server.sock"));
    EXPECT_FALSE(PdfPrinterDC(ToPrinter("Keep")).IsOk());
    EXPECT_FALSE(PdfPrinterDC(ToPrinter(wxString())).IsOk());
}

TEST(PdfPrinterDC, PrinterThatIsNotAQueueIsNotUsable)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    EXPECT_FALSE(PdfPrinterDC(ToPrinter("Vanished")).IsOk());
    EXPECT_TRUE(PdfPrinterDC(ToPrinter("Other")).IsOk());
}

// Each document is one spool job, and the raw queue receives exactly the
// PDF that was made; an empty printer name prints on the default queue.
TEST(PdfPrinterDC, SpoolsEachDocumentByteForByte)
{
    static const char* const printers[] = {"Keep", ""};
    for (const char* printer : printers) {
        TempDir home;
        REQUIRE_PRIVATE_CUPS(home.Path());
        KeptDocuments kept;
        const wxString out = private_cups::Root() + "/out";
        const auto before = private_cups::FilesIn(out, "job-*.pdf");
        {
            PdfPrinterDC dc(ToPrinter(printer));
            ASSERT_TRUE(dc.IsOk()) << printer;
            PrintDocument(dc, {"spooled once"});
            PrintDocument(dc, {"spooled twice", "second page"});
            EXPECT_FALSE(dc.HasFailed()) << printer;
        }
        const std::string first = private_cups::ReadAll(kept.Document(1));
        const std::string second = private_cups::ReadAll(kept.Document(2));
        ASSERT_FALSE(first.empty());
        ASSERT_NE(first, second);
        // Compared as a whole; the documents are binary, so no diff is shown.
        const std::map<std::string, int> expected{{first, 1}, {second, 1}};
        EXPECT_TRUE(private_cups::WaitForDocuments(out, "job-*.pdf", before, {first, second}) ==
                    expected)
            << printer << ": each document must arrive once, byte for byte";
    }
}

// The PDF driver (whose PPD makes its queue a PostScript printer) renders
// the document again: pages and paper survive, landscape sheets turned
// onto the Letter paper; the text layer does not, so only those are
// checked.
TEST(PdfPrinterDC, PdfQueueReceivesThePagesOnLetterPaper)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    const wxString out = private_cups::PdfDriverOutputDir();
    const auto before = private_cups::FilesIn(out, "*.pdf");
    {
        PdfPrinterDC dc(ToPrinter("PDF", wxLANDSCAPE));
        ASSERT_TRUE(dc.IsOk());
        PrintDocument(dc, {"one", "two", "three"});
        EXPECT_FALSE(dc.HasFailed());
    }
    const auto files = private_cups::WaitForNewFiles(out, "*.pdf", before, 1);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(private_cups::WaitForPdfPages(*files.begin()), "3");
    EXPECT_NE(private_cups::PdfInfo(*files.begin(), "Page size").find("612 x 792"),
              std::string::npos);
}

// The options chosen for the printer reach the job, on a queue that takes
// PDF as on one that takes PostScript: the server keeps them with the job,
// with the paper the pages were drawn on and the document's format, and a
// raw queue's backend is given them.
TEST(PdfPrinterDC, EachJobCarriesTheChosenOptionsAndItsFormat)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    static const struct {
        const char* queue;
        const char* format;
        const char* backendOptions;  // the folder of a backend that keeps them, if any
    } cases[] = {
        {"Options", "application/pdf", "/out-options"},
        {"PostScript", "application/postscript", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        const wxString title = wxString("with options ") + c.queue + " " + home.Path();
        {
            PdfPrinterDC dc(ToPrinter(c.queue));
            ASSERT_TRUE(dc.IsOk());
            dc.SetJobOptions({{"sides", "two-sided-long-edge"},
                              {"print-color-mode", "monochrome"},
                              {"ColorModel", "Gray"}});
            PrintDocument(dc, {"with options"}, title);
            EXPECT_FALSE(dc.HasFailed()) << dc.FailureReason();
        }
        const int job = private_cups::NewestJobTitled(c.queue, title);
        ASSERT_NE(job, 0);
        ASSERT_TRUE(private_cups::WaitForJobCompleted(job));
        std::map<std::string, std::string> attributes = private_cups::JobAttributes(job);
        EXPECT_EQ(attributes["document-format-supplied"], c.format);
        EXPECT_EQ(attributes["sides"], "two-sided-long-edge");
        EXPECT_EQ(attributes["print-color-mode"], "monochrome");
        EXPECT_EQ(attributes["ColorModel"], "Gray");
        EXPECT_EQ(attributes["media"], "Letter");
        EXPECT_EQ(attributes["copies"], "1");
        if (c.backendOptions == nullptr)
            continue;
        const wxString opts = private_cups::Root() + c.backendOptions +
                              wxString::Format("/job-%d.opts", job);
        std::string options = " " + private_cups::ReadAll(opts);
        std::replace(options.begin(), options.end(), '\n', ' ');
        for (const char* expected : {" sides=two-sided-long-edge ", " print-color-mode=monochrome ",
                                     " ColorModel=Gray ", " media=Letter "})
            EXPECT_NE(options.find(expected), std::string::npos) << expected << " not in" << options;
    }
}
