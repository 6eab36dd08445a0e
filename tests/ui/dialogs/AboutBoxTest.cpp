// The about box: its texts, place, picture and link, alone and from the main window.
#include "../preferences/PreferencesTestSupport.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "controls/CStaticLink.h"
#include "support/TestEnv.h"
#include "ui/CAbout.h"
#include "ui/CMainFrame.h"
#include <wx/filefn.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <algorithm>
#include <vector>

using namespace preftest;
using mwtest::Settle;

namespace {

// Opens the box over fixed application details, so that its texts can be compared word for word.
// Those details and the language are global state: SetUp saves the details before replacing them,
// and TearDown puts them back and returns to English. Tests that need other details or no picture
// change them before calling Open.
class AboutBox : public PreferencesTest {
protected:
    void SetUp() override
    {
        PreferencesTest::SetUp();
        // The box takes its picture from the bundle's resources, so the built one has to be there
        // before Open.
        wxCopyFile(wxString(fwtest::BundleDir()) + "/Contents/Resources/bg_about.png",
                   m_bundle->Resources() + "/bg_about.png");
        m_savedInfo = g_pref.GetAppInfo();
        _AppInfo info;
        info.product_version = "2.5";
        info.copyright = "Copyright (C) 2026 Example Makers";
        info.company_name = "Example Makers";
        info.company_url = "https://makers.example.org/";
        g_pref.SetAppInfo(info);
    }
    void TearDown() override
    {
        // Put back before the base class takes down its own part, and also after a test that set
        // details of its own.
        g_pref.SetAppInfo(m_savedInfo);
        g_language.SetLanguage("English");
        PreferencesTest::TearDown();
    }
    // The caller owns the box, which is shown without a modal loop so that the test goes on while
    // it is visible. Settle lets pending events run before positions and colours are read.
    std::unique_ptr<CAbout> Open()
    {
        auto about = std::make_unique<CAbout>(nullptr);
        about->Show();
        Settle();
        return about;
    }
    // Only the product line is a parameter; the other texts must match the details from SetUp.
    static void ExpectTexts(const CAbout& about, const wxString& product)
    {
        EXPECT_EQ(about.GetProductText()->GetLabel(), product);
        EXPECT_EQ(about.GetCopyrightText()->GetLabel(), "Copyright (C) 2026 Example Makers");
        EXPECT_EQ(about.GetCompanyLink()->GetLabel(), "Example Makers");
        EXPECT_EQ(about.GetCompanyLink()->GetAddress(), "https://makers.example.org/");
        EXPECT_EQ(about.GetCompanyLink()->GetLaunchAddress(), "https://makers.example.org/");
    }

    _AppInfo m_savedInfo;
};

} // namespace

TEST_F(AboutBox, ShowsTheProductTextsOverThePicture)
{
    auto about = Open();
    ExpectTexts(*about, "Framewell 2.5");
    EXPECT_TRUE(about->GetTitle().empty());
    EXPECT_EQ(about->GetClientSize(), wxSize(440, 285));
    const wxSize screen = wxGetDisplaySize();
    // Without a parent, centred on the screen in its final size.
    EXPECT_EQ(about->GetPosition(), wxPoint((screen.GetWidth() - about->GetSize().GetWidth()) / 2,
                                            (screen.GetHeight() - about->GetSize().GetHeight()) / 2));
    ASSERT_TRUE(about->GetBackgroundBitmap().IsOk());
    EXPECT_EQ(about->GetBackgroundBitmap().GetSize(), wxSize(440, 285));

    // 20 pixels from the left, from 150 pixels down, one under the other 5 pixels apart.
    EXPECT_EQ(about->GetProductText()->GetPosition(), wxPoint(20, 150));
    const wxRect product = about->GetProductText()->GetRect();
    // GetBottom is the last pixel row inside a rectangle, so 1 leads just below it and 5 is the
    // gap. A product text 17 pixels high at 150 ends at 166, which puts the next text at 172.
    EXPECT_EQ(about->GetCopyrightText()->GetPosition(), wxPoint(20, product.GetBottom() + 1 + 5));
    const wxRect copyright = about->GetCopyrightText()->GetRect();
    EXPECT_EQ(about->GetCompanyLink()->GetPosition(), wxPoint(20, copyright.GetBottom() + 1 + 5));
    EXPECT_TRUE(about->GetCompanyLink()->GetFont().GetUnderlined());

    // The link paints its own background: the picture's colour under it.
    const wxImage picture = about->GetBackgroundBitmap().ConvertToImage();
    // The colour is sampled at the link's top left corner, in the picture's own coordinates; this
    // works because picture and client area have the same size.
    const wxPoint at = about->GetCompanyLink()->GetPosition();
    EXPECT_EQ(about->GetCompanyLink()->GetBackgroundColour(),
              wxColour(picture.GetRed(at.x, at.y), picture.GetGreen(at.x, at.y), picture.GetBlue(at.x, at.y)));
}

TEST_F(AboutBox, EmptyEntriesAndAnAddressWithoutScheme)
{
    _AppInfo info;
    info.company_name = "makers.example.org";
    g_pref.SetAppInfo(info);
    auto about = Open();
    EXPECT_EQ(about->GetProductText()->GetLabel(), "Framewell ");   // the blank stays
    EXPECT_EQ(about->GetCopyrightText()->GetLabel(), "");
    EXPECT_EQ(about->GetCompanyLink()->GetAddress(), "http://makers.example.org");
}

TEST_F(AboutBox, NoneOfTheTextsComesFromTheLanguageFile)
{
    // Both checks stop the test if German is not active; in English the comparison would prove
    // nothing.
    ASSERT_TRUE(g_language.SetLanguage("German"));
    ASSERT_EQ(g_language.GetLanguage(), "German");
    auto about = Open();
    ExpectTexts(*about, "Framewell 2.5");
}

TEST_F(AboutBox, AMissingPictureLeavesAPlainBox)
{
    // Removed before Open, since the box looks for the picture when it is created.
    wxRemoveFile(m_bundle->Resources() + "/bg_about.png");
    auto about = Open();
    EXPECT_FALSE(about->GetBackgroundBitmap().IsOk());
    // Forces a repaint without a bitmap, and Settle lets it happen, so the painting code is run
    // for this case too.
    about->Refresh();
    Settle();
    ExpectTexts(*about, "Framewell 2.5");
}

TEST_F(AboutBox, TheAboutCommandRunsItUntilItIsClosed)
{
    CMainFrame* frame = mwtest::OpenFrame();
    wxCommandEvent command(wxEVT_MENU, wxID_ABOUT);
    {
        int abouts = 0;
        // The driver must exist before the command is sent: the command returns only once the box
        // is closed, so nothing after it could close the box. The block ends this driver before
        // the next one is made, so that the two do not act on the same dialog.
        DialogDriver escaper([&abouts](wxDialog* shown) {
            if (dynamic_cast<CAbout*>(shown))
                ++abouts;
            // Escape is sent as a key event to the dialog itself, so the test does not depend on
            // keyboard focus.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            shown->GetEventHandler()->ProcessEvent(escape);
        });
        frame->GetEventHandler()->ProcessEvent(command);
        EXPECT_EQ(abouts, 1);
    }
    {
        // The close box ends it as well.
        DialogDriver closer([](wxDialog* shown) { shown->Close(); });
        frame->GetEventHandler()->ProcessEvent(command);
        EXPECT_EQ(closer.dialogsRun, 1);
    }
    // The fixture does not open a frame, so the test that opened it also destroys it.
    mwtest::DestroyFrame(frame);
}

// Leaves <build>/about-box.png to look at.
TEST_F(AboutBox, Screenshot)
{
    auto about = Open();
    // Brought to the front so that no other window covers it in the picture.
    about->Raise();
    Settle();
    const wxString shot = SaveScreenshot(about.get(), "about-box.png");
    // Where the screen cannot be captured the test is skipped, not failed.
    if (shot.empty())
        GTEST_SKIP() << "no screenshot could be taken";
    wxImage image(shot);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(440, 285));
    // The picture's band at the top is drawn, not the dialog's grey.
    const wxImage picture = about->GetBackgroundBitmap().ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(5, 5), image.GetGreen(5, 5), image.GetBlue(5, 5)),
              wxColour(picture.GetRed(5, 5), picture.GetGreen(5, 5), picture.GetBlue(5, 5)));
}

// The built picture is a finished banner: beside the mark on the coloured band stands the
// product's name, drawn as nine separate light letters ("Framewell"), not placeholder bars.
TEST_F(AboutBox, TheBannerNamesTheProductBesideItsMark)
{
    const wxImage banner(wxString(fwtest::BundleDir()) + "/Contents/Resources/bg_about.png");
    ASSERT_TRUE(banner.IsOk());
    ASSERT_EQ(banner.GetSize(), wxSize(440, 285));
    // The area right of the mark, on the band.
    const wxRect area(108, 24, 440 - 108, 100 - 24);
    auto light = [&banner](int x, int y) {
        return banner.GetRed(x, y) > 200 && banner.GetGreen(x, y) > 200 && banner.GetBlue(x, y) > 200;
    };
    // Count the light shapes (8-connected), leaving out specks of a few pixels.
    std::vector<bool> seen(size_t(area.width) * area.height, false);
    std::vector<wxRect> letters;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
            // Flags are stored row by row, relative to the area: pixel (110, 25) has the index 1 *
            // 332 + 2 = 334.
            const size_t at = size_t(y - area.y) * area.width + (x - area.x);
            if (seen[at] || !light(x, y))
                continue;
            wxRect box(x, y, 1, 1);
            int pixels = 0;
            // A flood fill with its own stack: starting from the first unseen light pixel, it
            // collects all light pixels connected to it, counts them and widens the box around
            // them.
            std::vector<wxPoint> todo{wxPoint(x, y)};
            seen[at] = true;
            while (!todo.empty()) {
                const wxPoint p = todo.back();
                todo.pop_back();
                ++pixels;
                box.Union(wxRect(p, wxSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const wxPoint q(p.x + dx, p.y + dy);
                        // Must come before the index is worked out: a point left of the area would
                        // otherwise give the index of a pixel in the row above.
                        if (!area.Contains(q))
                            continue;
                        const size_t index = size_t(q.y - area.y) * area.width + (q.x - area.x);
                        if (!seen[index] && light(q.x, q.y)) {
                            // Marked when pushed, not when popped, so a pixel reached from several
                            // neighbours is stacked and counted only once.
                            seen[index] = true;
                            todo.push_back(q);
                        }
                    }
                }
            }
            if (pixels > 12)
                letters.push_back(box);
        }
    }
    // An ASSERT, because the checks below read the entries up to index 8.
    ASSERT_EQ(letters.size(), 9u) << "one shape per letter of the name";
    // One line of lettering: the letters sit on a common baseline, left to right.
    std::sort(letters.begin(), letters.end(), [](const wxRect& a, const wxRect& b) { return a.x < b.x; });
    for (size_t i = 1; i < letters.size(); ++i) {
        // Strictly greater, so neighbouring letters share no pixel column.
        EXPECT_GT(letters[i].x, letters[i - 1].GetRight()) << "letter " << i;
        EXPECT_NEAR(letters[i].GetBottom(), letters[0].GetBottom(), 2) << "letter " << i;
    }
    // F, l and l rise above the small letters.
    EXPECT_LT(letters[0].y, letters[1].y - 4);
    // Rows count downwards, so a smaller y is higher up. The last letter must start at least 5
    // pixels above the small letter at index 1.
    EXPECT_LT(letters[8].y, letters[1].y - 4);
}
