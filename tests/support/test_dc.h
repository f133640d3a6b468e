// A device context for tests that measures and draws deterministically:
// every character is exactly `charWidth` logical units wide and every text
// `charHeight` high (unless a width function is given), with a configurable
// size and resolution. It records what is drawn: texts with their position
// and the user scale in force, lines with their pen colour.
#pragma once

#include <functional>
#include <vector>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

struct TestDCOptions {
    int charWidth = 8;                   // width of every character
    int charHeight = 16;                 // GetCharHeight and text height
    int textHeight = -1;                 // text extent height, when not charHeight
    wxSize sizePixels = wxSize(5100, 6600);
    wxSize sizeMM = wxSize(216, 279);
    wxSize ppi = wxSize(600, 600);
    // When set, the width of a string (instead of charWidth per character).
    std::function<int(const wxString&)> textWidth;
    // When set, told of each document and page begun and ended: "doc",
    // "end doc", "page", "end page".
    std::function<void(const wxString&)> documentEvent;
};

struct RecordedText {
    wxString text;
    wxCoord x;
    wxCoord y;
    double scaleX;
    double scaleY;
};

struct RecordedLine {
    wxCoord x1, y1, x2, y2;
    wxColour colour;
};

class TestDC : public wxDC {
public:
    explicit TestDC(const TestDCOptions& options = TestDCOptions());

    const std::vector<RecordedText>& Texts() const;
    const std::vector<RecordedLine>& Lines() const;
    // How many times a text extent was asked for.
    int ExtentCalls() const;
    void ClearRecords();
};
