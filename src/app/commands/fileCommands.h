#ifndef PELASTRUM_FILECOMMANDS_H
#define PELASTRUM_FILECOMMANDS_H

// The File menu's New, Open, Open Example, Open Recent, Save and Save
// Session, and the
// other ways a universe file is opened: a drop on the window and the command
// line.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commandContext.h"
#include "exampleFiles.h"

class AfterFirstPaint;
class RecentFiles;
class SessionKeeper;

/// path with ".plm" appended unless the file's own name (not its folder)
/// already contains ".plm".
wxString WithPlmExtension(const wxString& path);

/// message, then on a line of its own the system's reason when there is one:
/// the text of a failed Open, Save or export.
wxString WithReason(const wxString& message, const wxString& reason);

/// Runs a save dialog through host; gives the chosen path as named(chosen)
/// makes it (an extension appended when missing), after asking, under
/// caption, before replacing a file that only that made name hits. Empty
/// when the user cancelled or declined.
wxString ChooseSavePath(CommandHost& host, wxFileDialog& dialog,
                        const std::function<wxString(const wxString&)>& named,
                        const wxString& caption);

/// The File menu's universe commands, bound on the main window; also the
/// window's drop target and the lists of Open Example and Open Recent.
class FileCommands : public wxEvtHandler
{
public:
    explicit FileCommands(const CommandContext& context);
    ~FileCommands() override;

    /// Opens path as File, Open does with the file chosen in its dialog: the
    /// clock pauses; the universe is replaced, the status bar shows the path
    /// and the file goes to the top of the recent files, or a message says
    /// why the file cannot be opened and everything else stays. True when
    /// the universe was replaced.
    bool OpenUniverseFile(const wxString& path);
    /// The Open Recent list.
    RecentFiles& GetRecentFiles() { return *recentFiles; }
    /// Keeps the session in the state folder when it changed (Exit and
    /// closing the window call it before the program ends); false when it
    /// could not be kept.
    bool KeepLastSession();
    /// What keeps the session (its folder, whether one is kept).
    SessionKeeper& GetSessionKeeper() { return *keeper; }
    /// The examples listed in Open Example, in menu order.
    const std::vector<ExampleFile>& GetExamples() const { return examples; }

private:
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnOpenExample(wxCommandEvent& event);
    void OnOpenRecent(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    // Save with the session lines (savedSessionFile.h): the time, step, view and
    // exact state, so that opening the file continues the run.
    void OnSaveSession(wxCommandEvent& event);
    // File, Restore Last Session: the session kept at the last exit (or by
    // the autosave) in place of this one, its undo history with it.
    void OnRestoreLastSession(wxCommandEvent& event);
    void OnUpdateRestoreLastSession(wxUpdateUIEvent& event);
    // OpenUniverseFile once the clock is paused.
    bool OpenPaused(const wxString& path);
    // The session lines of an opened file that were ignored, in the status bar.
    void ShowIgnoredLines(const std::vector<std::string>& ignored);
    // Save and Save Session: the dialog, the name, the replace question, the
    // result; save writes the file at the path chosen.
    void SaveThrough(const wxString& title, const wxString& caption,
                     const std::function<UniverseFileResult(const wxString& path)>& save);
    // Opens the first of files dropped on the window.
    void OpenDroppedFiles(const wxArrayString& files);
    // Fills Open Example and Open Recent.
    void ListFileSubmenus();

    CommandContext ctx;
    std::unique_ptr<RecentFiles> recentFiles;   // Open Recent and its configuration file
    std::vector<ExampleFile> examples;          // Open Example's entries, in order
    std::unique_ptr<SessionKeeper> keeper;      // the session kept at exit and every 5 minutes
    std::unique_ptr<AfterFirstPaint> listLater; // fills Open Example and Open Recent
};

#endif // PELASTRUM_FILECOMMANDS_H
