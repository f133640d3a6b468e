// The printer list and the default printer, read from a real CUPS server:
// the private one of the test command, a missing one, and one that never
// answers.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

#include <wx/ffile.h>

#include "platform/printer_services.h"
#include "private_cups.h"

namespace {

using private_cups::TempDir;

wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString list;
    for (const char* name : names)
        list.push_back(name);
    return list;
}

// A Unix socket that accepts connections (the kernel queues them) but never
// reads or answers: a server that has hung.
class SilentServer {
public:
    explicit SilentServer(const wxString& path) : m_path(path)
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, path.utf8_str(), sizeof address.sun_path - 1);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_fd, 16);
    }
    ~SilentServer()
    {
        close(m_fd);
        unlink(m_path.utf8_str());
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

private:
    wxString m_path;
    int m_fd;
};

} // namespace

TEST(PrinterServices, ListsEveryQueueOfTheServerInItsOrder)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    wxArrayString printers = Names({"stale entry"});
    EnumeratePrinters(printers);
    EXPECT_EQ(printers, Names({"Keep", "Margins", "Options", "Other", "PDF", "PostScript", "TwoSided"}));
}

TEST(PrinterServices, DefaultPrinterIsTheServerDefault)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    wchar_t buffer[64] = L"";
    std::size_t capacity = 64;
    ASSERT_TRUE(QueryDefaultPrinter(buffer, capacity));
    EXPECT_STREQ(buffer, L"Keep");
    EXPECT_EQ(capacity, 5u);
}

TEST(PrinterServices, DefaultPrinterNeedsRoomForNameAndTerminator)
{
    TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    static const struct {
        std::size_t capacity;
        bool ok;
        const wchar_t* text; // what the buffer holds afterwards
    } cases[] = {
        {0, false, L"xxxxxxx"},
        {4, false, L"xxxxxxx"},
        {5, true, L"Keep"},
        {8, true, L"Keep"},
    };
    for (const auto& c : cases) {
        wchar_t buffer[8] = L"xxxxxxx";
        std::size_t capacity = c.capacity;
        EXPECT_EQ(QueryDefaultPrinter(buffer, capacity), c.ok) << c.capacity;
        EXPECT_EQ(capacity, 5u) << c.capacity;
        EXPECT_STREQ(buffer, c.text) << c.capacity;
    }
    std::size_t capacity = 0;
    EXPECT_FALSE(QueryDefaultPrinter(nullptr, capacity));
    EXPECT_EQ(capacity, 5u);
}

TEST(PrinterServices, UsersOwnDefaultPrinterComesFirst)
{
    TempDir home;
    ASSERT_TRUE(wxFileName::Mkdir(home.File(".cups")));
    wxFFile(home.File(".cups/lpoptions"), "w").Write("Default Other\n");
    REQUIRE_PRIVATE_CUPS(home.Path());
    wchar_t buffer[64] = L"";
    std::size_t capacity = 64;
    ASSERT_TRUE(QueryDefaultPrinter(buffer, capacity));
    EXPECT_STREQ(buffer, L"Other");
}

TEST(PrinterServices, NoServerGivesNoPrinters)
{
    TempDir home;
    private_cups::IsolateClient(home.Path());
    private_cups::UseServer(home.File("no-such-server.sock"));
    wxArrayString printers = Names({"kept"});
    EnumeratePrinters(printers);
    EXPECT_EQ(printers, Names({"kept"}));
    wchar_t buffer[16] = L"untouched";
    std::size_t capacity = 16;
    EXPECT_FALSE(QueryDefaultPrinter(buffer, capacity));
    EXPECT_STREQ(buffer, L"untouched");
}

// A server that takes the connection and then says nothing must not hold
// the program: the calls give up and report nothing.
TEST(PrinterServices, SilentServerGivesNoPrinters)
{
    TempDir home;
    private_cups::IsolateClient(home.Path());
    const SilentServer server(home.File("silent.sock"));
    private_cups::UseServer(home.File("silent.sock"));
    wxArrayString printers = Names({"kept"});
    EnumeratePrinters(printers);
    EXPECT_EQ(printers, Names({"kept"}));
    wchar_t buffer[16] = L"";
    std::size_t capacity = 16;
    EXPECT_FALSE(QueryDefaultPrinter(buffer, capacity));
}
