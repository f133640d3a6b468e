#include "platform/font_setup.h"

#include <fontconfig/fontconfig.h>

namespace {

const char kNoLigatures[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
    "<fontconfig>\n"
    "  <match target=\"font\">\n"
    "    <edit name=\"fontfeatures\" mode=\"append\">\n"
    "      <string>liga off</string>\n"
    "      <string>clig off</string>\n"
    "      <string>dlig off</string>\n"
    "    </edit>\n"
    "  </match>\n"
    "</fontconfig>\n";

} // namespace

bool DisableFontLigatures()
{
    static const bool done = [] {
        FcConfig* config = FcConfigGetCurrent();
        if (config == nullptr)
            return false;
        return FcConfigParseAndLoadFromMemory(
                   config, reinterpret_cast<const FcChar8*>(kNoLigatures), FcTrue) == FcTrue;
    }();
    return done;
}
