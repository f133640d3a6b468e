#include "jobs/engine_inputs.h"

#include "jobs/table_page_settings.h"
#include "platform/font_setup.h"
#include "print/page_settings.h"

void InstallEngineInputs()
{
    // A row of n characters in a fixed-pitch font must be n cells wide.
    DisableFontLigatures();
    PageSettingsReader reader;
    reader.current = TablePageSettings;
    reader.storedFontSize = TableFontSize;
    SetPageSettingsReader(reader);
}
