#include "platform/print_dialog_settings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtk/gtk.h>
#include <strings.h>

#include "platform/unique_handle.h"

namespace {

constexpr char kCupsPrefix[] = "cups-";
constexpr std::size_t kCupsPrefixLength = sizeof kCupsPrefix - 1;

// Options the program decides on its own: it makes the copies, picks and
// orders the sheets, lays out its pages per sheet and prints on Letter
// paper. Passing them on would apply them a second time (odd sheets of the
// odd sheets) or change the page the program drew.
const char* const kProgramsOwn[] = {
    "copies", "Collate", "multiple-document-handling", "OutputOrder", "output-order",
    "page-set", "page-ranges", "number-up", "number-up-layout", "scaling", "fit-to-page",
    "PageSize", "PageRegion", "media", "media-col", "orientation-requested", "landscape",
};

bool IsProgramsOwn(const char* name)
{
    return std::any_of(std::begin(kProgramsOwn), std::end(kProgramsOwn),
                       [name](const char* own) { return strcasecmp(own, name) == 0; });
}

bool Has(GtkPrintSettings* settings, const char* key)
{
    return gtk_print_settings_has_key(settings, key);
}

// The printer options the dialog kept as `cups-NAME` settings.
void AddPrinterOptions(GtkPrintSettings* settings, JobOptionList& options)
{
    gtk_print_settings_foreach(
        settings,
        [](const gchar* key, const gchar* value, gpointer data) {
            if (key == nullptr || value == nullptr || *value == '\0' ||
                std::strncmp(key, kCupsPrefix, kCupsPrefixLength) != 0)
                return;
            const char* name = key + kCupsPrefixLength;
            // GTK marks an option it wants left out with this value.
            if (*name == '\0' || std::strcmp(value, "gtk-ignore-value") == 0 ||
                IsProgramsOwn(name))
                return;
            static_cast<JobOptionList*>(data)->emplace_back(name, value);
        },
        &options);
}

// A general setting and the job attribute that says the same, unless one of
// the printer options `covered` (PPD keyword or IPP name) already does.
// Two-sided goes as `sides` beside a PPD's Duplex as well: GTK derives both
// from the one choice, and `sides` is what the job reports to whoever asks.
struct GeneralSetting {
    const char* key;
    const char* attribute;
    const char* covered[2];
    const char* (*value)(const char* general);
};

const char* SidesOf(const char* duplex)
{
    if (std::strcmp(duplex, "horizontal") == 0)
        return "two-sided-long-edge";
    if (std::strcmp(duplex, "vertical") == 0)
        return "two-sided-short-edge";
    if (std::strcmp(duplex, "simplex") == 0)
        return "one-sided";
    return nullptr;
}

const char* ColourModeOf(const char* useColor)
{
    return std::strcmp(useColor, "true") == 0 ? "color" : "monochrome";
}

const char* QualityOf(const char* quality)
{
    if (std::strcmp(quality, "draft") == 0 || std::strcmp(quality, "low") == 0)
        return "3";
    if (std::strcmp(quality, "normal") == 0)
        return "4";
    if (std::strcmp(quality, "high") == 0)
        return "5";
    return nullptr;
}

// GTK names trays by position; IPP names them from the top.
const char* TrayOf(const char* tray)
{
    if (std::strcmp(tray, "upper") == 0)
        return "top";
    if (std::strcmp(tray, "lower") == 0)
        return "bottom";
    return tray;
}

const char* Same(const char* value)
{
    return value;
}

const GeneralSetting kGeneralSettings[] = {
    {GTK_PRINT_SETTINGS_DUPLEX, "sides", {"sides", nullptr}, SidesOf},
    {GTK_PRINT_SETTINGS_USE_COLOR, "print-color-mode", {"ColorModel", "print-color-mode"},
     ColourModeOf},
    {GTK_PRINT_SETTINGS_QUALITY, "print-quality", {"OutputMode", "print-quality"}, QualityOf},
    {GTK_PRINT_SETTINGS_DEFAULT_SOURCE, "media-source", {"InputSlot", "media-source"}, TrayOf},
    {GTK_PRINT_SETTINGS_OUTPUT_BIN, "output-bin", {"OutputBin", "output-bin"}, TrayOf},
    {GTK_PRINT_SETTINGS_MEDIA_TYPE, "media-type", {"MediaType", "media-type"}, Same},
};

void AddGeneralSettings(GtkPrintSettings* settings, JobOptionList& options)
{
    for (const GeneralSetting& general : kGeneralSettings) {
        const char* value = gtk_print_settings_get(settings, general.key);
        if (value == nullptr || *value == '\0')
            continue;
        const bool covered = std::any_of(
            std::begin(general.covered), std::end(general.covered), [settings](const char* name) {
                return name != nullptr && Has(settings, (std::string(kCupsPrefix) + name).c_str());
            });
        const char* attribute = general.value(value);
        if (!covered && attribute != nullptr)
            options.emplace_back(general.attribute, attribute);
    }
}

std::vector<PageSpan> RangesOf(GtkPrintSettings* settings)
{
    std::vector<PageSpan> spans;
    if (gtk_print_settings_get_print_pages(settings) != GTK_PRINT_PAGES_RANGES)
        return spans;
    gint count = 0;
    Owned<GtkPageRange, g_free> ranges(
        gtk_print_settings_get_page_ranges(settings, &count));
    for (gint i = 0; ranges && i < count; ++i) {
        // GTK counts pages from 0; a range typed backwards is the same pages.
        const int a = ranges.get()[i].start + 1, b = ranges.get()[i].end + 1;
        spans.push_back({std::min(a, b), std::max(a, b)});
    }
    return spans;
}

SheetSet SheetSetOf(GtkPrintSettings* settings)
{
    switch (gtk_print_settings_get_page_set(settings)) {
    case GTK_PAGE_SET_ODD: return SheetSet::Odd;
    case GTK_PAGE_SET_EVEN: return SheetSet::Even;
    default: return SheetSet::All;
    }
}

} // namespace

JobOptionList JobOptionsFromSettings(GtkPrintSettings* settings)
{
    JobOptionList options;
    if (settings == nullptr)
        return options;
    AddPrinterOptions(settings, options);
    AddGeneralSettings(settings, options);
    return options;
}

PrintChoices ChoicesFromSettings(GtkPrintSettings* settings)
{
    PrintChoices choices;
    if (settings == nullptr)
        return choices;
    choices.ranges = RangesOf(settings);
    choices.sheetSet = SheetSetOf(settings);
    choices.reverse = gtk_print_settings_get_reverse(settings);
    choices.jobOptions = JobOptionsFromSettings(settings);
    return choices;
}
