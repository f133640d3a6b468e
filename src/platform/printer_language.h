// What a CUPS queue's printer is given: PDF, or PostScript of a language
// level, as the queue's PPD tells it.
//
// A queue with a PPD runs the document through the filters that the PPD
// names, from the format they start at to the printer's own. One that
// starts at PDF takes PDF. A PostScript printer's PPD names no filter, or
// only filters that start at PostScript: a PDF sent there is turned into
// PostScript through Ghostscript, slowly and not always as text, so it is
// given PostScript instead. A raw queue (no PPD) passes the document on
// as it is and gets PDF, as does a PPD whose filters start at neither (a
// raster driver, which the server feeds from PDF).
#pragma once

#include <string>

struct PrinterLanguage {
    bool postScript = false;  // else PDF
    int level = 3;            // the PostScript language level, 2 or 3
};

// The language of a printer whose PPD is `ppd` (the whole file's text); an
// empty text stands for a queue without a PPD.
PrinterLanguage PrinterLanguageOfPpd(const std::string& ppd);
