#include "app/resource_location.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#ifndef VELLOR_DATA_FROM_BIN
#define VELLOR_DATA_FROM_BIN "../share/vellor"
#endif

std::vector<wxString> ResourceFolders()
{
    const wxString executableDir =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    wxFileName data(executableDir + "/" + VELLOR_DATA_FROM_BIN, wxString());
    data.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return {".", executableDir, data.GetPath()};
}

wxString FindResourceFile(const wxString& name, const std::vector<wxString>& folders)
{
    for (const wxString& folder : folders) {
        const wxFileName candidate(folder, name);
        if (folder.empty() || !candidate.FileExists())
            continue;
        // The working directory's file keeps its plain name: the resource
        // library knows (and unloads) it by the name it was loaded under.
        return folder == "." ? name : candidate.GetFullPath();
    }
    return name;
}

wxString MainXrcPath()
{
    return FindResourceFile("main.xrc", ResourceFolders());
}
