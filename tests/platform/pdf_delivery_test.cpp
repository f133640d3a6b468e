// What the printer context delivers: pages without transparency groups,
// which a PostScript printer's filters keep as text; nothing at all when a
// page could not be drawn; files with the permissions a user expects; and
// no named temporary file while a document is made.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cairo.h>
#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include "platform/pdf_page_groups.h"
#include "platform/pdf_printer_dc.h"
#include "private_cups.h"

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

// Every name in `dir`, hidden ones too.
std::vector<std::string> Entries(const wxString& dir)
{
    std::vector<std::string> names;
    if (DIR* listing = opendir(dir.fn_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(listing);
    }
    return names;
}

std::string Quote(const wxString& path)
{
    return private_cups::Quote(path);
}

// Keeps each finished document of the test in a directory of its own.
class KeptDocuments {
public:
    KeptDocuments() { PdfPrinterDC::KeepDocumentsIn(m_dir.Path()); }
    ~KeptDocuments() { PdfPrinterDC::KeepDocumentsIn(wxString()); }
    wxString Document(int n) const { return m_dir.File(wxString::Format("document-%d.pdf", n)); }

private:
    TempDir m_dir;
};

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
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";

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

// Through the filters of a PostScript printer (the generic PostScript
// driver), pages stay text: no picture of a page, a font for the glyphs,
// and PostScript of the order of the PDF's size, where a page made into a
// picture takes tens of times more.
TEST(PdfDelivery, PostScriptPrinterReceivesTextNotPictures)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    KeptDocuments kept;
    const wxString out = private_cups::Root() + "/out-postscript";
    const auto before = private_cups::FilesIn(out, "job-*.pdf");
    {
        PdfPrinterDC dc(ToPrinter("PostScript"));
        ASSERT_TRUE(dc.IsOk());
        PrintListing(dc, 6, 60);
        ASSERT_FALSE(dc.HasFailed()) << dc.FailureReason();
    }
    const auto jobs = private_cups::WaitForNewFiles(out, "job-*.pdf", before, 1);
    ASSERT_EQ(jobs.size(), 1u);
    const wxString postScript = *jobs.begin();
    ASSERT_EQ(ReadAll(postScript).compare(0, 4, "%!PS"), 0);

    TempDir back;
    const wxString again = back.File("again.pdf");
    CommandOutput("ps2pdf " + Quote(postScript) + " " + Quote(again));
    EXPECT_EQ(private_cups::PdfInfo(again, "Pages"), "6");
    // pdfimages lists one line per picture after two lines of heading;
    // the width is its fourth column.
    const std::string images = CommandOutput("pdfimages -list " + Quote(again) +
                                             " | awk 'NR > 2 && $4 >= 1000'");
    EXPECT_EQ(images, "") << "pages sent as pictures";
    const std::string fonts = CommandOutput("pdffonts " + Quote(again) + " | tail -n +3");
    EXPECT_NE(fonts, "") << "no font: the text did not stay text";

    const double pdfBytes = double(ReadAll(kept.Document(1)).size());
    const double postScriptBytes = double(ReadAll(postScript).size());
    ASSERT_GT(pdfBytes, 0);
    EXPECT_LT(postScriptBytes / pdfBytes, 20.0)
        << postScriptBytes << " bytes of PostScript for " << pdfBytes << " of PDF";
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
        EXPECT_EQ(Entries(temporary.Path()), std::vector<std::string>());
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>());
        dc.EndDoc();
        EXPECT_FALSE(dc.HasFailed()) << dc.FailureReason();
    }
    if (formerTemporary != nullptr)
        setenv("TMPDIR", savedTemporary.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(Entries(temporary.Path()), std::vector<std::string>());
}
