/*
 * Finds the family fontconfig would really draw a name in, and adds a rule to its current
 * configuration. The family lookups share one helper, whose empty result means that it got no
 * family.
 */
#include "platform/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include "platform/unique_handle.h"

namespace {

using Pattern = Owned<FcPattern, FcPatternDestroy>;

// The family of the font fontconfig picks for `family` (none: its default).
std::string MatchedFamily(const char* family)
{
    const Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::string();
    if (family != nullptr)
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Both substitutions must come before the match: they apply the configuration's aliases and
    // fill in the defaults that FcFontMatch relies on.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matched = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch)
        return std::string();
    // The string belongs to the match pattern, so it is copied into the result before that is
    // freed.
    return reinterpret_cast<const char*>(matched);
}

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
    // The static's initialiser runs once, even when several threads call; a failure is remembered
    // too and not tried again.
    static const bool done = [] {
        FcConfig* config = FcConfigGetCurrent();
        if (config == nullptr)
            return false;
        return FcConfigParseAndLoadFromMemory(
                   config, reinterpret_cast<const FcChar8*>(kNoLigatures), FcTrue) == FcTrue;
    }();
    return done;
}

std::string InstalledFontFamily(const std::string& face)
{
    const std::string matched = MatchedFamily(face.c_str());
    // When the names differ only in case, the result has fontconfig's spelling, not the caller's.
    if (matched.empty() || strcasecmp(matched.c_str(), face.c_str()) == 0)
        return matched;
    // A face fontconfig does not know gets its default face: one that is
    // neither its own nor what an alias of that name stands for.
    return matched == MatchedFamily(nullptr) ? std::string() : matched;
}

std::string FixedPitchFontFamily()
{
    return MatchedFamily("monospace");
}
