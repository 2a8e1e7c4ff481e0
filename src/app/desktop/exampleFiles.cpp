#include "exampleFiles.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <iterator>

#ifndef PELASTRUM_SOURCE_EXAMPLES_DIR
#error "PELASTRUM_SOURCE_EXAMPLES_DIR must name the source tree's examples folder"
#endif

namespace
{
struct KnownExample
{
    const char* fileName;
    const char* title;
};

// The examples that come with the program, in the order the menu lists them.
const KnownExample kKnownExamples[] = {
    {"earth-satellites.plm", "Earth and satellites"},
    {"inner-planets.plm", "Inner planets"},
    {"binary-star.plm", "Binary star"},
    {"figure-eight.plm", "Figure eight"},
    {"ring-1000.plm", "Ring of 1000"},
    {"solar-system-2026.plm", "Solar System, 1 January 2026"},
    {"galaxy-10000.plm", "Galaxy of 10000"},
};

// Where a file name comes in the menu: its place in the table, or after
// every table entry.
size_t Rank(const wxString& fileName)
{
    const auto* known = std::find_if(std::begin(kKnownExamples), std::end(kKnownExamples),
                                     [&](const KnownExample& k) { return fileName == k.fileName; });
    return static_cast<size_t>(std::distance(std::begin(kKnownExamples), known));
}

// The full names of the universe files directly in folder, sorted.
wxArrayString UniverseFilesIn(const wxString& folder)
{
    wxArrayString names;
    if (!wxDir::Exists(folder))
        return names;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.plm", wxDIR_FILES); more; more = dir.GetNext(&name))
        names.Add(name);
    names.Sort();
    return names;
}
} // namespace

wxString ExampleTitle(const wxString& fileName)
{
    const size_t rank = Rank(fileName);
    if (rank < std::size(kKnownExamples))
        return wxString::FromUTF8(kKnownExamples[rank].title);
    return wxFileName(fileName).GetName();
}

std::vector<wxString> ExampleFolders()
{
    wxFileName installed(wxStandardPaths::Get().GetExecutablePath());
    installed.AppendDir("..");
    installed.AppendDir("share");
    installed.AppendDir("pelastrum");
    installed.AppendDir("examples");
    installed.SetFullName(wxEmptyString);
    installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return {installed.GetPath(), wxString::FromUTF8(PELASTRUM_SOURCE_EXAMPLES_DIR)};
}

std::vector<ExampleFile> FindExamples(const std::vector<wxString>& folders, size_t maxCount)
{
    wxLogNull quiet; // a folder that cannot be read is passed over
    for (const wxString& folder : folders)
    {
        wxArrayString names = UniverseFilesIn(folder);
        if (names.empty())
            continue;
        std::stable_sort(names.begin(), names.end(),
                         [](const wxString& a, const wxString& b) { return Rank(a) < Rank(b); });
        std::vector<ExampleFile> found;
        for (const wxString& name : names)
        {
            if (found.size() == maxCount)
                break;
            found.push_back({wxFileName(folder, name).GetFullPath(), ExampleTitle(name)});
        }
        return found;
    }
    return {};
}

void AppendExampleItems(wxMenu& menu, const std::vector<ExampleFile>& examples, int firstId)
{
    int id = firstId;
    for (const ExampleFile& example : examples)
    {
        wxString label = example.title;
        label.Replace("&", "&&"); // a name's "&" is not a mnemonic
        menu.Append(id++, label, example.path);
    }
}
