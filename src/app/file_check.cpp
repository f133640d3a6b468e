#include "app/file_check.h"

#include <cerrno>
#include <cstring>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "app/file_kind.h"

const FileCheckRules kWindowFileRules = [] {
    FileCheckRules rules;
    rules.refuseWildcards = true;
    rules.folderIsNotFound = true;
    rules.openThroughToolkit = true;
    return rules;
}();

const FileCheckRules kTerminalFileRules = [] {
    FileCheckRules rules;
    rules.sayWhyNotFound = true;
    rules.refuseNoSize = true;
    return rules;
}();

namespace {

wxString NotFound(const wxString& name, int error, const FileCheckRules& rules)
{
    if (!rules.sayWhyNotFound || error == ENOENT || error == ENOTDIR)
        return wxString::Format("Can't find file %s", name);
    return wxString::Format("Can't open file %s: %s", name, wxString(std::strerror(error)));
}

wxString NotADiskFile(const wxString& name)
{
    return wxString::Format("File %s is not a disk file", name);
}

// Whether the toolkit opens `name` as a disk file. A name that is not there
// is opened too, so that the toolkit reports why it cannot be.
bool OpensAsDiskFile(const wxString& name)
{
    wxFile file;
    file.Open(name, wxFile::read);
    return file.GetKind() == wxFILE_KIND_DISK;
}

wxString NoSizeProblem(const wxString& name)
{
    if (wxFileName::GetSize(name) != 0)
        return wxString();
    if (HasContentBeyondItsSize(name))
        return wxString::Format("File %s gives no size (its content is made as it is read): "
                                "print a copy of it",
                                name);
    return wxString::Format("File %s is empty", name);
}

} // namespace

wxString FileProblem(const wxString& name, const FileCheckRules& rules)
{
    int error = 0;
    const FileKind kind = KindOfFile(name, &error);
    // The toolkit tries first, so that its own report of why a name does
    // not open comes before the refusal.
    const bool opened = rules.openThroughToolkit && kind != FileKind::Special &&
                        kind != FileKind::Directory && OpensAsDiskFile(name);
    switch (kind) {
    case FileKind::Missing:
        return NotFound(name, error, rules);
    case FileKind::Directory:
        return rules.folderIsNotFound ? wxString::Format("Can't find file %s", name)
                                      : NotADiskFile(name);
    case FileKind::Special:
        return NotADiskFile(name);
    case FileKind::Regular:
        break;
    }
    if (rules.openThroughToolkit && !opened)
        return NotADiskFile(name);
    if (rules.refuseWildcards && wxIsWild(name))
        return "No Wildcards allowed";
    return rules.refuseNoSize ? NoSizeProblem(name) : wxString();
}
