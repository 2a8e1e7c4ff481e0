#include "unitsCommands.h"

#include <iterator>

#include <wx/menu.h>
#include <wx/window.h>

#include "commandIds.h"
#include "configFile.h"

const char* const UnitsCommands::kUnitsKey = "/View/units";

namespace
{
constexpr units::Style kStyles[] = {units::Style::Scientific, units::Style::Astronomical,
                                    units::Style::EverydaySi};

int IdOf(units::Style style)
{
    return ID_UNITS_SCIENTIFIC + static_cast<int>(style);
}
} // namespace

UnitsCommands::UnitsCommands(const CommandContext& context) : ctx(context)
{
    ctx.host.Window().Bind(wxEVT_MENU, &UnitsCommands::OnChoose, this, ID_UNITS_SCIENTIFIC,
                           ID_UNITS_EVERYDAY);
    // What an earlier run chose; an unknown name leaves Scientific.
    const wxString name =
        configfile::ReadValue(configfile::DefaultPath(), kUnitsKey, wxString("scientific"));
    if (const std::optional<units::Style> style = units::StyleFromName(name.utf8_string()))
        ctx.session.SetUnits(*style);
    subscription = ctx.session.Subscribe([this](const SessionChanged& change) {
        if (change.Has(SessionChanged::kUnits))
            TickShown();
    });
    TickShown();
}

UnitsCommands::~UnitsCommands()
{
    ctx.session.Unsubscribe(subscription);
}

void UnitsCommands::OnChoose(wxCommandEvent& event)
{
    const int at = event.GetId() - ID_UNITS_SCIENTIFIC;
    if (at < 0 || at >= static_cast<int>(std::size(kStyles)))
        return;
    const units::Style style = kStyles[at];
    ctx.session.SetUnits(style);
    TickShown();
    const std::string_view stored = units::StyleName(style);
    configfile::WriteValue(configfile::DefaultPath(), kUnitsKey,
                           wxString::FromUTF8(stored.data(), stored.size()));
}

void UnitsCommands::TickShown()
{
    if (wxMenuItem* item = ctx.host.MenuItem(IdOf(ctx.session.GetUnits())))
        item->Check(true);
}
