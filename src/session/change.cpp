#include "session.h"

#include <string>
#include <utility>

Change Change::AddBody(const systeme& body, const std::string& name)
{
    Change c(Kind::AddBody);
    c.body = body;
    c.name = name;
    return c;
}

Change Change::RemoveBodies(std::vector<int> indices)
{
    Change c(Kind::RemoveBodies);
    c.indices = std::move(indices);
    return c;
}

Change Change::SetBody(int index, const systeme& body, std::optional<std::string> name)
{
    Change c(Kind::SetBody);
    c.index = index;
    c.body = body;
    c.name = std::move(name);
    return c;
}

Change Change::EditBody(int index, const systeme& body, const std::string& name)
{
    Change c = SetBody(index, body, name);
    c.label = "Edit Object " + std::to_string(index);
    return c;
}

Change Change::Clear()
{
    return Change(Kind::Clear);
}

Change Change::Load(const univers& universe)
{
    Change c(Kind::Load);
    c.universe = universe;
    return c;
}

Change Change::Load(const sessionfile::Loaded& loaded)
{
    Change c = Load(loaded.universe);
    c.restored = loaded.session;
    return c;
}

Change Change::Load(const sessionfile::Loaded& loaded, float shownZoom)
{
    Change c = Load(loaded);
    c.shownZoom = shownZoom;
    return c;
}

Change Change::Back(int steps)
{
    Change c(Kind::Back);
    c.steps = steps;
    return c;
}

Change Change::ResetView()
{
    return Change(Kind::ResetView);
}

Change Change::RestartTrails()
{
    return Change(Kind::RestartTrails);
}

Change Change::Integrator(IntegratorKind kind)
{
    Change c(Kind::Integrator);
    c.integrator = kind;
    return c;
}

const char* Change::Label() const
{
    if (!label.empty())
        return label.c_str();
    switch (kind)
    {
    case Kind::AddBody:
        return "Add Object";
    case Kind::RemoveBodies:
        return "Remove Object";
    case Kind::SetBody:
        return "Object Properties";
    case Kind::Clear:
        return "New";
    case Kind::Load:
        return "Open";
    case Kind::Back:
        return "Back";
    case Kind::ResetView:
    case Kind::RestartTrails:
    case Kind::Integrator:
        break;
    }
    return "";
}
