// Expectations for wxTEST_DIALOG that check what a message box says.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

// The buttons and icon of a message box's style.
inline long MessageBoxKind(long style)
{
    return style & (wxOK | wxCANCEL | wxYES_NO | wxHELP | wxICON_MASK);
}

// A message box with exactly this text, caption and kind (buttons and
// icon), answered with `answer`. With `parent` given, the box must have been
// made with that parent (without one the toolkit picks the active window,
// so none is checked).
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(const wxString& message, const wxString& caption, long kind,
                  int answer = wxID_OK, const wxWindow* parent = nullptr)
        : m_message(message), m_caption(caption), m_kind(kind), m_answer(answer),
          m_parent(parent)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), m_message);
        EXPECT_EQ(dialog->GetCaption(), m_caption);
        EXPECT_EQ(MessageBoxKind(dialog->GetMessageDialogStyle()), m_kind)
            << "style of \"" << dialog->GetMessage() << "\"";
        if (m_parent != nullptr) {
            EXPECT_EQ(dialog->GetParent(), m_parent) << "parent of \"" << m_message << "\"";
        }
        return m_answer;
    }

    wxString GetDefaultDescription() const override
    {
        return "message box \"" + m_message + "\"";
    }

private:
    wxString m_message, m_caption;
    long m_kind;
    int m_answer;
    const wxWindow* m_parent;
};

// Fails the test when any modal dialog is shown while it lives.
class ExpectNoModal : public wxTestingModalHook {
public:
    ExpectNoModal() : wxTestingModalHook(__FILE__, __LINE__) {}
};

// Answers every modal dialog with Cancel and remembers, for each, the
// message (message boxes) or title, its parent, and what `context` said at
// that moment.
template <class Context>
class ModalRecorder : public wxModalDialogHook {
public:
    struct Shown {
        wxString text;
        wxString caption;
        bool isMessageBox;
        wxString context;
        wxWindow* parent;
    };

    explicit ModalRecorder(Context context) : m_context(context) { Register(); }
    const std::vector<Shown>& Dialogs() const { return m_shown; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            m_shown.push_back({box->GetMessage(), box->GetCaption(), true, m_context(),
                               box->GetParent()});
        else
            m_shown.push_back({dialog->GetTitle(), dialog->GetTitle(), false, m_context(),
                               dialog->GetParent()});
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    Context m_context;
    std::vector<Shown> m_shown;
};
