#include "platform/print_dialog.h"

#include <algorithm>
#include <cstring>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/intl.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include "platform/print_dialog_settings.h"
#include "platform/unique_handle.h"

namespace {

using SettingsPtr = Owned<GtkPrintSettings, g_object_unref>;
using PageSetupPtr = Owned<GtkPageSetup, g_object_unref>;
using PaperSizePtr = Owned<GtkPaperSize, gtk_paper_size_free>;
using WidgetPtr = Owned<GtkWidget, gtk_widget_destroy>;

GtkWindow* TopLevelGtkWindow(wxWindow* window)
{
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    return top && top->m_widget ? GTK_WINDOW(top->m_widget) : nullptr;
}

// The printer, copies and page range to start from. A range without pages
// chosen (from page 0) starts at the first page.
SettingsPtr SettingsFrom(wxPrintDialogData& data)
{
    SettingsPtr settings(gtk_print_settings_new());
    const wxString printer = data.GetPrintData().GetPrinterName();
    if (!printer.empty())
        gtk_print_settings_set_printer(settings.get(), printer.utf8_str());
    gtk_print_settings_set_n_copies(settings.get(), std::max(1, data.GetNoCopies()));
    gtk_print_settings_set_collate(settings.get(), data.GetCollate());
    if (data.GetAllPages() || data.GetToPage() < 1) {
        gtk_print_settings_set_print_pages(settings.get(), GTK_PRINT_PAGES_ALL);
    } else {
        const int from = std::max({data.GetFromPage(), data.GetMinPage(), 1});
        GtkPageRange range = {from - 1, std::max(from, data.GetToPage()) - 1};
        gtk_print_settings_set_print_pages(settings.get(), GTK_PRINT_PAGES_RANGES);
        gtk_print_settings_set_page_ranges(settings.get(), &range, 1);
    }
    return settings;
}

// The program prints on Letter paper, in the orientation its layout chose.
PageSetupPtr PageSetupFrom(const wxPrintData& data)
{
    PageSetupPtr setup(gtk_page_setup_new());
    const PaperSizePtr letter(gtk_paper_size_new(GTK_PAPER_NAME_LETTER));
    gtk_page_setup_set_paper_size(setup.get(), letter.get());
    gtk_page_setup_set_orientation(setup.get(), data.GetOrientation() == wxLANDSCAPE
                                                    ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                    : GTK_PAGE_ORIENTATION_PORTRAIT);
    return setup;
}

// The chosen printer: a CUPS queue by name, or a file for "Print to File".
void ReadPrinter(GtkPrintUnixDialog* dialog, GtkPrintSettings* settings,
                 wxPrintData& data)
{
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
    if (printer == nullptr)
        return;
    data.SetPrinterName(wxString::FromUTF8(gtk_printer_get_name(printer)));
    const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
    if (gtk_printer_is_virtual(printer) && uri != nullptr) {
        Owned<gchar, g_free> path(g_filename_from_uri(uri, nullptr, nullptr));
        data.SetPrintMode(wxPRINT_MODE_FILE);
        data.SetFilename(path ? wxString(path.get(), wxConvFile) : wxString());
    } else {
        data.SetPrintMode(wxPRINT_MODE_PRINTER);
        data.SetFilename(wxString());
    }
}

// Copies and range. The range spans every range chosen, from the first
// page of the first to the last page of the last; the ranges themselves
// are in `ranges`.
void ReadCopiesAndRange(GtkPrintSettings* settings, const std::vector<PageSpan>& ranges,
                        wxPrintDialogData& data)
{
    data.SetNoCopies(std::max(1, gtk_print_settings_get_n_copies(settings)));
    data.SetCollate(gtk_print_settings_get_collate(settings));
    if (ranges.empty()) {
        data.SetAllPages(true);
        data.SetFromPage(data.GetMinPage());
        data.SetToPage(data.GetMaxPage());
        return;
    }
    int first = ranges.front().from, last = ranges.front().to;
    for (const PageSpan& span : ranges) {
        first = std::min(first, span.from);
        last = std::max(last, span.to);
    }
    data.SetAllPages(false);
    data.SetFromPage(first);
    data.SetToPage(last);
}

// The dialog's own widgets, by the names its template gives them.
GtkWidget* FindNamed(GtkWidget* root, const char* name)
{
    if (GTK_IS_BUILDABLE(root)) {
        const char* own = gtk_buildable_get_name(GTK_BUILDABLE(root));
        if (own != nullptr && std::strcmp(own, name) == 0)
            return root;
    }
    if (!GTK_IS_CONTAINER(root))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    GtkWidget* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
        found = FindNamed(GTK_WIDGET(child->data), name);
    g_list_free(children);
    return found;
}

// Hides every label whose mnemonic names `target`: the caption of its row.
void HideCaptionsOf(GtkWidget* root, GtkWidget* target)
{
    if (GTK_IS_LABEL(root) && gtk_label_get_mnemonic_widget(GTK_LABEL(root)) == target)
        gtk_widget_hide(root);
    if (!GTK_IS_CONTAINER(root))
        return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    for (GList* child = children; child != nullptr; child = child->next)
        HideCaptionsOf(GTK_WIDGET(child->data), target);
    g_list_free(children);
}

// The program lays out its own pages per sheet and draws them at their own
// size: GTK's pages per side, their order and its scale would be offered
// for nothing (a printer's capabilities make GTK offer them whatever the
// program says it can do), so the dialog does not show them.
void HideLayoutChoices(GtkWidget* dialog)
{
    for (const char* name : {"pages_per_sheet", "number_up_layout", "scale_spin"}) {
        GtkWidget* widget = FindNamed(dialog, name);
        if (widget == nullptr)
            continue;
        HideCaptionsOf(dialog, widget);
        GtkWidget* parent = gtk_widget_get_parent(widget);
        // The scale sits in a box with its "%" sign.
        gtk_widget_hide(parent != nullptr && GTK_IS_BOX(parent) ? parent : widget);
    }
}

} // namespace

SystemPrintDialog::SystemPrintDialog(wxWindow* parent, const wxPrintDialogData& data)
    : m_parentWindow(parent), m_data(data)
{
}

int SystemPrintDialog::ShowModal()
{
    WX_HOOK_MODAL_DIALOG();
    return RunGtkDialog();
}

int SystemPrintDialog::RunGtkDialog()
{
    WidgetPtr widget(gtk_print_unix_dialog_new(_("Print").utf8_str(),
                                               TopLevelGtkWindow(m_parentWindow)));
    GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(widget.get());
    // The program makes the copies, picks the pages and sheets and orders
    // them itself.
    gtk_print_unix_dialog_set_manual_capabilities(
        dialog, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_COPIES |
                                     GTK_PRINT_CAPABILITY_COLLATE |
                                     GTK_PRINT_CAPABILITY_REVERSE |
                                     GTK_PRINT_CAPABILITY_PAGE_SET |
                                     GTK_PRINT_CAPABILITY_GENERATE_PDF));
    HideLayoutChoices(widget.get());
    const SettingsPtr initial = SettingsFrom(m_data);
    gtk_print_unix_dialog_set_settings(dialog, initial.get());
    const PageSetupPtr setup = PageSetupFrom(m_data.GetPrintData());
    gtk_print_unix_dialog_set_page_setup(dialog, setup.get());

    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_hide(widget.get());
    if (response != GTK_RESPONSE_OK)
        return wxID_CANCEL;

    const SettingsPtr chosen(gtk_print_unix_dialog_get_settings(dialog));
    ReadPrinter(dialog, chosen.get(), m_data.GetPrintData());
    m_choices = ChoicesFromSettings(chosen.get());
    if (m_data.GetPrintData().GetPrintMode() == wxPRINT_MODE_FILE)
        m_choices.jobOptions.clear(); // a file has no job
    ReadCopiesAndRange(chosen.get(), m_choices.ranges, m_data);
    return wxID_OK;
}
