// The side bar's advanced page in the real main window: the option grid edits the selected
// rows' profile copies (or the chosen profile when no row is selected), start and duration
// edits move the rows' trim markers, the lock reaches the grid, the quality drop-downs ask for
// custom values in the value-entry dialog, and a screenshot of the page for people to look at.
#include "../mainwindow/MainWindowFixture.h"
#include "app/ZunLanguage.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "controls/OptionEvents.h"
#include "controls/wxCommentCtrl.h"
#include "controls/wxDRMItemData.h"
#include "controls/optionedit/OptionFixtures.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "support/TestEnv.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/CPropfileSet.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

// Open() has to run before any helper that touches the window, because m_frame, m_list, m_bar and
// m_grid stay null until then. Add() makes media rows, Select() points the side bar at some of
// them, and Type() or ChooseVideoQuality() plays the user's part. Results are read back from the
// rows' own profiles through Copy(), from the trim marker through Marker() and from the grid's
// cells, so a test sees both the stored value and what is displayed.
class AdvancedPage : public mwtest::FrameTest {
protected:
    AdvancedPage() : FrameTest("advanced-") {}
    void SetUp() override
    {
        FrameTest::SetUp();
        // Copied in before a test calls Open(). The tests edit options such as title, which the
        // MP4 Test profile does not have.
        for (const char* name : {"ipod.pf", "avi.pf"})
            wxCopyFile(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/" + name),
                       m_bundle->Resources() + "/profile/" + name);
        // Made once per test; Add() copies it under other names instead of making a clip for each
        // row.
        m_clip = m_bundle->MakeClip("clip.mp4", 2);
    }
    // Kept out of SetUp() so that a test can still change the bundle first, as Screenshot does
    // with the skin.
    void Open()
    {
        m_frame = mwtest::OpenFrame();
        m_list = m_frame->GetMediaListWnd();
        m_bar = m_frame->GetPropfileSet();
        m_grid = m_bar->GetOptionPanel()->GetListCtrl();
    }

    // Gives each base name its own file, so rows differ by path; a name used twice would add the
    // same file again. The returned row is the last one in the list, which relies on AddFile
    // putting new rows at the end.
    wxTreeItemId Add(const wxString& base)
    {
        const wxString path = m_bundle->Root() + "/" + base + ".mp4";
        if (!wxFileExists(path))
            wxCopyFile(m_clip, path);
        // EXPECT and not ASSERT: a fatal assertion can only stand in a function returning void,
        // and this one returns the row.
        EXPECT_EQ(m_list->AddFile(m_list->GetListCtrl()->GetRootItem(), path), 1);
        return m_list->GetRows().back();
    }
    // Replaces the whole selection and then tells the list window once. An empty list is allowed
    // and passes an invalid item, which is how the tests reach the "no row selected" state.
    void Select(std::initializer_list<wxTreeItemId> rows)
    {
        CMediaListCtrl* control = m_list->GetListCtrl();
        control->UnselectAll();
        // The false keeps the rows chosen earlier in this loop selected, so Select({a, b}) ends
        // with both.
        for (const wxTreeItemId& row : rows)
            control->SelectItem(row, wxTreeItemId(), false);
        m_list->MediaListItemChangedHandler(rows.size() ? *rows.begin() : wxTreeItemId());
    }
    // Looks the profile up afresh on each call, so it also follows a row whose copy was replaced.
    // The row must still be in the list: nothing is checked before the pointers are followed.
    CProfile& Copy(const wxTreeItemId& row) { return *m_list->GetMediaItemData(row)->m_pProfile; }
    void ShowAdvancedPage()
    {
        wxCommandEvent click(wxEVT_BUTTON, 1065);
        m_bar->OnAdvance(click);
        mwtest::Settle();
    }
    // Walks the grid from the item after the root and returns the first row whose record carries
    // exactly this option name. Rows without a record are passed over. An invalid item means the
    // current profiles do not offer the option, which a test may expect.
    wxTreeItemId GridRow(const wxString& option) const
    {
        for (wxTreeItemId row = m_grid->GetNext(m_grid->GetRootItem()); row.IsOk(); row = m_grid->GetNext(row)) {
            const wxDRMItemData* record = m_grid->GetRecord(row);
            if (record && record->GetOptionName() == option)
                return row;
        }
        return wxTreeItemId();
    }
    // Selecting the row is what opens the editor, so the row must be a text option and the grid
    // unlocked. The ASSERT only leaves this helper; the calling test goes on.
    void Type(const wxString& option, const wxString& text)
    {
        m_grid->SelectItem(GridRow(option));
        ASSERT_TRUE(m_grid->GetTextEditor()->IsShown()) << option;
        // SetValue sends a text event, unlike ChangeValue, so the grid handles the whole text as
        // one edit, without Enter or a change of focus.
        m_grid->GetTextEditor()->SetValue(text);
    }
    // Setting a combo box's selection from code sends no event, so the handler is called by hand
    // afterwards. It has to come second, since it reads the choice from the control.
    void ChooseVideoQuality(int index)
    {
        m_bar->GetVideoQuality()->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX);
        m_bar->OnVideoQualityChange(event);
    }
    // The tests expect -1 for a row without a trim and 4 for a row with one.
    int Marker(const wxTreeItemId& row) { return m_list->GetListCtrl()->GetImageFlag(row); }

    wxString m_clip;
    CMainFrame* m_frame = nullptr;
    CMediaListWnd* m_list = nullptr;
    CPropfileSet* m_bar = nullptr;
    CDRMListCtrl* m_grid = nullptr;
};

TEST_F(AdvancedPage, GridEditsTheSelectedRowsCopies)
{
    Open();
    const wxTreeItemId a = Add("a");
    const wxTreeItemId b = Add("b");
    const wxTreeItemId c = Add("c");
    Select({a, b});
    ShowAdvancedPage();
    EXPECT_TRUE(m_bar->GetOptionPanel()->IsShown());
    EXPECT_FALSE(m_bar->GetProfileChoice()->IsShown());
    // The lists hold pointers, so this proves that the grid works on the rows' own profiles and
    // not on others with equal values.
    EXPECT_EQ(m_grid->GetProfileList(), (ProfileList{&Copy(a), &Copy(b)}));

    Type("title", "Summer");
    EXPECT_EQ(Copy(a).GetVal("title"), "Summer");
    EXPECT_EQ(Copy(b).GetVal("title"), "Summer");
    EXPECT_EQ(Copy(c).GetVal("title"), "") << "an unselected row keeps its value";
    EXPECT_EQ(m_bar->GetCurProfile()->GetVal("title"), "") << "the chosen profile is not a row's copy";

    Select({});
    EXPECT_EQ(m_grid->GetProfileList(), ProfileList{m_bar->GetCurProfile()}) << "no row: the chosen profile";
    // The grid last showed a typed "Summer"; moving to c must reload the cell from c's untouched
    // copy.
    Select({c});
    EXPECT_EQ(m_grid->GetItemText(GridRow("title"), 1), "");
}

TEST_F(AdvancedPage, StartAndDurationEditsMoveTheTrimMarkers)
{
    Open();
    const wxTreeItemId row = Add("long");
    const wxTreeItemId other = Add("other");
    // Set before the row is selected, so that the row's duration is 95 by the time the start and
    // duration are edited, whatever the copied clip's own length is.
    m_list->GetMediaItemData(row)->m_nDuration = 95;
    Select({row});
    ShowAdvancedPage();
    // The starting point: without it, a marker that was there from the beginning would pass the
    // next check.
    ASSERT_EQ(Marker(row), -1);
    Type("ss", "00:00:05");
    mwtest::Settle();
    EXPECT_EQ(Marker(row), 4);
    EXPECT_EQ(Marker(other), -1);
    // A start of zero cuts nothing off, so the marker goes. It must be back at -1 here for the 4
    // after the duration edit to come from the duration alone.
    Type("ss", "00:00:00");
    mwtest::Settle();
    EXPECT_EQ(Marker(row), -1);
    Type("t", "30");
    mwtest::Settle();
    EXPECT_EQ(Marker(row), 4);
    // Pasted in one go: "Full" ends the trim, and the marker goes too.
    Type("t", "Full");
    mwtest::Settle();
    EXPECT_EQ(Marker(row), -1);
}

TEST_F(AdvancedPage, LockReachesTheGrid)
{
    Open();
    const wxTreeItemId row = Add("one");
    Select({row});
    ShowAdvancedPage();
    // The same event object serves both directions: 1 locks and 0 unlocks. It is sent to the side
    // bar only, so the grid's state shows that the bar passes it on.
    wxCommandEvent notice(wxEVT_ENCODING_STATE_CHANGED, 0);
    notice.SetInt(1);
    m_bar->GetEventHandler()->ProcessEvent(notice);
    EXPECT_TRUE(m_grid->IsLocked());
    m_grid->SelectItem(GridRow("title"));
    EXPECT_FALSE(m_grid->GetTextEditor()->IsShown());
    EXPECT_EQ(m_bar->GetOptionPanel()->GetCommentCtrl()->GetText(), g_language.GetString(510))
        << "the description still shows";
    notice.SetInt(0);
    m_bar->GetEventHandler()->ProcessEvent(notice);
    // Another row than before, so that the selection really changes and the grid has a reason to
    // open an editor.
    m_grid->SelectItem(GridRow("author"));
    EXPECT_TRUE(m_grid->GetTextEditor()->IsShown());
}

TEST_F(AdvancedPage, ProfileChangeAndRemovedRowsLeaveNoStaleProfiles)
{
    Open();
    const wxTreeItemId row = Add("one");
    Select({row});
    ShowAdvancedPage();
    const int mp4 = m_bar->FindProfile("MP4 Test", true);
    // A profile that is not found would give a negative index, and selecting that would merely
    // clear the choice.
    ASSERT_GE(mp4, 0);
    m_bar->GetProfileChoice()->SetSelection(mp4);
    wxCommandEvent chosen(wxEVT_COMBOBOX);
    m_bar->OnCbnSelchangeProfile(chosen);
    // Copy(row) is evaluated after the change, so the grid must hold the profile the row has now,
    // even if the change gave the row a new object.
    EXPECT_EQ(m_grid->GetProfileList(), ProfileList{&Copy(row)});
    EXPECT_EQ(Copy(row).GetProfileName(true), "MP4 Test");
    EXPECT_FALSE(GridRow("title").IsOk()) << "the MP4 Test profile has no title option";

    wxCommandEvent clear(wxEVT_BUTTON);
    m_list->OnBnClickedClear(clear);
    mwtest::Settle();
    // The row and its copy are not to be used from here on. The grid has to fall back to the
    // chosen profile, and opening an editor next makes it work with that list.
    EXPECT_EQ(m_grid->GetProfileList(), ProfileList{m_bar->GetCurProfile()});
    m_grid->SelectItem(GridRow("b"));
    ASSERT_TRUE(m_grid->GetComboEditor()->IsShown());
}

TEST_F(AdvancedPage, CustomQualityThroughTheValueEntryDialog)
{
    Open();
    const wxTreeItemId a = Add("a");
    const wxTreeItemId b = Add("b");
    Select({a, b});
    wxComboBox* video = m_bar->GetVideoQuality();
    // The entry that asks for a value is the last one, so its index follows from the count: with 6
    // entries it is 5.
    const int custom = static_cast<int>(video->GetCount()) - 1;
    ASSERT_EQ(video->GetString(custom), g_language.GetString(780) + " (...)");
    const wxString before = video->GetValue();
    {
        // The driver must exist before the choice is made, because the dialog is answered while
        // ChooseVideoQuality() is still running.
        optiontest::DialogDriver driver("1234");
        ChooseVideoQuality(custom);
        EXPECT_EQ(driver.shown, 1);
        EXPECT_EQ(driver.label, g_language.GetString(708));
        EXPECT_EQ(driver.note, g_language.GetString(732));
    }
    EXPECT_EQ(Copy(a).GetVal("b"), "1234");
    EXPECT_EQ(Copy(b).GetVal("b"), "1234");
    EXPECT_EQ(video->GetString(0), "1234");
    EXPECT_EQ(video->GetSelection(), 0);

    // Counted again, because the accepted 1234 now stands at index 0 and the old index may no
    // longer be the last entry.
    const int last = static_cast<int>(video->GetCount()) - 1;
    {
        optiontest::DialogDriver driver("", false);
        ChooseVideoQuality(last);
    }
    EXPECT_EQ(video->GetSelection(), 0) << "an empty value is Cancel: the previous choice";
    EXPECT_EQ(Copy(a).GetVal("b"), "1234");
    {
        optiontest::DialogDriver driver("999", true);
        ChooseVideoQuality(last);
    }
    EXPECT_EQ(video->GetSelection(), 0);
    // Shows that 1234 was not the choice to begin with, so the checks above saw a real change.
    EXPECT_NE(before, "1234");
}

// A custom value the converter could not use ("abc" or "-5" as a bit rate) is refused with a
// message and the dialog stays open; nothing reaches the profiles until a usable value is typed.
TEST_F(AdvancedPage, CustomValuesTheConverterCannotUseAreRefused)
{
    Open();
    const wxTreeItemId row = Add("clip");
    Select({row});
    ShowAdvancedPage();
    const wxString before = Copy(row).GetVal("b");
    const wxTreeItemId rate = GridRow("b");
    m_grid->SelectItem(rate);
    wxComboBox* combo = m_grid->GetComboEditor();
    ASSERT_TRUE(combo->IsShown());
    const int custom = static_cast<int>(combo->GetCount()) - 1;
    // Builds the event a user's choice would send, with the id, source, index and text filled in,
    // since SetSelection alone sends none. The index is taken once and used for both rounds; the
    // first round's values are refused, so they add no entry.
    auto chooseCustom = [&] {
        combo->SetSelection(custom);
        wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
        chosen.SetEventObject(combo);
        chosen.SetInt(custom);
        chosen.SetString(combo->GetString(custom));
        combo->GetEventHandler()->ProcessEvent(chosen);
    };
    {
        // Both values go into one dialog: shown stays at 1 while refusals grows to 2.
        optiontest::DialogDriver driver(std::vector<wxString>{"abc", "-5"});
        chooseCustom();
        EXPECT_EQ(driver.shown, 1);
        ASSERT_EQ(driver.refusals.size(), 2u) << "both values refused, the dialog kept open";
        EXPECT_TRUE(driver.refusals[0].Contains("abc"));
        EXPECT_TRUE(driver.refusals[1].Contains(g_language.GetString(848)));
    }
    EXPECT_EQ(Copy(row).GetVal("b"), before) << "a refused value reaches no profile";
    EXPECT_EQ(m_grid->GetItemText(rate, 1), before);

    // Leaves the row and comes back, so the editor is opened anew for the second round instead of
    // continuing from the refused one.
    m_grid->SelectItem(GridRow("title"));
    m_grid->SelectItem(rate);
    {
        optiontest::DialogDriver driver(std::vector<wxString>{"fast", "1500"});
        chooseCustom();
        EXPECT_EQ(driver.refusals.size(), 1u);
    }
    EXPECT_EQ(Copy(row).GetVal("b"), "1500");
    EXPECT_EQ(m_grid->GetItemText(rate, 1), "1500");

    // The side bar's quality choice asks the same way.
    wxComboBox* video = m_bar->GetVideoQuality();
    {
        optiontest::DialogDriver driver(std::vector<wxString>{"-5"});
        ChooseVideoQuality(static_cast<int>(video->GetCount()) - 1);
        EXPECT_EQ(driver.refusals.size(), 1u);
    }
    EXPECT_EQ(Copy(row).GetVal("b"), "1500");
    // A refused value must not stay behind as an entry of the drop-down either.
    EXPECT_EQ(video->FindString("-5"), wxNOT_FOUND);
    {
        // Zero is refused just like a negative number; 900 then passes in the same dialog.
        optiontest::DialogDriver driver(std::vector<wxString>{"0", "900"});
        ChooseVideoQuality(static_cast<int>(video->GetCount()) - 1);
        EXPECT_EQ(driver.refusals.size(), 1u);
    }
    EXPECT_EQ(Copy(row).GetVal("b"), "900");
}

// The page's layout: the grid keeps most of the page and its two columns fill its width; rows
// are as tall as GTK's drop-down, which covers its own row and no other; the description breaks
// between words, in English and in German.
TEST_F(AdvancedPage, TheGridFillsThePageAndEditorsFitTheirRows)
{
    Open();
    const wxTreeItemId row = Add("clip");
    Select({row});
    ShowAdvancedPage();
    CAdvPropCtrl* panel = m_bar->GetOptionPanel();
    const int page = panel->GetClientSize().GetHeight();
    // Multiplied out to stay in whole numbers: a page 600 high needs a grid of at least 400, as
    // 400 * 3 = 600 * 2.
    EXPECT_GE(m_grid->GetSize().GetHeight() * 3, page * 2) << "the grid keeps two thirds of the page";
    const int rows = m_grid->GetMainWindow()->GetClientSize().GetWidth() - 2;
    EXPECT_EQ(m_grid->GetColumnWidth(0) + m_grid->GetColumnWidth(1), rows) << "the columns fill the width";
    EXPECT_GT(m_grid->GetColumnWidth(1), 90) << "the value column shares the room";

    for (const char* option : {"b", "title"}) {
        SCOPED_TRACE(option);
        const wxTreeItemId editable = GridRow(option);
        m_grid->SelectItem(editable);
        mwtest::Settle(30);
        // One option opens the drop-down and the other the text field; the cast gives both
        // branches a common pointer type.
        wxWindow* editor = m_grid->GetComboEditor()->IsShown() ? static_cast<wxWindow*>(m_grid->GetComboEditor())
                                                              : m_grid->GetTextEditor();
        ASSERT_TRUE(editor->IsShown());
        const wxRect cell = m_grid->GetValueCellRect(editable);
        EXPECT_EQ(editor->GetRect().GetTop(), cell.GetTop());
        EXPECT_EQ(editor->GetRect().GetBottom(), cell.GetBottom()) << "the editor ends where its row ends";
        EXPECT_GE(cell.height, m_grid->GetComboEditor()->GetBestSize().GetHeight());
        // GetBottom() is the last pixel inside a rectangle: a cell with top 40 and height 30 ends
        // at 69, and the next row must start at 70, with neither gap nor overlap.
        EXPECT_EQ(m_grid->GetValueCellRect(m_grid->GetNext(editable)).GetTop(), cell.GetBottom() + 1);
    }

    wxCommentCtrl* box = panel->GetCommentCtrl();
    const int width = box->GetClientSize().GetWidth();
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        // The texts are loaded first, then the panel is told to take them over; the row is
        // selected again after that so the description appears in the new language.
        g_language.Init(m_bundle->Resources(), language);
        panel->RefreshLanguage();
        m_grid->SelectItem(GridRow("b"));
        // Paints at once, because the lines read below are those laid out by the last painting.
        box->Update();
        mwtest::Settle(30);
        const wxString text = box->GetText();
        ASSERT_TRUE(text.Contains("Auto")) << text;
        // The lines as the box painted them (kept until the text or width changes).
        const wxArrayString& lines = box->GetLines(width, [](const wxString&) { return 0; });
        // The measuring function passed in calls every text 0 wide, so a fresh layout would put
        // everything on one line. Several lines therefore prove that the painted ones were
        // returned.
        ASSERT_GT(lines.size(), 1u) << "the description needs several lines";
        wxString joined;
        for (const wxString& line : lines) {
            EXPECT_FALSE(line.StartsWith(" ") || line.EndsWith(" ")) << "'" << line << "'";
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, text) << "every word whole: none is cut or hyphenated";
    }
    // The language object is global, so later tests would otherwise run in German.
    g_language.Init(m_bundle->Resources(), "English");
}

// Leaves <build>/advanced-page-screenshot.png for a person to look at.
TEST_F(AdvancedPage, Screenshot)
{
    m_bundle->UseBuiltDefaultSkin();
    Open();
    m_frame->Move(0, 0);
    const wxTreeItemId row = Add("Beach Walk");
    Add("Interview");
    Select({row});
    ShowAdvancedPage();
    m_grid->SelectItem(GridRow("b"));
    mwtest::Settle();
    const wxCommentCtrl* box = m_bar->GetOptionPanel()->GetCommentCtrl();
    EXPECT_TRUE(box->HasDragBarPicture());
    EXPECT_TRUE(box->HasBackgroundPicture());
    EXPECT_EQ(box->GetTitle(), g_language.GetString(328));
    EXPECT_TRUE(m_grid->GetComboEditor()->IsShown());

    const char* folder = std::getenv("FW_SCREENSHOT_DIR");
    const wxString shot = wxString(folder ? folder : ".") + "/advanced-page-screenshot.png";
    // Checked only after the expectations on the page, so those still count on a machine without
    // the tool.
    if (fwtest::RunShell("command -v import >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick's import is not installed";
    // The quotes keep a folder name with spaces together as one shell argument.
    EXPECT_EQ(fwtest::RunShell(("import -window root '" + shot + "'").ToStdString()), 0);
    EXPECT_TRUE(wxFileExists(shot));
    std::printf("screenshot: %s\n", wxFileName(shot).GetAbsolutePath().utf8_str().data());
}

} // namespace
