#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <utility>
#include <vector>

#include <wx/uiaction.h>

#include "addObjectDialog.h"
#include "listObjectDialog.h"
#include "objectListCanvas.h"
#include "objectPropertiesDialog.h"
#include "removeObjectDialog.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "support/tuningSupport.h"

using testsupport::FirstDifference;

using guitest::ButtonLabelled;
using guitest::Check;
using guitest::Click;
using guitest::Fill;
using guitest::Find;

namespace
{
std::vector<wxString> Labels(const std::vector<wxStaticText*>& texts)
{
    std::vector<wxString> out;
    for (wxStaticText* t : texts)
        out.push_back(t->GetLabel());
    return out;
}

univers Tagged(int n)
{
    univers u;
    for (int i = 0; i < n; ++i)
        u.AddSystem(systeme(float(i), 0, 0, 0, 1, 1));
    return u;
}

std::vector<float> Tags(const univers& u)
{
    std::vector<float> out;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
        out.push_back(u.GetSystem(i).GetX());
    return out;
}
} // namespace

using ObjectDialogTest = ShellTest;

TEST_F(ObjectDialogTest, AddShowsTheNextNumberAndItsLayout)
{
    for (int count : {0, 3})
    {
        SetUniverse(Tagged(count));
        wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                          EXPECT_EQ(dlg->GetTitle(), "Add Object Dialog");
                          const std::vector<wxString> expected = {
                              wxString::Format("Create Object : %d", count + 1),
                              "Mass M = ",
                              "kg ; ",
                              "Radius R = ",
                              "m",
                              "Position x = ",
                              "m ; ",
                              "Position y = ",
                              "m",
                              "Vitesse x = ",
                              "m/s ; ",
                              "Vitesse y = ",
                              "m/s"};
                          EXPECT_EQ(Labels(Find<wxStaticText>(dlg)), expected);
                          const std::vector<wxButton*> buttons = Find<wxButton>(dlg);
                          EXPECT_EQ(buttons.size(), 2u);
                          EXPECT_EQ(buttons[0]->GetLabel(), "&Cancel");
                          EXPECT_EQ(buttons[0]->GetId(), wxID_CANCEL);
                          EXPECT_EQ(buttons[1]->GetLabel(), "Create &Object");
                          EXPECT_EQ(dlg->GetDefaultItem(), buttons[1]);
                          for (wxTextCtrl* f : Find<wxTextCtrl>(dlg))
                              EXPECT_EQ(f->GetSize().x, 80);
                          return wxID_CANCEL;
                      }));
        EXPECT_EQ(Universe().GetSystemNumber(), count);
    }
}

// A field narrower than its value hides its end, and with it the exponent:
// "5.980000e+24" read as "5.980000". Every field shows its whole value,
// inside the dialog, whether the value was set, typed or shown for a body.
void ExpectWholeValuesShown(wxDialog* dlg)
{
    // The toolkit's padding around an entry's text, from a fresh entry whose
    // text has never scrolled.
    wxTextCtrl* fresh = new wxTextCtrl(dlg->GetParent(), wxID_ANY);
    const int padding = fresh->GetSizeFromTextSize(100).x - 100;
    fresh->Destroy();
    ASSERT_GT(padding, 0);

    const int inside = dlg->GetClientSize().x;
    for (wxTextCtrl* f : Find<wxTextCtrl>(dlg))
    {
        const wxString value = f->GetValue();
        SCOPED_TRACE(value.utf8_string());
        EXPECT_GE(f->GetClientSize().x, f->GetTextExtent(value).x);
        EXPECT_GE(f->GetSize().x, f->GetTextExtent(value).x + padding)
            << "the toolkit's padding counted";
        EXPECT_LE(f->GetRect().GetRight(), inside) << "the dialog grew with its fields";
    }
}

TEST_F(ObjectDialogTest, FieldsWidenToTheWholeValueTheyHold)
{
    const std::vector<wxString> longValues = {"-1.234567e+24", "149.6 Gm",         "-9.550000e+07",
                                              "6.371000e+06",  "-1.234567890e+30", "-3.000000e+04"};
    wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      Fill(dlg, longValues);
                      ExpectWholeValuesShown(dlg);
                      // Emptied again, the fields go back to the empty look.
                      Fill(dlg, {"", "", "", "", "", ""});
                      for (wxTextCtrl* f : Find<wxTextCtrl>(dlg))
                          EXPECT_EQ(f->GetSize().x, addObjectDialog::kFieldWidth);
                      return wxID_CANCEL;
                  }));

    // Typed a key at a time, the field keeps up.
    wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      dlg->Show();
                      wxTextCtrl* mass = Find<wxTextCtrl>(dlg).at(0);
                      mass->SetFocus();
                      guitest::PumpUntil([&] { return mass->HasFocus(); }, 1000);
                      wxUIActionSimulator sim;
                      sim.Text("-1.234567e+24");
                      EXPECT_TRUE(guitest::PumpUntil(
                          [&] { return mass->GetValue() == "-1.234567e+24"; }, 2000))
                          << mass->GetValue().utf8_string();
                      ExpectWholeValuesShown(dlg);
                      return wxID_CANCEL;
                  }));

    // Shown for a body, in the Add dialog prefilled from a drag and in the
    // Properties dialog.
    const systeme body(-9.55e7f, 1.234567e20f, -3.0e4f, 2.9e4f, -1.234567e24f, 6.371e6f);
    wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      dlg->Prefill(body, true);
                      ExpectWholeValuesShown(dlg);
                      return wxID_CANCEL;
                  }));
    objectPropertiesDialog properties(frame, body, 1, std::string(60, 'W'));
    wxTEST_DIALOG(properties.ShowModal(),
                  Drive<objectPropertiesDialog>([&](objectPropertiesDialog* dlg) {
                      EXPECT_EQ(Find<wxTextCtrl>(dlg).at(0)->GetValue(), "-1.234567e+24");
                      ExpectWholeValuesShown(dlg);
                      return wxID_CANCEL;
                  }));
}

TEST_F(ObjectDialogTest, AddRefusesBadFieldsThenAddsTheCorrectedBody)
{
    const univers before = Universe();
    // One bad field among five good ones; "nan", "inf" and values beyond the
    // float range are refused like text that is not a number.
    const wxString bad[] = {"", "12xyz", "nan", "inf", "-inf", "1e39", "1e400", "0x"};
    for (const wxString& b : bad)
    {
        wxTEST_DIALOG(
            Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                Fill(dlg, {"5.97e24", "6.4e6", "0", b, "0", "0"});
                Click(ButtonLabelled(dlg, "Create &Object"));
                EXPECT_EQ(Find<wxTextCtrl>(dlg)[3]->GetValue(), b) << "fields are kept";
                return wxID_CANCEL;
            }),
            ExpectMessage("Bad parameters", wxID_OK, ExpectMessage::Match::Whole, "Message"));
        EXPECT_EQ(FirstDifference(Universe(), before), "") << b.utf8_string();
    }
    // A mass too small for single precision would turn the body massless.
    for (const wxString& tiny : {wxString("1e-50"), wxString("-1e-50")})
    {
        wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                          Fill(dlg, {tiny, "6.4e6", "0", "0", "0", "0"});
                          Click(ButtonLabelled(dlg, "Create &Object"));
                          return wxID_CANCEL;
                      }),
                      ExpectMessage("Bad parameters"));
        EXPECT_EQ(FirstDifference(Universe(), before), "") << tiny.utf8_string();
    }

    wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      wxButton* create = ButtonLabelled(dlg, "Create &Object");
                      Click(create); // every field empty
                      EXPECT_EQ(Universe().GetSystemNumber(), 6);
                      Fill(dlg, {"5.97e24", "6.4e6", "1e7", "-2.5e6", "100", "-3000.5"});
                      Click(create);
                      return wxID_CANCEL;
                  }),
                  ExpectMessage("Bad parameters"));
    ASSERT_EQ(Universe().GetSystemNumber(), 7);
    EXPECT_EQ(FirstDifference(Universe().GetSystem(6),
                              systeme(1e7f, -2.5e6f, 100.0f, -3000.5f, 5.97e24f, 6.4e6f)),
              "");
}

// Fields take numbers with units; one that does not fit its field is refused
// naming the field, the text and the units the field takes.
TEST_F(ObjectDialogTest, AddTakesUnitsAndRefusesOnesThatDoNotFit)
{
    const univers before = Universe();
    wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      Fill(dlg, {"1 Mearth", "6371 km", "3 kg", "0", "0", "0"});
                      Click(ButtonLabelled(dlg, "Create &Object"));
                      return wxID_CANCEL;
                  }),
                  ExpectMessage("Bad parameters\n\nPosition x (m): '3 kg' is a mass, not a length "
                                "(m, mm, cm, km, Mm, Gm, AU, au, ly, pc)"));
    EXPECT_EQ(FirstDifference(Universe(), before), "");

    wxTEST_DIALOG(
        Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
            Fill(dlg, {"5.97e24 kg", "6371 km", "1 AU", "-2 Gm", "0.5 km/s", "29.78 km/s"});
            Click(ButtonLabelled(dlg, "Create &Object"));
            return wxID_CANCEL;
        }));
    ASSERT_EQ(Universe().GetSystemNumber(), before.GetSystemNumber() + 1);
    EXPECT_EQ(
        FirstDifference(Universe().GetSystem(before.GetSystemNumber()),
                        systeme(149597870700.0f, -2e9f, 500.0f, 29780.0f, 5.97e24f, 6.371e6f)),
        "");
}

// Under Astronomical units Properties shows every value with its unit, and
// OK without a change keeps the body bit for bit.
TEST_F(ObjectDialogTest, PropertiesInAstronomicalUnitsKeepTheBody)
{
    frame->GetSession().SetUnits(units::Style::Astronomical);
    const systeme body(149597870700.0f, -3.0e8f, 1234.5f, 29780.25f, 5.9722e24f, 6.371e6f);
    objectPropertiesDialog dialog(frame, body, 3, "", units::Style::Astronomical);
    const std::vector<wxTextCtrl*> fields = Find<wxTextCtrl>(&dialog);
    ASSERT_GE(fields.size(), 6u);
    EXPECT_EQ(fields[2]->GetValue(), "0.999999955 AU"); // 1 AU rounded to single precision
    EXPECT_EQ(fields[5]->GetValue(), "29.78025 km/s");
    wxTEST_DIALOG(dialog.ShowModal(), Drive<objectPropertiesDialog>([&](objectPropertiesDialog* d) {
                      Click(ButtonLabelled(d, "&OK"));
                      return wxID_CANCEL;
                  }));
    ASSERT_TRUE(dialog.Applied());
    const systeme& got = dialog.GetBody();
    for (const auto& [was, is] : {std::pair{body.GetMass(), got.GetMass()},
                                  {body.GetRadius(), got.GetRadius()},
                                  {body.GetX(), got.GetX()},
                                  {body.GetY(), got.GetY()},
                                  {body.GetVx(), got.GetVx()},
                                  {body.GetVy(), got.GetVy()}})
        EXPECT_EQ(was, is);
    frame->GetSession().SetUnits(units::Style::Scientific);
}

TEST_F(ObjectDialogTest, AddAcceptsZeroAndNegativeMass)
{
    for (const char* mass : {"0", "-1e20"})
    {
        wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                          Fill(dlg, {mass, "-1", "0", "0", "0", "0"});
                          Click(ButtonLabelled(dlg, "Create &Object"));
                          return wxID_CANCEL;
                      }));
    }
    ASSERT_EQ(Universe().GetSystemNumber(), 8);
    EXPECT_EQ(Universe().GetSystem(6).GetMass(), 0.0f);
    EXPECT_EQ(Universe().GetSystem(7).GetMass(), -1e20f);
    EXPECT_EQ(Universe().GetSystem(7).GetRadius(), -1.0f);
}

TEST_F(ObjectDialogTest, AddCancelledChangesNothing)
{
    const univers before = Universe();
    wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      Fill(dlg, {"1", "1", "1", "1", "1", "1"});
                      Click(ButtonLabelled(dlg, "&Cancel"));
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
}

TEST_F(ObjectDialogTest, AddWhileRunningKeepsTickingAndRestartsTheTrails)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    Command(ID_TIME_START);
    wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      const float t = Universe().GetAbsoluteTime();
                      EXPECT_TRUE(guitest::PumpUntil(
                          [&] { return Universe().GetAbsoluteTime() >= t + 300.0f; }));
                      Fill(dlg, {"1", "1", "3e7", "0", "0", "0"});
                      Click(ButtonLabelled(dlg, "Create &Object"));
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(Universe().GetSystemNumber(), 7);
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);
}

TEST_F(ObjectDialogTest, ListShowsEveryBodyWithItsColourAndValues)
{
    univers more = Universe();
    more.AddSystem(systeme(1, 2, 3, 4, 1, 5)); // body 6, black
    SetUniverse(more);
    wxTEST_DIALOG(Command(ID_LIST_OBJECTS), Drive<listObjectDialog>([&](listObjectDialog* dlg) {
                      EXPECT_EQ(dlg->GetTitle(), "List object(s)");
                      const std::vector<wxStaticText*> texts = Find<wxStaticText>(dlg);
                      EXPECT_EQ(texts.size(), 1u + 7 * 3);
                      if (texts.size() != 1u + 7 * 3)
                          return wxID_CANCEL;
                      EXPECT_EQ(texts[0]->GetLabel(),
                                "In the current Universe\nThere are 7 Object(s) : \n\n");
                      for (int i = 0; i < 7; ++i)
                      {
                          const systeme b = Universe().GetSystem(i);
                          wxStaticText* swatch = texts[1 + 3 * i];
                          EXPECT_EQ(swatch->GetLabel(), "       ");
                          EXPECT_EQ(swatch->GetBackgroundColour(),
                                    wxColour(b.GetRed(), b.GetGreen(), b.GetBlue()));
                          EXPECT_EQ(texts[2 + 3 * i]->GetLabel(),
                                    wxString::Format("   Object %d :", i));
                      }
                      EXPECT_EQ(texts[21]->GetLabel(),
                                "Mass = 1.000000e+00 kg; Radius = 5.000000e+00 m\n"
                                "Position X = 1.000000e+00 m; Y = 2.000000e+00 m\n"
                                "Speed VX = 3.000000e+00 m/s; VY = 4.000000e+00 m/s\n");
                      wxButton* ok = ButtonLabelled(dlg, "&OK");
                      EXPECT_EQ(ok->GetId(), wxID_CANCEL);
                      EXPECT_EQ(dlg->GetDefaultItem(), ok);
                      return wxID_CANCEL;
                  }));
}

TEST_F(ObjectDialogTest, ListOfAnEmptyUniverseHasOnlyTheHeaderAndOk)
{
    Command(ID_NEW);
    wxTEST_DIALOG(Command(ID_LIST_OBJECTS), Drive<listObjectDialog>([&](listObjectDialog* dlg) {
                      EXPECT_EQ(Labels(Find<wxStaticText>(dlg)),
                                std::vector<wxString>{
                                    "In the current Universe\nThere are 0 Object(s) : \n\n"});
                      EXPECT_EQ(Find<wxButton>(dlg).size(), 1u);
                      return wxID_CANCEL;
                  }));
}

TEST_F(ObjectDialogTest, ListOfAThousandBodiesFitsTheDisplay)
{
    SetUniverse(testsupport::RandomCloud(1000, 3));
    const systeme last = Universe().GetSystem(999);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    wxTEST_DIALOG(Command(ID_LIST_OBJECTS), Drive<listObjectDialog>([&](listObjectDialog* dlg) {
                      EXPECT_LE(dlg->GetSize().y, screen.height);
                      EXPECT_EQ(Labels(Find<wxStaticText>(dlg)),
                                std::vector<wxString>{
                                    "In the current Universe\nThere are 1000 Object(s) : \n\n"});
                      const std::vector<objectListCanvas*> lists = Find<objectListCanvas>(dlg);
                      EXPECT_EQ(lists.size(), 1u);
                      if (lists.empty())
                          return wxID_CANCEL;
                      objectListCanvas* list = lists[0];
                      EXPECT_EQ(list->GetEntryCount(), 1000);
                      EXPECT_EQ(list->GetEntryTitle(999), "   Object 999 :");
                      EXPECT_EQ(list->GetEntryParameters(999),
                                wxString::Format("Mass = %e kg; Radius = %e m\nPosition X = %e m; "
                                                 "Y = %e m\nSpeed VX = %e m/s; VY = %e m/s\n",
                                                 last.GetMass(), last.GetRadius(), last.GetX(),
                                                 last.GetY(), last.GetVx(), last.GetVy()));
                      // Every entry can be scrolled to, and the list is shorter than its content.
                      EXPECT_GE(list->GetVirtualSize().y, 1000 * list->GetEntryHeight());
                      EXPECT_LT(list->GetMinSize().y, list->GetVirtualSize().y);
                      EXPECT_GT(list->GetEntryHeight(), 0);
                      return wxID_CANCEL;
                  }));
}

TEST_F(ObjectDialogTest, ListPausesTheClockAndResumesIt)
{
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 1; }));
    size_t history = 0;
    wxTEST_DIALOG(Command(ID_LIST_OBJECTS), Drive<listObjectDialog>([&](listObjectDialog*) {
                      EXPECT_FALSE(frame->GetTimer().IsRunning());
                      const float t = Universe().GetAbsoluteTime();
                      guitest::PumpFor(400);
                      EXPECT_EQ(Universe().GetAbsoluteTime(), t);
                      history = View().GetHistory().GetCount();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(View().GetHistory().GetCount(), history) << "List keeps the trails";
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(frame->GetTimer().GetInterval(), 150);
    EXPECT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() > history; }));

    Command(ID_TIME_STOP);
    wxTEST_DIALOG(Command(ID_LIST_OBJECTS),
                  Drive<listObjectDialog>([&](listObjectDialog*) { return wxID_CANCEL; }));
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
}

TEST_F(ObjectDialogTest, RemoveTakesOutTheClickedBody)
{
    struct Case
    {
        int count, click;
        std::vector<float> left;
    };
    const Case cases[] = {
        {5, 2, {0, 1, 3, 4}},
        {5, 4, {0, 1, 2, 3}},
        {15, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}},
    };
    for (const Case& c : cases)
    {
        SetUniverse(Tagged(c.count));
        wxTEST_DIALOG(
            Command(ID_REMOVE_OBJECT), Drive<removeObjectDialog>([&](removeObjectDialog* dlg) {
                EXPECT_EQ(dlg->GetTitle(), "Remove Object Dialog");
                EXPECT_EQ(Find<wxStaticText>(dlg).at(0)->GetLabel(),
                          wxString::Format(
                              "You can remove %d Object(s) :\n( Click on checkbox or cancel)\n",
                              c.count));
                const std::vector<wxCheckBox*> boxes = Find<wxCheckBox>(dlg);
                EXPECT_EQ(int(boxes.size()), std::min(c.count, 11));
                for (size_t i = 0; i < boxes.size(); ++i)
                    EXPECT_EQ(boxes[i]->GetLabel(), wxString::Format("Object %d", int(i)));
                EXPECT_EQ(dlg->GetDefaultItem(), ButtonLabelled(dlg, "&Cancel"));
                Check(boxes.at(size_t(c.click)));
                return wxID_CANCEL;
            }));
        EXPECT_EQ(Tags(Universe()), c.left) << c.count << " bodies, click " << c.click;
    }
    // The next opening shows the closed-up numbering.
    univers tagged = Tagged(5);
    tagged.RemoveSystem(2);
    SetUniverse(tagged);
    wxTEST_DIALOG(Command(ID_REMOVE_OBJECT),
                  Drive<removeObjectDialog>([&](removeObjectDialog* dlg) {
                      EXPECT_EQ(Find<wxCheckBox>(dlg).size(), 4u);
                      return wxID_CANCEL;
                  }));
}

TEST_F(ObjectDialogTest, RemoveCancelledChangesNothing)
{
    const univers before = Universe();
    wxTEST_DIALOG(Command(ID_REMOVE_OBJECT),
                  Drive<removeObjectDialog>([&](removeObjectDialog* dlg) {
                      Click(ButtonLabelled(dlg, "&Cancel"));
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
}

TEST_F(ObjectDialogTest, RemoveWhileRunningRestartsTrailsAroundBodyZero)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    Command(ID_CHANGE_ORIGIN);
    Command(ID_CHANGE_ORIGIN);
    Command(ID_CHANGE_ORIGIN);
    Command(ID_CHANGE_ORIGIN);
    Command(ID_CHANGE_ORIGIN); // origin 5, the last body
    Command(ID_TIME_START);
    wxTEST_DIALOG(
        Command(ID_REMOVE_OBJECT), Drive<removeObjectDialog>([&](removeObjectDialog* dlg) {
            const float t = Universe().GetAbsoluteTime();
            EXPECT_TRUE(
                guitest::PumpUntil([&] { return Universe().GetAbsoluteTime() >= t + 300.0f; }));
            Check(Find<wxCheckBox>(dlg).at(5)); // the origin body itself
            // A tick and a paint with the origin past the end must be harmless.
            guitest::PumpFor(testsupport::TunedClockPeriod::Scaled(200));
            return wxID_CANCEL;
        }));
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(Universe().GetSystemNumber(), 5);
    EXPECT_EQ(View().GetSystemOrigin(), 0);
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);
}
