#include "platform/printer_language.h"

#include <cstdlib>
#include <sstream>

namespace {

// The format a filter line starts at: the first word of its quoted value
// ("application/vnd.cups-pdf application/pdf 0 -"); empty when the line is
// not a filter's.
std::string FilterSource(const std::string& line)
{
    static const char* const kKeywords[] = {"*cupsFilter:", "*cupsFilter2:"};
    for (const char* keyword : kKeywords) {
        const std::string key(keyword);
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const std::size_t quote = line.find('"', key.size());
        if (quote == std::string::npos)
            return std::string();
        const std::size_t start = line.find_first_not_of(" \t", quote + 1);
        if (start == std::string::npos)
            return std::string();
        const std::size_t end = line.find_first_of(" \t\"", start);
        return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return std::string();
}

bool IsPdf(const std::string& type)
{
    return type == "application/pdf" || type == "application/vnd.cups-pdf";
}

bool IsPostScript(const std::string& type)
{
    return type == "application/postscript" || type == "application/vnd.cups-postscript";
}

// The level a "*LanguageLevel: "2"" line gives, or 0 for another line.
int LanguageLevel(const std::string& line)
{
    static const std::string key = "*LanguageLevel:";
    if (line.compare(0, key.size(), key) != 0)
        return 0;
    const std::size_t digit = line.find_first_of("0123456789", key.size());
    return digit == std::string::npos ? 0 : std::atoi(line.c_str() + digit);
}

} // namespace

PrinterLanguage PrinterLanguageOfPpd(const std::string& ppd)
{
    PrinterLanguage language;
    if (ppd.empty())
        return language;
    bool anyFilter = false, fromPdf = false, fromPostScript = false;
    int level = 0;
    std::istringstream lines(ppd);
    for (std::string line; std::getline(lines, line);) {
        const std::string source = FilterSource(line);
        anyFilter = anyFilter || !source.empty();
        fromPdf = fromPdf || IsPdf(source);
        fromPostScript = fromPostScript || IsPostScript(source);
        if (level == 0)
            level = LanguageLevel(line);
    }
    language.postScript = !fromPdf && (fromPostScript || !anyFilter);
    // A PPD that does not say gets level 3. cairo writes nothing older
    // than level 2, so a level 1 printer gets that too.
    if (language.postScript && level > 0 && level < 3)
        language.level = 2;
    return language;
}
