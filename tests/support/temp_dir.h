// A fresh folder for a test's files, removed with everything in it when the
// object goes.
#pragma once

#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/string.h>

class TempDir {
public:
    TempDir()
    {
        std::string pattern = std::string(wxFileName::GetTempDir().utf8_str()) + "/vellor-test-XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr)
            m_path = wxString::FromUTF8(pattern.c_str());
    }
    ~TempDir()
    {
        if (!m_path.empty())
            wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_path; }
    wxString File(const wxString& name) const { return m_path + "/" + name; }

private:
    wxString m_path;
};
