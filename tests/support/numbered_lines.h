// Texts whose lines say which they are, so that a test can tell from what
// was laid out or printed which source line landed where.
#pragma once

#include <cstdio>
#include <string>

// `count` lines, each `word` and the line's number from 1: "row 1", "row 2",
// ...
inline std::string Lines(int count, const std::string& word)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += word + " " + std::to_string(i) + "\n";
    return text;
}

// The text of source line `line` (from 1): a word that pdftotext gives back
// whole and that names the line.
inline std::string LineWord(int line)
{
    char word[32];
    std::snprintf(word, sizeof word, "Row%05d", line);
    return word;
}

// `lines` short lines, each naming itself: "Row00001 text".
inline std::string NumberedText(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i)
        text += LineWord(i) + " text\n";
    return text;
}
