// The printable area of a sheet on a CUPS queue: the margins the queue
// reports for the job's paper (its media's margins, or its PPD's imageable
// area). A queue that reports none, and a file, print on the whole sheet.
#pragma once

#include "platform/page_metrics.h"

class wxPrintData;

// The sheet of `data` with the printable area of its destination: its queue
// (the default queue for an empty name), or the whole sheet when it prints
// to a file or the queue cannot be asked.
PageMetrics PrintableMetricsFor(const wxPrintData& data);
