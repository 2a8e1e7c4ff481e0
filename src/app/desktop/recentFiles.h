#ifndef PELASTRUM_RECENTFILES_H
#define PELASTRUM_RECENTFILES_H

// File, Open Recent: the last files opened or saved, kept from one run of the
// program to the next in its only configuration file.

#include <wx/filehistory.h>
#include <wx/string.h>

#include <vector>

class wxMenu;
class wxMenuItem;

/// The recent files: at most kMaxFiles, most recent first, listed in a menu
/// (items wxID_FILE1 ... wxID_FILE9) and kept in a configuration file, which
/// is written at once after every change: the program ends with exit(0),
/// which would skip any later writing. A configuration file that is missing,
/// unreadable or garbled counts as an empty list, and one that cannot be
/// written only loses the list; neither shows a message.
///
/// Nothing is read until Load, so that a window can show itself first;
/// Add and Remove before Load are remembered and done by Load. Each change
/// after Load starts from the file as it is then, so files that another
/// running copy of the program added stay in the list.
///
/// A file added (opened or saved) is also put in the desktop's list of
/// recent files, GTK's ($XDG_DATA_HOME/recently-used.xbel), as the toolkit
/// does for every program, so that file choosers offer it; the files read
/// from the configuration file are not put there again.
class RecentFiles
{
public:
    static constexpr size_t kMaxFiles = 9;

    /// The list kept in configFile and shown in menu; item, the menu item
    /// that opens menu, is enabled only while the list holds a file.
    RecentFiles(const wxString& configFile, wxMenu* menu, wxMenuItem* item);
    ~RecentFiles();
    RecentFiles(const RecentFiles&) = delete;
    RecentFiles& operator=(const RecentFiles&) = delete;

    /// $XDG_CONFIG_HOME/pelastrum/pelastrum.conf, found through
    /// wxStandardPaths with the XDG layout (the toolkit's own default would
    /// be ~/.pelastrum); ~/.config stands for XDG_CONFIG_HOME when that is
    /// unset, empty or not an absolute path.
    static wxString DefaultConfigFile();

    /// Reads the list from the configuration file and shows it, then does
    /// what Add and Remove were asked before. Only the first call does
    /// anything.
    void Load();
    bool IsLoaded() const { return loaded; }

    /// Puts path (made absolute) at the top of the list, taking it out from
    /// further down and dropping the oldest beyond kMaxFiles; writes the file.
    void Add(const wxString& path);
    /// Takes path out of the list, if it is there; writes the file.
    void Remove(const wxString& path);

    /// The files listed, most recent first.
    std::vector<wxString> Files() const { return shown; }
    /// The file of the menu item with identifier id; empty if none.
    wxString FileFor(int id) const;

private:
    struct Change
    {
        bool add;
        wxString path;
    };

    /// The list the file holds; false when it cannot be read as a file.
    bool Read(std::vector<wxString>& files) const;
    void Write(const std::vector<wxString>& files) const;
    void Apply(const Change& change);
    // Apply once loaded; before Load, kept for Load to apply.
    void ApplyOrRemember(const Change& change);
    void Show(const std::vector<wxString>& files);

    wxString configFile;
    wxFileHistory history;
    wxMenuItem* item;
    std::vector<wxString> shown;    // what the menu shows
    std::vector<Change> remembered; // asked before Load
    bool loaded = false;
};

#endif // PELASTRUM_RECENTFILES_H
