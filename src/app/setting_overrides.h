// The settings a command line names, put into the settings table over what
// the configuration file gave.
#pragma once

#include "app/command_line.h"

// The font size goes to the layout mode in force once the pages per sheet
// are set.
void ApplySettingOverrides(const SettingOverrides& overrides);

// Whether the size the overrides name is not used: the layout mode in force
// prints at a size of its own (four pages per sheet).
bool FontSizeIgnored(const SettingOverrides& overrides);
