// Process-wide font configuration that printing relies on.
#pragma once

#include <string>

// Adds a fontconfig rule to this process that turns off every ligature
// (standard, contextual, discretionary), so that a row of n characters in a
// fixed-pitch font is n cells wide. Must run before the first font is
// loaded; later calls do nothing. Returns false when the rule could not be
// added.
bool DisableFontLigatures();

// The family of the font that fontconfig draws the face `face` in (the
// face itself, or the family an alias such as Courier stands for); empty
// when fontconfig knows no such face and would fall back on its default.
std::string InstalledFontFamily(const std::string& face);

// The family that draws fontconfig's fixed-pitch alias, "monospace".
std::string FixedPitchFontFamily();
