// What the print engine needs from the rest of the program before it lays
// out a page: page fonts without ligatures, and the settings table as the
// reader of its settings.
#pragma once

// Readies the engine. Call it once at start, before the toolkit loads any
// font.
void InstallEngineInputs();
