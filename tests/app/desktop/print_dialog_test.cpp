// GTK's own print dialog under a window manager, driven by real clicks and
// keys: on a queue whose printer has a duplexer and a colour model choice,
// Two-sided (long edge), grey and the pages "1-2, 10" are chosen as a user
// chooses them, and the job the queue receives carries those options and
// exactly those three pages. Pages per side and scale are not offered; odd
// or even sheets and reverse order are. Another printer chosen there, and
// the change confirmed, is the printer the main window shows afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VELLOR_LEAK_CHECKED 1
#endif
#endif
#include <gtk/gtkunixprint.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "jobs/commands/commands_test_support.h"
#include "app/desktop/desktop_test_support.h"
#include "platform/print_dialog.h"
#include "support/desktop/x_window_state.h"

using namespace commands_test;
using desktop::When;

namespace {

// The first widget under `root` (itself included) that `matches`.
GtkWidget* Find(GtkWidget* root, const std::function<bool(GtkWidget*)>& matches)
{
    if (matches(root))
        return root;
    if (!GTK_IS_CONTAINER(root))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    GtkWidget* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
        found = Find(GTK_WIDGET(child->data), matches);
    g_list_free(children);
    return found;
}

// A widget of the dialog by the name its template gives it.
GtkWidget* Named(GtkWidget* root, const char* name)
{
    return Find(root, [name](GtkWidget* widget) {
        const char* own = GTK_IS_BUILDABLE(widget) ? gtk_buildable_get_name(GTK_BUILDABLE(widget))
                                                   : nullptr;
        return own != nullptr && std::string(own) == name;
    });
}

// A label the user can see with this text (mnemonics left out).
GtkWidget* VisibleLabel(GtkWidget* root, const std::string& text)
{
    return Find(root, [&text](GtkWidget* widget) {
        return GTK_IS_LABEL(widget) && gtk_widget_is_visible(widget) &&
               text == gtk_label_get_text(GTK_LABEL(widget));
    });
}

// The mapped toplevel window of GTK that `matches`, or null.
GtkWidget* ShownTopLevel(const std::function<bool(GtkWidget*)>& matches)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* w = windows; w != nullptr && found == nullptr; w = w->next)
        if (gtk_widget_get_mapped(GTK_WIDGET(w->data)) && matches(GTK_WIDGET(w->data)))
            found = GTK_WIDGET(w->data);
    g_list_free(windows);
    return found;
}

GtkWidget* ShownPrintDialog()
{
    return ShownTopLevel([](GtkWidget* w) { return GTK_IS_PRINT_UNIX_DIALOG(w); });
}

void ClickAt(const wxPoint& point)
{
    wxUIActionSimulator sim;
    sim.MouseMove(point);
    sim.MouseClick();
}

void Click(GtkWidget* widget)
{
    ClickAt(desktop::ScreenCentre(widget));
}

// The row of the printer list that names `printer`, or an invalid path.
GtkTreePath* PrinterRow(GtkTreeView* list, const char* printer)
{
    GtkTreeModel* model = gtk_tree_view_get_model(list);
    GtkTreeIter row;
    for (bool more = gtk_tree_model_get_iter_first(model, &row); more;
         more = gtk_tree_model_iter_next(model, &row)) {
        gchar* name = nullptr;
        gtk_tree_model_get(model, &row, 1, &name, -1); // the name column
        const bool same = name != nullptr && std::string(name) == printer;
        g_free(name);
        if (same)
            return gtk_tree_model_get_path(model, &row);
    }
    return nullptr;
}

std::string SelectedPrinter(GtkWidget* dialog)
{
    GtkPrinter* printer =
        gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
    return printer != nullptr ? gtk_printer_get_name(printer) : "";
}

// Selects `printer` with a click on its row, once the list shows it.
void ChoosePrinter(GtkWidget* dialog, const char* printer)
{
    auto* list = GTK_TREE_VIEW(Named(dialog, "printer_treeview"));
    ASSERT_NE(list, nullptr);
    GtkTreePath* path = nullptr;
    desktop::PumpUntil([&] { return (path = PrinterRow(list, printer)) != nullptr; }, 20000);
    ASSERT_NE(path, nullptr) << printer << " never appeared in the dialog";
    gtk_tree_view_scroll_to_cell(list, path, nullptr, FALSE, 0, 0);
    desktop::Pump(200);
    GdkRectangle cell;
    gtk_tree_view_get_cell_area(list, path, gtk_tree_view_get_column(list, 1), &cell);
    gtk_tree_path_free(path);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_tree_view_get_bin_window(list), &x, &y);
    ClickAt(wxPoint(x + cell.x + cell.width / 2, y + cell.y + cell.height / 2));
    EXPECT_TRUE(desktop::PumpUntil([&] { return SelectedPrinter(dialog) == printer; }, 5000));
}

// Brings the dialog's tab titled `title` to the front with a click on it.
void OpenTab(GtkWidget* dialog, const char* title)
{
    auto* notebook = GTK_NOTEBOOK(Named(dialog, "notebook"));
    ASSERT_NE(notebook, nullptr);
    for (int page = 0; page < gtk_notebook_get_n_pages(notebook); ++page) {
        GtkWidget* tab =
            gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, page));
        if (!GTK_IS_LABEL(tab) || std::string(gtk_label_get_text(GTK_LABEL(tab))) != title)
            continue;
        ASSERT_TRUE(gtk_widget_is_visible(tab)) << "no tab " << title;
        Click(tab);
        ASSERT_TRUE(desktop::PumpUntil(
            [&] { return gtk_notebook_get_current_page(notebook) == page; }, 5000))
            << "the tab " << title << " did not open";
        desktop::Pump(100);
        return;
    }
    FAIL() << "no tab " << title;
}

// The values of a printer option's combo box (its second column holds the
// printer's own name of each choice, the first what the dialog shows).
std::vector<std::string> Entries(GtkComboBox* combo)
{
    std::vector<std::string> entries;
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    if (model == nullptr || gtk_tree_model_get_n_columns(model) < 2 ||
        gtk_tree_model_get_column_type(model, 1) != G_TYPE_STRING)
        return entries;
    GtkTreeIter row;
    for (bool more = gtk_tree_model_get_iter_first(model, &row); more;
         more = gtk_tree_model_iter_next(model, &row)) {
        gchar* text = nullptr;
        gtk_tree_model_get(model, &row, 1, &text, -1);
        entries.push_back(text != nullptr ? text : "");
        g_free(text);
    }
    return entries;
}

// The combo box under `root` that offers the choice `entry`.
GtkComboBox* ComboOffering(GtkWidget* root, const std::string& entry)
{
    GtkWidget* combo = Find(root, [&entry](GtkWidget* widget) {
        if (!GTK_IS_COMBO_BOX(widget))
            return false;
        for (const std::string& e : Entries(GTK_COMBO_BOX(widget)))
            if (e == entry)
                return true;
        return false;
    });
    return combo != nullptr ? GTK_COMBO_BOX(combo) : nullptr;
}

// The menu a combo box pops up, once it is on the screen.
GtkWidget* ShownPopupMenu()
{
    GtkWidget* window = ShownTopLevel([](GtkWidget* w) {
        return gtk_window_get_window_type(GTK_WINDOW(w)) == GTK_WINDOW_POPUP &&
               GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(w)));
    });
    return window != nullptr ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
}

// Picks `entry` as a user does: a click opens the combo box's menu, a click
// on the entry chooses it.
void Pick(GtkComboBox* combo, const std::string& entry)
{
    ASSERT_NE(combo, nullptr) << "nothing offers " << entry;
    ASSERT_TRUE(gtk_widget_is_sensitive(GTK_WIDGET(combo))) << entry << " is not offered";
    const std::vector<std::string> entries = Entries(combo);
    const auto at = std::find(entries.begin(), entries.end(), entry) - entries.begin();
    Click(GTK_WIDGET(combo));
    GtkWidget* menu = nullptr;
    ASSERT_TRUE(desktop::PumpUntil([&] { return (menu = ShownPopupMenu()) != nullptr; }, 5000))
        << "the menu of " << entry << " did not open";
    desktop::Pump(300); // the menu finds its place under the pointer
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkWidget* item = GTK_WIDGET(g_list_nth_data(items, guint(at)));
    g_list_free(items);
    ASSERT_NE(item, nullptr);
    Click(item);
    EXPECT_TRUE(
        desktop::PumpUntil([&] { return gtk_combo_box_get_active(combo) == int(at); }, 5000))
        << entry << " was not chosen";
    desktop::PumpUntil([] { return ShownPopupMenu() == nullptr; }, 5000);
}

// Types the pages to print into the range entry, after a click on "Pages:".
void ChoosePages(GtkWidget* dialog, const char* pages)
{
    GtkWidget* radio = Named(dialog, "page_range_radio");
    GtkWidget* entry = Named(dialog, "page_range_entry");
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(entry, nullptr);
    Click(radio);
    ASSERT_TRUE(desktop::PumpUntil([&] { return gtk_widget_is_sensitive(entry); }, 5000));
    Click(entry);
    ASSERT_TRUE(desktop::PumpUntil([&] { return gtk_widget_has_focus(entry); }, 5000));
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    sim.Text(pages);
    EXPECT_TRUE(desktop::PumpUntil(
        [&] { return std::string(gtk_entry_get_text(GTK_ENTRY(entry))) == pages; }, 5000))
        << "the range reads " << gtk_entry_get_text(GTK_ENTRY(entry));
}

// GTK's CUPS print backend keeps copies of the queues' attributes that it
// never frees (g_strdupv in libprintbackend-cups while it lists them). glib
// has no frame pointers, so the leak checker's stacks end in g_malloc and
// cannot name the library to suppress: what the real dialog allocates while
// it runs is left out of the leak check.
template <typename Run>
int RunUncheckedForLeaks(const Run& run)
{
#ifdef VELLOR_LEAK_CHECKED
    __lsan::ScopedDisabler unchecked;
#endif
    return run();
}

// A dialog that the drive did not answer (a step failed) is cancelled, so
// that the test goes on to report it.
void DriveOrCancel(GtkWidget* dialog, const std::function<void(GtkWidget*)>& drive)
{
    bool answered = false;
    const gulong handler = g_signal_connect(
        dialog, "response",
        G_CALLBACK(+[](GtkDialog*, gint, gpointer flag) { *static_cast<bool*>(flag) = true; }),
        &answered);
    drive(dialog);
    if (!desktop::PumpUntil([&answered] { return answered; }, 5000)) {
        ADD_FAILURE() << "the dialog was not answered";
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    }
    g_signal_handler_disconnect(dialog, handler);
}

// Runs GTK's real dialog of `dialog`, and lets `drive` work it from a timer
// once it is on the screen.
int RunDriven(SystemPrintDialog* dialog, const std::function<void(GtkWidget*)>& drive)
{
    When driver([] { return ShownPrintDialog() != nullptr; },
                [drive] { DriveOrCancel(ShownPrintDialog(), drive); });
    const int answer = RunUncheckedForLeaks([dialog] { return dialog->RunGtkDialog(); });
    EXPECT_TRUE(driver.Done()) << "the dialog was never driven";
    return answer;
}

// Runs GTK's real dialog where the program shows it, and lets `drive` work
// it from a timer once it is on the screen.
class RunRealPrintDialog
    : public wxExpectModalBase<SystemPrintDialog, RunRealPrintDialog> {
public:
    explicit RunRealPrintDialog(std::function<void(GtkWidget*)> drive)
        : m_drive(std::move(drive))
    {
    }

protected:
    int OnInvoked(SystemPrintDialog* dialog) const override { return RunDriven(dialog, m_drive); }

private:
    std::function<void(GtkWidget*)> m_drive;
};

// While it lives, each print dialog the program shows is GTK's real one,
// worked by `drive`, and every other dialog comes up for real.
class RealDialogs : public wxModalDialogHook {
public:
    explicit RealDialogs(std::function<void(GtkWidget*)> drive) : m_drive(std::move(drive))
    {
        Register();
    }
    ~RealDialogs() override { Unregister(); }
    int PrintDialogs() const { return m_printDialogs; }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* print = dynamic_cast<SystemPrintDialog*>(dialog);
        if (print == nullptr)
            return wxID_NONE;
        ++m_printDialogs;
        return RunDriven(print, m_drive);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(GtkWidget*)> m_drive;
    int m_printDialogs = 0;
};

class RealPrintDialog : public ProgramOnPrivateCups {};

} // namespace

TEST_F(RealPrintDialog, TwoSidedGreyAndThreePagesReachTheQueue)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    // Pages counted for the queue the dialog opens on, so that no question
    // about a changed printer comes.
    g_printData->SetPrinterName("TwoSided");
    const wxString file = ChooseFile(NumberedText(1200), "two-sided.txt");
    const wxString out = private_cups::Root() + "/out-two-sided";
    const auto before = private_cups::FilesIn(out, "job-*.pdf");

    bool printed = false;
    std::vector<PageRecord> records; // the pages counted, while they are there
    const RunRealPrintDialog run([&printed, &records](GtkWidget* dialog) {
        records = PageRecords();
        if (SelectedPrinter(dialog) != "TwoSided")
            ChoosePrinter(dialog, "TwoSided");
        // The printer's options come a moment after the printer.
        GtkWidget* duplex = Named(dialog, "duplex");
        ASSERT_NE(duplex, nullptr);
        EXPECT_TRUE(desktop::PumpUntil(
            [&] { return ComboOffering(duplex, "DuplexNoTumble") != nullptr; }, 20000))
            << "the printer's two-sided choice never came";
        ChoosePages(dialog, "1-2, 10");

        OpenTab(dialog, "Page Setup");
        EXPECT_EQ(VisibleLabel(dialog, "Pages per side:"), nullptr) << "pages per side offered";
        EXPECT_EQ(VisibleLabel(dialog, "Page ordering:"), nullptr) << "page ordering offered";
        EXPECT_EQ(VisibleLabel(dialog, "Scale:"), nullptr) << "scale offered";
        EXPECT_FALSE(gtk_widget_is_visible(Named(dialog, "pages_per_sheet")));
        EXPECT_FALSE(gtk_widget_is_visible(Named(dialog, "scale_spin")));
        // Odd or even sheets and reverse order are offered: Vellor honours them.
        EXPECT_TRUE(gtk_widget_is_sensitive(Named(dialog, "page_set_combo")));
        EXPECT_TRUE(gtk_widget_is_sensitive(Named(dialog, "reverse_check")));
        Pick(ComboOffering(duplex, "DuplexNoTumble"), "DuplexNoTumble");

        OpenTab(dialog, "Color");
        Pick(ComboOffering(Named(dialog, "color_table"), "Gray"), "Gray");

        Click(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK));
        printed = true;
    });
    wxTEST_DIALOG(Print(), run);
    ASSERT_TRUE(printed);
    ASSERT_GE(records.size(), 10u);

    const auto jobs = private_cups::WaitForNewFiles(out, "job-*.pdf", before, 1);
    ASSERT_EQ(jobs.size(), 1u) << "the queue received no job";
    wxString optionsFile = *jobs.begin();
    optionsFile.replace(optionsFile.size() - 3, 3, "opts");
    std::string options = " " + private_cups::ReadAll(optionsFile);
    std::replace(options.begin(), options.end(), '\n', ' ');
    for (const char* chosen : {" sides=two-sided-long-edge ", " Duplex=DuplexNoTumble ",
                               " ColorModel=Gray "})
        EXPECT_NE(options.find(chosen), std::string::npos) << chosen << " not in" << options;

    // What the program spooled, and what reached the printer.
    for (const wxString& pdf : {KeptDocument(1), *jobs.begin()}) {
        EXPECT_EQ(private_cups::PdfInfo(pdf, "Pages"), "3") << pdf;
        const int shown[] = {1, 2, 10};
        for (int sheet = 1; sheet <= 3; ++sheet) {
            const std::string text = private_cups::PdfText(pdf, sheet);
            const PageRecord& page = records[std::size_t(shown[sheet - 1] - 1)];
            EXPECT_NE(text.find(LineWord(page.firstLine)), std::string::npos)
                << "sheet " << sheet << " of " << pdf << " is not page " << shown[sheet - 1];
            EXPECT_EQ(text.find(LineWord(records[2].firstLine)), std::string::npos)
                << "page 3 printed on sheet " << sheet << " of " << pdf;
        }
    }
    EXPECT_FALSE(wxFileExists(KeptDocument(2))) << "more than one document";
}

// Pages counted for Keep, the printer the main window shows; Margins chosen
// with a click in GTK's dialog, and Yes clicked in the question about the
// change: the job goes to Margins, and the main window shows Margins, the
// printer the next Print counts for and opens the dialog on, asking
// nothing.
TEST_F(RealPrintDialog, ThePrinterChosenInTheDialogIsTheOneTheMainWindowShows)
{
    m_refuser.reset(); // the boxes come up for real, and real clicks answer them
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    const wxString file = ChooseFile(NumberedText(300), "shown-printer.txt");
    auto* choice = dynamic_cast<wxChoice*>(MainDialog().FindWindow(XRCID("XRCID_SEL_PRINTER")));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetStringSelection(), "Keep");

    std::vector<std::string> boxes;
    const desktop::MessageBoxWatch watch(
        [&boxes](GtkWidget* box) { boxes.push_back(desktop::MessageBoxText(box)); });
    int opened = 0;
    std::string openedOn; // the printer the second dialog selects on its own
    const RealDialogs dialogs([&opened, &openedOn](GtkWidget* dialog) {
        if (++opened == 1) {
            ChoosePrinter(dialog, "Margins");
            Click(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK));
            return;
        }
        desktop::PumpUntil([dialog] { return !SelectedPrinter(dialog).empty(); }, 20000);
        openedOn = SelectedPrinter(dialog);
        Click(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL));
    });

    Print();
    EXPECT_EQ(dialogs.PrintDialogs(), 1);
    ASSERT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().rfind("You changed the printer!", 0), 0u) << boxes.front();
    EXPECT_EQ(JobsTitledFor("Margins", file), 1) << "the job went to Margins";
    EXPECT_EQ(JobsTitledFor("Keep", file), 0);
    EXPECT_EQ(choice->GetStringSelection(), "Margins") << "the main window shows another printer";
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Margins") << "the printer the file keeps";

    // The second dialog opens on Margins and is cancelled: no question
    // comes before it, only the cancellation's message after.
    Print();
    EXPECT_EQ(dialogs.PrintDialogs(), 2);
    EXPECT_EQ(openedOn, "Margins");
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes.back(), "You cancelled printing");
}
