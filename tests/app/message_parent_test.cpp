// The window message boxes belong to: the newest shown window of the
// program, whatever is enabled; and the toolkit's own error boxes, which
// follow it.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "app/message_parent.h"
#include "app/my_dialog.h"
#include "app/parented_log.h"
#include "support/app/program_sandbox.h"

namespace {

// Records the text and the parent of each message box, and answers OK.
class BoxRecorder : public wxModalDialogHook {
public:
    BoxRecorder() { Register(); }
    ~BoxRecorder() override { Unregister(); }
    std::vector<std::pair<wxString, wxWindow*>> boxes;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            boxes.emplace_back(box->GetMessage(), box->GetParent());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

TEST(MessageParent, IsTheNewestShownWindowEnabledOrNot)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(MessageParent(), &MainDialog());

    auto* frame = new wxFrame(&MainDialog(), wxID_ANY, "over the dialog");
    EXPECT_EQ(MessageParent(), &MainDialog()) << "a window not yet shown";
    frame->Show();
    EXPECT_EQ(MessageParent(), frame);
    {
        // Long work disables every window but its own.
        wxWindowDisabler busy;
        EXPECT_EQ(MessageParent(), frame);
        auto* progress = new wxDialog(frame, wxID_ANY, "progress");
        progress->Show();
        EXPECT_EQ(MessageParent(), progress);
        progress->Destroy();
        EXPECT_EQ(MessageParent(), frame) << "a window on its way out";
    }
    frame->Hide();
    EXPECT_EQ(MessageParent(), &MainDialog());
    frame->Destroy();
}

TEST(MessageParent, TheToolkitsErrorsComeUpOverTheWindowInFront)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    auto* frame = new wxFrame(&MainDialog(), wxID_ANY, "preview");
    frame->Show();
    ParentedLogGui log;
    wxLog* former = wxLog::SetActiveTarget(&log);
    BoxRecorder recorder;
    wxLogError("Could not start printing.");
    log.Flush();
    wxLogError("first");
    wxLogError("second");
    log.Flush();
    wxLog::SetActiveTarget(former);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].first, "Could not start printing.");
    EXPECT_EQ(recorder.boxes[0].second, frame);
    EXPECT_EQ(recorder.boxes[1].first, "first\nsecond") << "several errors, one box";
    EXPECT_EQ(recorder.boxes[1].second, frame);
    frame->Destroy();
}
