// The treatments of lines wider than the text, the values of
// LINE_WRAP/LineWrap (the settings table stores them as plain numbers).
#pragma once

enum { WRAP_CUT = 0, WRAP_CHARACTER = 1, WRAP_WORD = 2 };
