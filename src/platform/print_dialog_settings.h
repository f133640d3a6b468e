// Reads what GTK's print dialog chose from its GtkPrintSettings: the page
// ranges, odd or even sheets, reverse order, and the printer options that
// become options of the CUPS job.
#pragma once

#include "platform/print_choices.h"

typedef struct _GtkPrintSettings GtkPrintSettings;

// Every choice of `settings` that the program honours itself or hands on.
PrintChoices ChoicesFromSettings(GtkPrintSettings* settings);

// The CUPS job options `settings` asks for: each `cups-NAME` setting as the
// option NAME (GTK's CUPS backend keeps every printer option so), and the
// dialog's general two-sided, paper source, colour, quality, output bin and
// paper type settings as the matching job attributes where no printer
// option already says it (two-sided always goes as `sides` too). Left out
// are the options the program decides itself: copies, collation, order,
// page set, ranges, pages per side, scaling and the paper.
JobOptionList JobOptionsFromSettings(GtkPrintSettings* settings);
