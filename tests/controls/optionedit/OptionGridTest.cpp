// The option grid over the fixture option table and a few profiles, inside its option panel:
// rows and categories, editors, edits reaching every profile of the list, the custom entry
// through the value-entry dialog, trim notices to the sink, and rebuilds that leave nothing
// pointing at deleted rows.
#include "OptionFixtures.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "controls/wxDRMItemData.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>
#include <vector>

using fw::OptionCategory;
using optiontest::FixtureProfile;

namespace {

// One line for each kind of editor and each category. "vexpert" is present although the table
// hides it, so the row checks also show that it stays out of the grid.
std::vector<optiontest::Option> FullOptions()
{
    return {{"t", "Full", {}},
            {"ss", "00:00:00", {}},
            {"plain", "x", {}},
            {"flag", "True", {}},
            {"vexpert", "1", {}},
            {"rate", "768", {"384", "768", "1500"}},
            {"codec", "mpeg4", {"mpeg4", "h263"}},
            {"abr", "128", {"96", "128"}},
            {"locked", "aac", {}, true},
            {"album", "", {}}};
}

// Puts a real panel with its grid into a shown frame, since the tests measure cells and send
// control events. Three profiles start with equal values: A and B go into the grid, and C usually
// stays outside to reveal writes that reach too far.
class OptionGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        optiontest::LoadEnglish();
        g_skinMgr.SetSkinPath(fwtest::ScratchDir("option-grid-skin"));
        m_frame = new wxFrame(nullptr, wxID_ANY, "option grid", wxPoint(0, 0), wxSize(320, 520));
        auto* holder = new wxWindow(m_frame, wxID_ANY);
        m_panel = new CAdvPropCtrl(holder);
        m_panel->SetSize(0, 0, 300, 500);
        m_grid = m_panel->GetListCtrl();
        m_grid->SetOptionTable(optiontest::kTable);
        m_panel->SetTrimEventSink(&m_sink);
        m_frame->Show();
        m_a = std::make_unique<FixtureProfile>("A", FullOptions());
        m_b.reset(m_a->Clone());
        m_c.reset(m_a->Clone());
        // Lets the frame be shown and laid out before a test asks for positions or sizes.
        optiontest::Settle();
    }
    void TearDown() override
    {
        // Destroying a frame is deferred in wxWidgets. Settling lets it happen now, while the
        // profiles and the sink, which are members of this fixture, still exist.
        m_frame->Destroy();
        optiontest::Settle();
    }

    void ShowAandB()
    {
        ProfileList list{m_a.get(), m_b.get()};
        m_panel->RefreshProfileList(&list);
        optiontest::Settle();
    }
    // The row of an option, found through the records.
    wxTreeItemId Row(const wxString& option) const
    {
        // Walks the whole tree, categories included. A category's record has an empty option name
        // and so is passed over. The id returned is good only until the next rebuild, and it is
        // invalid when the option has no row.
        for (wxTreeItemId row = m_grid->GetNext(m_grid->GetRootItem()); row.IsOk(); row = m_grid->GetNext(row)) {
            const wxDRMItemData* record = m_grid->GetRecord(row);
            if (record && record->GetOptionName() == option)
                return row;
        }
        return wxTreeItemId();
    }
    std::vector<wxString> Children(const wxTreeItemId& parent) const
    {
        std::vector<wxString> texts;
        // The cookie carries the position between the calls, so both have to use the same one.
        // Only direct children are visited, which makes the root yield the category titles.
        long cookie = 0;
        for (wxTreeItemId row = m_grid->GetFirstChild(parent, cookie); row.IsOk();
             row = m_grid->GetNextChild(parent, cookie))
            texts.push_back(m_grid->GetItemText(row, 0));
        return texts;
    }
    // Every value of every profile, to see that nothing was written.
    std::vector<wxString> AllValues() const
    {
        // Values follow in a fixed order, by profile and then by option index, so two snapshots
        // can be compared as they are. C is included to catch writes outside the list.
        std::vector<wxString> values;
        for (const CProfile* profile : {m_a.get(), m_b.get(), m_c.get()}) {
            for (size_t i = 0; i < profile->GetOptionCount(); ++i)
                values.push_back(profile->GetArgOptionVal(i)->GetValue());
        }
        return values;
    }
    // Chooses an entry of the drop-down as the user does: the control's own selection event.
    void Choose(int index)
    {
        wxComboBox* combo = m_grid->GetComboEditor();
        // Setting the selection from code sends no event, so the event a user's click would cause
        // is built and sent below.
        combo->SetSelection(index);
        wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
        chosen.SetEventObject(combo);
        chosen.SetInt(index);
        chosen.SetString(combo->GetString(index));
        // Handled before this returns. If the entry opens the value-entry dialog, its whole modal
        // loop runs inside this call, so a DialogDriver has to exist beforehand.
        combo->GetEventHandler()->ProcessEvent(chosen);
    }
    void Type(const wxString& text)
    {
        // SetValue() sends the text event, which ChangeValue() would not. It does so for a hidden
        // editor too, which the rebuild test uses.
        m_grid->GetTextEditor()->SetValue(text);   // the editor's own text event, as a keystroke
    }

    // The frame and the controls in it belong to wxWidgets and go with Destroy(); these are only
    // pointers to them.
    wxFrame* m_frame = nullptr;
    CAdvPropCtrl* m_panel = nullptr;
    CDRMListCtrl* m_grid = nullptr;
    optiontest::TrimSink m_sink;
    std::unique_ptr<CProfile> m_a, m_b, m_c;
};

// "vexpert" is a video option, but a hidden one, so it must not keep the video category alive.
// With hidden options alone, no category is left.
TEST_F(OptionGrid, EmptyCategoriesDisappear)
{
    FixtureProfile audioOnly("audio", {{"abr", "96", {"96"}}, {"vexpert", "1", {}}});
    m_panel->SetProfile(&audioOnly);
    EXPECT_EQ(Children(m_grid->GetRootItem()), (std::vector<wxString>{g_language.GetString(709)}));
    EXPECT_FALSE(m_grid->GetCategoryRow(OptionCategory::Video).IsOk());
    EXPECT_TRUE(m_grid->GetCategoryRow(OptionCategory::Audio).IsOk());

    FixtureProfile hiddenOnly("hidden", {{"vexpert", "1", {}}, {"lonely", "2", {}}});
    m_panel->SetProfile(&hiddenOnly);
    EXPECT_EQ(m_grid->GetChildrenCount(m_grid->GetRootItem()), 0u);
    // The profiles above are locals of this test, so the grid has to let go of them before they
    // are destroyed.
    m_panel->SetProfile(nullptr);
}

TEST_F(OptionGrid, RowsCategoriesAndValues)
{
    ShowAandB();
    const wxTreeItemId general = m_grid->GetCategoryRow(OptionCategory::General);
    const wxTreeItemId video = m_grid->GetCategoryRow(OptionCategory::Video);
    const wxTreeItemId audio = m_grid->GetCategoryRow(OptionCategory::Audio);
    const wxTreeItemId meta = m_grid->GetCategoryRow(OptionCategory::Metadata);
    // Categories have a fixed order, whatever the order of the options, and the rows inside each
    // follow the table.
    EXPECT_EQ(Children(m_grid->GetRootItem()),
              (std::vector<wxString>{g_language.GetString(707), g_language.GetString(708),
                                     g_language.GetString(709), g_language.GetString(710)}));
    EXPECT_EQ(Children(general), (std::vector<wxString>{g_language.GetString(300), "ss", "plain", "flag"}));
    EXPECT_EQ(Children(video), (std::vector<wxString>{"rate", "codec"}));
    EXPECT_EQ(Children(audio), (std::vector<wxString>{"abr", "locked"}));
    EXPECT_EQ(Children(meta), (std::vector<wxString>{"album"}));
    EXPECT_EQ(m_grid->GetItemText(general, 0), g_language.GetString(707));
    EXPECT_EQ(m_grid->GetItemText(meta, 0), g_language.GetString(710));
    // Category rows carry a record as well. Its empty option name and its kind without an editor
    // are what set them apart from option rows.
    const wxDRMItemData* category = m_grid->GetRecord(video);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->GetDescription(), g_language.GetString(732));
    EXPECT_EQ(category->GetKind(), wxCTRL_NONE);
    EXPECT_TRUE(category->GetOptionName().empty());
    EXPECT_EQ(m_grid->GetItemBackgroundColour(video), wxColour(240, 245, 246));
    EXPECT_TRUE(m_grid->IsExpanded(video));

    EXPECT_EQ(m_grid->GetItemText(Row("rate"), 1), "768");
    EXPECT_EQ(m_grid->GetItemText(Row("flag"), 1), "True");
    EXPECT_EQ(m_grid->GetItemText(Row("locked"), 1), "aac");
    EXPECT_EQ(m_grid->GetRecord(Row("locked"))->GetKind(), wxCTRL_NONE);
}

TEST_F(OptionGrid, EditorsOpenOverTheValueCell)
{
    ShowAandB();
    wxTextCtrl* text = m_grid->GetTextEditor();
    wxComboBox* combo = m_grid->GetComboEditor();

    // The variable is called album, but the row is that of "plain", another free-text option.
    const wxTreeItemId album = Row("plain");
    m_grid->OnBeginEdit(album);
    const wxRect cell = m_grid->GetValueCellRect(album);
    EXPECT_TRUE(text->IsShown());
    EXPECT_FALSE(combo->IsShown());
    EXPECT_EQ(text->GetValue(), "x");
    EXPECT_EQ(text->GetRect(), cell) << "the editor covers its cell and nothing else";
    EXPECT_EQ(m_grid->GetCurrentRow(), album);

    const wxTreeItemId rate = Row("rate");
    m_grid->OnBeginEdit(rate);
    const wxRect rateCell = m_grid->GetValueCellRect(rate);
    EXPECT_FALSE(text->IsShown());
    ASSERT_TRUE(combo->IsShown());
    // Three offered values and the custom entry, which therefore has index 3 here and in the tests
    // below.
    EXPECT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(combo->GetString(3), "Custom (...)");
    EXPECT_EQ(combo->GetValue(), "768");
    // The drop-down starts 30% of the cell's width to the left and is 1.3 times as wide, so its
    // right edge meets the cell's. For a cell at x 150 with width 100 it runs from 120 to 250. The
    // casts cut off fractions, as the expected values must.
    EXPECT_EQ(combo->GetPosition(), wxPoint(static_cast<int>(rateCell.x - 0.3 * rateCell.width), rateCell.y));
    EXPECT_EQ(combo->GetSize().GetWidth(), static_cast<int>(1.3 * rateCell.width));
    EXPECT_EQ(combo->GetSize().GetHeight(), rateCell.height) << "the drop-down covers no other row";
    EXPECT_GE(rateCell.height, combo->GetBestSize().GetHeight()) << "rows are as tall as GTK's drop-down";
    const wxTreeItemId below = m_grid->GetNext(rate);
    ASSERT_TRUE(below.IsOk());
    // GetBottom() is the last pixel row inside the rectangle. With y 40 and height 30 it is 69,
    // and the next row begins at 70.
    EXPECT_EQ(m_grid->GetValueCellRect(below).y, combo->GetRect().GetBottom() + 1) << "the next row stays visible";

    for (const char* none : {"locked"}) {
        m_grid->OnBeginEdit(Row(none));
        EXPECT_FALSE(text->IsShown() || combo->IsShown()) << none;
    }
    m_grid->OnBeginEdit(m_grid->GetCategoryRow(OptionCategory::Video));
    EXPECT_FALSE(text->IsShown() || combo->IsShown()) << "category row";
    // A row without an editor still becomes the current one.
    EXPECT_EQ(m_grid->GetCurrentRow(), m_grid->GetCategoryRow(OptionCategory::Video));

    // The lock is set on the panel but has to stop both kinds of editor in the grid, even for rows
    // that opened a moment ago.
    m_panel->SetLocked(true);
    m_grid->OnBeginEdit(album);
    m_grid->OnBeginEdit(rate);
    EXPECT_FALSE(text->IsShown() || combo->IsShown()) << "locked";
    m_panel->SetLocked(false);
}

TEST_F(OptionGrid, OpeningAnEditorWritesNothing)
{
    // The second profile differs: showing the first one's value must not copy it across.
    m_b->SetVal("plain", "other");
    m_b->SetVal("album", "B side");
    // The differences are set before the grid is filled, and all three are in free-text options,
    // whose editor is loaded with A's value on opening.
    m_b->SetVal("ss", "00:00:07");
    ShowAandB();
    const std::vector<wxString> before = AllValues();
    for (wxTreeItemId row = m_grid->GetNext(m_grid->GetRootItem()); row.IsOk(); row = m_grid->GetNext(row)) {
        m_grid->OnBeginEdit(row);
        // Events queued by opening the editor have to run before the next row is tried, or a late
        // write could be missed or land elsewhere.
        optiontest::Settle();
    }
    EXPECT_EQ(AllValues(), before);
    EXPECT_EQ(m_sink.notices, 0);
}

// Checks both editors, text and drop-down. An edit is written to A and B as it is made, without
// leaving the row, and the cell follows at once.
TEST_F(OptionGrid, AnEditReachesEveryProfileOfTheListOnly)
{
    ShowAandB();
    m_grid->OnBeginEdit(Row("album"));
    Type("Summer");
    EXPECT_EQ(m_a->GetVal("album"), "Summer");
    EXPECT_EQ(m_b->GetVal("album"), "Summer");
    EXPECT_EQ(m_c->GetVal("album"), "") << "not in the grid's list";
    EXPECT_EQ(m_grid->GetItemText(Row("album"), 1), "Summer");

    m_grid->OnBeginEdit(Row("codec"));
    Choose(1);
    EXPECT_EQ(m_a->GetVal("codec"), "h263");
    EXPECT_EQ(m_b->GetVal("codec"), "h263");
    EXPECT_EQ(m_c->GetVal("codec"), "mpeg4");
    EXPECT_EQ(m_grid->GetItemText(Row("codec"), 1), "h263");

    m_grid->OnBeginEdit(Row("flag"));
    // A switch lists "True" before "False", so index 1 turns it off.
    Choose(1);
    EXPECT_EQ(m_b->GetVal("flag"), "False");
    EXPECT_EQ(m_grid->GetItemText(Row("flag"), 1), "False");
    EXPECT_EQ(m_sink.notices, 0);
}

TEST_F(OptionGrid, CustomValueThroughTheValueEntryDialog)
{
    ShowAandB();
    const wxTreeItemId rate = Row("rate");
    m_grid->OnBeginEdit(rate);
    {
        // The driver is scoped to one dialog, so its counts and recorded texts belong to this
        // choice alone.
        optiontest::DialogDriver driver("1500");
        Choose(3);
        EXPECT_EQ(driver.shown, 1);
        EXPECT_EQ(driver.label, "rate") << "the row's title";
        EXPECT_EQ(driver.value, "") << "nothing typed before";
        EXPECT_EQ(driver.note, "rate") << "the row's description";
    }
    EXPECT_EQ(m_a->GetVal("rate"), "1500");
    EXPECT_EQ(m_b->GetVal("rate"), "1500");
    EXPECT_EQ(m_c->GetVal("rate"), "768");
    wxComboBox* combo = m_grid->GetComboEditor();
    EXPECT_TRUE(combo->IsShown());
    // The typed value takes the place of the dots in the custom entry. Although 1500 is also an
    // offered value, the drop-down stays on the custom entry, while the cell shows the bare
    // number.
    EXPECT_EQ(combo->GetString(3), "Custom (1500)");
    EXPECT_EQ(combo->GetValue(), "Custom (1500)");
    EXPECT_EQ(m_grid->GetItemText(rate, 1), "1500") << "the cell shows the value";

    // Moving to another row and back reuses the same drop-down control, so the custom value has to
    // be remembered with the row.
    m_grid->OnBeginEdit(Row("plain"));
    m_grid->OnBeginEdit(rate);
    EXPECT_EQ(combo->GetValue(), "Custom (1500)");
    {
        // Types 900 and then presses Cancel, so a value that was entered but not confirmed is what
        // must not be stored.
        optiontest::DialogDriver driver("900", true);
        Choose(3);
        EXPECT_EQ(driver.value, "1500") << "the value typed last is offered again";
    }
    EXPECT_EQ(m_a->GetVal("rate"), "1500") << "Cancel stores nothing";
    EXPECT_FALSE(combo->IsShown()) << "Cancel leaves the drop-down hidden";

    // Cancel has hidden the drop-down, so each further choice has to open it again.
    m_grid->OnBeginEdit(rate);
    {
        optiontest::DialogDriver driver("");
        Choose(3);
    }
    EXPECT_EQ(m_a->GetVal("rate"), "1500") << "an empty value counts as Cancel";

    m_grid->OnBeginEdit(rate);
    Choose(0);
    EXPECT_EQ(m_a->GetVal("rate"), "384");
    EXPECT_EQ(m_grid->GetItemText(rate, 1), "384");
}

// Only the start and the duration cause a notice, and it is the option that decides, not the text:
// typing "t" into "album" sends none. One edit gives one notice, although two profiles are
// written.
TEST_F(OptionGrid, StartAndDurationEditsNotifyTheSink)
{
    ShowAandB();
    struct Case {
        const char* option;
        const char* typed;
        int notices;
    } cases[] = {{"ss", "00:00:05", 1}, {"t", "30", 1}, {"t", "Full", 1}, {"plain", "y", 0}, {"album", "t", 0}};
    for (const Case& c : cases) {
        m_sink.notices = 0;
        m_grid->OnBeginEdit(Row(c.option));
        Type(c.typed);
        // Reading the count before and after settling tells a queued notice from one sent
        // directly.
        EXPECT_EQ(m_sink.notices, 0) << "queued, not sent at once";
        optiontest::Settle();
        EXPECT_EQ(m_sink.notices, c.notices) << c.option << " = " << c.typed;
        EXPECT_EQ(m_b->GetVal(c.option), c.typed);
    }

    // A sink that is gone hears nothing and breaks nothing.
    auto* gone = new optiontest::TrimSink;
    m_panel->SetTrimEventSink(gone);
    // The sink is deleted while the panel still has it set. The grid's reference has to turn null
    // by itself, and the edit that follows must go through without a receiver.
    delete gone;
    m_grid->OnBeginEdit(Row("ss"));
    Type("00:00:09");
    optiontest::Settle();
    EXPECT_EQ(m_grid->GetTrimEventSink(), nullptr);
}

TEST_F(OptionGrid, RebuildsForgetTheRowsTheyDelete)
{
    ShowAandB();
    m_grid->OnBeginEdit(Row("album"));
    ASSERT_TRUE(m_grid->GetTextEditor()->IsShown());
    // Has only audio and metadata rows, so two categories vanish and the two that remain get new
    // rows. Ids taken before this rebuild must not be used again.
    FixtureProfile other("other", {{"abr", "96", {"96"}}, {"album", "x", {}}});
    m_panel->SetProfile(&other);
    EXPECT_FALSE(m_grid->GetCurrentRow().IsOk());
    EXPECT_FALSE(m_grid->GetTextEditor()->IsShown());
    EXPECT_FALSE(m_grid->GetCategoryRow(OptionCategory::General).IsOk());
    EXPECT_FALSE(m_grid->GetCategoryRow(OptionCategory::Video).IsOk());
    ASSERT_TRUE(m_grid->GetCategoryRow(OptionCategory::Audio).IsOk());
    EXPECT_EQ(m_grid->GetItemText(m_grid->GetCategoryRow(OptionCategory::Audio), 0), g_language.GetString(709));

    // Text arriving now has no row to go to.
    Type("late");
    EXPECT_EQ(other.GetVal("album"), "x");
    EXPECT_EQ(m_a->GetVal("album"), "");

    // Opens a row again, so that clearing the grid is also tested with an edit in progress.
    m_grid->OnBeginEdit(Row("album"));
    m_panel->SetProfile(nullptr);
    EXPECT_EQ(m_grid->GetChildrenCount(m_grid->GetRootItem()), 0u) << "no profile, no rows";
    EXPECT_FALSE(m_grid->GetCurrentRow().IsOk());
    EXPECT_TRUE(m_grid->GetProfileList().empty());
    Type("later");
    EXPECT_EQ(other.GetVal("album"), "x");
}

// Neither an empty list nor a null one clears the grid; only SetProfile(nullptr) does that. A list
// with profiles replaces the single one, and its first entry becomes the current profile.
TEST_F(OptionGrid, RefreshWithoutProfilesKeepsTheCurrentOne)
{
    m_panel->SetProfile(m_c.get());
    ProfileList empty;
    m_panel->RefreshProfileList(&empty);
    EXPECT_EQ(m_grid->GetProfileList(), ProfileList{m_c.get()});
    m_panel->RefreshProfileList(nullptr);
    EXPECT_EQ(m_grid->GetProfileList(), ProfileList{m_c.get()});
    ShowAandB();
    EXPECT_EQ(m_grid->GetCurProfile(), m_a.get());
    EXPECT_EQ(m_grid->GetProfileList(), (ProfileList{m_a.get(), m_b.get()}));
}

TEST_F(OptionGrid, ScrollingWithAHiddenEditorKeepsTheToolkitQuiet)
{
    ShowAandB();
    // The rows have to overflow the panel, or the scrolling below would move nothing.
    m_panel->SetSize(300, 200);   // fewer rows than the grid holds
    m_panel->PlaceChildren();
    optiontest::Settle();
    const wxTreeItemId row = Row("plain");
    m_grid->OnBeginEdit(row);   // the drop-down stays hidden
    const wxPoint before = m_grid->GetTextEditor()->GetPosition();
    // Counting begins here, so messages from building and resizing the grid are not included.
    optiontest::CriticalMessages critical;
    m_grid->GetMainWindow()->Scroll(0, 2);
    optiontest::Settle();
    EXPECT_EQ(critical.count, 0);
    // The editor is a window of its own laid over the cell, so it has to be moved along with the
    // scrolled rows. Comparing it with the cell alone would also pass if nothing had scrolled,
    // hence the check against the old position.
    EXPECT_EQ(m_grid->GetTextEditor()->GetPosition().y, m_grid->GetValueCellRect(row).y)
        << "the editor moves with its cell";
    EXPECT_LT(m_grid->GetTextEditor()->GetPosition().y, before.y);
    m_grid->GetMainWindow()->Scroll(0, 0);
    optiontest::Settle();
    // Scrolling back has to restore the exact position, so no offset may build up over several
    // moves.
    EXPECT_EQ(m_grid->GetTextEditor()->GetPosition(), before);
    EXPECT_EQ(critical.count, 0);
}

// The value 2500 is in no offered list. After the rebuild the cell still shows it because it is
// read from the profile, while the text remembered by the custom entry went with the old row.
TEST_F(OptionGrid, RebuildingAfterAnEditShowsTheStoredValue)
{
    ShowAandB();
    m_grid->OnBeginEdit(Row("rate"));
    {
        optiontest::DialogDriver driver("2500");
        Choose(3);
    }
    ShowAandB();
    EXPECT_EQ(m_grid->GetItemText(Row("rate"), 1), "2500");
    m_grid->OnBeginEdit(Row("rate"));
    EXPECT_EQ(m_grid->GetComboEditor()->GetString(3), "Custom (...)") << "custom entries start afresh";
}

} // namespace

namespace {

// The matching rule of the model, seen through the real controls: the cell may show an entry with
// its description, but a value that only begins like an entry stays itself.
TEST_F(OptionGrid, AValueShowsTheOfferedEntryOnlyWhenItIsThatEntry)
{
    FixtureProfile profile("P", {{"rate", "48", {"480", "960"}}, {"abr", "2", {"1 (Mono)", "2 (Stereo)"}}});
    m_panel->SetProfile(&profile);
    optiontest::Settle();
    EXPECT_EQ(m_grid->GetItemText(Row("rate"), 1), "48") << "48 is not 480";
    EXPECT_EQ(m_grid->GetItemText(Row("abr"), 1), "2 (Stereo)") << "2 is the entry 2 with its description";
    m_grid->OnBeginEdit(Row("rate"));
    // The drop-down must not settle on "480" either, or the editor would show a value the profile
    // does not have.
    EXPECT_NE(m_grid->GetComboEditor()->GetValue(), "480");
    m_panel->SetProfile(nullptr);
}

} // namespace
