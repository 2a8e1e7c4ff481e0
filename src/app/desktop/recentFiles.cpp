#include "recentFiles.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>
#include <string>

#include "configFile.h"

namespace
{
const char kGroup[] = "/RecentFiles";

wxString Normalized(const wxString& path)
{
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

wxString EntryName(size_t index)
{
    return wxString::Format("file%d", static_cast<int>(index) + 1);
}

} // namespace

RecentFiles::RecentFiles(const wxString& file, wxMenu* menu, wxMenuItem* menuItem)
    : configFile(file), history(kMaxFiles, wxID_FILE1), item(menuItem)
{
    if (menu != nullptr)
        history.UseMenu(menu);
    if (item != nullptr)
        item->Enable(false);
}

RecentFiles::~RecentFiles() = default;

wxString RecentFiles::DefaultConfigFile()
{
    return configfile::DefaultPath();
}

void RecentFiles::Load()
{
    if (loaded)
        return;
    loaded = true;
    std::vector<wxString> files;
    Read(files);
    Show(files);
    for (const Change& change : remembered)
        Apply(change);
    remembered.clear();
}

void RecentFiles::Add(const wxString& path)
{
    ApplyOrRemember(Change{true, Normalized(path)});
}

void RecentFiles::Remove(const wxString& path)
{
    ApplyOrRemember(Change{false, Normalized(path)});
}

void RecentFiles::ApplyOrRemember(const Change& change)
{
    if (loaded)
        Apply(change);
    else
        remembered.push_back(change);
}

wxString RecentFiles::FileFor(int id) const
{
    const int index = id - wxID_FILE1;
    if (index < 0 || static_cast<size_t>(index) >= shown.size())
        return wxString();
    return shown[static_cast<size_t>(index)];
}

bool RecentFiles::Read(std::vector<wxString>& files) const
{
    files.clear();
    return configfile::Read(configFile, [&](const wxFileConfig& config) {
        for (size_t i = 0; i < kMaxFiles; ++i)
        {
            wxString file;
            if (!config.Read(wxString(kGroup) + "/" + EntryName(i), &file) ||
                !wxIsAbsolutePath(file))
                continue;
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }
    });
}

void RecentFiles::Write(const std::vector<wxString>& files) const
{
    // The other settings of the file stay as they are.
    configfile::Update(configFile, [&](wxFileConfig& config) {
        config.DeleteGroup(kGroup);
        for (size_t i = 0; i < files.size(); ++i)
            config.Write(wxString(kGroup) + "/" + EntryName(i), files[i]);
    });
}

void RecentFiles::Apply(const Change& change)
{
    // Start from the file as it is now; from the list shown when it cannot
    // be read.
    std::vector<wxString> files;
    if (!Read(files))
        files = shown;
    files.erase(std::remove(files.begin(), files.end(), change.path), files.end());
    if (change.add)
    {
        files.insert(files.begin(), change.path);
        if (files.size() > kMaxFiles)
            files.resize(kMaxFiles);
    }
    Write(files);
    Show(files);
    // The toolkit's own AddFileToHistory also tells the desktop's list of
    // recent files (GTK's), so that the file choosers of every program offer
    // the file: done for the file just opened or saved, which is already at
    // the top of the menu and stays there.
    if (change.add)
        history.AddFileToHistory(change.path);
}

void RecentFiles::Show(const std::vector<wxString>& files)
{
    while (history.GetCount() > 0)
        history.RemoveFileFromHistory(history.GetCount() - 1);
    // The menu alone: the desktop's list is told of a file when it is
    // opened or saved (Apply), not of every file listed at each start and
    // change, which would mark files as used that were not.
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        history.wxFileHistoryBase::AddFileToHistory(*file);
    shown = files;
    if (item != nullptr)
        item->Enable(!files.empty());
}
