// Process-wide font configuration that printing relies on.
#pragma once

// Adds a fontconfig rule to this process that turns off every ligature
// (standard, contextual, discretionary), so that a row of n characters in a
// fixed-pitch font is n cells wide. Must run before the first font is
// loaded; later calls do nothing. Returns false when the rule could not be
// added.
bool DisableFontLigatures();
