// What the print engine takes from the rest of the program before it lays
// out a page: the measure of its page fonts, the same on every display and
// without one (Pango at the layout's resolution), and the reader of the
// settings table.
#pragma once

// Installs both. Call it once at start, before the first page is laid out.
void InstallEngineInputs();
