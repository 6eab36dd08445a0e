// The profile side bar with the real main window, and the conversion list's row handling: profile
// change, trim markers, file information.
#include "../mainwindow/MainWindowFixture.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "support/TestEnv.h"
#include "ui/CInfoDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/CPropfileSet.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

namespace {

// Each test runs against a real main window opened over the test bundle. Rows are added with Add,
// selected with Select and given a profile with ChooseProfile; the outcome is read from the bar's
// controls or, through Copy, from the profile each row owns. The helpers call the window's
// handlers directly, so a result can be checked on the very next line.
class SideBar : public mwtest::FrameTest {
protected:
    SideBar() : FrameTest("sidebar-") {}
    void SetUp() override
    {
        FrameTest::SetUp();
        // Both files are in place before OpenFrame runs, so a test may expect an iPod profile to
        // be chosen as soon as the window is up.
        for (const char* name : {"ipod.pf", "avi.pf"})
            wxCopyFile(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/" + name),
                       m_bundle->Resources() + "/profile/" + name);
        m_clip = m_bundle->MakeClip("clip.mp4", 2);
        m_frame = mwtest::OpenFrame();
        m_list = m_frame->GetMediaListWnd();
        m_bar = m_frame->GetPropfileSet();
    }

    // Gives every row its own file by copying the one clip under a new name; a file already at
    // that path is used as it is. The new row is taken to be the last one in GetRows. The check is
    // an EXPECT because a function that returns a value cannot use ASSERT.
    wxTreeItemId Add(const wxString& base)
    {
        const wxString path = m_bundle->Root() + "/" + base + ".mp4";
        if (!wxFileExists(path))
            wxCopyFile(m_clip, path);
        EXPECT_EQ(m_list->AddFile(m_list->GetListCtrl()->GetRootItem(), path), 1);
        return m_list->GetRows().back();
    }
    // Selects exactly these rows and runs the selection handling as a click would.
    void Select(std::initializer_list<wxTreeItemId> rows)
    {
        CMediaListCtrl* control = m_list->GetListCtrl();
        // Rows left from an earlier Select must go first, since the loop below only adds to the
        // selection.
        control->UnselectAll();
        for (const wxTreeItemId& row : rows)
            control->SelectItem(row, wxTreeItemId(), false);
        // Called once, after the whole selection stands, with the first row, or with an invalid id
        // when the list is empty.
        m_list->MediaListItemChangedHandler(rows.size() ? *rows.begin() : wxTreeItemId());
    }
    // Returns the row's own profile, not a duplicate: writing through it changes the row, and its
    // address tells whether the row was given another object. Fetch it again after ChooseProfile,
    // which may replace it.
    CProfile& Copy(const wxTreeItemId& row) { return *m_list->GetMediaItemData(row)->m_pProfile; }
    void ChooseProfile(const wxString& ownName)
    {
        const int index = m_bar->FindProfile(ownName, true);
        // A failed ASSERT leaves only this helper; the calling test goes on with the old profile.
        ASSERT_GE(index, 0) << ownName;
        m_bar->GetProfileChoice()->SetSelection(index);
        // SetSelection on a combo box sends no event, so the handler has to be called by hand.
        wxCommandEvent event(wxEVT_COMBOBOX);
        m_bar->OnCbnSelchangeProfile(event);
    }

    wxString m_clip;
    // The list and the bar are taken from the frame and are not deleted here.
    CMainFrame* m_frame = nullptr;
    CMediaListWnd* m_list = nullptr;
    CPropfileSet* m_bar = nullptr;
};

TEST_F(SideBar, WithoutAStoredChoiceTheIpodProfileIsChosen)
{
    ASSERT_NE(m_bar->GetCurProfile(), nullptr);
    EXPECT_TRUE(m_bar->GetCurProfile()->GetProfileName(true).Lower().Contains("ipod"));
    // Compares pointers: the list and the bar must refer to the same profile object, not to two
    // equal ones.
    EXPECT_EQ(m_list->GetProfile(), m_bar->GetCurProfile());
    wxComboBox* choice = m_bar->GetProfileChoice();
    // The last entry is no profile, which is why the loop in ShippedProfiles stops one short of
    // the count.
    EXPECT_EQ(choice->GetString(choice->GetCount() - 1), "Custom...");
}

TEST_F(SideBar, NoSelectedRowDisablesQualityAndName)
{
    // The list does hold a row, so it is the missing selection that disables the controls, not an
    // empty list.
    Add("one");
    Select({});
    EXPECT_FALSE(m_bar->GetVideoQuality()->IsEnabled());
    EXPECT_FALSE(m_bar->GetAudioQuality()->IsEnabled());
    EXPECT_FALSE(m_bar->GetBaseNameField()->IsEnabled());
}

TEST_F(SideBar, OneRowShowsItsValuesAndName)
{
    const wxTreeItemId row = Add("holiday");
    Select({row});
    EXPECT_TRUE(m_bar->GetVideoQuality()->IsEnabled());
    EXPECT_TRUE(m_bar->GetBaseNameField()->IsEnabled());
    EXPECT_EQ(m_bar->GetBaseNameField()->GetValue(), "holiday");
    // The quality shown is compared with the row's own copy, not with the profile chosen in the
    // bar.
    EXPECT_EQ(m_bar->GetVideoQuality()->GetValue(), Copy(row).GetVal("b"));
}

TEST_F(SideBar, TypedNameStaysInsideTheOutputFolder)
{
    const wxTreeItemId row = Add("clip");
    Select({row});
    // The cases build on each other, because all of them type into the same row. For
    // "../../etc/evil" the slashes become underscores and the leading dots go, which leaves
    // "_.._etc_evil". From ".." nothing remains, so that name stays, and likewise the empty entry
    // at the end keeps "secret".
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"trip", "trip"},
                 {"../../etc/evil", "_.._etc_evil"},
                 {"..", "_.._etc_evil"},   // nothing usable typed: the name stays
                 {".secret", "secret"},
                 {"", "secret"}};
    for (const Case& c : cases) {
        m_bar->GetBaseNameField()->SetValue(c.typed);   // a user edit: sends the text event
        EXPECT_EQ(Copy(row).GetOutputBaseName(), c.stored) << c.typed;
    }
}

TEST_F(SideBar, ValuesSetByTheProgramAreNoEdits)
{
    const wxTreeItemId hidden = Add("plain");
    // Set directly in the copy, this name keeps a leading dot that typing would remove. If showing
    // it counted as an edit, it would turn into "hidden" and the check below would catch it.
    Copy(hidden).SetOutputBaseName(".hidden");
    const wxTreeItemId other = Add("other");
    Select({hidden});
    EXPECT_EQ(m_bar->GetBaseNameField()->GetValue(), ".hidden");
    // Going to another row and back shows the name a second time, and also proves that it does not
    // spill into the other row.
    Select({other});
    Select({hidden});
    EXPECT_EQ(Copy(hidden).GetOutputBaseName(), ".hidden") << "showing a name changed it";
    EXPECT_EQ(Copy(other).GetOutputBaseName(), "other");
}

TEST_F(SideBar, TwoRowsShareOneQualityChoice)
{
    const wxTreeItemId a = Add("a");
    const wxTreeItemId b = Add("b");
    // Remembered so that the next check can show that selecting several rows leaves the profile
    // choice where it was.
    const int chosen = m_bar->GetProfileChoice()->GetSelection();
    Select({a, b});
    EXPECT_EQ(m_bar->GetProfileChoice()->GetSelection(), chosen);
    EXPECT_FALSE(m_bar->GetBaseNameField()->IsEnabled());
    wxComboBox* video = m_bar->GetVideoQuality();
    ASSERT_TRUE(video->IsEnabled());
    ASSERT_GE(video->GetCount(), 3u);
    // As with the profile box, setting the selection sends nothing; the handler call below is what
    // carries the value to both rows.
    video->SetSelection(1);
    const wxString value = video->GetString(1);
    wxCommandEvent event(wxEVT_COMBOBOX);
    m_bar->OnVideoQualityChange(event);
    EXPECT_EQ(Copy(a).GetVal("b"), value);
    EXPECT_EQ(Copy(b).GetVal("b"), value);
}

TEST_F(SideBar, LockedWhileConverting)
{
    // The notice stands in for a real batch: 1 locks the bar and 0 releases it, with no conversion
    // started.
    wxCommandEvent notice(wxEVT_ENCODING_STATE_CHANGED, 0);
    notice.SetInt(1);
    m_bar->GetEventHandler()->ProcessEvent(notice);
    EXPECT_TRUE(m_bar->IsLocked());
    EXPECT_FALSE(m_bar->GetProfileChoice()->IsEnabled());
    notice.SetInt(0);
    m_bar->GetEventHandler()->ProcessEvent(notice);
    EXPECT_TRUE(m_bar->GetProfileChoice()->IsEnabled());
}

// The quality drop-downs and the name field serve selected rows only: with no row selected they
// stay disabled after a page switch and at the end of a batch (a choice there would reach no
// conversion: rows copy their profile from its file, not from the chosen profile in memory).
TEST_F(SideBar, QualityAndNameServeOnlySelectedRows)
{
    const wxTreeItemId row = Add("clip");
    auto notice = [this](bool active) {
        wxCommandEvent changed(wxEVT_ENCODING_STATE_CHANGED, 0);
        changed.SetInt(active ? 1 : 0);
        m_bar->GetEventHandler()->ProcessEvent(changed);
    };
    // Ends on the general page again, so the controls are checked after a full round trip.
    auto switchPages = [this] {
        wxCommandEvent click(wxEVT_BUTTON);
        m_bar->OnAdvance(click);
        m_bar->OnGeneral(click);
    };
    wxWindow* controls[] = {m_bar->GetVideoQuality(), m_bar->GetAudioQuality(), m_bar->GetBaseNameField()};
    const struct {
        const char* what;
        bool rowSelected;
    } cases[] = {{"no row", false}, {"one row", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.rowSelected ? Select({row}) : Select({});
        switchPages();
        for (wxWindow* control : controls)
            EXPECT_EQ(control->IsEnabled(), c.rowSelected) << "after a page switch";
        notice(true);
        for (wxWindow* control : controls)
            EXPECT_FALSE(control->IsEnabled()) << "locked";
        notice(false);
        EXPECT_TRUE(m_bar->GetProfileChoice()->IsEnabled());
        for (wxWindow* control : controls)
            EXPECT_EQ(control->IsEnabled(), c.rowSelected) << "after the batch";
    }
    // Deselected while the batch runs: disabled when it ends.
    notice(true);
    // The last round of the loop left the row selected, so the controls were enabled before this
    // lock. The release must therefore go by the selection of that moment; putting back the states
    // from before the lock would enable them with no row selected.
    Select({});
    notice(false);
    for (wxWindow* control : controls)
        EXPECT_FALSE(control->IsEnabled());
}

TEST_F(SideBar, ChosenProfileReplacesOnlyOtherProfilesCopies)
{
    const wxTreeItemId a = Add("first");
    const wxTreeItemId b = Add("second");
    const wxString current = m_bar->GetCurProfile()->GetProfileName(true);
    // Flag 4 is the trim marker, as TrimMarkersFollowStartAndDuration shows. It is set by hand
    // here to see which choice clears it.
    m_list->GetListCtrl()->SetImageFlag(a, 4);
    Select({a});
    // Kept only to compare addresses: choosing the same profile must not even swap the copy for an
    // equal one.
    CProfile* before = &Copy(a);
    ChooseProfile(current);
    EXPECT_EQ(&Copy(a), before) << "the same profile keeps the row's copy";
    EXPECT_EQ(m_list->GetListCtrl()->GetImageFlag(a), 4);

    ChooseProfile("MP4 Test");
    EXPECT_EQ(Copy(a).GetProfileName(true), "MP4 Test");
    // The new copy takes over the row's output name, while the trim marker is reset to -1.
    EXPECT_EQ(Copy(a).GetOutputBaseName(), "first");
    EXPECT_EQ(m_list->GetListCtrl()->GetImageFlag(a), -1);
    EXPECT_EQ(m_list->GetListCtrl()->GetItemText(a, 3), "MP4");
    EXPECT_EQ(Copy(b).GetProfileName(true), current) << "only the selected rows";
    EXPECT_EQ(m_list->GetProfile()->GetProfileName(true), "MP4 Test");
    // The choice is also written to the preferences under the profile's own name.
    EXPECT_EQ(g_pref.GetString("last_profile", "Preferences"), "MP4 Test");
}

// A chosen profile goes to the selected rows without a job. A queued, converting,
// resume-requested or paused row keeps the copy its job converts with, and its trim.
TEST_F(SideBar, ChosenProfileLeavesRowsWithAJobAlone)
{
    mwtest::WaitForTheIdleTick(m_frame);
    const struct {
        int state;
        bool keeps;
    } cases[] = {
        {MEDIA_QUEUED, true}, {MEDIA_CONVERTING, true}, {MEDIA_RESUME_REQUESTED, true},
        {MEDIA_PAUSED, true}, {MEDIA_IDLE, false}, {MEDIA_FINISHED, false},
        {MEDIA_STOPPED, false}, {MEDIA_FAILED, false},
    };
    const wxString current = m_bar->GetCurProfile()->GetProfileName(true);
    // If this profile were already current, the rule that the same profile keeps a row's copy
    // would apply, and the rows without a job could not show a replacement.
    ASSERT_NE(current, "MP4 Test");
    std::vector<wxTreeItemId> rows;
    std::vector<const CProfile*> copies;
    CMediaListCtrl* control = m_list->GetListCtrl();
    // Selected by hand because the rows are gathered in a vector, which cannot be passed as the
    // initializer list Select takes. The handler again runs once, after the last row.
    control->UnselectAll();
    for (const auto& c : cases) {
        rows.push_back(Add(wxString::Format("row%d", int(rows.size()))));
        // Only the state is set; no job runs behind it.
        m_list->GetMediaItemData(rows.back())->m_nState = c.state;
        copies.push_back(&Copy(rows.back()));
        control->SetImageFlag(rows.back(), 4);
        control->SelectItem(rows.back(), wxTreeItemId(), false);
    }
    m_list->MediaListItemChangedHandler(rows.front());
    ChooseProfile("MP4 Test");
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].state);
        if (cases[i].keeps) {
            EXPECT_EQ(&Copy(rows[i]), copies[i]);
            EXPECT_EQ(Copy(rows[i]).GetProfileName(true), current);
            EXPECT_EQ(control->GetImageFlag(rows[i]), 4) << "the trim stays";
        } else {
            EXPECT_EQ(Copy(rows[i]).GetProfileName(true), "MP4 Test");
            EXPECT_EQ(control->GetImageFlag(rows[i]), -1);
        }
    }
    // The list's profile changes even though four of the selected rows kept theirs.
    EXPECT_EQ(m_list->GetProfile()->GetProfileName(true), "MP4 Test") << "the template of new rows";
    // No row should still claim a job when the window is taken down.
    for (const wxTreeItemId& row : rows)
        m_list->GetMediaItemData(row)->m_nState = MEDIA_IDLE;
}

TEST_F(SideBar, TrimMarkersFollowStartAndDuration)
{
    const wxTreeItemId row = Add("long");
    // With a duration of 95, a length of 30 from the start is a trim and a length of 95 is the
    // whole clip, so it gets no marker. A start of 5 marks the row even with "Full". The length
    // "00:00:30" is expected to leave the row unmarked.
    m_list->GetMediaItemData(row)->m_nDuration = 95;
    Select({row});
    struct Case {
        const char* ss;
        const char* t;
        bool marked;
    } cases[] = {{"00:00:05", "Full", true},  {"00:00:00", "30", true},
                 {"00:00:00", "95", false},   {"00:00:00", "00:00:30", false},
                 {"00:00:00", "Full", false}, {"00:00:10", "20", true}};
    // One row goes through all the cases, so the marker must also disappear: the second case sets
    // it and the third has to clear it.
    for (const Case& c : cases) {
        Copy(row).SetVal("ss", c.ss);
        Copy(row).SetVal("t", c.t);
        wxCommandEvent edited(wxEVT_TRIM_STATE_CHANGED);
        m_list->OnTrimStateChanged(edited);
        EXPECT_EQ(m_list->GetListCtrl()->GetImageFlag(row) == 4, c.marked) << c.ss << " " << c.t;
    }
}

TEST_F(SideBar, FileInformationOfTheSelectedRow)
{
    const wxTreeItemId row = Add("info");
    // A reference into the row's data, changed before Select because selecting the row is what
    // fills the information text.
    _ZunFileInfo& info = m_list->GetMediaItemData(row)->m_fileInfo;
    // This path need not exist; the text is built from the record, with folder and file name on
    // separate lines.
    info.path = "/media/films/info.mp4";
    info.audioStreams.Clear();
    _AudioStreamInfo stereo;
    stereo.codecName = "aac";
    stereo.channels = 2;
    _AudioStreamInfo five = stereo;
    five.channels = 5;
    info.audioStreams.Add(stereo);
    info.audioStreams.Add(five);
    Select({row});
    const wxString text = m_frame->GetInfoDlg()->GetText();
    EXPECT_NE(text.Find(g_language.GetString(735) + "    /media/films"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find(g_language.GetString(736) + "    info.mp4"), wxNOT_FOUND) << text;
    // A single video stream is captioned without a number, while the two audio streams below are
    // numbered 0 and 1.
    EXPECT_NE(text.Find("    " + g_language.GetString(112) + "\n"), wxNOT_FOUND) << "one video: no index";
    EXPECT_NE(text.Find(g_language.GetString(113) + " 0\n"), wxNOT_FOUND);
    EXPECT_NE(text.Find(g_language.GetString(113) + " 1\n"), wxNOT_FOUND);
    EXPECT_NE(text.Find(g_language.GetString(143) + "\n"), wxNOT_FOUND);
    // Two channels are shown by a text of their own; five are shown as the number followed by a
    // general text.
    EXPECT_NE(text.Find("5 " + g_language.GetString(145) + "\n"), wxNOT_FOUND);
    EXPECT_NE(text.Find("        25.00fps\n"), wxNOT_FOUND) << text;

    Select({});
    EXPECT_TRUE(m_frame->GetInfoDlg()->GetText().empty());
}

// With the shipped skins and profiles, every entry of the profile box shows whole: the box is
// at least as wide as GTK asks for the entry, in every shipped language.
class ShippedProfiles : public mwtest::FrameTest {
protected:
    ShippedProfiles() : FrameTest("shipped-") {}
};

TEST_F(ShippedProfiles, EveryNameShowsWholeInTheProfileBox)
{
    wxArrayString profiles;
    wxDir::GetAllFiles(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile"), &profiles, "*.pf", wxDIR_FILES);
    // With no profiles found the test would have nothing to measure.
    ASSERT_FALSE(profiles.empty());
    for (const wxString& file : profiles)
        wxCopyFile(file, m_bundle->Resources() + "/profile/" + wxFileName(file).GetFullName());
    m_bundle->UseBuiltDefaultSkin();
    CMainFrame* frame = mwtest::OpenFrame();
    CPropfileSet* bar = frame->GetPropfileSet();
    wxComboBox* choice = bar->GetProfileChoice();
    for (const char* skin : {"default", "dark"}) {
        g_skinMgr.LoadSkin(wxString::FromUTF8(fwtest::BundleDir()) + "/Contents/Resources/skin/" + skin);
        frame->SetSize(frame->GetMinSize());   // the skin's size: the smallest the window gets
        // Gives the window time to lay itself out in the new skin and size before widths are read.
        mwtest::Settle(50);
        for (const char* language : {"English", "German"}) {
            SCOPED_TRACE(std::string(skin) + ", " + language);
            g_language.Init(m_bundle->Resources(), language);
            // Loading the language alone is not enough; the bar has to take over the new texts
            // before its entries are measured.
            bar->RefreshLanguage();
            // Without a second entry the loop below would not run at all and the test would pass
            // unchecked.
            ASSERT_GT(choice->GetCount(), 1u);
            // Leaves out the last entry, "Custom...". Adding 1 on the left, instead of subtracting
            // from the unsigned count, cannot wrap around at zero.
            for (unsigned int i = 0; i + 1 < choice->GetCount(); ++i) {
                // What GTK asks for to show this entry whole.
                auto* probe = new wxComboBox(bar, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                             nullptr, wxCB_READONLY);
                // The probe holds this one entry only, so its best size is not widened by a longer
                // neighbour.
                probe->Append(choice->GetString(i));
                probe->SetSelection(0);
                EXPECT_GE(choice->GetSize().GetWidth(), probe->GetBestSize().GetWidth()) << choice->GetString(i);
                // The probe is a child of the bar; destroying it each time keeps the probes from
                // piling up there.
                probe->Destroy();
            }
        }
    }
    // The language object is global, so English is put back for the tests that follow.
    g_language.Init(m_bundle->Resources(), "English");
}

} // namespace
