// Skin items and the skinned panel base, with real windows (needs a display).
#include "SkinTestFiles.h"
#include "app/skin/CSkinMgr.h"
#include "app/skin/CSkinPanel.h"
#include "support/TestEnv.h"
#include "support/Waiting.h"
#include "support/WxPump.h"
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/utils.h>
#include <chrono>

using skintest::WriteFile;
using skintest::WritePicture;

namespace {

class TestPanel : public CSkinPanel {
public:
    TestPanel(wxWindow* parent, const wxString& section) : CSkinPanel(parent, wxID_ANY), m_section(section)
    {
        // By now the base and m_section are both built, so a reload that reaches this panel can
        // ask for its section.
        g_skinMgr.AddItem(this);
    }
    wxString GetIniSection() override { return m_section; }
    // Counts every call, even one that draws nothing. The null check matters because a panel has
    // no bitmap until its first skin load.
    void DrawBackGround(wxDC* dc) override
    {
        ++m_paints;
        if (GetBitmap() && GetBgMode() == 0)
            DrawNinePart(*dc, *GetBitmap(), 4, wxRect(wxPoint(0, 0), GetClientSize()));
    }
    int m_paints = 0;

private:
    wxString m_section;
};

class SkinPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_skin = fwtest::ScratchDir("skinpanel");
        // Each section leaves something out on purpose: [StatusBar] has no RightMargin, [TitleBar]
        // names no picture, and [Broken] names a file that exists but cannot be decoded.
        WriteFile(m_skin + "/skin_imac.ini",
                  "[Main]\nName=Panel Skin\n"
                  "[StatusBar]\nLeftMargin=5\nTopMargin=6\nHSpacing=3\nBgMode=0\nBackground=status.bmp\nTextColour=#102030\n"
                  "[TitleBar]\nBgMode=1\n"
                  "[Broken]\nBackground=broken.bmp\n");
        WritePicture(m_skin + "/status.bmp", 50, 20, *wxGREEN);
        WriteFile(m_skin + "/broken.bmp", "this is not a picture");
        // g_skinMgr is global and outlives each test, so the folder left by an earlier test is
        // cleared before any panel is built.
        g_skinMgr.SetSkinPath("");
        m_frame = new wxFrame(nullptr, wxID_ANY, "skin panel test", wxPoint(0, 0), wxSize(400, 200));
    }
    // Destroy on a frame only schedules the deletion; the idle pass carries it out. The frame owns
    // the panels, so they go with it and the tests never delete them.
    void TearDown() override { m_frame->Destroy(); wxTheApp->ProcessIdle(); }

    wxString m_skin;
    wxFrame* m_frame = nullptr;
};

} // namespace

TEST(SkinItemTest, MissingDamagedOrUnnamedPictureGivesTheBlankPicture)
{
    const wxString folder = fwtest::ScratchDir("skinitem");
    WriteFile(folder + "/damaged.bmp", "BM not really");
    WritePicture(folder + "/good.bmp", 30, 12, *wxRED);

    struct Case { const char* name; bool loaded; int width; int height; };
    // The blank picture is 100 x 100, a size the good 30 x 12 picture cannot be confused with.
    const Case cases[] = {
        {"good.bmp", true, 30, 12}, {"missing.bmp", false, 100, 100},
        {"damaged.bmp", false, 100, 100}, {"", false, 100, 100},
    };
    for (const Case& c : cases) {
        CSkinItem item;
        item.SetBitmapName(c.name);
        // True in every case: a bad picture does not count as a failed load, so it would not stop
        // a manager's reload at this item.
        EXPECT_TRUE(item.LoadSkin(folder)) << c.name;
        // Asserted and not just expected, because the lines below dereference the pointer.
        ASSERT_NE(item.GetBitmap(), nullptr) << c.name;
        EXPECT_TRUE(item.GetBitmap()->IsOk()) << c.name;
        EXPECT_EQ(item.IsBitmapLoaded(), c.loaded) << c.name;
        EXPECT_EQ(item.GetBitmap()->GetWidth(), c.width) << c.name;
        EXPECT_EQ(item.GetBitmap()->GetHeight(), c.height) << c.name;
    }
}

TEST_F(SkinPanelTest, PanelBuiltBeforeAnySkinBindsOnItsFirstLoad)
{
    auto* panel = new TestPanel(m_frame, "StatusBar");
    EXPECT_EQ(panel->GetSkinInfo().GetFolder(), "");
    // Before any skin is bound the margin is 2. After a load, a key missing from the description
    // gives 0 instead, as RightMargin shows below.
    EXPECT_EQ(panel->GetSpacing().LeftMargin, 2);
    EXPECT_EQ(panel->GetBitmap(), nullptr);

    EXPECT_TRUE(g_skinMgr.LoadSkin(m_skin));
    EXPECT_EQ(panel->GetSkinInfo().GetFolder(), m_skin);
    EXPECT_EQ(panel->GetSpacing().LeftMargin, 5);
    EXPECT_EQ(panel->GetSpacing().TopMargin, 6);
    EXPECT_EQ(panel->GetSpacing().RightMargin, 0);
    EXPECT_EQ(panel->GetSpacing().HSpacing, 3);
    EXPECT_EQ(panel->GetBgMode(), 0);
    EXPECT_EQ(panel->GetBitmapName(), "status.bmp");
    ASSERT_TRUE(panel->IsBitmapLoaded());
    EXPECT_EQ(panel->GetBitmap()->GetWidth(), 50);
    // #102030 in hexadecimal is 16, 32, 48.
    EXPECT_EQ(panel->GetForegroundColour(), wxColour(16, 32, 48));
}

TEST_F(SkinPanelTest, SectionsWithoutPicturesGetTheBlankPicture)
{
    // The folder is known before the panels are built here, the reverse of the test above.
    g_skinMgr.SetSkinPath(m_skin);
    auto* title = new TestPanel(m_frame, "TitleBar");
    auto* broken = new TestPanel(m_frame, "Broken");
    auto* unnamed = new TestPanel(m_frame, "NoSuchSection");
    EXPECT_TRUE(g_skinMgr.LoadSkin(m_skin));
    for (TestPanel* panel : {title, broken, unnamed}) {
        ASSERT_NE(panel->GetBitmap(), nullptr);
        EXPECT_FALSE(panel->IsBitmapLoaded());
        EXPECT_EQ(panel->GetBitmap()->GetWidth(), 100);
    }
    EXPECT_EQ(title->GetBgMode(), 1);
    // [TitleBar] has no TextColour, so it must not pick up the colour of [StatusBar].
    EXPECT_NE(title->GetForegroundColour(), wxColour(16, 32, 48));
    EXPECT_EQ(unnamed->GetBgMode(), 0);
    EXPECT_EQ(unnamed->GetSpacing().LeftMargin, 0);
}

TEST_F(SkinPanelTest, DestroyedPanelIsNoLongerReloaded)
{
    auto* first = new TestPanel(m_frame, "StatusBar");
    auto* second = new TestPanel(m_frame, "StatusBar");
    // The count is compared with its earlier value because the manager is shared and may hold
    // other items.
    const size_t before = g_skinMgr.GetItemCount();
    EXPECT_GE(g_skinMgr.FindItem(first), 0);
    first->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(g_skinMgr.GetItemCount(), before - 1);
    EXPECT_GE(g_skinMgr.FindItem(second), 0);
    // If the destroyed panel were still registered, this reload would call into freed memory.
    EXPECT_TRUE(g_skinMgr.LoadSkin(m_skin));
    EXPECT_TRUE(second->IsBitmapLoaded());
}

TEST_F(SkinPanelTest, BackgroundIsPaintedFromThePaintHandler)
{
    auto* panel = new TestPanel(m_frame, "StatusBar");
    panel->SetSize(0, 0, 200, 40);
    g_skinMgr.LoadSkin(m_skin);
    m_frame->Show();
    panel->Refresh();
    // Show and Refresh only request a paint, which arrives through the event loop. So events are
    // pumped and Update asks for the pending paint on each round until the counter moves.
    EXPECT_TRUE(fwtest::PumpUntil([panel] {
        panel->Update();
        return panel->m_paints > 0;
    }, 5000)) << "never painted";
    // This style tells wxWidgets that the paint handler draws the whole background, so it is not
    // erased first.
    EXPECT_EQ(panel->GetBackgroundStyle(), wxBG_STYLE_PAINT);
}

// Nine-part tiling: a 50 x 20 picture with border 4 on a 200 x 20 target.
TEST(SkinTilingTest, NinePartPutsCornersEdgesAndCentreInPlace)
{
    wxImage source(50, 20);
    const wxColour corner(255, 0, 0), edge(0, 0, 255), centre(0, 255, 0);
    // The fills go from large to small: all blue, then the green centre of 42 x 12 (50 - 8 by 20 -
    // 8), then the four red corners. Whatever stays blue is the edges.
    source.SetRGB(wxRect(0, 0, 50, 20), edge.Red(), edge.Green(), edge.Blue());
    source.SetRGB(wxRect(4, 4, 42, 12), centre.Red(), centre.Green(), centre.Blue());
    for (const wxPoint& at : {wxPoint(0, 0), wxPoint(46, 0), wxPoint(0, 16), wxPoint(46, 16)})
        source.SetRGB(wxRect(at, wxSize(4, 4)), corner.Red(), corner.Green(), corner.Blue());
    const wxBitmap picture(source);

    wxBitmap target(200, 20);
    {
        // The inner block ends the DC's hold on the bitmap before ConvertToImage reads it.
        wxMemoryDC dc(target);
        // Black is none of the three colours, so a pixel that the tiling missed fails its probe.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        CSkinPanel::DrawNinePart(dc, picture, 4, wxRect(0, 0, 200, 20));
    }
    const wxImage result = target.ConvertToImage();
    struct Probe { int x; int y; wxColour expected; };
    // The middle of the target is 192 wide (x from 4 to 195) and the source's middle is 42, so it
    // takes four whole tiles and a cut one of 24. The probes at x = 195 check the end of that cut
    // tile, and those at 198 and 199 the right border.
    const Probe probes[] = {
        {0, 0, corner}, {199, 0, corner}, {0, 19, corner}, {199, 19, corner},
        {4, 0, edge}, {100, 1, edge}, {195, 3, edge}, {100, 18, edge}, {1, 10, edge}, {198, 10, edge},
        {4, 4, centre}, {100, 10, centre}, {195, 15, centre},
    };
    for (const Probe& p : probes) {
        const wxColour got(result.GetRed(p.x, p.y), result.GetGreen(p.x, p.y), result.GetBlue(p.x, p.y));
        EXPECT_EQ(got, p.expected) << "at " << p.x << "," << p.y;
    }
}

TEST(SkinTilingTest, PictureNoLargerThanItsBordersEndsAtOnce)
{
    wxBitmap tiny(8, 8);
    wxBitmap target(300, 300);
    wxMemoryDC dc(target);
    const auto start = std::chrono::steady_clock::now();
    // For the 8 x 8 picture, border 4 leaves a middle of 8 - 8 = 0, border 5 leaves -2 and border
    // 100 leaves -192. A loop that stepped by such a width would never reach the far side.
    for (int border : {4, 5, 7, 100}) {
        CSkinPanel::DrawNinePart(dc, tiny, border, wxRect(0, 0, 300, 300));
        CSkinPanel::TileBitmap(dc, tiny, wxRect(border, border, 8 - 2 * border, 8 - 2 * border),
                               wxRect(0, 0, 300, 300));
    }
    // Two more inputs with nothing to draw: an invalid bitmap, and a target of zero width.
    CSkinPanel::TileBitmap(dc, wxBitmap(), wxRect(0, 0, 5, 5), wxRect(0, 0, 300, 300));
    CSkinPanel::TileBitmap(dc, tiny, wxRect(0, 0, 8, 8), wxRect(0, 0, 0, 300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, fwtest::Budget(std::chrono::seconds(5))) << "a loop without end";
}
