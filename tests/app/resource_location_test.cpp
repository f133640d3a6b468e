// Where main.xrc is found: the working directory, then beside the
// executable, then in the installed data folder; the first that has it.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "app/resource_location.h"
#include "support/app/program_sandbox.h"

namespace {

void Touch(const wxString& path)
{
    std::ofstream(std::string(path.utf8_str())) << "<resource/>\n";
}

} // namespace

TEST(ResourceLocation, TheFirstFolderThatHoldsTheFileWins)
{
    ProgramSandbox sandbox(false); // enters an empty working directory
    const wxString root = sandbox.Root();
    for (const char* folder : {"/exe", "/data"})
        wxMkdir(root + folder);
    const std::vector<wxString> folders = {".", root + "/exe", root + "/data"};

    struct Case {
        const char* name;
        std::vector<const char*> holding;  // where main.xrc is
        wxString found;
    };
    const Case cases[] = {
        {"nowhere", {}, "main.xrc"},
        {"only in the data folder", {"/data"}, root + "/data/main.xrc"},
        {"beside the executable first", {"/exe", "/data"}, root + "/exe/main.xrc"},
        {"the working directory first, under its plain name", {"/work", "/exe", "/data"},
         "main.xrc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"/work", "/exe", "/data"})
            if (wxFileExists(root + folder + "/main.xrc"))
                wxRemoveFile(root + folder + "/main.xrc");
        for (const char* folder : c.holding)
            Touch(root + folder + "/main.xrc");
        EXPECT_EQ(FindResourceFile("main.xrc", folders), c.found);
    }
}

// The folders: the working directory, the executable's, and share/vellor
// beside the executable's folder, as an installation lays them out.
TEST(ResourceLocation, TheInstalledDataFolderLiesBesideTheExecutablesFolder)
{
    const std::vector<wxString> folders = ResourceFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], ".");
    const wxFileName executable(wxStandardPaths::Get().GetExecutablePath());
    EXPECT_EQ(folders[1], executable.GetPath());
    wxFileName parent(executable.GetPath(), wxString());
    parent.RemoveLastDir();
    EXPECT_EQ(folders[2], parent.GetPath() + "/share/vellor");
}
