// Pictures of the preview frame for 1, 2 and 4 pages per sheet, taken from
// the X server, and of a printed sheet rendered from the document the
// printer received. Each picture must show a page with text on it. They are
// written to the build directory, and also to VELLOR_SCREENSHOT_DIR when
// that is set (the README's pictures come from there).
#include "jobs/commands/commands_test_support.h"

#include <algorithm>
#include <cstdlib>

#include <gdk/gdk.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/utils.h>

#include "platform/unique_handle.h"

using namespace commands_test;

namespace {

// What the screen shows in `rect`.
wxImage ScreenImage(const wxRect& rect)
{
    Owned<GdkPixbuf, g_object_unref> pixbuf(gdk_pixbuf_get_from_window(
        gdk_get_default_root_window(), rect.x, rect.y, rect.width, rect.height));
    if (!pixbuf)
        return wxImage();
    const int width = gdk_pixbuf_get_width(pixbuf.get());
    const int height = gdk_pixbuf_get_height(pixbuf.get());
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    return image;
}

// Shares of white (paper) pixels and of text: dark pixels with paper
// close by on both sides, which the page's border, its shadow and the
// red margin lines are not.
struct Shades {
    double white = 0;
    double text = 0;
};

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) >= 245 && image.GetGreen(x, y) >= 245 &&
           image.GetBlue(x, y) >= 245;
}

bool IsDark(const wxImage& image, int x, int y)
{
    // Small type in the preview is drawn in greys, not in black.
    return std::max({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) < 200;
}

Shades ShadesOf(const wxImage& image)
{
    Shades shades;
    const long total = long(image.GetWidth()) * image.GetHeight();
    if (total == 0)
        return shades;
    long white = 0, text = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            white += IsWhite(image, x, y);
            text += x >= 2 && x + 2 < image.GetWidth() && IsDark(image, x, y) &&
                    IsWhite(image, x - 2, y) && IsWhite(image, x + 2, y);
        }
    shades.white = double(white) / double(total);
    shades.text = double(text) / double(total);
    return shades;
}

// Where pictures go: the build directory, and the requested one if any.
std::vector<wxString> PictureDirs()
{
    std::vector<wxString> dirs{wxString(VELLOR_BINARY_DIR) + "/screenshots"};
    if (const char* extra = std::getenv("VELLOR_SCREENSHOT_DIR"))
        dirs.push_back(wxString::FromUTF8(extra));
    for (const wxString& dir : dirs)
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dirs;
}

// Some of the program's own source as the text to show.
std::string SampleText()
{
    std::string text;
    for (const char* file : {"/src/print/pagination.cpp", "/src/print/line_layout.cpp",
                             "/src/print/page_rendering.cpp"})
        text += private_cups::ReadAll(wxString(VELLOR_SOURCE_DIR) + file);
    return text;
}

// The preview draws its page when the program is idle.
void LetTheGuiRun(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

class Pictures : public ProgramOnPrivateCups {
protected:
    void SetUp() override
    {
        ProgramOnPrivateCups::SetUp();
        wxInitAllImageHandlers();
    }
};

} // namespace

TEST_F(Pictures, PreviewFrameForEachLayout)
{
    PlaceFourUpCells();
    ChooseFile(SampleText(), "sample.cpp");
    // The whole sheet with all its cells, as the frame opens on it; four
    // pages per sheet at full size (their type is small).
    struct Shot {
        long layout;
        int zoom;
        const char* name;
    };
    for (const Shot& shot : {Shot{LAYOUT_ONE_UP, 0, "preview-1up.png"},
                             Shot{LAYOUT_TWO_UP, 0, "preview-2up.png"},
                             Shot{LAYOUT_FOUR_UP, 100, "preview-4up.png"}}) {
        SCOPED_TRACE(shot.name);
        PrefInt(PREF_N_UP_PAGES) = shot.layout;
        wxCommandEvent event;
        MainDialog().OnPreview(event);
        wxPreviewFrame* frame = OpenPreviewFrame();
        ASSERT_NE(frame, nullptr);
        frame->Raise();
        // The zoom chosen as a user does, in the frame's zoom control (0:
        // the zoom the frame opens with).
        wxPreviewControlBar* bar = frame->GetControlBar();
        if (shot.zoom > 0) {
            bar->SetZoomControl(shot.zoom);
            bar->GetPrintPreview()->SetZoom(shot.zoom);
        }
        wxWindow* canvas = bar->GetPrintPreview()->GetCanvas();
        ASSERT_NE(canvas, nullptr);
        // The page is drawn in the frame's canvas, with its text, once the
        // program has been idle long enough (longer on a busy machine).
        wxImage picture;
        Shades shown;
        for (int attempt = 0; attempt < 30; ++attempt) {
            LetTheGuiRun(20);
            picture = ScreenImage(frame->GetScreenRect());
            ASSERT_TRUE(picture.IsOk());
            const wxRect inFrame(canvas->GetScreenPosition() - frame->GetScreenPosition(),
                                 canvas->GetSize());
            shown = ShadesOf(picture.GetSubImage(inFrame));
            if (shown.text > 0.002)
                break;
        }
        EXPECT_EQ(picture.GetSize(), frame->GetSize());
        EXPECT_GT(shown.white, 0.15) << "no paper shown";
        EXPECT_GT(shown.text, 0.002) << "the page shows no text";
        for (const wxString& dir : PictureDirs())
            EXPECT_TRUE(picture.SaveFile(dir + "/" + shot.name, wxBITMAP_TYPE_PNG));

        frame->Close(true);
        LetTheGuiRun(10);
    }
}

TEST_F(Pictures, PrintedSheet)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    ChooseFile(SampleText(), "sample.cpp");
    wxTEST_DIALOG(Print(), ConfirmPrint(nullptr));
    ASSERT_EQ(KeptDocuments().size(), 1u);
    for (const wxString& dir : PictureDirs()) {
        const wxString stem = dir + "/printed-sample";
        CommandOutput("pdftoppm -png -r 110 -f 1 -l 1 -singlefile " +
                          private_cups::Quote(KeptDocument(1)) + " " + private_cups::Quote(stem));
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(stem + ".png", wxBITMAP_TYPE_PNG)) << stem;
        EXPECT_EQ(picture.GetSize(), wxSize(935, 1210)) << "a portrait Letter sheet at 110 dpi";
        const Shades sheet = ShadesOf(picture);
        EXPECT_GT(sheet.white, 0.5);
        EXPECT_GT(sheet.text, 0.002);
    }
}
