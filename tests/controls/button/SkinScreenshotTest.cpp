// Shows the shipped skins' panels and buttons in every state under Xvfb and keeps a screenshot
// (<build>/skin-screenshot.png) for people to look at; checks a few pixels of it.
#include "app/skin/CSkinMgr.h"
#include "app/skin/CSkinPanel.h"
#include "controls/AButton.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

enum class Force { Normal, Hover, Down, Disabled };

// Kept as a plain aggregate so that BuildColumn can write each button as a braced list. The order
// of the fields is therefore part of its use.
struct ButtonSpec {
    wxString picture;
    wxString caption;
    int align;
    wxSize face;
    bool page;         // a two-picture page button
    // Used only for page buttons; the other kind is loaded without it.
    bool selected;
    Force force;
};

// A panel of one skin section with a row of buttons; paints its background like the panels of
// the main window do (the toolbar strip, or the nine-part card with the given border).
class DemoPanel : public CSkinPanel {
public:
    // Creates the buttons without pictures and at 0, 0. They get their pictures when the skin
    // manager loads a skin, which is why the panel registers itself, and their places in
    // PlaceChildren. The panel owns them as child windows.
    DemoPanel(wxWindow* parent, const wxString& section, int border, std::vector<ButtonSpec> buttons,
              const wxString& text = wxEmptyString)
        : CSkinPanel(parent, wxID_ANY), m_section(section), m_border(border), m_specs(std::move(buttons)), m_text(text)
    {
        // Reads m_specs because the parameter has already been moved from.
        for (size_t i = 0; i < m_specs.size(); ++i)
            m_buttons.push_back(new AButton(this, 2000 + static_cast<int>(i), wxPoint(0, 0), m_specs[i].face));
        g_skinMgr.AddItem(this);
    }
    wxString GetIniSection() override { return m_section; }

    bool LoadSkin(const wxString& folder) override
    {
        // The base class goes first, so that for "Prefs" the picture assigned below is the one
        // that remains. Its result is also the only one reported: a button picture that fails to
        // load does not change the return value.
        const bool loaded = CSkinPanel::LoadSkin(folder);
        if (m_section == "Prefs") {
            // The preferences dialog shows its header band as a picture behind the buttons.
            m_pBitmap = std::make_unique<wxBitmap>(LoadPicture(folder + "/preferences-bg.bmp"));
        }
        // m_specs and m_buttons run in parallel: entry i of one describes entry i of the other.
        for (size_t i = 0; i < m_specs.size(); ++i) {
            const ButtonSpec& demo = m_specs[i];
            AButton* button = m_buttons[i];
            if (demo.page)
                button->Load2Button(demo.picture, demo.selected);
            else
                button->LoadButtonSkin(demo.picture, false, wxSize(0, 0));
            button->m_caption = demo.caption;
            button->m_captionAlign = demo.align;
        }
        return loaded;
    }

    // Lays the buttons out from left to right by their real widths, so it must run after the skin
    // has been loaded and has sized them. "SideBar" buttons start at 0 and touch; the others start
    // at 6 plus the border with gaps of 4. With border 7 and buttons 48 wide, x runs 13, 65, 117.
    void PlaceChildren() override
    {
        int x = m_section == "SideBar" ? 0 : 6 + m_border;
        const int y = m_section == "MediaList" || m_section == "SideBar" ? 1 : m_border;
        for (AButton* button : m_buttons) {
            button->Move(x, y);
            x += button->GetSize().x + (m_section == "SideBar" ? 0 : 4);
        }
    }

    // Puts the buttons into the states to be photographed without a real pointer. Hover is reached
    // by a synthetic enter event, the others by the button's own methods.
    void ForceStates()
    {
        for (size_t i = 0; i < m_specs.size(); ++i) {
            AButton* button = m_buttons[i];
            switch (m_specs[i].force) {
            case Force::Hover: {
                wxMouseEvent enter(wxEVT_ENTER_WINDOW);
                enter.SetPosition(wxPoint(2, 2));
                button->GetEventHandler()->ProcessEvent(enter);
                break;
            }
            case Force::Down: button->PushDown(); break;
            case Force::Disabled: button->Enable(false); break;
            case Force::Normal: break;
            }
        }
    }

    void DrawBackGround(wxDC* dc) override
    {
        const wxBitmap* picture = GetBitmap();
        // Without a picture, or in another background mode, nothing is drawn here, the text
        // included.
        if (!picture || GetBgMode() != 0)
            return;
        const wxSize size = GetClientSize();
        if (m_section == "MediaList" || m_section == "Prefs") {
            // End pieces of 3 columns, the middle tiled along the top.
            const int bw = picture->GetWidth(), bh = picture->GetHeight();
            // Three columns at each end are copied and the bw - 6 between them repeated. On a
            // panel 500 wide the middle covers x 3 to 496 and the right end starts at 497. Only
            // the top bh rows are painted by this branch.
            TileBitmap(*dc, *picture, wxRect(0, 0, 3, bh), wxRect(0, 0, 3, bh));
            TileBitmap(*dc, *picture, wxRect(3, 0, bw - 6, bh), wxRect(3, 0, size.x - 6, bh));
            TileBitmap(*dc, *picture, wxRect(bw - 3, 0, 3, bh), wxRect(size.x - 3, 0, 3, bh));
        } else {
            DrawNinePart(*dc, *picture, m_border, wxRect(wxPoint(0, 0), size));
        }
        // Drawn last so that the background does not cover it, and centred vertically by the
        // height of the font.
        if (!m_text.empty())
            dc->DrawText(m_text, 10, (size.y - dc->GetCharHeight()) / 2);
    }

private:
    wxString m_section;
    int m_border;
    std::vector<ButtonSpec> m_specs;
    std::vector<AButton*> m_buttons;
    wxString m_text;
};

// Bottom wins when both vertical bits are set, so 0x800 changes nothing here: captions sit centred
// near the lower edge.
const int kBottom = 0x400 | 0x100 | 0x800;   // 0xD00

// One column of panels in one skin.
std::vector<DemoPanel*> BuildColumn(wxWindow* frame, int left)
{
    // The order of the panels matters to the caller: the test picks the status line out of the
    // result as entry 4.
    std::vector<DemoPanel*> panels;
    // Places a panel at the left edge of the column. Panels that belong further right are added
    // with an empty size and given their real rectangle straight afterwards. The frame owns them
    // all.
    auto add = [&](DemoPanel* panel, int y, const wxSize& size) {
        panel->SetSize(left, y, size.x, size.y);
        panels.push_back(panel);
    };
    add(new DemoPanel(frame, "MediaList", 0,
                      {{"add", "Add", kBottom, {65, 75}, false, false, Force::Normal},
                       {"remove", "Remove", kBottom, {65, 75}, false, false, Force::Hover},
                       {"clear", "Clear", kBottom, {65, 75}, false, false, Force::Down},
                       {"encode", "Encode", kBottom, {65, 75}, false, false, Force::Normal},
                       {"pause", "Pause", kBottom, {65, 75}, false, false, Force::Hover},
                       {"stop", "Stop", kBottom, {65, 75}, false, false, Force::Disabled},
                       {"trim", "Trim", kBottom, {65, 75}, false, false, Force::Normal}}),
        10, {500, 90});
    add(new DemoPanel(frame, "PreviewPanel", 7,
                      {{"play", "", 0, {48, 48}, false, false, Force::Normal},
                       {"play", "", 0, {48, 48}, false, false, Force::Disabled},
                       {"playpause", "", 0, {48, 48}, false, false, Force::Hover},
                       {"playstop", "", 0, {48, 48}, false, false, Force::Down},
                       {"playprevious", "", 0, {48, 48}, false, false, Force::Normal},
                       {"playnext", "", 0, {48, 48}, false, false, Force::Normal},
                       {"snap", "", 0, {48, 48}, false, false, Force::Normal},
                       {"folder", "", 0, {48, 48}, false, false, Force::Disabled}}),
        110, {500, 64});
    // Two buttons of 112 side by side fill the width of 224 exactly.
    add(new DemoPanel(frame, "SideBar", 5,
                      {{"general", "General", 0x900, {112, 30}, true, true, Force::Normal},
                       {"advance", "Advanced", 0x900, {112, 30}, true, false, Force::Normal}}),
        184, {224, 80});
    add(new DemoPanel(frame, "OutputPanel", 4, {}, "Destination:  ~/Movies/Framewell"), 184, {0, 0});
    // Starts 10 pixels right of the 224 wide side bar and ends at 234 + 266 = 500, level with the
    // other panels of the column.
    panels.back()->SetSize(left + 234, 184, 266, 46);
    add(new DemoPanel(frame, "StatusBar", 4, {}, "Encoding clip.mp4: 00:00:12 of 00:01:30"), 274, {440, 24});
    add(new DemoPanel(frame, "MediaList", 0,
                      {{"log", "", 0, {37, 20}, false, false, Force::Normal},
                       {"log", "", 0, {37, 20}, false, false, Force::Hover}}),
        240, {0, 0});
    // Sits at the right end of the column and ends at y 264, clear of the status line that begins
    // at 274.
    panels.back()->SetSize(left + 400, 240, 100, 24);
    add(new DemoPanel(frame, "Prefs", 0,
                      {{"s_general", "General", 0x500, {80, 60}, true, true, Force::Normal},
                       {"s_snap", "Snapshot", 0x500, {80, 60}, true, false, Force::Normal},
                       {"s_advance", "Advanced", 0x500, {80, 60}, true, false, Force::Hover}}),
        310, {500, 60});
    return panels;
}

// Does no range check, so the point must lie within the picture.
wxColour ScreenPixel(const wxImage& shot, const wxPoint& at)
{
    return wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y));
}

} // namespace

TEST(SkinScreenshotTest, ShippedSkinsPaintEveryButtonState)
{
    const wxString skins = fwtest::BundleDir() + "/Contents/Resources/skin";
    ASSERT_TRUE(wxDirExists(skins + "/default")) << skins;
    ASSERT_TRUE(wxDirExists(skins + "/dark")) << skins;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "skins", wxPoint(0, 0), wxSize(1040, 400));
    // A column is 500 wide, so the light one spans x 10 to 510 and the dark one 530 to 1030 in a
    // frame of 1040.
    std::vector<DemoPanel*> light = BuildColumn(frame, 10);
    g_skinMgr.LoadSkin(skins + "/default");
    // The light panels leave the manager before the dark skin is loaded; otherwise that load would
    // reach them as well and both columns would look dark.
    for (DemoPanel* panel : light)
        g_skinMgr.RemoveItem(panel);
    std::vector<DemoPanel*> dark = BuildColumn(frame, 530);
    g_skinMgr.LoadSkin(skins + "/dark");
    // Taken out again before the frame is destroyed, so that the manager keeps no pointers to
    // deleted panels.
    for (DemoPanel* panel : dark)
        g_skinMgr.RemoveItem(panel);
    // Comes after both loads, since the layout needs the sizes of the loaded buttons.
    for (DemoPanel* panel : light)
        panel->PlaceChildren(), panel->ForceStates();
    for (DemoPanel* panel : dark)
        panel->PlaceChildren(), panel->ForceStates();

    // The capture below takes the whole root window, so the frame has to be shown, on top and
    // fully painted by then.
    frame->Show();
    frame->Raise();
    fwtest::PumpPending();
    frame->Update();
    fwtest::PumpPending();

    // An unset and an empty variable both fall back to the current directory.
    const char* dir = std::getenv("FW_SCREENSHOT_DIR");
    const wxString shot = wxString(dir && *dir ? dir : ".") + "/skin-screenshot.png";
    // The quotes keep a path with spaces together as one argument. A result other than 0 ends the
    // test, since there would be no picture to check.
    ASSERT_EQ(fwtest::RunShell(("import -window root '" + shot + "'").ToStdString()), 0) << "ImageMagick's import";
    wxImage image;
    ASSERT_TRUE(image.LoadFile(shot, wxBITMAP_TYPE_PNG));
    // Keep only the frame's part of the screen.
    const wxRect area = wxRect(frame->GetScreenPosition(), frame->GetSize()).Intersect(wxRect(image.GetSize()));
    // GetSubImage needs a rectangle inside the image, so the frame's area is first intersected
    // with the screen. The cropped picture then replaces the full one in the same file.
    image = image.GetSubImage(area);
    ASSERT_TRUE(image.SaveFile(shot, wxBITMAP_TYPE_PNG));

    // The status lines' fields: white in the light skin, dark in the dark one.
    const wxPoint lightField = light[4]->GetPosition() + wxPoint(430, 12);
    // The status panel is 440 by 24, so this point lies 10 pixels from its right end at half
    // height, away from the text that starts at x 10.
    const wxPoint darkField = dark[4]->GetPosition() + wxPoint(430, 12);
    const wxColour lightPixel = ScreenPixel(image, lightField + frame->GetClientAreaOrigin());
    const wxColour darkPixel = ScreenPixel(image, darkField + frame->GetClientAreaOrigin());
    // The three channels add up to 765 at most. Above 700 means an average over 233, close to
    // white; below 200 means an average under 67.
    EXPECT_GT(lightPixel.Red() + lightPixel.Green() + lightPixel.Blue(), 700);
    EXPECT_LT(darkPixel.Red() + darkPixel.Green() + darkPixel.Blue(), 200);

    frame->Destroy();
    wxTheApp->ProcessIdle();
}
