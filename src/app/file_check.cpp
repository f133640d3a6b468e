#include "app/file_check.h"

#include <cerrno>
#include <cstring>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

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

// Whether the file looked at opens for reading. A name that cannot be
// opened is reported in the toolkit's own words, as its file class reports
// it; a name that is not there is tried too, so that the report says why.
bool OpensAsDiskFile(const wxString& name, const LookedAtFile& file)
{
    FileDescriptor opened(-1);
    int error = 0;
    if (file.OpenForReading(opened, error))
        return true;
    if (error != 0)
        wxLogSysError(error, _("can't open file '%s'"), name);
    return false;
}

wxString NoSizeProblem(const wxString& name, const LookedAtFile& file)
{
    if (file.Size() != 0)
        return wxString();
    if (file.HasContentBeyondItsSize())
        return wxString::Format("File %s gives no size (its content is made as it is read): "
                                "print a copy of it",
                                name);
    return wxString::Format("File %s is empty", name);
}

} // namespace

wxString FileProblem(const wxString& name, const FileCheckRules& rules)
{
    // Looked at once: what is opened is the file looked at, never what
    // another program puts at the name meanwhile (a FIFO would wait for a
    // writer, for good).
    const LookedAtFile file(name);
    const FileKind kind = file.Kind();
    // The toolkit's report of why a name does not open comes before the
    // refusal.
    const bool opened = rules.openThroughToolkit && kind != FileKind::Special &&
                        kind != FileKind::Directory && OpensAsDiskFile(name, file);
    switch (kind) {
    case FileKind::Missing:
        return NotFound(name, file.Error(), rules);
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
    return rules.refuseNoSize ? NoSizeProblem(name, file) : wxString();
}
