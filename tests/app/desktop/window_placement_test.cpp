// Windows under a window manager: the preview frame opens as large as the
// work area and inside it, on the whole sheet, wherever the main dialog is,
// however often it is opened;
// the preferences dialog ends on Escape and on the window manager's close
// as on Cancel.
#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/print.h>

#include "app/desktop/desktop_test_support.h"
#include "app/preferences_dialog.h"
#include "jobs/commands/commands_test_support.h"
#include "platform/window_placement.h"
#include "support/desktop/x_window_state.h"

using namespace commands_test;

namespace {

class Placement : public ProgramOnPrivateCups {};

} // namespace

TEST_F(Placement, ThePreviewFrameOpensWholeInsideTheWorkAreaEveryTime)
{
    ChooseFile(NumberedText(100));
    const wxRect area = wxDisplay(0u).GetClientArea();
    for (const wxPoint place : {wxPoint(0, 0), wxPoint(700, 0), wxPoint(1000, 880),
                                wxPoint(50, 50)}) {
        MainDialog().Move(place);
        desktop::Pump(200);
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(testing::Message() << "dialog at " << place.x << "," << place.y
                                            << ", opening " << opening);
            wxCommandEvent event;
            MainDialog().OnPreview(event);
            desktop::PumpUntil([] { return OpenPreviewFrame() != nullptr; }, 3000);
            wxPreviewFrame* frame = OpenPreviewFrame();
            ASSERT_NE(frame, nullptr);
            // Judged where the window manager has put it, once it has.
            EXPECT_TRUE(desktop::PumpUntil(
                [frame] { return desktop::IsInFront(desktop::XidOf(frame)); }, 3000))
                << "the frame is not in front";
            desktop::Pump(100);
            const wxRect shown = frame->GetScreenRect();
            // As large as the work area allows (the window manager may
            // keep a little of it for itself), and whole inside it.
            EXPECT_GE(shown.width, area.width * 9 / 10);
            EXPECT_GE(shown.height, area.height * 9 / 10);
            EXPECT_TRUE(area.Contains(shown))
                << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
            // The whole sheet shows in the frame as the window manager
            // sized it.
            wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
            wxRect pageRect, paperRect;
            preview->CalcRects(preview->GetCanvas(), pageRect, paperRect);
            const wxSize room = preview->GetCanvas()->GetClientSize();
            EXPECT_TRUE(paperRect.x >= 0 && paperRect.y >= 0 && paperRect.GetRight() < room.x &&
                        paperRect.GetBottom() < room.y)
                << "zoom " << preview->GetZoom() << ": sheet " << paperRect.width << "x"
                << paperRect.height << " in " << room.x << "x" << room.y;
            frame->Close(true);
            desktop::Pump(200);
        }
    }
}

// The rectangle a window gets: at least its default size, no more than the
// area, moved inside it as little as needed.
TEST(FitRectInArea, KeepsTheWholeRectangleInsideTheArea)
{
    const wxRect area(0, 30, 1280, 994);
    const wxSize size(600, 650);
    static const struct {
        const char* name;
        wxRect rect;
        wxRect fitted;
    } cases[] = {
        {"inside already", {100, 100, 600, 650}, {100, 100, 600, 650}},
        {"above the top", {100, -200, 600, 650}, {100, 30, 600, 650}},
        {"squashed to its toolbar", {340, 0, 665, 43}, {340, 30, 665, 650}},
        {"past the bottom right", {1000, 900, 600, 650}, {680, 374, 600, 650}},
        {"larger than the area", {-50, 0, 2000, 1200}, {0, 30, 1280, 994}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitRectInArea(c.rect, size, area), c.fitted) << c.name;
}

namespace {

class PreferencesKeys : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartProgram()); }

    // Shows the dialog and, once it is on the screen and has the focus,
    // presses `key` with `modifiers` for real; returns how it ended. The
    // window manager may drop a key pressed in the moment it hands over the
    // focus, so the key is pressed again (at most three times, a second
    // apart) while the dialog stays; a key that never ends it fails the
    // test, which then ends it itself.
    int ShowAndPress(int key, int modifiers)
    {
        PreferencesDialog dialog(&MainDialog());
        int presses = 0;
        wxTimer again;
        again.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!dialog.IsModal())
                return;
            if (presses == 3) {
                ADD_FAILURE() << "the key did not end the dialog";
                dialog.EndModal(wxID_ABORT);
                return;
            }
            Press(key, modifiers, presses, again);
        });
        desktop::When press(
            [&dialog] {
                return dialog.IsShownOnScreen() &&
                       desktop::ActiveWindow() == desktop::XidOf(&dialog);
            },
            [&] { Press(key, modifiers, presses, again); });
        return dialog.ShowModal();
    }

    static void Press(int key, int modifiers, int& presses, wxTimer& again)
    {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        ++presses;
        again.StartOnce(1000);
    }

    ProgramSandbox m_sandbox;
};

} // namespace

TEST_F(PreferencesKeys, EscapeEndsItAsCancel)
{
    EXPECT_EQ(ShowAndPress(WXK_ESCAPE, wxMOD_NONE), wxID_CANCEL);
}

// Alt+F4 is the window manager's close, as the title bar's close box is.
TEST_F(PreferencesKeys, TheWindowManagersCloseEndsItAsCancel)
{
    EXPECT_EQ(ShowAndPress(WXK_F4, wxMOD_ALT), wxID_CANCEL);
}
