// File, Export Picture and Record Animation on the main window, against
// files in a fresh temporary folder: what is written is read back with
// libpng, wxImage and giflib.

#include "gui/shellFixture.h"

#include <gif_lib.h>
#include <png.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <sys/resource.h>

#include <algorithm>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exitSignals.h"
#include "framePainter.h"
#include "gifRecorder.h"
#include "menuTable.h"
#include "support/fileSupport.h"
#include "support/tuningSupport.h"

namespace
{
/// A PNG file as libpng reads it: size, RGB rows and text chunks.
struct PngContent
{
    bool ok = false;
    int width = 0, height = 0, colourType = -1, bitDepth = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel, row after row
    std::map<std::string, std::string> texts;
};

// libpng leaves by a long jump on error: nothing with a destructor lives in
// this frame.
bool ReadPng(std::FILE* in, png_structp png, png_infop info, PngContent* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, in);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    out->width = static_cast<int>(png_get_image_width(png, info));
    out->height = static_cast<int>(png_get_image_height(png, info));
    out->colourType = png_get_color_type(png, info);
    out->bitDepth = png_get_bit_depth(png, info);
    return true;
}

PngContent LoadPng(const wxString& path)
{
    PngContent content;
    std::FILE* in = std::fopen(path.fn_str(), "rb");
    if (in == nullptr)
        return content;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    content.ok = ReadPng(in, png, info, &content) && content.colourType == PNG_COLOR_TYPE_RGB &&
                 content.bitDepth == 8;
    if (content.ok)
    {
        png_bytepp rows = png_get_rows(png, info);
        for (int y = 0; y < content.height; ++y)
            content.rgb.insert(content.rgb.end(), rows[y], rows[y] + 3 * content.width);
        png_textp texts = nullptr;
        const int count = png_get_text(png, info, &texts, nullptr);
        for (int i = 0; i < count; ++i)
            content.texts[texts[i].key] = std::string(texts[i].text, texts[i].text_length);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return content;
}

/// What giflib reads of an animation: its screen, frames, their delays and
/// whether it loops.
struct GifContent
{
    bool ok = false;
    int width = 0, height = 0, frames = 0;
    std::set<int> delays; // centiseconds, of every frame
    bool loops = false;
};

GifContent LoadGif(const wxString& path)
{
    GifContent content;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.fn_str(), &error);
    if (gif == nullptr)
        return content;
    content.ok = DGifSlurp(gif) == GIF_OK;
    content.width = gif->SWidth;
    content.height = gif->SHeight;
    content.frames = gif->ImageCount;
    for (int i = 0; i < gif->ImageCount; ++i)
    {
        GraphicsControlBlock control;
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
            content.delays.insert(control.DelayTime);
        else
            content.delays.insert(-1);
    }
    // giflib files the extensions before a frame with that frame.
    for (int i = 0; gif->ImageCount > 0 && i < gif->SavedImages[0].ExtensionBlockCount; ++i)
    {
        const ExtensionBlock& b = gif->SavedImages[0].ExtensionBlocks[i];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0")
            content.loops = true;
    }
    DGifCloseFile(gif, &error);
    return content;
}

/// The largest difference of one channel between two RGB buffers of the
/// same size.
int LargestDifference(const unsigned char* a, const unsigned char* b, std::size_t bytes)
{
    int largest = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    return largest;
}
} // namespace

namespace
{
// A frame of random pixels: it compresses to about its own size, so that a
// few of them fill the writer's buffer.
wxImage Noise(const wxSize& size, unsigned seed)
{
    wxImage image(size, false);
    unsigned char* p = image.GetData();
    unsigned state = seed;
    for (int i = 0; i < size.x * size.y * 3; ++i)
    {
        state = state * 1664525u + 1013904223u;
        p[i] = static_cast<unsigned char>(state >> 24);
    }
    return image;
}

// Lowers the largest file this process may write for the life of the
// object; a write past it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};
} // namespace

/// Export Picture and Record Animation with paths chosen in their dialogs.
class ExportTest : public FileShellTest
{
protected:
    void SetUp() override
    {
        FileShellTest::SetUp();
        // The program itself reads no GIF; the tests read its animations back.
        if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr)
            wxImage::AddHandler(new wxGIFHandler);
    }

    wxString Path(const wxString& name) const { return dir + "/" + name; }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    wxString RecordLabel() const
    {
        return frame->GetMenuBar()->FindItem(ID_RECORD_ANIMATION)->GetItemLabel();
    }

    /// Runs command with path chosen in its dialog (empty: the user
    /// cancels), checking the dialog, then expects the message box, if any.
    void Choose(int command, const wxString& path)
    {
        answer = path;
        wxTEST_DIALOG(Command(command), DialogFor(command, path));
    }
    void Choose(int command, const wxString& path, const ExpectMessage& message)
    {
        answer = path;
        wxTEST_DIALOG(Command(command), DialogFor(command, path), message);
    }

    static Drive<wxFileDialog> DialogFor(int command, const wxString& path)
    {
        const bool picture = command == ID_EXPORT_PICTURE;
        return Drive<wxFileDialog>([picture, path](wxFileDialog* dlg) {
            EXPECT_EQ(dlg->GetMessage(), picture ? "Export a picture" : "Record an animation");
            EXPECT_EQ(dlg->GetWildcard(),
                      picture ? "PNG pictures (*.png)|*.png" : "GIF animations (*.gif)|*.gif");
            EXPECT_TRUE(dlg->HasFlag(wxFD_SAVE));
            EXPECT_TRUE(dlg->HasFlag(wxFD_OVERWRITE_PROMPT));
            return path.empty() ? wxID_CANCEL : wxID_OK;
        });
    }

    /// The view's frame painted into a memory bitmap at its client size.
    wxImage Painted()
    {
        const wxSize size = View().GetClientSize();
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            PaintFrame(dc, size, &Universe(), View().GetHistory(), View().GetSettings());
        }
        return bitmap.ConvertToImage();
    }

    /// The names in the test's folder that are temporary files of name.
    std::vector<std::string> TemporariesOf(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& entry : folder.Names())
            if (testsupport::IsTemporaryOf(name, entry))
                found.push_back(entry);
        return found;
    }
};

TEST(ExportMenu, FileListsExportPictureAndRecordAnimationAfterSaveAndSaveSession)
{
    const std::vector<MenuItemSpec>& file = MenuTable().front().items;
    const auto save = std::find_if(file.begin(), file.end(),
                                   [](const MenuItemSpec& item) { return item.id == ID_SAVE; });
    ASSERT_LT(save + 5, file.end());
    // Save Session and Restore Last Session sit beside Save.
    EXPECT_EQ(save[1].id, ID_SAVE_SESSION);
    EXPECT_STREQ(save[1].label, "Save Sess&ion...\tCtrl+Shift+S");
    EXPECT_EQ(save[2].id, ID_RESTORE_LAST_SESSION);
    EXPECT_STREQ(save[2].label, "&Restore Last Session\tCtrl+Shift+R");
    EXPECT_EQ(save[3].id, wxID_SEPARATOR);
    EXPECT_EQ(save[4].id, ID_EXPORT_PICTURE);
    EXPECT_STREQ(save[4].label, "&Export Picture...\tCtrl+E");
    EXPECT_STREQ(save[4].help, "Save the view as a PNG picture");
    EXPECT_EQ(save[5].id, ID_RECORD_ANIMATION);
    EXPECT_STREQ(save[5].label, "Record &Animation...");
    EXPECT_STREQ(save[5].help, "Record the view as an animated GIF");
    EXPECT_EQ(ID_EXPORT_PICTURE, 6700);
    EXPECT_EQ(ID_RECORD_ANIMATION, 6701);
}

TEST_F(ExportTest, PictureHasTheViewsPixelsAndSaysTimeAndOrigin)
{
    for (int i = 0; i < 3; ++i)
        Command(ID_TIME_STEP);
    Command(ID_CHANGE_ORIGIN);
    Choose(ID_EXPORT_PICTURE, Path("view"));
    EXPECT_EQ(Status(), "Picture saved to " + Path("view.png"));

    const wxImage expected = Painted();
    const PngContent png = LoadPng(Path("view.png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, expected.GetWidth());
    ASSERT_EQ(png.height, expected.GetHeight());
    EXPECT_EQ(png.width, 600);
    EXPECT_EQ(std::memcmp(png.rgb.data(), expected.GetData(), png.rgb.size()), 0)
        << "the picture differs from the painted frame";
    const std::map<std::string, std::string> texts = {{"Time", "4.500000e+02 s"},
                                                      {"Origin", "Object 1"}};
    EXPECT_EQ(png.texts, texts);
    EXPECT_EQ(TemporariesOf("view.png").size(), 0u);

    // On the centre of mass, the origin says so; "VIEW.PNG" keeps its name.
    Command(ID_CENTRE_OF_MASS);
    Choose(ID_EXPORT_PICTURE, Path("VIEW.PNG"));
    EXPECT_EQ(LoadPng(Path("VIEW.PNG")).texts.at("Origin"), "Centre of mass");
}

TEST_F(ExportTest, PictureCommandPausesTheClockOnlyWhileItsDialogIsOpen)
{
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 1; }));
    Choose(ID_EXPORT_PICTURE, wxEmptyString);
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    EXPECT_TRUE(folder.Names().empty());
    Choose(ID_EXPORT_PICTURE, Path("running.png"));
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    EXPECT_TRUE(LoadPng(Path("running.png")).ok);
}

TEST_F(ExportTest, PictureAsksBeforeReplacingTheFileItNamedItself)
{
    testsupport::WriteBytes(folder / "view.png", "keep me");
    Choose(ID_EXPORT_PICTURE, Path("view"),
           ExpectMessage(Path("view.png") + " already exists.\nDo you want to replace it?", wxID_NO,
                         ExpectMessage::Match::Whole, "Export Picture"));
    EXPECT_EQ(testsupport::ReadBytes(folder / "view.png"), "keep me");
    EXPECT_EQ(Status(), "Welcome to Pelastrum!");

    Choose(
        ID_EXPORT_PICTURE, Path("view"),
        ExpectMessage(Path("view.png") + " already exists.\nDo you want to replace it?", wxID_YES));
    EXPECT_TRUE(LoadPng(Path("view.png")).ok);
}

// A folder that is a regular file stops even root: both commands say why as
// Save does, and nothing is written or started.
TEST_F(ExportTest, CommandsThatCannotCreateTheirFileSayWhyAsSaveDoes)
{
    testsupport::WriteBytes(folder / "plain", "x");
    struct Case
    {
        int command;
        const char* name;
        const char* what;
        const char* caption;
    };
    const Case cases[] = {
        {ID_EXPORT_PICTURE, "view.png", "picture", "Export Picture"},
        {ID_RECORD_ANIMATION, "orbit.gif", "animation", "Record Animation"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption);
        const wxString target = Path("plain") + "/" + c.name;
        Choose(c.command, target,
               ExpectMessage(
                   wxString::Format("Cannot save the %s to %s\nNot a directory", c.what, target),
                   wxID_OK, ExpectMessage::Match::Whole, c.caption));
        EXPECT_FALSE(frame->IsRecordingAnimation());
        EXPECT_EQ(RecordLabel(), "Record &Animation...");
        EXPECT_EQ(Status(), "Welcome to Pelastrum!");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"plain"}));
    }
    Command(ID_TIME_STEP); // no recording to add a frame to
    EXPECT_EQ(Status(), "Welcome to Pelastrum!");
    Choose(ID_RECORD_ANIMATION, wxEmptyString); // cancelled
    EXPECT_FALSE(frame->IsRecordingAnimation());
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"plain"}));
}

TEST_F(ExportTest, FiveStepsRecordFiveFramesStreamedUntilStop)
{
    Choose(ID_RECORD_ANIMATION, Path("orbit"));
    ASSERT_TRUE(frame->IsRecordingAnimation());
    EXPECT_EQ(RecordLabel(), "Stop Recording &Animation");
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_RECORD_ANIMATION)->GetHelp(),
              "Stop recording and save the animated GIF");
    EXPECT_EQ(Status(), "Recording: 0 frames");
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning()) << "recording starts nothing";

    Command(ID_TIME_STEP);
    const wxImage first = Painted();
    for (int i = 1; i < 5; ++i)
        Command(ID_TIME_STEP);
    EXPECT_EQ(Status(), "Recording: 5 frames");
    // Until it is finished the animation is only a temporary file.
    EXPECT_FALSE(wxFileExists(Path("orbit.gif")));
    EXPECT_EQ(TemporariesOf("orbit.gif").size(), 1u);

    Command(ID_RECORD_ANIMATION);
    EXPECT_FALSE(frame->IsRecordingAnimation());
    EXPECT_EQ(RecordLabel(), "Record &Animation...");
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_RECORD_ANIMATION)->GetHelp(),
              "Record the view as an animated GIF");
    EXPECT_EQ(Status(), "Animation of 5 frames saved to " + Path("orbit.gif"));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"orbit.gif"}));

    EXPECT_EQ(wxImage::GetImageCount(Path("orbit.gif"), wxBITMAP_TYPE_GIF), 5);
    const GifContent gif = LoadGif(Path("orbit.gif"));
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.frames, 5);
    EXPECT_EQ(wxSize(gif.width, gif.height), View().GetClientSize());
    EXPECT_EQ(gif.delays, (std::set<int>{15}));
    EXPECT_TRUE(gif.loops);

    // The first frame is the whole view after the first step, in at most
    // 256 colours: the start-up universe has fewer, and they come out exact.
    wxImage decoded;
    ASSERT_TRUE(decoded.LoadFile(Path("orbit.gif"), wxBITMAP_TYPE_GIF, 0));
    ASSERT_EQ(decoded.GetSize(), first.GetSize());
    EXPECT_EQ(LargestDifference(decoded.GetData(), first.GetData(),
                                static_cast<std::size_t>(first.GetWidth()) * first.GetHeight() * 3),
              0);
}

TEST_F(ExportTest, RecordingFollowsTheRunningClockAndStopsAtTheFrameLimit)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    frame->SetAnimationFrameLimit(3);
    Command(ID_TIME_START);
    Choose(ID_RECORD_ANIMATION, Path("run.gif"));
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    ASSERT_TRUE(guitest::PumpUntil([&] { return !frame->IsRecordingAnimation(); }));
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning())
        << "reaching the limit stops the recording, not the clock";
    EXPECT_EQ(Status(), "Animation of 3 frames saved to " + Path("run.gif"));
    EXPECT_EQ(RecordLabel(), "Record &Animation...");
    EXPECT_EQ(wxImage::GetImageCount(Path("run.gif"), wxBITMAP_TYPE_GIF), 3);
}

TEST_F(ExportTest, StoppingWithoutFramesLeavesAnExistingFileAlone)
{
    testsupport::WriteBytes(folder / "old.gif", "keep me");
    Choose(ID_RECORD_ANIMATION, Path("old.gif"));
    ASSERT_TRUE(frame->IsRecordingAnimation());
    Command(ID_RECORD_ANIMATION);
    EXPECT_FALSE(frame->IsRecordingAnimation());
    EXPECT_EQ(Status(), "No frame was recorded: no animation saved");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"old.gif"}));
    EXPECT_EQ(testsupport::ReadBytes(folder / "old.gif"), "keep me");
}

// A write fails while recording (the disk is full): the recording ends at
// that step, once the step is over a message says why, and nothing is left
// of the animation. The thousand particles of
// ring-1000.plm change much of each frame, so that the writer's buffer
// fills after a few steps.
TEST_F(ExportTest, WriteFailureWhileRecordingEndsItAndSaysWhy)
{
    ASSERT_TRUE(frame->OpenUniverseFile(PELASTRUM_EXAMPLES_DIR "/ring-1000.plm"));
    Choose(ID_RECORD_ANIMATION, Path("ring.gif"));
    ASSERT_TRUE(frame->IsRecordingAnimation());
    {
        const FileSizeLimit limit(1);
        for (int i = 0; i < 100 && frame->IsRecordingAnimation(); ++i)
            Command(ID_TIME_STEP);
    }
    ASSERT_FALSE(frame->IsRecordingAnimation());
    EXPECT_EQ(RecordLabel(), "Record &Animation...");
    Command(ID_TIME_START);
    wxTEST_DIALOG(
        guitest::PumpFor(100),
        ExpectMessage("Cannot save the animation to " + Path("ring.gif") + "\nFile too large",
                      wxID_OK, ExpectMessage::Match::Whole, "Record Animation"));
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    EXPECT_TRUE(folder.Names().empty());
}

// The temporary file vanishes under the recording (another program cleaned
// the folder): stopping cannot put the animation in place, says why, and
// the earlier file under the name stays whole.
TEST_F(ExportTest, RecordingThatCannotBeSavedSaysWhyAndKeepsTheEarlierFile)
{
    testsupport::WriteBytes(folder / "orbit.gif", "keep me");
    Choose(ID_RECORD_ANIMATION, Path("orbit.gif"));
    Command(ID_TIME_STEP);
    Command(ID_TIME_STEP);
    const std::vector<std::string> temporaries = TemporariesOf("orbit.gif");
    ASSERT_EQ(temporaries.size(), 1u);
    std::filesystem::remove(folder.path / temporaries[0]);

    answer.clear();
    wxTEST_DIALOG(Command(ID_RECORD_ANIMATION),
                  ExpectMessage("Cannot save the animation to " + Path("orbit.gif") +
                                    "\nNo such file or directory",
                                wxID_OK, ExpectMessage::Match::Whole, "Record Animation"));
    EXPECT_FALSE(frame->IsRecordingAnimation());
    EXPECT_EQ(RecordLabel(), "Record &Animation...");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"orbit.gif"}));
    EXPECT_EQ(testsupport::ReadBytes(folder / "orbit.gif"), "keep me");
}

// A write that fails while frames come in ends the recording at once: the
// frame is refused with the system's reason, the temporary file is gone,
// nothing appears under the name, and later frames are refused too.
TEST(GifRecorderTest, WriteFailureMidwayDiscardsTheAnimation)
{
    testsupport::TempFolder folder;
    const wxString target = folder / "noise.gif";
    const wxSize size(300, 200);
    GifRecorder recorder;
    ASSERT_TRUE(recorder.Open(target, size));
    int added = 0;
    {
        const FileSizeLimit limit(64 * 1024);
        while (added < 100 && recorder.AddFrame(Noise(size, static_cast<unsigned>(added))))
            ++added;
    }
    EXPECT_GT(added, 0) << "the first frames only fill the buffer";
    EXPECT_LT(added, 100) << "the limit was never reached";
    EXPECT_FALSE(recorder.IsOpen());
    EXPECT_EQ(recorder.Error(), "File too large");
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_FALSE(recorder.AddFrame(Noise(size, 1)));
    EXPECT_FALSE(recorder.Finish());
    EXPECT_TRUE(folder.Names().empty());
}

// Frames of another size than the animation's, and a finish without a
// frame, are refused without leaving anything behind.
TEST(GifRecorderTest, RefusesFramesOfAnotherSizeAndEmptyAnimations)
{
    testsupport::TempFolder folder;
    GifRecorder recorder;
    ASSERT_TRUE(recorder.Open(folder / "a.gif", wxSize(40, 30)));
    EXPECT_FALSE(recorder.AddFrame(Noise(wxSize(30, 40), 1)));
    EXPECT_FALSE(recorder.IsOpen());
    EXPECT_TRUE(folder.Names().empty());

    ASSERT_TRUE(recorder.Open(folder / "b.gif", wxSize(40, 30)));
    EXPECT_FALSE(recorder.Finish());
    EXPECT_EQ(recorder.Error(), "no frame was recorded");
    EXPECT_TRUE(folder.Names().empty());

    EXPECT_FALSE(recorder.Open(folder / "c.gif", wxSize(0, 30)));
    EXPECT_TRUE(folder.Names().empty());
}

// Frames that change only in part are stored as the changed rectangle; read
// back whole (each frame drawn over the ones before), every frame is the one
// added, exactly, for pictures of few colours.
TEST(GifRecorderTest, PartlyChangedFramesComposeBackExactly)
{
    testsupport::TempFolder folder;
    const wxSize size(64, 48);
    std::vector<wxImage> frames;
    wxImage image(size, false);
    image.SetRGB(wxRect(size), 255, 255, 255);
    for (int k = 0; k < 4; ++k)
    {
        image.SetRGB(wxRect(5 + 10 * k, 7 + 5 * k, 6, 4), static_cast<unsigned char>(40 * k), 80,
                     220);
        frames.push_back(image.Copy());
    }
    frames.push_back(image.Copy()); // no change at all
    const wxString target = folder / "parts.gif";
    GifRecorder recorder;
    ASSERT_TRUE(recorder.Open(target, size));
    for (const wxImage& f : frames)
        ASSERT_TRUE(recorder.AddFrame(f));
    ASSERT_TRUE(recorder.Finish());
    EXPECT_EQ(recorder.Frames(), 5);

    int error = 0;
    GifFileType* gif = DGifOpenFileName(target.fn_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 5);
    std::vector<unsigned char> screen(static_cast<std::size_t>(size.x * size.y * 3), 0);
    for (int i = 0; i < gif->ImageCount; ++i)
    {
        const SavedImage& saved = gif->SavedImages[i];
        const GifImageDesc& d = saved.ImageDesc;
        ASSERT_NE(d.ColorMap, nullptr) << "every frame has its own colours";
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
            {
                const GifColorType c = d.ColorMap->Colors[saved.RasterBits[y * d.Width + x]];
                unsigned char* p =
                    &screen[3 * static_cast<std::size_t>((d.Top + y) * size.x + d.Left + x)];
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
            }
        EXPECT_EQ(std::memcmp(screen.data(), frames[static_cast<std::size_t>(i)].GetData(),
                              screen.size()),
                  0)
            << "frame " << i;
        if (i > 0)
        {
            EXPECT_LT(d.Width * d.Height, size.x * size.y) << "frame " << i << " is whole";
        }
    }
    DGifCloseFile(gif, &error);
}

// SIGTERM, SIGHUP and Ctrl-C end the program as Exit does: the frames of an
// animation being recorded are saved and no temporary is left behind.
TEST_F(ExportTest, ASignalToEndSavesTheAnimationAsExitDoes)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
    {
        const std::string name = "ended-by-" + std::to_string(signal) + ".gif";
        int ended = 0;
        frame->SetEndOfProgram([&ended] { ++ended; });
        ASSERT_TRUE(InstallExitSignals(*wxTheApp));
        Choose(ID_RECORD_ANIMATION, Path(name));
        for (int i = 0; i < 3; ++i)
            Command(ID_TIME_STEP);
        ASSERT_EQ(TemporariesOf(name).size(), 1u);

        std::raise(signal);
        EXPECT_TRUE(guitest::PumpUntil([&] { return ended > 0; })) << signal;
        for (const int s : {SIGTERM, SIGHUP, SIGINT})
            wxTheApp->SetSignalHandler(s, SIG_DFL);

        EXPECT_EQ(ended, 1) << signal;
        EXPECT_FALSE(frame->IsRecordingAnimation());
        EXPECT_EQ(wxImage::GetImageCount(Path(name), wxBITMAP_TYPE_GIF), 3) << signal;
        EXPECT_TRUE(TemporariesOf(name).empty()) << signal;
    }
}
