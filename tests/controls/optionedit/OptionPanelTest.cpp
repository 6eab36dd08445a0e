// The option panel: the layout after a resize, the divider drag by synthetic mouse events and
// its limits, selection showing the row's description, and the grid's font by language.
#include "OptionFixtures.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "controls/wxCommentCtrl.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <memory>

using fw::OptionCategory;

namespace {

// Each test starts from the same layout: a panel of 300 by 460 pixels with the grid above, the
// comment box below and the divider between them at y = 340. The raw pointers are windows that
// wxWidgets deletes along with the frame; the profile belongs to the fixture and is released after
// TearDown.
class OptionPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        optiontest::LoadEnglish();
        // The folder holds no pictures, so the header keeps its plain height of 10, on which the
        // expected positions are built.
        g_skinMgr.SetSkinPath(fwtest::ScratchDir("option-panel-skin"));
        m_frame = new wxFrame(nullptr, wxID_ANY, "option panel", wxPoint(0, 0), wxSize(320, 520));
        // A frame's only child fills it; the panel sits in a plain window of its own.
        auto* holder = new wxWindow(m_frame, wxID_ANY);
        m_panel = new CAdvPropCtrl(holder);
        m_panel->SetSize(0, 0, 300, 460);
        m_grid = m_panel->GetListCtrl();
        m_box = m_panel->GetCommentCtrl();
        m_grid->SetOptionTable(optiontest::kTable);
        m_frame->Show();
        m_profile = std::make_unique<optiontest::FixtureProfile>(
            "P", std::vector<optiontest::Option>{{"t", "Full", {}}, {"rate", "768", {"384", "768"}}});
        m_panel->SetProfile(m_profile.get());
        optiontest::Settle();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        optiontest::Settle();
        // The language is global state, and GridFontAndRowsFollowTheLanguage can leave Japanese
        // loaded if one of its assertions ends it early.
        optiontest::LoadEnglish();
    }

    // A mouse event as the panel receives it, in its own coordinates.
    void Mouse(wxEventType type, int y, bool leftIsDown)
    {
        // ProcessEvent runs the handlers before it returns, so a test can check positions on the
        // very next line. Only y varies, as the divider moves vertically.
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(150, y));
        event.SetLeftDown(leftIsDown);
        event.SetEventObject(m_panel);
        m_panel->GetEventHandler()->ProcessEvent(event);
    }
    int Divider() const { return m_box->GetPosition().y; }
    void ExpectPanesMeetAtTheDivider()
    {
        EXPECT_EQ(m_grid->GetSize().GetHeight(), Divider());
        EXPECT_EQ(Divider() + m_box->GetSize().GetHeight(), 460);
    }

    wxFrame* m_frame = nullptr;
    CAdvPropCtrl* m_panel = nullptr;
    CDRMListCtrl* m_grid = nullptr;
    wxCommentCtrl* m_box = nullptr;
    std::unique_ptr<CProfile> m_profile;
};

TEST_F(OptionPanel, BoxTakesTwelveHeaderHeightsAfterEveryResize)
{
    EXPECT_EQ(m_panel->GetId(), 1067);
    EXPECT_EQ(m_grid->GetId(), 1066);
    EXPECT_EQ(m_box->GetHeaderHeight(), 10);
    // Twelve header heights of 10 make a box of 120, which leaves 460 - 120 = 340 for the grid.
    EXPECT_EQ(m_box->GetRect(), wxRect(0, 340, 300, 120));
    EXPECT_EQ(m_grid->GetSize(), wxSize(300, 340));
    // The columns share the rows' width as 110 : 90 (two pixels stay the rows' own margin).
    const int rows = m_grid->GetMainWindow()->GetClientSize().GetWidth() - 2;
    // The division rounds down and the second column takes the remainder, so no pixel is lost: 281
    // pixels would give 154 and 127.
    EXPECT_EQ(m_grid->GetColumnWidth(0), rows * 110 / 200);
    EXPECT_EQ(m_grid->GetColumnWidth(0) + m_grid->GetColumnWidth(1), rows);

    Mouse(wxEVT_LEFT_DOWN, 345, true);
    Mouse(wxEVT_MOTION, 200, true);
    Mouse(wxEVT_LEFT_UP, 200, false);
    ASSERT_EQ(Divider(), 200);
    m_panel->SetSize(300, 400);
    // The layout is asked for directly, so the check does not depend on when a size event arrives.
    // The box is 120 high again, and 400 - 120 gives 280.
    m_panel->PlaceChildren();
    EXPECT_EQ(m_box->GetRect(), wxRect(0, 280, 300, 120)) << "a dragged divider is not kept";

    // Smaller than the box: nothing negative, nothing empty.
    for (int height : {100, 60, 1}) {
        m_panel->SetSize(300, height);
        m_panel->PlaceChildren();
        const int client = m_panel->GetClientSize().GetHeight();
        EXPECT_GE(m_grid->GetSize().GetHeight(), 1) << height;
        EXPECT_GE(m_box->GetSize().GetHeight(), 1) << height;
        EXPECT_GE(m_box->GetPosition().y, 0) << height;
        // With a height of 1 there is no room for two panes, so each is held to at least one
        // pixel.
        EXPECT_LE(m_box->GetSize().GetHeight(), std::max(client, 1)) << height;
    }
}

TEST_F(OptionPanel, DividerFollowsThePointerWithinItsLimits)
{
    Mouse(wxEVT_MOTION, 200, false);
    EXPECT_FALSE(m_panel->IsDragging()) << "motion without a press on the header";
    // The header reaches from 340 to 349, so 330 lies in the grid's area and 355 in the text area.
    Mouse(wxEVT_LEFT_DOWN, 330, true);
    EXPECT_FALSE(m_panel->IsDragging()) << "a press above the header";
    Mouse(wxEVT_LEFT_DOWN, 355, true);
    EXPECT_FALSE(m_panel->IsDragging()) << "a press below the header";

    // The divider jumps from 340 to 344 because no offset between the pointer and the header's top
    // is kept.
    Mouse(wxEVT_LEFT_DOWN, 344, true);
    ASSERT_TRUE(m_panel->IsDragging());
    EXPECT_EQ(Divider(), 344) << "the press moves the divider to the pointer";
    EXPECT_EQ(m_panel->GetDragPosition(), 344);
    ExpectPanesMeetAtTheDivider();

    // Each pane has to stay more than 20 pixels high, which allows dividers from 21 to 439 (460 -
    // 439 = 21). All steps belong to one drag, so 150 after -40 also shows that reaching a limit
    // does not end it.
    struct Step {
        int pointer;
        int divider;
    } steps[] = {{300, 300}, {21, 21}, {20, 21}, {5, 21}, {-40, 21}, {150, 150},
                 {439, 439}, {440, 439}, {500, 439}, {250, 250}};
    for (const Step& step : steps) {
        Mouse(wxEVT_MOTION, step.pointer, true);
        EXPECT_EQ(Divider(), step.divider) << "pointer at " << step.pointer;
        ExpectPanesMeetAtTheDivider();
        EXPECT_GT(m_grid->GetSize().GetHeight(), 20);
        EXPECT_GT(m_box->GetSize().GetHeight(), 20);
    }
    Mouse(wxEVT_LEFT_UP, 250, false);
    EXPECT_FALSE(m_panel->IsDragging());
    EXPECT_EQ(m_panel->GetDragPosition(), 0);
    Mouse(wxEVT_MOTION, 100, false);
    EXPECT_EQ(Divider(), 250) << "no drag after the release";
}

TEST_F(OptionPanel, TheBoxHandsItsMouseEventsToThePanel)
{
    // Unlike Mouse, this sends to the box, with y counted from the box's own top edge, which moves
    // along with the divider.
    auto send = [this](wxEventType type, int boxY, bool leftIsDown) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(100, boxY));
        event.SetLeftDown(leftIsDown);
        event.SetEventObject(m_box);
        m_box->GetEventHandler()->ProcessEvent(event);
    };
    // The box starts at 340, so its y = 3 is 343 in the panel; after that press the box starts at
    // 343, and -143 means 200.
    send(wxEVT_LEFT_DOWN, 3, true);
    ASSERT_TRUE(m_panel->IsDragging());
    EXPECT_EQ(Divider(), 343);
    // The toolkit keeps delivering to the box during the drag, in the box's coordinates.
    send(wxEVT_MOTION, -143, true);
    EXPECT_EQ(Divider(), 200);
    send(wxEVT_LEFT_UP, 0, false);
    EXPECT_FALSE(m_panel->IsDragging());
}

TEST_F(OptionPanel, SelectingARowShowsItsDescription)
{
    const wxTreeItemId general = m_grid->GetCategoryRow(OptionCategory::General);
    m_grid->SelectItem(general);
    EXPECT_EQ(m_box->GetTitle(), g_language.GetString(707));
    EXPECT_EQ(m_box->GetText(), g_language.GetString(731));
    EXPECT_FALSE(m_grid->GetTextEditor()->IsShown() || m_grid->GetComboEditor()->IsShown());

    long cookie = 0;
    const wxTreeItemId duration = m_grid->GetFirstChild(general, cookie);
    m_grid->SelectItem(duration);
    EXPECT_EQ(m_box->GetTitle(), g_language.GetString(300));
    EXPECT_EQ(m_box->GetText(), g_language.GetString(500));
    EXPECT_TRUE(m_grid->GetTextEditor()->IsShown());

    m_panel->SetLocked(true);
    // Going to the category row and back makes the second selection happen wholly under the lock,
    // which holds back the editor but not the description.
    m_grid->SelectItem(general);
    m_grid->SelectItem(duration);
    EXPECT_EQ(m_box->GetTitle(), g_language.GetString(300)) << "descriptions also while locked";
    EXPECT_FALSE(m_grid->GetTextEditor()->IsShown());
}

TEST_F(OptionPanel, PicturesFollowAChangeOfSkin)
{
    EXPECT_FALSE(m_box->HasDragBarPicture());
    const wxString skin = fwtest::ScratchDir("option-panel-other-skin");
    wxImage bar(60, 8);
    bar.SaveFile(skin + "/dragbar.bmp", wxBITMAP_TYPE_BMP);
    wxImage note(50, 16);
    note.SaveFile(skin + "/notebg.bmp", wxBITMAP_TYPE_BMP);
    m_panel->LoadSkin(skin);
    EXPECT_TRUE(m_box->HasDragBarPicture());
    EXPECT_TRUE(m_box->HasBackgroundPicture());
    EXPECT_EQ(m_box->GetHeaderHeight(), 8) << "the new picture's height";
    // The box follows the picture's height, 12 * 8 = 96, with no resize in between, so LoadSkin
    // itself renews the layout.
    EXPECT_EQ(m_box->GetRect(), wxRect(0, 460 - 96, 300, 96));

    m_panel->LoadSkin(fwtest::ScratchDir("option-panel-bare-skin"));
    EXPECT_FALSE(m_box->HasDragBarPicture());
    EXPECT_EQ(m_box->GetHeaderHeight(), 10) << "back to the height asked for";
    EXPECT_EQ(m_box->GetRect(), wxRect(0, 340, 300, 120));
}

TEST_F(OptionPanel, GridFontAndRowsFollowTheLanguage)
{
    EXPECT_EQ(CAdvPropCtrl::GridFontSize("jpn"), 10);
    EXPECT_EQ(CAdvPropCtrl::GridFontSize("enu"), 11);
    EXPECT_EQ(CAdvPropCtrl::GridFontSize(""), 11);
    EXPECT_EQ(m_grid->GetMainWindow()->GetFont().GetPointSize(), 11);
    EXPECT_EQ(m_grid->GetMainWindow()->GetFont().GetWeight(), wxFONTWEIGHT_LIGHT);

    // Filled first so that the empty title and text below prove that RefreshLanguage cleared them.
    m_box->SetComment("title", "text");
    const wxString folder = fwtest::ScratchDir("option-panel-lang");
    ASSERT_TRUE(wxMkdir(folder + "/lang"));
    wxFFile file(folder + "/lang/Japanese.lang", "w");
    ASSERT_TRUE(file.IsOpened());
    // The text number is hexadecimal: 2C3 is 707, the title of the General category. Code page
    // 65001 is UTF-8, which matches the converter used for writing.
    file.Write("CODEPAGE=65001\nLANGCODE=jpn\n#2C3#\"Ippan\"\n", wxConvUTF8);
    file.Close();
    g_language.Init(folder, "Japanese");
    ASSERT_EQ(g_language.GetLangCode(), "jpn");
    // The refresh has to come after Init, because the rows are rebuilt from the texts loaded by
    // then.
    m_panel->RefreshLanguage();
    EXPECT_EQ(m_grid->GetMainWindow()->GetFont().GetPointSize(), 10);
    EXPECT_EQ(m_grid->GetItemText(m_grid->GetCategoryRow(OptionCategory::General), 0), "Ippan")
        << "rows rebuilt with the new texts";
    EXPECT_TRUE(m_box->GetTitle().empty());
    EXPECT_TRUE(m_box->GetText().empty());

    optiontest::LoadEnglish();
    m_panel->RefreshLanguage();
    EXPECT_EQ(m_grid->GetMainWindow()->GetFont().GetPointSize(), 11);
}

} // namespace
