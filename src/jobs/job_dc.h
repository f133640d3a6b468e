// The device context of a print job, and the printout's reference to it,
// which must not outlive it. A document still open when the context goes
// (a cancelled or failed copy) is abandoned by the context, never delivered.
#pragma once

#include <memory>

#include <wx/dc.h>
#include <wx/prntbase.h>

class JobDC {
public:
    explicit JobDC(wxPrintout* printout) : m_printout(printout) {}
    ~JobDC() { Reset(nullptr); }
    JobDC(const JobDC&) = delete;
    JobDC& operator=(const JobDC&) = delete;

    // Takes `dc` (null: none), after the printout has let go of the former.
    void Reset(wxDC* dc)
    {
        m_printout->SetDC(nullptr);
        m_dc.reset(dc);
    }
    wxDC* Get() const { return m_dc.get(); }

private:
    wxPrintout* m_printout;
    std::unique_ptr<wxDC> m_dc;
};
