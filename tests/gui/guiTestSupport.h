#ifndef PELASTRUM_TESTS_GUITESTSUPPORT_H
#define PELASTRUM_TESTS_GUITESTSUPPORT_H

// Shared by every GUI test: the modal-dialog hook that turns surprises into
// test failures, an expectation that checks a message box's text, and
// helpers that let the event loop run (timers, paints) until a condition.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <functional>

#include "modalDialogs.h"

// Our hook must be defined before <wx/testing.h> is included anywhere.
class PelastrumTestHook;
#define wxTEST_DIALOG_HOOK_CLASS PelastrumTestHook
#include <wx/testing.h>

/// Reports through GoogleTest instead of wxFAIL, and answers an unexpected
/// dialog with Cancel instead of showing it (which would block the test).
class PelastrumTestHook : public wxTestingModalHook
{
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    // Registered after the program's own watch of modal dialogs, this hook
    // is called first and answers in the dialog's place, so the watch would
    // never hear of the dialog: it is told here, as showing it would.
    int Enter(wxDialog* dlg) override
    {
        modaldialogs::Entered(dlg);
        const int ret = wxTestingModalHook::Enter(dlg);
        modaldialogs::Left(dlg);
        return ret == wxID_NONE ? wxID_CANCEL : ret;
    }
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_string(); }
};

/// Expects a message box with this text (or, with Match::Start, a text that
/// starts with it) and this caption; answers it with `answer`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    enum class Match
    {
        Whole,
        Start
    };
    explicit ExpectMessage(const wxString& text, int answer = wxID_OK, Match match = Match::Whole,
                           const wxString& caption = wxString())
        : m_text(text), m_answer(answer), m_match(match), m_caption(caption)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        const wxString shown = dlg->GetMessage();
        if (m_match == Match::Whole)
        {
            EXPECT_EQ(shown.utf8_string(), m_text.utf8_string());
        }
        else
        {
            EXPECT_TRUE(shown.StartsWith(m_text)) << shown.utf8_string();
        }
        if (!m_caption.empty())
        {
            EXPECT_EQ(dlg->GetTitle().utf8_string(), m_caption.utf8_string());
        }
        return m_answer;
    }

private:
    wxString m_text;
    int m_answer;
    Match m_match;
    wxString m_caption;
};

/// Runs `act` on the dialog of type D when it is shown; its result becomes
/// ShowModal()'s.
template <class D> class Drive : public wxExpectModalBase<D, Drive<D>>
{
public:
    explicit Drive(std::function<int(D*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(D* dlg) const override { return m_act(dlg); }

private:
    std::function<int(D*)> m_act;
};

namespace guitest
{
/// Lets the event loop run (pending events, timers, paints) until done()
/// holds or timeoutMs passes. Returns done() at the end.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    while (!done())
    {
        if (wxGetLocalTimeMillis() > end)
            return done();
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(2);
    }
    return true;
}

/// Lets the event loop run for about ms milliseconds.
inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}
} // namespace guitest

#endif // PELASTRUM_TESTS_GUITESTSUPPORT_H
