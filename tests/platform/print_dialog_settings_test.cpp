// What GTK's print dialog chose, read from its GtkPrintSettings: the printer
// options that become options of the CUPS job (and those the program keeps
// to itself), every page range, odd or even sheets and reverse order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "platform/print_dialog_settings.h"
#include "platform/unique_handle.h"

namespace {

using SettingsPtr = Owned<GtkPrintSettings, g_object_unref>;

using Keys = std::vector<std::pair<const char*, const char*>>;

// Stores the pairs in order, so a key given twice keeps its later value. GTK copies the strings,
// and the returned handle owns the settings object and drops its reference through g_object_unref.
SettingsPtr SettingsWith(const Keys& keys)
{
    SettingsPtr settings(gtk_print_settings_new());
    for (const auto& key : keys)
        gtk_print_settings_set(settings.get(), key.first, key.second);
    return settings;
}

// Takes the list by value and sorts that copy, so two lists can be compared without regard to
// order. Duplicates are kept: an option produced twice still makes the comparison fail.
JobOptionList Sorted(JobOptionList options)
{
    std::sort(options.begin(), options.end());
    return options;
}

} // namespace

// Each row is compared as a whole list, so an option that should have stayed out fails the test
// just as a missing one does.
TEST(JobOptionsFromSettings, EachChoiceBecomesTheJobOptionThatSaysIt)
{
    // Keys starting with "cups-" are expected under their name without the prefix, while GTK's
    // general settings are translated: "duplex" = "vertical" becomes sides=two-sided-short-edge,
    // and "quality" = "high" becomes print-quality=5. A general setting gives way where a printer
    // option already covers it, as "use-color" does beside "cups-ColorModel". The PPD's Duplex is
    // the exception: there "sides" is expected as well.
    static const struct {
        const char* name;
        Keys settings;
        JobOptionList options;
    } cases[] = {
        {"a printer option of the queue's PPD", {{"cups-Duplex", "DuplexNoTumble"}},
         {{"Duplex", "DuplexNoTumble"}}},
        {"PPD two-sided, with the general setting GTK keeps beside it",
         {{"cups-Duplex", "DuplexTumble"}, {"duplex", "vertical"}},
         {{"Duplex", "DuplexTumble"}, {"sides", "two-sided-short-edge"}}},
        {"two-sided, long edge", {{"duplex", "horizontal"}}, {{"sides", "two-sided-long-edge"}}},
        {"one-sided", {{"duplex", "simplex"}}, {{"sides", "one-sided"}}},
        {"an IPP printer's own two-sided choice wins",
         {{"cups-sides", "two-sided-long-edge"}, {"duplex", "vertical"}},
         {{"sides", "two-sided-long-edge"}}},
        {"colour model, paper source, output bin, quality of the PPD",
         {{"cups-ColorModel", "Gray"}, {"use-color", "true"}, {"cups-InputSlot", "Manual"},
          {"default-source", "manual"}, {"cups-OutputBin", "Rear"}, {"output-bin", "rear"},
          {"cups-OutputMode", "Draft"}, {"quality", "draft"}},
         {{"ColorModel", "Gray"}, {"InputSlot", "Manual"}, {"OutputBin", "Rear"},
          {"OutputMode", "Draft"}}},
        {"general colour, source, bin, quality and paper type",
         {{"use-color", "false"}, {"default-source", "upper"}, {"output-bin", "lower"},
          {"quality", "high"}, {"media-type", "transparency"}},
         {{"media-source", "top"}, {"media-type", "transparency"}, {"output-bin", "bottom"},
          {"print-color-mode", "monochrome"}, {"print-quality", "5"}}},
        {"job options of the Job tab",
         {{"cups-job-priority", "80"}, {"cups-job-sheets", "standard,none"},
          {"cups-job-billing", "Dept. 7"}, {"cups-job-hold-until", "indefinite"}},
         {{"job-billing", "Dept. 7"}, {"job-hold-until", "indefinite"},
          {"job-priority", "80"}, {"job-sheets", "standard,none"}}},
        {"what the program does itself stays out",
         {{"cups-copies", "3"}, {"cups-Collate", "True"}, {"cups-OutputOrder", "Reverse"},
          {"cups-page-set", "odd"}, {"cups-number-up", "2"}, {"cups-number-up-layout", "lrtb"},
          {"cups-PageSize", "A4"}, {"cups-media", "A4"}, {"cups-page-ranges", "1-2"},
          {"cups-collate", "true"}, {"n-copies", "3"}, {"reverse", "true"},
          {"number-up", "2"}, {"scale", "50"}, {"page-set", "odd"}},
         {}},
        {"values GTK leaves out, and settings of no job",
         {{"cups-Resolution", "gtk-ignore-value"}, {"cups-Empty", ""},
          {"printer", "TwoSided"}, {"output-uri", "file:///tmp/x.pdf"}},
         {}},
    };
    for (const auto& c : cases) {
        // New settings for each row, so no key of an earlier row can reach a later one.
        const SettingsPtr settings = SettingsWith(c.settings);
        EXPECT_EQ(Sorted(JobOptionsFromSettings(settings.get())), Sorted(c.options)) << c.name;
    }
}

TEST(ChoicesFromSettings, EveryRangeInItsOrderWithSheetsAndOrder)
{
    const SettingsPtr settings = SettingsWith({{"cups-ColorModel", "Gray"}});
    // GTK counts pages from 0 and PageSpan from 1, so {0, 1} is expected as {1, 2}. The backward
    // range {5, 3} must come out ascending, as {4, 6}, and still after page 10, because the ranges
    // keep the order given.
    const GtkPageRange ranges[] = {{0, 1}, {9, 9}, {5, 3}};
    gtk_print_settings_set_print_pages(settings.get(), GTK_PRINT_PAGES_RANGES);
    // GTK takes a non-const pointer but only reads the ranges, which makes the cast harmless. The
    // last argument must match the array's length.
    gtk_print_settings_set_page_ranges(settings.get(), const_cast<GtkPageRange*>(ranges), 3);
    gtk_print_settings_set_page_set(settings.get(), GTK_PAGE_SET_EVEN);
    gtk_print_settings_set_reverse(settings.get(), TRUE);

    const PrintChoices choices = ChoicesFromSettings(settings.get());
    EXPECT_EQ(choices.ranges, (std::vector<PageSpan>{{1, 2}, {10, 10}, {4, 6}}));
    EXPECT_EQ(choices.sheetSet, SheetSet::Even);
    EXPECT_TRUE(choices.reverse);
    // The ranges, the even sheets and the reverse order set above must not turn up here as job
    // options too.
    EXPECT_EQ(choices.jobOptions, (JobOptionList{{"ColorModel", "Gray"}}));
}

// With no ranges set, the empty list stands for all pages. The even set is covered by the test
// above.
TEST(ChoicesFromSettings, AllPagesInOrderByDefault)
{
    static const struct {
        GtkPageSet set;
        SheetSet expected;
    } sets[] = {{GTK_PAGE_SET_ALL, SheetSet::All}, {GTK_PAGE_SET_ODD, SheetSet::Odd}};
    for (const auto& s : sets) {
        const SettingsPtr settings(gtk_print_settings_new());
        // The only key set, so the checks below also show that a page set alone brings no range,
        // reverse order or job option with it.
        gtk_print_settings_set_page_set(settings.get(), s.set);
        const PrintChoices choices = ChoicesFromSettings(settings.get());
        EXPECT_TRUE(choices.ranges.empty());
        EXPECT_EQ(choices.sheetSet, s.expected);
        EXPECT_FALSE(choices.reverse);
        EXPECT_TRUE(choices.jobOptions.empty());
    }
}
