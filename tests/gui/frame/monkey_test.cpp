// A monkey test of the whole program: thousands of random user actions on one
// main window (every menu command but Exit, Open Example and Open Recent,
// which desktop_test.cpp covers; the keys that stand for the commands and
// others, Add with good and bad field texts, Remove, List, Open of good,
// truncated and garbage files, Save to good and impossible paths, resizing,
// waiting with the clock running). Every dialog is answered through the
// modal-dialog hook. After each action the window must still be consistent:
// no toolkit assertion, the view's origin names a body (or is 0 when there is
// none), the trace history holds at most its cap of snapshots, every body is
// finite, and the clock, step, zoom, body count and origin are what the
// actions made them.
//
// The clock ticks ten times as often as the program's (every 15 ms) and the
// history keeps 201 states rather than 1001: each wait is a tenth as long and
// lets the clock tick as often as before, and holding S fills the history
// with a fifth of the steps (still more than Back 100 takes).
//
// The sequence comes from a seed printed with any failure, together with the
// last actions. Replay with PELASTRUM_MONKEY_SEED=<seed>; PELASTRUM_MONKEY_ACTIONS
// sets how many actions to run (5000 by default).

#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "addObjectDialog.h"
#include "inspectorDock.h"
#include "inspectorPanel.h"
#include "listObjectDialog.h"
#include "removeObjectDialog.h"
#include "startingUniverse.h"
#include "support/fileSupport.h"
#include "support/modelSupport.h"
#include "support/tuningSupport.h"
#include "testTuning.h"
#include "universeFile.h"

using guitest::ButtonLabelled;
using guitest::Check;
using guitest::Click;
using guitest::Find;

using testsupport::Bodies;
using testsupport::TunedClockPeriod;

namespace
{
std::string ReadBytes(const wxString& path)
{
    return testsupport::ReadBytes(path.fn_str().data());
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    testsupport::WriteBytes(path.fn_str().data(), bytes);
}

unsigned FromEnvironment(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                                            : fallback;
}

// Counts key releases anywhere in the program: once the release of a
// simulated key has arrived, its press (and the command it stands for) has
// been handled.
class KeyUpCounter : public wxEventFilter
{
public:
    KeyUpCounter() { wxEvtHandler::AddFilter(this); }
    ~KeyUpCounter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_KEY_UP)
            ++ups;
        return Event_Skip;
    }
    int ups = 0;
};

// A text typed into a field of the Add dialog, and the value the dialog must
// take from it (valid: converts whole and stays finite as a float).
struct FieldText
{
    wxString text;
    bool valid;
    double value;
};

// The keys a person types for a command.
struct KeyStroke
{
    int key;
    int modifiers;
};
} // namespace

class MonkeyTest : public FileShellTest
{
protected:
    void SetUp() override
    {
        FileShellTest::SetUp();
        ASSERT_TRUE(wxFileName::Mkdir(dir + "/folder.plm")); // a folder where a file could be
        WriteBytes(dir + "/plain", "not a folder\n");
        keyUps = std::make_unique<KeyUpCounter>();
        // Made once the window is up: it gives the keyboard focus to the
        // active top-level window.
        sim = std::make_unique<wxUIActionSimulator>();
        // Any dialog that shows outside an action is a failure, and is
        // cancelled rather than left waiting for a person.
        strayDialogs =
            std::make_unique<PelastrumTestHook>(__FILE__, __LINE__, "outside any action");
        View().SetFocus();
        guitest::PumpFor(30);
    }

    void TearDown() override
    {
        strayDialogs.reset();
        sim.reset();
        keyUps.reset();
        FileShellTest::TearDown();
    }

    // ------------------------------------------------------------ random values

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Real(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    template <class T> const T& Pick(const std::vector<T>& from)
    {
        return from[static_cast<std::size_t>(Uniform(0, static_cast<int>(from.size()) - 1))];
    }

    // A number written as people write them: 10^lo to 10^hi, maybe signed.
    FieldText GoodNumber(double lo, double hi, bool sign)
    {
        double v = std::pow(10.0, Real(lo, hi));
        if (sign && Chance(0.5))
            v = -v;
        static const char* const formats[] = {"%g", "%.3e", "%.7g", "%.2f", " %g", "+%g"};
        const char* format = formats[Uniform(0, 5)];
        if (format[0] == '+' && v < 0)
            format = "%g";
        const wxString text = wxString::Format(format, v);
        return {text, true, std::strtod(text.c_str(), nullptr)};
    }

    // field: 0 mass, 1 radius, 2 and 3 position, 4 and 5 speed.
    FieldText RandomField(int field)
    {
        if (Chance(0.08))
        {
            // Texts the dialog must refuse: not a number as a whole, or not
            // finite as a float.
            static const std::vector<const char*> bad = {
                "",      " ",  "abc", "12xyz", "nan", "inf",   "-inf", "1e39",        "-1e39",
                "1e400", "0x", "1,5", "1e",    "--1", "1.2.3", "5 ",   "3.4028236e38"};
            return {Pick(bad), false, 0.0};
        }
        if (Chance(0.05))
        {
            static const std::vector<const char*> odd = {"0",  "-0", "0x10", "1e-50",
                                                         ".5", "3.", "  7"};
            const char* text = Pick(odd);
            const double value = std::strtod(text, nullptr);
            // A mass too small for a float would make the body massless:
            // refused (other fields just round to 0).
            const bool valid = field != 0 || value == 0.0 || static_cast<float>(value) != 0.0f;
            return {text, valid, value};
        }
        switch (field)
        {
        case 0:
            return GoodNumber(0, 30, false);
        case 1:
            return GoodNumber(0, 9, false);
        case 2:
        case 3:
            return GoodNumber(0, 11, true);
        default:
            return GoodNumber(-1, 5, true);
        }
    }

    // The text of a valid save file of a few bodies.
    std::string GoodFileText()
    {
        if (Chance(0.2))
        {
            univers start;
            AddStartingBodies(start);
            return universefile::Format(Bodies(start));
        }
        std::string text =
            universefile::Format(Bodies(testsupport::RandomCloud(Uniform(0, 12), rng())));
        if (Chance(0.3)) // as written where ',' is the decimal separator
            for (char& c : text)
                if (c == '.')
                    c = ',';
        return text;
    }

    // ------------------------------------------------------------ the model of the window

    // What the actions so far must have made of the window.
    struct Expected
    {
        bool running = false;
        float step = 150.0f; // s per tick
        float zoom = 2e-6f;  // px per m
        int count = 6;       // bodies
        int origin = 0;
        IntegratorKind integrator = IntegratorKind::Classic;
    } expect;

    // A command that stops the clock and then ticks once.
    void StepModel() { expect.running = false; }

    void ExpectHistoryCleared(bool commandFromMenu)
    {
        // A key is pumped until its release arrives, and a running clock may
        // record a snapshot after the command; a menu command is not pumped.
        if (commandFromMenu)
        {
            EXPECT_EQ(View().GetHistory().GetCount(), 0u) << "history not cleared";
        }
    }

    // ------------------------------------------------------------ dialogs of the commands

    using Expectations = std::vector<std::unique_ptr<wxModalExpectation>>;

    struct Attempt
    {
        FieldText fields[6];
        bool valid;
    };

    // One to three sets of typed fields, ending at the first valid one.
    std::vector<Attempt> RandomAttempts()
    {
        std::vector<Attempt> attempts;
        const int tries = Uniform(1, 3);
        for (int t = 0; t < tries; ++t)
        {
            Attempt a;
            a.valid = true;
            for (int f = 0; f < 6; ++f)
            {
                a.fields[f] = RandomField(f);
                a.valid = a.valid && a.fields[f].valid;
            }
            attempts.push_back(a);
            if (a.valid)
                break;
        }
        return attempts;
    }

    // Types each attempt into the Add dialog and presses Create; checks that
    // only a valid attempt adds, and adds exactly the body typed.
    int TypeAttempts(addObjectDialog* dlg, const std::vector<Attempt>& attempts, bool cancelButton)
    {
        const std::vector<wxTextCtrl*> fields = Find<wxTextCtrl>(dlg);
        EXPECT_EQ(fields.size(), 6u);
        if (fields.size() != 6u)
            return wxID_CANCEL;
        for (const Attempt& a : attempts)
        {
            for (int f = 0; f < 6; ++f)
                fields[static_cast<std::size_t>(f)]->SetValue(a.fields[f].text);
            // The dialog gives the body; the session adds it once it closes.
            Click(ButtonLabelled(dlg, "Create &Object"));
            if (!a.valid)
            {
                EXPECT_FALSE(dlg->Created()) << "a bad attempt gave a body";
                continue;
            }
            EXPECT_TRUE(dlg->Created());
            const auto v = [&](int f) { return static_cast<float>(a.fields[f].value); };
            const systeme made(v(2), v(3), v(4), v(5), v(0), v(1));
            EXPECT_EQ(testsupport::FirstDifference(dlg->CreatedBody(), made), "")
                << "the body given is not the one typed";
            return wxID_CANCEL; // the dialog closed itself
        }
        if (cancelButton)
            Click(ButtonLabelled(dlg, "&Cancel"));
        return wxID_CANCEL;
    }

    // Add: one to three attempts; every attempt but a good last one shows
    // "Bad parameters". The dialog ends by a good attempt, Cancel or its close box.
    void PlanAdd(Expectations& plan, std::function<void(bool)>& after, std::string& what)
    {
        const std::vector<Attempt> attempts = RandomAttempts();
        const bool added = attempts.back().valid;
        const bool cancelButton = Chance(0.5);
        const int pumpMs = Chance(0.1) ? TunedClockPeriod::Scaled(Uniform(10, 150)) : 0;
        what += " add(" + std::to_string(attempts.size()) + " attempts, " +
                (added ? "adds" : "adds nothing") + ")";
        for (const Attempt& a : attempts)
            for (const FieldText& f : a.fields)
                what += " [" + f.text.utf8_string() + "]";

        plan.push_back(std::make_unique<Drive<addObjectDialog>>([=](addObjectDialog* dlg) {
            guitest::PumpFor(pumpMs); // the clock may run behind the dialog
            return TypeAttempts(dlg, attempts, cancelButton);
        }));
        for (const Attempt& a : attempts)
            if (!a.valid)
                plan.push_back(std::make_unique<ExpectMessage>("Bad parameters"));
        after = [this, added](bool fromMenu) {
            expect.count += added ? 1 : 0;
            ExpectHistoryCleared(fromMenu);
        };
    }

    // Remove: a click on one of the boxes, the Cancel button or the close box.
    void PlanRemove(Expectations& plan, std::function<void(bool)>& after, std::string& what)
    {
        const int boxes = std::min(expect.count, 11);
        const int choice = Uniform(-2, boxes - 1); // -2 close box, -1 Cancel
        const int pumpMs = Chance(0.1) ? TunedClockPeriod::Scaled(Uniform(10, 150)) : 0;
        what += " remove(" +
                (choice >= 0 ? "box " + std::to_string(choice)
                             : std::string(choice == -1 ? "Cancel" : "close box")) +
                ")";
        // The universe when the box was ticked; the body goes once the dialog closes.
        auto before = std::make_shared<univers>();
        plan.push_back(std::make_unique<Drive<removeObjectDialog>>([=](removeObjectDialog* dlg) {
            guitest::PumpFor(pumpMs);
            const std::vector<wxCheckBox*> found = Find<wxCheckBox>(dlg);
            EXPECT_EQ(static_cast<int>(found.size()), boxes);
            if (choice == -1)
                Click(ButtonLabelled(dlg, "&Cancel"));
            if (choice < 0 || choice >= static_cast<int>(found.size()))
                return wxID_CANCEL;
            *before = Universe();
            Check(found[static_cast<std::size_t>(choice)]);
            return wxID_CANCEL;
        }));
        after = [this, choice, before](bool fromMenu) {
            if (choice >= 0 && before->GetAbsoluteTime() == Universe().GetAbsoluteTime())
            {
                // Exactly the clicked body went; the later ones moved down by one.
                EXPECT_EQ(Universe().GetSystemNumber(), before->GetSystemNumber() - 1);
                for (int i = choice; i < Universe().GetSystemNumber(); ++i)
                    EXPECT_EQ(testsupport::FirstDifference(Universe().GetSystem(i),
                                                           before->GetSystem(i + 1)),
                              "")
                        << "body " << i;
            }
            expect.count -= choice >= 0 ? 1 : 0;
            expect.origin = 0;
            ExpectHistoryCleared(fromMenu);
        };
    }

    // List: the clock stands still while the list is open.
    void PlanList(Expectations& plan, std::function<void(bool)>& after, std::string& what)
    {
        const int pumpMs = Chance(0.1) ? TunedClockPeriod::Scaled(Uniform(10, 150)) : 0;
        what += " list";
        plan.push_back(std::make_unique<Drive<listObjectDialog>>([=](listObjectDialog*) {
            EXPECT_FALSE(frame->GetTimer().IsRunning()) << "the clock runs behind the list";
            const float t = Universe().GetAbsoluteTime();
            guitest::PumpFor(pumpMs);
            EXPECT_EQ(Universe().GetAbsoluteTime(), t);
            return wxID_CANCEL;
        }));
        after = [](bool) {};
    }

    // Open: cancelled, or a good, comma, truncated, garbage, missing or
    // folder path; what the reader makes of the bytes decides the messages.
    void PlanOpen(Expectations& plan, std::function<void(bool)>& after, std::string& what)
    {
        const int kind = Uniform(0, 6);
        answer.clear();
        std::string bytes;
        bool readable = true;
        switch (kind)
        {
        case 0:
            what += " open(cancel)";
            readable = false;
            break;
        case 1:
        case 2:
            bytes = GoodFileText();
            answer = dir + "/good.plm";
            what += " open(good)";
            break;
        case 3:
        {
            const std::string good = GoodFileText();
            bytes =
                good.substr(0, static_cast<std::size_t>(Uniform(0, static_cast<int>(good.size()))));
            answer = dir + "/truncated.plm";
            what += " open(truncated to " + std::to_string(bytes.size()) + " bytes)";
            break;
        }
        case 4:
        {
            // Random bytes, or a good file with random bytes overwritten.
            bytes = Chance(0.5) ? GoodFileText()
                                : std::string(static_cast<std::size_t>(Uniform(0, 3000)), '\0');
            const int changes = bytes.empty() ? 0 : Uniform(1, 40);
            for (int c = 0; c < changes; ++c)
                bytes[static_cast<std::size_t>(Uniform(0, static_cast<int>(bytes.size()) - 1))] =
                    static_cast<char>(Uniform(0, 255));
            if (changes == 0 || Chance(0.3))
                for (char& b : bytes)
                    b = static_cast<char>(Uniform(0, 255));
            answer = dir + "/garbage.plm";
            what += " open(garbage " + std::to_string(bytes.size()) + " bytes)";
            break;
        }
        case 5:
            answer = dir + "/missing.plm";
            readable = false;
            what += " open(missing)";
            break;
        default:
            answer = dir + "/folder.plm";
            readable = false;
            what += " open(folder)";
            break;
        }
        if (readable)
            WriteBytes(answer, bytes);

        plan.push_back(std::make_unique<Drive<wxFileDialog>>(
            [chosen = answer](wxFileDialog*) { return chosen.empty() ? wxID_CANCEL : wxID_OK; }));
        const universefile::Parsed parsed = universefile::Parse(bytes);
        const int count = static_cast<int>(parsed.bodies.GetCount());
        if (kind != 0)
            readable = ExpectOpenMessages(plan, parsed, readable, what);
        after = [this, kind, readable, count](bool fromMenu) {
            expect.running = false;
            if (kind != 0 && !readable)
                return; // nothing was replaced, not even the trails
            expect.origin = 0;
            if (readable)
            {
                expect.count = count;
                EXPECT_EQ(Universe().GetAbsoluteTime(), 0.0f);
            }
            ExpectHistoryCleared(fromMenu);
        };
    }

    // The messages Open shows for a file chosen in its dialog; whether the
    // file replaces the universe. A file that holds no universe, or nothing
    // readable, replaces nothing.
    bool ExpectOpenMessages(Expectations& plan, const universefile::Parsed& parsed, bool readable,
                            std::string& what) const
    {
        using Refusal = UniverseFileResult::Refusal;
        if (!readable)
        {
            plan.push_back(std::make_unique<ExpectMessage>("Cannot open the file " + answer + "\n",
                                                           wxID_OK, ExpectMessage::Match::Start));
            return false;
        }
        switch (universefile::RefusalOf(parsed))
        {
        case Refusal::NothingReadable:
            plan.push_back(std::make_unique<ExpectMessage>(wxString::Format(
                "None of the %d object(s) in this file could be read; the universe is unchanged.",
                parsed.droppedBlocks)));
            what += " (refused)";
            return false;
        case Refusal::NotAUniverse:
            plan.push_back(std::make_unique<ExpectMessage>(
                "Cannot open the file " + answer + "\nIt is not a Pelastrum universe file."));
            what += " (refused)";
            return false;
        case Refusal::None:
            break;
        }
        if (parsed.droppedBlocks > 0)
            plan.push_back(std::make_unique<ExpectMessage>(
                wxString::Format("%d object(s) in this file could not be read and were left out.",
                                 parsed.droppedBlocks)));
        // A header that counts other objects than the blocks found (a file
        // cut short) is told after.
        UniverseFileResult loaded;
        loaded.bodies = static_cast<int>(parsed.bodies.GetCount());
        loaded.droppedBlocks = parsed.droppedBlocks;
        loaded.declaredBodies = parsed.declaredBodies;
        const wxString counted = universefile::CountWarning(loaded);
        if (!counted.empty())
            plan.push_back(std::make_unique<ExpectMessage>(counted));
        return true;
    }

    // Where a Save goes and what it asks: sets answer (the name chosen in the
    // file dialog) and describes the choice in what.
    struct SaveTarget
    {
        wxString saved;        // the name written, with its extension
        bool fails = false;    // the save cannot be written
        bool question = false; // the command asks before replacing
        bool replace = true;   // the answer to that question
    };
    SaveTarget ChooseSaveTarget(int kind, std::string& what)
    {
        SaveTarget t;
        answer.clear();
        switch (kind)
        {
        case 0:
            what += " save(cancel)";
            break;
        case 1:
        case 2:
        case 3:
        {
            const wxString name = wxString::Format("save%d", Uniform(0, 4));
            const bool withExtension = Chance(0.5);
            answer = dir + "/" + name + (withExtension ? ".plm" : "");
            t.saved = dir + "/" + name + ".plm";
            // The file dialog asks about the name it shows; the command asks
            // again when the ".plm" it adds makes an existing name.
            t.question = !withExtension && wxFileExists(t.saved);
            t.replace = !t.question || Chance(0.7);
            what += " save(" + answer.utf8_string() +
                    (t.question ? t.replace ? ", replace" : ", keep" : "") + ")";
            break;
        }
        case 4:
            answer = Chance(0.5) ? dir + "/no-such-folder/u.plm" : dir + "/plain/u.plm";
            t.saved = answer;
            t.fails = true;
            what += " save(impossible " + answer.utf8_string() + ")";
            break;
        default:
            answer = dir + "/folder.plm";
            t.saved = answer;
            t.fails = true;
            what += " save(onto a folder)";
            break;
        }
        return t;
    }

    // Save: cancelled, to a good name (maybe without ".plm", maybe over an
    // earlier save, answering the question), or to a path that cannot be written.
    void PlanSave(Expectations& plan, std::function<void(bool)>& after, std::string& what)
    {
        const int kind = Uniform(0, 5);
        const SaveTarget target = ChooseSaveTarget(kind, what);
        const wxString saved = target.saved;
        const bool replace = target.replace;
        auto text = std::make_shared<std::string>();
        plan.push_back(
            std::make_unique<Drive<wxFileDialog>>([this, chosen = answer, text](wxFileDialog*) {
                // The clock is stopped while the dialog is open: this is what gets saved.
                *text = universefile::Format(Bodies(Universe()));
                return chosen.empty() ? wxID_CANCEL : wxID_OK;
            }));
        if (target.question)
            plan.push_back(std::make_unique<ExpectMessage>(saved + " already exists.\n",
                                                           replace ? wxID_YES : wxID_NO,
                                                           ExpectMessage::Match::Start));
        if (target.fails)
            plan.push_back(std::make_unique<ExpectMessage>("Cannot save the universe to " + saved,
                                                           wxID_OK, ExpectMessage::Match::Start));
        const std::string before = kind >= 1 && kind <= 3 ? ReadBytes(saved) : std::string();
        after = [=](bool) {
            if (kind < 1 || kind > 3)
                return;
            if (replace)
                EXPECT_EQ(ReadBytes(saved), *text) << "the saved file is not the universe";
            else
                EXPECT_EQ(ReadBytes(saved), before) << "a file kept on No was changed";
        };
    }

    // ------------------------------------------------------------ running a command

    // Runs the command from its menu item or from its keys, with the dialogs
    // it shows answered as planned, and then updates the model.
    void RunCommand(int id, bool fromMenu, std::string& what)
    {
        Expectations plan;
        std::function<void(bool)> after = [](bool) {};
        switch (id)
        {
        case ID_ADD_OBJECT:
            PlanAdd(plan, after, what);
            break;
        case ID_REMOVE_OBJECT:
            PlanRemove(plan, after, what);
            break;
        case ID_LIST_OBJECTS:
            PlanList(plan, after, what);
            break;
        case ID_OPEN:
            PlanOpen(plan, after, what);
            break;
        case ID_SAVE:
            PlanSave(plan, after, what);
            break;
        case wxID_ABOUT:
            plan.push_back(
                std::make_unique<ExpectMessage>("Welcome to Pelastrum\n\nThe pelastrum game",
                                                wxID_OK, ExpectMessage::Match::Start));
            break;
        case wxID_HELP:
            plan.push_back(std::make_unique<ExpectMessage>("Welcome to Pelastrum help\n", wxID_OK,
                                                           ExpectMessage::Match::Start));
            break;
        default:
            break;
        }

        const bool wasEnabled = frame->GetMenuBar()->IsEnabled(id);
        {
            PelastrumTestHook hook(__FILE__, __LINE__, "monkey action");
            for (const auto& e : plan)
                hook.AddExpectation(*e);
            if (fromMenu)
                Command(id);
            else
                Type(KeyFor(id));
            hook.CheckUnmetExpectations();
        }

        switch (id)
        {
        case ID_NEW:
            expect = Expected{false, expect.step, expect.zoom, 0, 0, expect.integrator};
            ExpectHistoryCleared(fromMenu);
            break;
        case ID_TIME_START:
            expect.running = true;
            break;
        case ID_TIME_STOP:
        case ID_TIME_STEP:
            expect.running = false;
            break;
        case ID_TIME_ACC:
            if (std::isfinite(expect.step + expect.step))
                expect.step = expect.step + expect.step;
            break;
        case ID_TIME_DEC:
            if (std::fabs(0.5f * expect.step) >= FLT_MIN)
                expect.step = 0.5f * expect.step;
            break;
        case ID_ZOOM:
            expect.zoom = expect.zoom + expect.zoom;
            break;
        case ID_UNZOOM:
            expect.zoom = 0.5f * expect.zoom;
            break;
        case ID_CHANGE_ORIGIN:
            expect.origin = expect.origin < expect.count - 1 ? expect.origin + 1 : 0;
            break;
        case ID_UNDO:
        case ID_REDO:
            // Their keys do nothing while the item is disabled.
            if (!fromMenu && !wasEnabled)
                break;
            [[fallthrough]];
        case ID_BACK:
        case ID_BACK_100:
            // They pause; what they restore is the undo stack's and the
            // history's to say, checked by their own tests: follow it here.
            expect.running = false;
            expect.count = Universe().GetSystemNumber();
            expect.origin = View().GetSystemOrigin();
            break;
        case ID_INTEGRATOR_CLASSIC:
            expect.integrator = IntegratorKind::Classic;
            break;
        case ID_INTEGRATOR_LEAPFROG:
            expect.integrator = IntegratorKind::Leapfrog;
            break;
        case ID_INTEGRATOR_PEFRL:
            expect.integrator = IntegratorKind::Pefrl;
            break;
        default:
            break;
        }
        after(fromMenu);
    }

    static KeyStroke KeyFor(int id)
    {
        switch (id)
        {
        case ID_NEW:
            return {'n', wxMOD_CONTROL};
        case ID_OPEN:
            return {'o', wxMOD_CONTROL};
        case ID_SAVE:
            return {'s', wxMOD_CONTROL};
        case ID_ADD_OBJECT:
            return {'a', wxMOD_CONTROL};
        case ID_REMOVE_OBJECT:
            return {'r', wxMOD_CONTROL};
        case ID_LIST_OBJECTS:
            return {'l', wxMOD_CONTROL};
        case ID_TIME_START:
            return {'r', wxMOD_NONE};
        case ID_TIME_STOP:
            return {'p', wxMOD_NONE};
        case ID_TIME_STEP:
            return {'s', wxMOD_NONE};
        case ID_TIME_ACC:
            return {'l', wxMOD_NONE};
        case ID_TIME_DEC:
            return {'k', wxMOD_NONE};
        case ID_ZOOM:
            return {'=', wxMOD_SHIFT}; // "+" on a US keyboard
        case ID_UNZOOM:
            return {'-', wxMOD_NONE};
        case ID_CHANGE_ORIGIN:
            return {'c', wxMOD_NONE};
        case wxID_HELP:
            return {'h', wxMOD_CONTROL};
        case ID_BACK:
            return {'b', wxMOD_NONE};
        case ID_BACK_100:
            return {'b', wxMOD_CONTROL};
        case ID_UNDO:
            return {'z', wxMOD_CONTROL};
        case ID_REDO:
            return {'y', wxMOD_CONTROL};
        default:
            return {0, 0};
        }
    }

    // Types one key (with its modifiers) as a person would, and waits until
    // its release has arrived.
    void Type(const KeyStroke& k)
    {
        const int before = keyUps->ups;
        const int releases = 1 + (k.modifiers != wxMOD_NONE ? 1 : 0);
        sim->Char(k.key, k.modifiers);
        EXPECT_TRUE(guitest::PumpUntil([&] { return keyUps->ups >= before + releases; }, 3000))
            << "the key " << k.key << " did not arrive";
    }

    // ------------------------------------------------------------ one random action

    std::string RandomAction()
    {
        // The inspector's own test draws its actions among the others; the
        // first test's draws, and so its seeds, are as they always were.
        if (withInspector && Uniform(0, 9) == 0)
            return InspectorAction();
        // Every command but Exit; Open and Save less often than the others,
        // as each builds the toolkit's file chooser, which is slow.
        static const std::vector<int> commands = [] {
            std::vector<int> ids;
            for (int id : std::vector<int>{ID_NEW, ID_ADD_OBJECT, ID_REMOVE_OBJECT, ID_LIST_OBJECTS,
                                           ID_TIME_START, ID_TIME_STOP, ID_TIME_STEP, ID_TIME_ACC,
                                           ID_TIME_DEC, ID_ZOOM, ID_UNZOOM, ID_CHANGE_ORIGIN,
                                           wxID_ABOUT, wxID_HELP})
                ids.insert(ids.end(), 4, id);
            ids.push_back(ID_OPEN);
            ids.push_back(ID_SAVE);
            // Settings without keys: always from their menu item.
            for (int id : {ID_INTEGRATOR_CLASSIC, ID_INTEGRATOR_LEAPFROG, ID_INTEGRATOR_PEFRL})
                ids.push_back(id);
            for (int id : {ID_BACK, ID_BACK_100, ID_UNDO, ID_REDO})
                ids.insert(ids.end(), 2, id);
            return ids;
        }();
        std::string what;
        const int roll = Uniform(0, 999);
        if (roll < 650)
        {
            const int id = Pick(commands);
            what = "menu " + std::to_string(id);
            RunCommand(id, true, what);
        }
        else if (roll < 800)
        {
            const int id = Pick(commands);
            const KeyStroke k = KeyFor(id);
            what = k.key == 0
                       ? "menu " + std::to_string(id)
                       : "key " + std::to_string(k.key) + (k.modifiers ? " with modifier" : "");
            RunCommand(id, k.key == 0, what);
        }
        else if (roll < 820)
        {
            // Keys that stand for nothing (Ctrl-X, which quits, and Alt, which
            // opens menus, are left out).
            static const std::vector<KeyStroke> idle = {
                {'a', wxMOD_NONE},        {'x', wxMOD_NONE},      {'z', wxMOD_NONE},
                {'1', wxMOD_NONE},        {' ', wxMOD_NONE},      {WXK_ESCAPE, wxMOD_NONE},
                {WXK_RETURN, wxMOD_NONE}, {WXK_LEFT, wxMOD_NONE}, {WXK_F5, wxMOD_NONE},
                {'q', wxMOD_CONTROL},     {'p', wxMOD_CONTROL}};
            const KeyStroke& k = Pick(idle);
            what = "idle key " + std::to_string(k.key);
            Type(k);
        }
        else if (roll < 860)
        {
            const int w = Uniform(300, 1200);
            const int h = Uniform(200, 950);
            what = "resize to " + std::to_string(w) + "x" + std::to_string(h);
            frame->SetClientSize(w, h);
            const int panel = frame->GetInspector().IsOpen() ? frame->GetInspector().GetWidth() : 0;
            EXPECT_TRUE(guitest::PumpUntil(
                [&] { return View().GetSize() == frame->GetClientSize() - wxSize(panel, 0); },
                2000))
                << "the view does not fill the window beside the inspector";
            EXPECT_GE(frame->GetClientSize().x, 600);
            EXPECT_GE(frame->GetClientSize().y, 450);
        }
        else if (roll < 940)
        {
            const int ms = TunedClockPeriod::Scaled(Uniform(10, 60));
            what = "wait " + std::to_string(ms) + " ms";
            guitest::PumpFor(ms);
        }
        else
        {
            what = HoldStep(Uniform(3, 12));
        }
        return what;
    }

    // View, Inspector and View, Labels, and what the panel does: select,
    // sort, search and edit a cell (good and bad texts); none of it changes
    // the clock, the step, the zoom, the count or the origin.
    std::string InspectorAction()
    {
        InspectorDock& dock = frame->GetInspector();
        const int roll = Uniform(0, 9);
        if (roll < 2)
        {
            Command(ID_INSPECTOR);
            return dock.IsOpen() ? "inspector opened" : "inspector closed";
        }
        if (roll < 3)
        {
            Type({'n', wxMOD_NONE});
            return "labels";
        }
        if (!dock.IsOpen())
            return "no inspector to use";
        InspectorPanel& panel = *dock.GetPanel();
        const int body = Uniform(-1, std::max(0, expect.count) - 1);
        if (roll < 5)
        {
            panel.SelectBody(body);
            return "select " + std::to_string(body);
        }
        const auto column = static_cast<InspectorColumn>(Uniform(0, kInspectorColumns - 1));
        if (roll < 6)
        {
            panel.SortBy(column);
            return std::string("sort by ") + InspectorHeader(column);
        }
        static const std::vector<wxString> texts = {"5e24",  "-5",   "abc",     "",     "3e7",
                                                    "2.5e3", "1e39", "-4.22e7", "Rock", "1"};
        const wxString& text = Pick(texts);
        if (roll < 7)
        {
            panel.Search(text);
            return "search [" + text.utf8_string() + "]";
        }
        panel.EditCell(body, column, text);
        return "edit " + std::to_string(body) + " " + InspectorHeader(column) + " [" +
               text.utf8_string() + "]";
    }

    // steps (drawn for the program's cap of 1001) for the cap in force.
    static int PastTheCap(int steps)
    {
        return static_cast<int>(static_cast<std::size_t>(steps) * pelastrum::HistoryCap() /
                                pelastrum::kHistoryCap);
    }

    // Holding S down: the key repeats, one Step per repeat.
    std::string HoldStep(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Command(ID_TIME_STEP);
        expect.running = false;
        return "step x" + std::to_string(steps);
    }

    // What must hold after every action.
    void Verify()
    {
        const univers& u = Universe();
        const int count = u.GetSystemNumber();
        const int origin = View().GetSystemOrigin();
        EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(), expect.integrator)
            << "the integrator chosen";
        if (count == 0)
        {
            EXPECT_EQ(origin, 0) << "origin of an empty universe";
        }
        else
        {
            EXPECT_TRUE(origin >= 0 && origin < count) << "origin " << origin << " of " << count;
        }
        EXPECT_LE(View().GetHistory().GetCount(), pelastrum::HistoryCap());
        for (int i = 0; i < count; ++i)
        {
            const systeme b = u.GetSystem(i);
            const float values[] = {b.GetX(),   b.GetY(),   b.GetVx(),   b.GetVy(),
                                    b.GetOVx(), b.GetOVy(), b.GetMass(), b.GetRadius()};
            for (float v : values)
                if (!std::isfinite(v))
                {
                    ADD_FAILURE() << "body " << i << " of " << count << " is not finite";
                    break;
                }
        }
        EXPECT_EQ(frame->GetSession().GetClock().IsRunning(), expect.running);
        EXPECT_EQ(frame->GetTimer().IsRunning(), frame->GetSession().GetClock().IsRunning());
        EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), expect.step);
        EXPECT_EQ(View().GetZoom(), expect.zoom);
        EXPECT_EQ(count, expect.count);
        EXPECT_EQ(origin, expect.origin);
    }

    // Plays the actions of one seed (PELASTRUM_MONKEY_SEED, else a random
    // one), checking the window after each.
    void Play(int defaultActions)
    {
        const unsigned seed = FromEnvironment("PELASTRUM_MONKEY_SEED", std::random_device{}());
        const int actions =
            static_cast<int>(FromEnvironment("PELASTRUM_MONKEY_ACTIONS", defaultActions));
        SCOPED_TRACE("replay with PELASTRUM_MONKEY_SEED=" + std::to_string(seed));
        rng.seed(seed);
        expect.zoom = View().GetZoom();
        expect.count = Universe().GetSystemNumber();

        const int longHold = Uniform(0, actions - 1);
        std::deque<std::string> trail; // the last actions, shown on failure
        int ticked = 0;                // actions after which the clock was running
        int capped = 0;                // actions after which the history was full
        for (int n = 0; n < actions; ++n)
        {
            // Once a run, S is held long enough to fill the trace history to
            // its cap: 1.1 to 1.3 times as many steps as it keeps.
            trail.push_back(
                std::to_string(n) + ": " +
                (n == longHold ? HoldStep(PastTheCap(Uniform(1100, 1300))) : RandomAction()));
            if (trail.size() > 25)
                trail.pop_front();
            Verify();
            ticked += frame->GetSession().GetClock().IsRunning() ? 1 : 0;
            capped += View().GetHistory().GetCount() == pelastrum::HistoryCap() ? 1 : 0;
            if (HasFailure())
            {
                std::string last;
                for (const std::string& t : trail)
                    last += "  " + t + "\n";
                FAIL() << "stopped after action " << n << " (seed " << seed << "); last actions:\n"
                       << last;
            }
        }
        std::printf("monkey: seed %u, %d actions; the clock was running after %d of them, the "
                    "history full after %d\n",
                    seed, actions, ticked, capped);
        EXPECT_GT(ticked, 0) << "the clock never ran";
        EXPECT_GT(capped, 0) << "the history never reached its cap of " << pelastrum::HistoryCap()
                             << " snapshots";
    }

    TunedClockPeriod clockPeriod;                 // ticks every 15 ms
    testsupport::TunedHistoryCap historyCap{201}; // snapshots
    std::mt19937 rng;
    bool withInspector = false;               // the inspector's actions are drawn too
    std::unique_ptr<wxUIActionSimulator> sim; // types the keys
    std::unique_ptr<KeyUpCounter> keyUps;
    std::unique_ptr<PelastrumTestHook> strayDialogs;
};

TEST_F(MonkeyTest, ThousandsOfRandomActionsKeepTheWindowConsistent)
{
    Play(5000);
}

// The same with the inspector's commands among the actions: its own seeds,
// replayed as the first test's are.
TEST_F(MonkeyTest, TheInspectorsCommandsKeepTheWindowConsistent)
{
    withInspector = true;
    Play(2000);
}
