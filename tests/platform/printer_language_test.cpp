// What a queue's printer is given, PDF or PostScript, as its PPD tells it:
// read from PPD texts, and asked of the private server's queues.
#include <gtest/gtest.h>

#include <string>

#include "platform/printer_language.h"
#include "platform/printer_services.h"
#include "private_cups.h"

namespace {

using private_cups::TempDir;

// A PPD's opening lines and then `body`.
std::string Ppd(const std::string& body)
{
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*ModelName: \"Test\"\n" + body +
           "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Letter\n*CloseUI: *PageSize\n";
}

} // namespace

TEST(PrinterLanguage, ThePpdsFiltersTellWhatThePrinterTakes)
{
    static const struct {
        const char* name;
        std::string ppd;
        bool postScript;
        int level;
    } cases[] = {
        {"a raw queue (no PPD)", "", false, 3},
        {"a PostScript printer: no filter", Ppd("*LanguageLevel: \"3\"\n"), true, 3},
        {"a PostScript printer of level 2", Ppd("*LanguageLevel: \"2\"\n"), true, 2},
        {"a PostScript printer of level 1 gets level 2", Ppd("*LanguageLevel: \"1\"\n"), true, 2},
        {"a PostScript printer that does not say its level", Ppd(""), true, 3},
        {"filters from CUPS PostScript",
         Ppd("*cupsFilter: \"application/vnd.cups-postscript 0 foomatic-rip\"\n"), true, 3},
        {"a PostScript filter of the second kind",
         Ppd("*cupsFilter2: \"application/vnd.cups-postscript application/vnd.printer 0 "
             "wrapper\"\r\n*LanguageLevel: \"2\"\r\n"),
         true, 2},
        {"a printer that takes PDF",
         Ppd("*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
             "*LanguageLevel: \"2\"\n"),
         false, 3},
        {"a filter from plain PDF", Ppd("*cupsFilter: \"application/pdf 0 pdf-to-printer\"\n"),
         false, 3},
        {"PDF and PostScript filters: PDF",
         Ppd("*cupsFilter: \"application/vnd.cups-postscript 100 ps-filter\"\n"
             "*cupsFilter: \"application/vnd.cups-pdf 0 pdf-filter\"\n"),
         false, 3},
        {"a raster driver", Ppd("*cupsFilter: \"application/vnd.cups-raster 0 rastertoxyz\"\n"),
         false, 3},
        {"a filter line left as a comment",
         Ppd("*% cupsFilter: \"application/vnd.cups-pdf 0 pdf-filter\"\n"), true, 3},
        {"a filter named in a translation string is no filter",
         Ppd("*fr.Translation cupsFilter/application/pdf: \"\"\n"), true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrinterLanguage language = PrinterLanguageOfPpd(c.ppd);
        EXPECT_EQ(language.postScript, c.postScript);
        if (c.postScript) {
            EXPECT_EQ(language.level, c.level);
        }
    }
}

// The queues of the test server, each asked of the server itself: the raw
// queues and the one whose PPD hands its backend the PDF take PDF; the
// generic PostScript printer, and the two queues whose PPD (the PDF
// driver's) names no filter of its own, take level-2 PostScript.
TEST(PrinterLanguage, EachQueueOfTheServerTakesWhatItsPpdSays)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    static const struct {
        const char* queue;
        bool postScript;
    } cases[] = {
        {"Keep", false},      {"Other", false}, {"Options", false}, {"TwoSided", false},
        {"PostScript", true}, {"Margins", true}, {"PDF", true},     {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        const PrinterLanguage language = QueueLanguage(c.queue);
        EXPECT_EQ(language.postScript, c.postScript);
        if (c.postScript) {
            EXPECT_EQ(language.level, 2);
        }
    }
}

// No answer is no reason to refuse: the document goes as PDF, and the
// server's own refusal (no such queue) is told when it is spooled.
TEST(PrinterLanguage, NoServerOrNoQueueMeansPdf)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    EXPECT_FALSE(QueueLanguage("Vanished").postScript);
    private_cups::UseServer(home.File("no-such-server.sock"));
    EXPECT_FALSE(QueueLanguage("PostScript").postScript);
    private_cups::UseServer(private_cups::Socket());
}
