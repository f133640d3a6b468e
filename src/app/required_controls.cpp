/*
 * Checks a fixed table of controls against the loaded XRC tree and turns the first row that fails
 * into a message. It reads XML nodes only, so no dialog is built for it. A row fails when its
 * dialog is absent, when no object of that name lies below the dialog, or when the object's class
 * differs from the one asked for. Rows are tried in table order, MAIN_DIALOG before PREFS_DIALOG.
 */
#include "app/required_controls.h"

#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

namespace {

struct RequiredControl {
    const char* dialog;
    const char* name;
    const char* xrcClass; // null: any kind of window will do
};

// Only what the program uses blindly. Print and Preview are only enabled
// and disabled, which any window allows.
const RequiredControl kRequired[] = {
    {"MAIN_DIALOG", "XRCID_FILENAME", "wxTextCtrl"},
    {"MAIN_DIALOG", "XRCID_PRINT", nullptr},
    {"MAIN_DIALOG", "XRCID_PREVIEW", nullptr},
    {"MAIN_DIALOG", "XRCID_N_TABS", "wxSpinCtrl"},
    {"MAIN_DIALOG", "XRCID_LINE_NUMBERS", "wxCheckBox"},
    {"MAIN_DIALOG", "XRCID_BORDER", "wxCheckBox"},
    {"MAIN_DIALOG", "XRCID_HEADER", "wxCheckBox"},
    {"MAIN_DIALOG", "XRCID_FOOTER", "wxCheckBox"},
    {"PREFS_DIALOG", "XRCID_RB_LINE_WRAP", "wxRadioBox"},
    {"PREFS_DIALOG", "XRCID_N_DIGITS", "wxSpinCtrl"},
    {"PREFS_DIALOG", "XRCID_CURRENT_FONT", "wxTextCtrl"},
};

// The object named `name` anywhere below `node`.
const wxXmlNode* FindObject(const wxXmlNode* node, const wxString& name)
{
    // Depth first, in document order: the first match wins, and a later object of the same name is
    // not looked at. The descent is needed because controls usually sit inside sizers, which are
    // objects themselves.
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "object" && child->GetAttribute("name") == name)
            return child;
        if (const wxXmlNode* found = FindObject(child, name))
            return found;
    }
    return nullptr;
}

wxString Kind(const RequiredControl& control)
{
    return control.xrcClass != nullptr ? wxString(control.xrcClass) : wxString("control");
}

} // namespace

wxString DescribeMissingControl(const wxXmlResource& resources, const wxString& fileName)
{
    if (resources.GetResourceNode("MAIN_DIALOG") == nullptr)
        return wxString();
    for (const RequiredControl& control : kRequired) {
        const wxXmlNode* dialog = resources.GetResourceNode(control.dialog);
        if (dialog == nullptr)
            return wxString::Format("The resource file %s has no dialog %s.", fileName,
                                    control.dialog);
        const wxXmlNode* object = FindObject(dialog, control.name);
        // The class is compared to the letter: a wxTextCtrl called XRCID_N_TABS gives "has no
        // wxSpinCtrl named XRCID_N_TABS in MAIN_DIALOG".
        if (object == nullptr || (control.xrcClass != nullptr &&
                                  object->GetAttribute("class") != control.xrcClass))
            return wxString::Format("The resource file %s has no %s named %s in %s.", fileName,
                                    Kind(control), control.name, control.dialog);
    }
    return wxString();
}
