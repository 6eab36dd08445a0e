// The preview panel under Xvfb over a stand-in conversion list: the buttons' rules, playing and
// stopping (black afterwards), pausing, dragging the slider (released, it shows the picture of
// its place, also while paused), the end of the media, files that cannot be played, snapshots
// (the picture on show, enabled only while one is on show) and their names, a paused preview
// that leaves the video panel alone, and stops at awkward moments.
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "controls/AButton.h"
#include "convert/probe/MediaItemData.h"
#include "preview/CPlayerWnd.h"
#include "player/PlayerInterface.h"
#include "preview/SDLPanel.h"
#include "preview/support/PanelBundle.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/slider.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

using namespace fwtest;

namespace {

// Answers every modal dialog with OK without showing it, and counts them.
class CountDialogs : public wxModalDialogHook {
public:
    CountDialogs() { Register(); }
    ~CountDialogs() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog*) override
    {
        ++shown;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

struct ButtonStates {
    bool play, pause, stop, slider, snapshot;
    bool operator==(const ButtonStates& o) const
    {
        return play == o.play && pause == o.pause && stop == o.stop && slider == o.slider && snapshot == o.snapshot;
    }
};

std::ostream& operator<<(std::ostream& out, const ButtonStates& s)
{
    return out << "play " << s.play << ", pause " << s.pause << ", stop " << s.stop << ", slider " << s.slider
               << ", snapshot " << s.snapshot;
}

int IndexFor(double seconds) { return static_cast<int>(std::lround(seconds * kIndexedRate)); }

// Mean brightness of an image: 0 for black.
double Brightness(const wxImage& image)
{
    if (!image.IsOk())
        return -1;
    const size_t bytes = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
    double sum = 0;
    for (size_t i = 0; i < bytes; ++i)
        sum += image.GetData()[i];
    return bytes ? sum / static_cast<double>(bytes) : -1;
}

// Handles events until `value` has stayed the same for `quietMilliseconds` (or the budget is
// spent); returns its last value.
int SteadyValue(const std::function<int()>& value, int quietMilliseconds)
{
    int last = value();
    auto since = std::chrono::steady_clock::now();
    PumpUntil([&] {
        const int now = value();
        if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(quietMilliseconds);
    });
    return last;
}

std::vector<uint8_t> ReadBytes(const wxString& path)
{
    std::ifstream in(path.ToStdString(), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The index an indexed picture written as a BMP file shows (its middle row, bars across the
// width); -1 when `bmp` is no 24-bit BMP.
int BmpIndex(const std::vector<uint8_t>& bmp)
{
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || bmp[28] != 24)
        return -1;
    auto little32 = [&bmp](size_t at) { return int(bmp[at]) | int(bmp[at + 1]) << 8 | int(bmp[at + 2]) << 16; };
    const int width = little32(18);
    const int height = little32(22);
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || bmp.size() < 54 + stride * height)
        return -1;
    // Rows are stored bottom first; the middle one is the middle one either way.
    const uint8_t* row = bmp.data() + 54 + stride * static_cast<size_t>(height / 2);
    int index = 0;
    for (int bit = 0; bit < 10; ++bit) {
        const int x = (2 * bit + 1) * width / 20;
        if (row[x * 3 + 1] > 128)
            index |= 1 << bit;
    }
    return index;
}

class PreviewPanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_media = new PreviewMedia(ScratchDir("preview_panel_media")); }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    void SetUp() override
    {
        m_bundle = std::make_unique<PanelBundle>("preview_panel");
        m_frame = new wxFrame(nullptr, wxID_ANY, "preview", wxPoint(20, 20), wxDefaultSize);
        m_frame->SetClientSize(290, 305);
        m_panel = new CPlayerWnd(m_frame, wxID_ANY);
        m_panel->LoadSkin(g_skinMgr.GetCurSkinPath());
        m_panel->SetPreviewRows(&m_rows);
        m_frame->Show();
        PumpPending();
    }

    void TearDown() override
    {
        m_panel->StopPreview();
        m_frame->Destroy();
        PumpPending();
        m_bundle.reset();
    }

    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        m_panel->GetEventHandler()->ProcessEvent(click);
    }

    void Scroll(wxEventType type)
    {
        wxScrollEvent scroll(type, CPlayerWnd::ID_SLIDER, m_panel->GetSlider()->GetValue(), wxHORIZONTAL);
        scroll.SetEventObject(m_panel->GetSlider());
        m_panel->GetSlider()->GetEventHandler()->ProcessEvent(scroll);
    }

    ButtonStates States()
    {
        m_panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return {m_panel->GetButton(CPlayerWnd::ID_PLAY)->IsButtonEnabled(),
                m_panel->GetButton(CPlayerWnd::ID_PAUSE)->IsButtonEnabled(),
                m_panel->GetButton(CPlayerWnd::ID_STOP)->IsButtonEnabled(), m_panel->GetSlider()->IsEnabled(),
                m_panel->GetButton(CPlayerWnd::ID_SNAPSHOT)->IsButtonEnabled()};
    }

    // Selects a row for `path`, presses Play and waits until the video panel shows a picture.
    MediaItemData* PlayAndWait(const std::string& path, bool withSound = true)
    {
        MediaItemData* row = m_rows.Add(path, withSound);
        m_rows.Select(row);
        Click(CPlayerWnd::ID_PLAY);
        const bool showing = PumpUntil([this] {
            return m_panel->IsPlaying() && Brightness(m_panel->GetVideoPanel()->GetShownPicture()) > 5;
        }, 8000);
        EXPECT_TRUE(showing) << "no picture of " << path << " reached the video panel";
        return row;
    }

    static PreviewMedia* s_media;
    std::unique_ptr<PanelBundle> m_bundle;
    FakeRows m_rows;
    wxFrame* m_frame = nullptr;
    CPlayerWnd* m_panel = nullptr;
};

PreviewMedia* PreviewPanelTest::s_media = nullptr;

TEST_F(PreviewPanelTest, ButtonsFollowTheirRules)
{
    const std::string clip = s_media->Clip(6);
    struct Step {
        const char* situation;
        std::function<void()> apply;
        ButtonStates expected;
    };
    MediaItemData* row = nullptr;
    const Step steps[] = {
        {"idle, no row", [] {}, {false, false, false, false, false}},
        {"idle, a row", [&] { row = m_rows.Add(clip); m_rows.Select(row); }, {true, false, false, false, false}},
        {"idle, converting", [&] { m_rows.converting = true; }, {false, false, false, false, false}},
        {"idle, queued", [&] { m_rows.converting = false; m_rows.queued = true; }, {false, false, false, false, false}},
        {"playing",
         [&] {
             m_rows.queued = false;
             Click(CPlayerWnd::ID_PLAY);
             // Snapshot waits for the first picture on show.
             PumpUntil([this] { return m_panel->IsPlaying() && States().snapshot; }, 8000);
         },
         {false, true, true, true, true}},
        {"playing, converting", [&] { m_rows.converting = true; }, {false, true, true, true, true}},
        {"paused", [&] { m_rows.converting = false; Click(CPlayerWnd::ID_PAUSE); }, {true, false, true, true, true}},
        {"paused, queued", [&] { m_rows.queued = true; }, {false, false, true, true, true}},
        {"playing again", [&] { m_rows.queued = false; Click(CPlayerWnd::ID_PLAY); }, {false, true, true, true, true}},
        {"stopped", [&] { Click(CPlayerWnd::ID_STOP); }, {true, false, false, false, false}},
        {"stopped, no row", [&] { m_rows.Select(nullptr); }, {false, false, false, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.situation);
        step.apply();
        EXPECT_EQ(States(), step.expected);
    }

    // Without a conversion list the Play button keeps whatever state it has.
    m_panel->SetPreviewRows(nullptr);
    m_panel->GetButton(CPlayerWnd::ID_PLAY)->Enable(true);
    EXPECT_TRUE(States().play);
    m_panel->GetButton(CPlayerWnd::ID_PLAY)->Enable(false);
    EXPECT_FALSE(States().play);
    Click(CPlayerWnd::ID_PLAY);
    PumpPending();
    EXPECT_FALSE(m_panel->IsPlaying());
}

TEST_F(PreviewPanelTest, PlayShowsPicturesAndStopLeavesTheVideoPanelBlack)
{
    MediaItemData* row = PlayAndWait(s_media->Clip(6));
    EXPECT_EQ(m_panel->GetPlayingItem(), row);
    EXPECT_EQ(m_panel->GetSlider()->GetMax(), 100);
    ASSERT_TRUE(PumpUntil([this] { return m_panel->GetSlider()->GetValue() >= 10; }, 3000))
        << "the slider did not follow the position";

    Click(CPlayerWnd::ID_STOP);
    EXPECT_FALSE(m_panel->IsPlaying());
    EXPECT_EQ(m_panel->GetPlayingItem(), nullptr);
    EXPECT_EQ(m_panel->GetSlider()->GetValue(), 0);
    EXPECT_EQ(m_panel->GetVideoPanel()->GetScreen(), nullptr);
    EXPECT_EQ(avp_get_cur_pos(), 0.0) << "the playback is gone";
    EXPECT_TRUE(PumpUntil([this] { return Brightness(m_panel->GetVideoPanel()->GetShownPicture()) == 0.0; }))
        << "the video panel is not black";
    // Nothing of the stopped playback arrives late: once all it posted has run, all is still idle.
    EXPECT_TRUE(PumpPending());
    EXPECT_EQ(Brightness(m_panel->GetVideoPanel()->GetShownPicture()), 0.0);
    EXPECT_FALSE(m_panel->IsPlaying());
    EXPECT_EQ(m_panel->GetSlider()->GetValue(), 0);
}

TEST_F(PreviewPanelTest, PauseHoldsThePictureAndPlayResumes)
{
    PlayAndWait(s_media->Clip(6));
    Click(CPlayerWnd::ID_PAUSE);
    EXPECT_TRUE(m_panel->IsPaused());
    // A picture the player was drawing as the pause came may still arrive.
    const int held = SteadyValue(ShownIndex, 150);
    const double position = avp_get_cur_pos();
    PumpEvents(500);   // not a wait: a while for the picture and the clock to stay
    EXPECT_EQ(ShownIndex(), held);
    EXPECT_EQ(avp_get_cur_pos(), position);
    Click(CPlayerWnd::ID_PLAY);
    EXPECT_FALSE(m_panel->IsPaused());
    ASSERT_TRUE(PumpUntil([held] { return ShownIndex() > held + 3; }, 3000));
}

TEST_F(PreviewPanelTest, DraggingTheSliderHoldsThePlaybackAndReleasingSeeks)
{
    PlayAndWait(s_media->Clip(8));
    Scroll(wxEVT_SCROLL_THUMBTRACK);
    const double held = avp_get_cur_pos();
    PumpEvents(400);   // not a wait: a while for the playback to stay held
    EXPECT_EQ(avp_get_cur_pos(), held) << "the drag holds the playback";
    EXPECT_FALSE(m_panel->IsPaused()) << "the Pause button does not take part";
    EXPECT_TRUE(States().pause);

    m_panel->GetSlider()->SetValue(75);
    Scroll(wxEVT_SCROLL_THUMBRELEASE);
    EXPECT_NEAR(avp_get_cur_pos(), 6.0, 0.01) << "released at 75 % of 8 s";
    ASSERT_TRUE(PumpUntil([] { return std::abs(ShownIndex() - 6 * kIndexedRate) <= kIndexedGop; }, 3000))
        << "shown " << ShownIndex();
    ASSERT_TRUE(PumpUntil([] { return avp_get_cur_pos() > 6.3; }, 3000)) << "the playback did not go on";
    EXPECT_GE(m_panel->GetSlider()->GetValue(), 75);

    // Released while paused: seeks and stays paused.
    Click(CPlayerWnd::ID_PAUSE);
    Scroll(wxEVT_SCROLL_THUMBTRACK);
    m_panel->GetSlider()->SetValue(25);
    Scroll(wxEVT_SCROLL_THUMBRELEASE);
    PumpPending();
    EXPECT_TRUE(m_panel->IsPaused());
    EXPECT_NEAR(avp_get_cur_pos(), 2.0, 0.01);
    Click(CPlayerWnd::ID_PLAY);
    ASSERT_TRUE(PumpUntil([] { return std::abs(ShownIndex() - 2 * kIndexedRate) <= kIndexedGop; }, 3000))
        << "shown " << ShownIndex();
}

TEST_F(PreviewPanelTest, ReleasingTheSliderShowsThePictureOfThatPlace)
{
    // A single key picture at the start: a seek to the key picture before the place goes to 0.
    PlayAndWait(s_media->OneKeyPicture(8));
    wxSlider* slider = m_panel->GetSlider();
    Scroll(wxEVT_SCROLL_THUMBTRACK);
    slider->SetValue(75);
    Scroll(wxEVT_SCROLL_THUMBRELEASE);
    // The playback goes on from 6 s, and the thumb never goes back to where a key picture is.
    int lowest = slider->GetValue();
    const auto watch = [&lowest, slider] { lowest = std::min(lowest, slider->GetValue()); };
    ASSERT_TRUE(PumpUntil([&watch] {
        watch();
        return ShownIndex() >= IndexFor(6.0) && ShownIndex() <= IndexFor(6.0) + kIndexedGop;
    }, 4000)) << "shown " << ShownIndex();
    ASSERT_TRUE(PumpUntil([&watch] { watch(); return avp_get_cur_pos() > 6.5; }, 4000));
    EXPECT_GE(lowest, 75);

    // Paused, the picture of the place shows at once and the playback stays paused there.
    Click(CPlayerWnd::ID_PAUSE);
    Scroll(wxEVT_SCROLL_THUMBTRACK);
    slider->SetValue(25);
    Scroll(wxEVT_SCROLL_THUMBRELEASE);
    ASSERT_TRUE(PumpUntil([] { return ShownIndex() == IndexFor(2.0); }, 4000)) << "shown " << ShownIndex();
    PumpEvents(300);
    EXPECT_TRUE(m_panel->IsPaused());
    EXPECT_EQ(ShownIndex(), IndexFor(2.0));
    EXPECT_DOUBLE_EQ(avp_get_cur_pos(), 2.0);
    EXPECT_EQ(slider->GetValue(), 25);
}

TEST_F(PreviewPanelTest, APositionToldBeforeASeekNeverMovesTheSliderBack)
{
    PlayAndWait(s_media->Clip(8));
    wxSlider* slider = m_panel->GetSlider();
    // Each place is ahead of where the playback is before it: a position told before the seek
    // would put the thumb behind the place.
    for (const int place : {30, 55, 80}) {
        // The playback goes on telling its position while the main thread is busy elsewhere:
        // what it told waits to be delivered when the thumb is let go (a click on the track
        // moves the thumb without a drag).
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        slider->SetValue(place);
        Scroll(wxEVT_SCROLL_THUMBRELEASE);
        int lowest = slider->GetValue();
        const double past = place * 8.0 / 100 + 0.3;
        ASSERT_TRUE(PumpUntil([&lowest, slider, past] {
            lowest = std::min(lowest, slider->GetValue());
            return avp_get_cur_pos() > past;
        }, 4000)) << "the playback did not go on from " << place;
        EXPECT_GE(lowest, place) << "a position from before the seek moved the thumb back";
    }
}

// The thumb events the slider sent, as a drag with the mouse makes them.
struct ThumbEvents {
    int tracks = 0;
    int releases = 0;
};

std::shared_ptr<ThumbEvents> CountThumbEvents(wxSlider* slider)
{
    auto seen = std::make_shared<ThumbEvents>();
    slider->Bind(wxEVT_SCROLL_THUMBTRACK, [seen](wxScrollEvent& event) {
        ++seen->tracks;
        event.Skip();
    });
    slider->Bind(wxEVT_SCROLL_THUMBRELEASE, [seen](wxScrollEvent& event) {
        ++seen->releases;
        event.Skip();
    });
    return seen;
}

// Presses the slider's thumb where the playback has brought it and drags it to three quarters
// with the mouse; true when the thumb followed, as a drag: the slider told of the thumb's moves
// and not of its release. (A press beside the thumb moves it by a page instead, and the release
// of an attempt that did not take seeks the playback to where the thumb was left: neither passes
// for a drag.)
bool DragThumbToThreeQuarters(wxSlider* slider, const ThumbEvents& seen)
{
    const wxRect area = slider->GetScreenRect();
    const int y = area.GetTop() + area.GetHeight() / 2;
    const int target = area.GetLeft() + area.GetWidth() * 3 / 4;
    // The thumb's middle runs from 8 pixels inside the left end to 8 inside the right end.
    const auto thumbX = [slider, &area] {
        return area.GetLeft() + 8 + (area.GetWidth() - 16) * slider->GetValue() / slider->GetMax();
    };
    wxUIActionSimulator mouse;
    mouse.MouseMove(thumbX(), y);
    // The press must find the pointer over the slider.
    PumpUntil([slider] {
        wxPoint at;
        return wxFindWindowAtPointer(at) == slider;
    }, 2000);
    PumpPending();
    const int tracks = seen.tracks;
    const int releases = seen.releases;
    // The playback has moved the thumb on meanwhile.
    const int start = thumbX();
    mouse.MouseMove(start, y);
    mouse.MouseDown();
    PumpPending();
    for (int x = start; x <= target; x += 10) {
        mouse.MouseMove(x, y);
        PumpPending();
    }
    mouse.MouseMove(target, y);
    if (PumpUntil([slider, &seen, tracks, releases] {
            return slider->GetValue() >= 65 && slider->GetValue() <= 85 && seen.tracks > tracks &&
                   seen.releases == releases;
        }, 1000))
        return true;
    mouse.MouseUp();   // the press did not take the thumb: again
    PumpPending();
    return false;
}

TEST_F(PreviewPanelTest, TheSliderCanBeDraggedWithTheMouse)
{
    PlayAndWait(s_media->Clip(30));
    wxSlider* slider = m_panel->GetSlider();
    const std::shared_ptr<ThumbEvents> seen = CountThumbEvents(slider);
    bool dragging = false;
    for (int attempt = 0; attempt < 5 && !dragging; ++attempt)
        dragging = DragThumbToThreeQuarters(slider, *seen);
    ASSERT_TRUE(dragging) << "the thumb did not follow the mouse";
    PumpPending();
    const double held = avp_get_cur_pos();
    PumpEvents(300);   // not a wait: a while for the playback to stay held
    EXPECT_EQ(avp_get_cur_pos(), held) << "the playback is held while the thumb is down";
    wxUIActionSimulator().MouseUp();
    PumpPending();
    const int value = slider->GetValue();
    EXPECT_GE(value, 65);
    EXPECT_LE(value, 85);
    ASSERT_TRUE(PumpUntil([value] { return std::abs(ShownIndex() - IndexFor(30.0 * value / 100)) <= kIndexedGop; }, 3000))
        << "shown " << ShownIndex() << " for slider value " << value;
    ASSERT_TRUE(PumpUntil([value] { return avp_get_cur_pos() > 30.0 * value / 100 + 0.3; }, 3000))
        << "the playback did not go on after the release";
}

TEST_F(PreviewPanelTest, TheEndOfTheMediaStopsThePlayback)
{
    PlayAndWait(s_media->Clip(2));
    ASSERT_TRUE(PumpUntil([this] { return !m_panel->IsPlaying(); }, 6000));
    EXPECT_EQ(m_panel->GetPlayingItem(), nullptr);
    EXPECT_EQ(m_panel->GetSlider()->GetValue(), 0);
    EXPECT_TRUE(PumpUntil([this] { return Brightness(m_panel->GetVideoPanel()->GetShownPicture()) == 0.0; }))
        << "the video panel is not black";
    EXPECT_EQ(States(), (ButtonStates{true, false, false, false, false}));
}

TEST_F(PreviewPanelTest, AFileThatCannotBePlayedSaysSo)
{
    MediaItemData* row = m_rows.Add(s_media->Corrupt());
    m_rows.Select(row);
    Click(CPlayerWnd::ID_PLAY);
    ASSERT_TRUE(PumpUntil([this] { return !m_panel->GetVideoPanel()->GetMessage().empty(); }, 5000));
    EXPECT_EQ(m_panel->GetVideoPanel()->GetMessage(), g_language.GetString(672));
    EXPECT_FALSE(m_panel->IsPlaying());
    // Nothing is on show: Snapshot is disabled, and a click that waited writes nothing.
    EXPECT_EQ(m_panel->GetPlayingItem(), row);
    EXPECT_EQ(States(), (ButtonStates{true, false, false, false, false}));
    CountDialogs dialogs;
    Click(CPlayerWnd::ID_SNAPSHOT);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_FALSE(wxFileExists(m_bundle->SnapshotFolder() + "/corrupt-Snap0.bmp"));

    // A playable file afterwards plays, and the message goes.
    PlayAndWait(s_media->Clip(3));
    EXPECT_TRUE(m_panel->GetVideoPanel()->GetMessage().empty());
}

TEST_F(PreviewPanelTest, SnapshotsAreNumberedInTheSnapshotFolder)
{
    PlayAndWait(s_media->Red(320, 240), false);
    const wxString folder = m_bundle->SnapshotFolder();
    Click(CPlayerWnd::ID_SNAPSHOT);
    Click(CPlayerWnd::ID_SNAPSHOT);
    EXPECT_TRUE(wxFileExists(folder + "/red320x240-Snap0.bmp"));
    EXPECT_TRUE(wxFileExists(folder + "/red320x240-Snap1.bmp"));
    wxRemoveFile(folder + "/red320x240-Snap0.bmp");
    // The same folder with a closing '/' gives the same names.
    g_pref.PutString("SnapPath", folder + "/", "Preferences");
    Click(CPlayerWnd::ID_SNAPSHOT);
    EXPECT_TRUE(wxFileExists(folder + "/red320x240-Snap0.bmp"));
    EXPECT_FALSE(wxFileExists(folder + "/red320x240-Snap2.bmp"));

    // A red picture is a red picture: BMP rows hold blue, green, red.
    const std::vector<uint8_t> bmp = ReadBytes(folder + "/red320x240-Snap1.bmp");
    ASSERT_EQ(bmp.size(), 54u + 320u * 3u * 240u);
    const uint8_t* middle = bmp.data() + 54 + (120 * 320 + 160) * 3;
    EXPECT_LT(middle[0], 30);
    EXPECT_LT(middle[1], 30);
    EXPECT_GT(middle[2], 220);
}

TEST_F(PreviewPanelTest, ASnapshotIsThePictureOnShow)
{
    PlayAndWait(s_media->Clip(6));
    const wxString folder = m_bundle->SnapshotFolder();
    struct Moment {
        const char* where;
        std::function<void()> reach;
    };
    const Moment moments[] = {
        {"paused while playing", [this] { Click(CPlayerWnd::ID_PAUSE); }},
        {"paused again later", [this] { Click(CPlayerWnd::ID_PLAY); PumpEvents(700); Click(CPlayerWnd::ID_PAUSE); }},
        {"paused, the slider released elsewhere", [this] {
             Scroll(wxEVT_SCROLL_THUMBTRACK);
             m_panel->GetSlider()->SetValue(30);
             Scroll(wxEVT_SCROLL_THUMBRELEASE);
             PumpUntil([] { return ShownIndex() == IndexFor(1.8); }, 4000);
         }},
    };
    int taken = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.where);
        moment.reach();
        // Paused, the picture on show stays.
        PumpEvents(200);
        const int shown = ShownIndex();
        Click(CPlayerWnd::ID_SNAPSHOT);
        const wxString name = folder + wxString::Format("/clip6-Snap%d.bmp", taken++);
        ASSERT_TRUE(wxFileExists(name));
        EXPECT_EQ(BmpIndex(ReadBytes(name)), shown);
        EXPECT_EQ(ShownIndex(), shown);
    }
}

// Snapshot takes the picture on show: it is enabled only while there is one, and a click in any
// other state writes nothing and says nothing.
TEST_F(PreviewPanelTest, SnapshotIsEnabledOnlyWhileAPictureIsOnShow)
{
    const auto tryToPlay = [this](const std::string& path) {
        m_rows.Select(m_rows.Add(path));
        Click(CPlayerWnd::ID_PLAY);
        PumpUntil([this] { return !m_panel->GetVideoPanel()->GetMessage().empty(); }, 5000);
    };
    struct Case {
        const char* what;
        std::function<void()> reach;
        bool enabled;
    };
    const Case cases[] = {
        {"a row chosen, nothing played yet", [&] { m_rows.Select(m_rows.Add(s_media->Clip(6))); }, false},
        {"a file that cannot be played", [&] { tryToPlay(s_media->Corrupt()); }, false},
        {"a file with nothing to play", [&] { tryToPlay(s_media->TextFile()); }, false},
        {"a picture on show",
         [&] {
             PlayAndWait(s_media->Clip(6));
             PumpUntil([this] { return States().snapshot; }, 3000);
         },
         true},
        {"paused with its picture", [&] { Click(CPlayerWnd::ID_PAUSE); PumpPending(); }, true},
        {"stopped", [&] { Click(CPlayerWnd::ID_STOP); }, false},
        {"played to its end", [&] {
             PlayAndWait(s_media->Clip(2));
             PumpUntil([this] { return !m_panel->IsPlaying(); }, 6000);
         }, false},
    };
    const wxString folder = m_bundle->SnapshotFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.reach();
        EXPECT_EQ(States().snapshot, c.enabled);
        if (c.enabled)
            continue;
        wxArrayString before;
        wxDir::GetAllFiles(folder, &before);
        CountDialogs dialogs;
        Click(CPlayerWnd::ID_SNAPSHOT);
        EXPECT_EQ(dialogs.shown, 0);
        wxArrayString after;
        wxDir::GetAllFiles(folder, &after);
        EXPECT_EQ(after.size(), before.size()) << "a snapshot was written";
    }
}

TEST_F(PreviewPanelTest, SoundWithoutPicturesHasNoSnapshot)
{
    MediaItemData* row = m_rows.Add(s_media->SoundOnly(4));
    m_rows.Select(row);
    Click(CPlayerWnd::ID_PLAY);
    ASSERT_TRUE(PumpUntil([this] { return m_panel->IsPlaying() && fw::GetPlaybackStats().opened; }, 8000));
    ASSERT_TRUE(PumpUntil([this] { return !States().snapshot; }, 4000)) << "Snapshot stays enabled";
    EXPECT_EQ(States(), (ButtonStates{false, true, true, true, false}));
    CountDialogs dialogs;
    Click(CPlayerWnd::ID_SNAPSHOT);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_FALSE(wxFileExists(m_bundle->SnapshotFolder() + "/sound4-Snap0.bmp"));
    // Paused, just the same.
    Click(CPlayerWnd::ID_PAUSE);
    PumpEvents(100);
    EXPECT_FALSE(States().snapshot);

    // A row with pictures afterwards has its snapshot again.
    Click(CPlayerWnd::ID_STOP);
    PlayAndWait(s_media->Clip(3));
    EXPECT_TRUE(States().snapshot);
}

TEST_F(PreviewPanelTest, APausedPreviewLeavesTheVideoPanelAlone)
{
    PlayAndWait(s_media->Clip(6));
    // Frame notices the video panel gets; shared, since the panel outlives the test's body.
    auto notices = std::make_shared<int>(0);
    SDLPanel* video = m_panel->GetVideoPanel();
    video->Bind(wxEVT_REFRESH_FRAME, [notices](wxCommandEvent& event) {
        ++*notices;
        event.Skip();
    });
    Click(CPlayerWnd::ID_PAUSE);
    PumpEvents(300);   // what was on its way before the pause
    *notices = 0;
    PumpEvents(1000);
    EXPECT_EQ(*notices, 0) << "an unchanged picture was sent to the video panel";

    // A picture shown while paused reaches it, and then nothing more.
    Scroll(wxEVT_SCROLL_THUMBTRACK);
    m_panel->GetSlider()->SetValue(50);
    Scroll(wxEVT_SCROLL_THUMBRELEASE);
    ASSERT_TRUE(PumpUntil([notices] { return *notices > 0; }, 4000));
    PumpEvents(300);
    const int afterSeek = *notices;
    PumpEvents(600);
    EXPECT_EQ(*notices, afterSeek);

    // Playing again, the pictures go on reaching it.
    Click(CPlayerWnd::ID_PLAY);
    EXPECT_TRUE(PumpUntil([notices, afterSeek] { return *notices > afterSeek + 5; }, 4000));
}

TEST_F(PreviewPanelTest, ASnapshotThatCannotBeWrittenIsReported)
{
    PlayAndWait(s_media->Clip(4));
    // A folder below a plain file can be neither made nor written.
    const wxString blocker = m_bundle->Root() + "/plain-file";
    std::ofstream(blocker.ToStdString()) << "x";
    g_pref.PutString("SnapPath", blocker + "/snaps", "Preferences");
    CountDialogs dialogs;
    Click(CPlayerWnd::ID_SNAPSHOT);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_TRUE(m_panel->IsPlaying()) << "the preview goes on";
}

TEST_F(PreviewPanelTest, SnapshotNamesTakeTheFirstFreeNumber)
{
    const wxString folder = m_bundle->Root() + "/names/";
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    auto touch = [&](const char* name) { std::ofstream((folder + name).ToStdString()) << "x"; };
    struct Case {
        std::vector<const char*> existing;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "clip-Snap0.bmp"},
        {{"clip-Snap0.bmp"}, "clip-Snap1.bmp"},
        {{"clip-Snap0.bmp", "clip-Snap1.bmp", "clip-Snap3.bmp"}, "clip-Snap2.bmp"},
        {{"other-Snap0.bmp", "clip-Snap0.BMP"}, "clip-Snap0.bmp"},
    };
    for (const Case& c : cases) {
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        for (const char* name : c.existing)
            touch(name);
        EXPECT_EQ(CPlayerWnd::FindSnapName(folder, "clip"), folder + c.expected);
    }
    // A dangling link is a name that is taken.
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    ASSERT_EQ(RunShell(("ln -s /nowhere/at/all '" + folder + "clip-Snap0.bmp'").ToStdString()), 0);
    EXPECT_EQ(CPlayerWnd::FindSnapName(folder, "clip"), folder + "clip-Snap1.bmp");

    // The base name: the profile copy's output name, else the source's name without extension.
    MediaItemData row;
    row.m_strSrcPath = "/videos/holiday.clip.avi";
    EXPECT_EQ(CPlayerWnd::SnapBaseName(row), "holiday.clip");
}

TEST_F(PreviewPanelTest, StoppingWhileAPlaybackStartsLeavesNothingBehind)
{
    const std::string clip = s_media->Clip(4);
    MediaItemData* row = m_rows.Add(clip);
    m_rows.Select(row);
    for (int wait : {0, 0, 5, 20, 60, 150}) {
        SCOPED_TRACE(wait);
        Click(CPlayerWnd::ID_PLAY);
        PumpEvents(wait);   // not a wait: a stop at a different moment each time
        m_panel->StopPreview();
        PumpPending();
        EXPECT_FALSE(m_panel->IsPlaying());
        EXPECT_EQ(m_panel->GetVideoPanel()->GetScreen(), nullptr);
        EXPECT_EQ(avp_lock(), nullptr);
        avp_unlock();
    }
    // Stop while idle does nothing.
    m_panel->StopPreview();
    EXPECT_FALSE(m_panel->IsPlaying());
    // Play twice in a row starts one playback.
    Click(CPlayerWnd::ID_PLAY);
    Click(CPlayerWnd::ID_PLAY);
    ASSERT_TRUE(PumpUntil([this] { return m_panel->IsPlaying(); }, 5000));
}

TEST_F(PreviewPanelTest, TheTooltipsComeFromTheLanguageFile)
{
    EXPECT_EQ(m_panel->GetButton(CPlayerWnd::ID_SNAPSHOT)->GetToolTipText(), g_language.GetString(701));
    EXPECT_EQ(m_panel->GetButton(CPlayerWnd::ID_SNAPSHOT_FOLDER)->GetToolTipText(), g_language.GetString(702));
    EXPECT_FALSE(g_language.GetString(701).empty());
}

TEST_F(PreviewPanelTest, LayoutPlacesButtonsSliderAndVideo)
{
    const wxSize size = m_panel->GetClientSize();
    const AButton* play = m_panel->GetButton(CPlayerWnd::ID_PLAY);
    const int y = size.y - play->GetSize().y - 10 + 8;
    EXPECT_EQ(play->GetPosition(), wxPoint(10, y));
    EXPECT_EQ(m_panel->GetButton(CPlayerWnd::ID_SNAPSHOT_FOLDER)->GetPosition(), wxPoint(size.x - play->GetSize().x - 10, y));
    EXPECT_EQ(m_panel->GetButton(CPlayerWnd::ID_SNAPSHOT)->GetPosition(), wxPoint(size.x - 2 * play->GetSize().x - 10, y));
    const wxRect video = m_panel->GetVideoPanel()->GetRect();
    const wxRect slider = m_panel->GetSlider()->GetRect();
    EXPECT_EQ(video.GetPosition(), wxPoint(10, 15));
    EXPECT_EQ(video.width, size.x - 20);
    EXPECT_LT(video.GetBottom(), slider.GetTop());
    EXPECT_LT(slider.GetBottom(), y);
}

} // namespace
