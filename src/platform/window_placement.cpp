#include "platform/window_placement.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

#include "platform/window_stacking.h"

namespace {

// Moves [start, start + length) inside [low, low + room) with the least shift.
int Inside(int start, int length, int low, int room)
{
    return std::max(low, std::min(start, low + room - length));
}

// The display the window is on, or its parent's when it is not placed yet.
wxRect WorkAreaFor(const wxTopLevelWindow& window)
{
    int index = wxDisplay::GetFromWindow(&window);
    if (index == wxNOT_FOUND && window.GetParent() != nullptr)
        index = wxDisplay::GetFromWindow(window.GetParent());
    return wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
}

} // namespace

wxRect FitRectInArea(const wxRect& rect, const wxSize& minSize, const wxRect& area)
{
    wxRect fitted = rect;
    fitted.width = std::min(std::max(rect.width, minSize.x), area.width);
    fitted.height = std::min(std::max(rect.height, minSize.y), area.height);
    fitted.x = Inside(rect.x, fitted.width, area.x, area.width);
    fitted.y = Inside(rect.y, fitted.height, area.y, area.height);
    return fitted;
}

void OpenFillingWorkArea(wxTopLevelWindow& window)
{
    KeepInFrontOf(window, window.GetParent());
    const wxRect area = WorkAreaFor(window);
    if (!area.IsEmpty())
        window.SetSize(area);
}
