// The one-sheet test of a manual duplex: "1: this edge first" on the
// front, "2" on the back, printed as a manual duplex with the stored
// settings, so that a user sees once whether the back comes out behind its
// front and the right way up, and which setting to change if not.
#pragma once

#include "jobs/print_passes.h"

class wxPrintData;
class wxWindow;

// The texts of the two sides.
extern const char* const DUPLEX_TEST_FRONT;
extern const char* const DUPLEX_TEST_BACK;

// Prints the test sheet on the printer of `data`: the front as one job,
// the question of the second pass over `parent`, then the back (turned
// when `sides` turns the backs) as a second job. Tells the user when it
// could not print. True when both sides were sent.
bool PrintDuplexTestSheet(wxWindow* parent, const wxPrintData& data, const SidesChoice& sides);
