// The description box: the two wrapping rules with a measurer of our own, the cache of wrapped
// lines, the header rectangle, painting with and without the skin's pictures, and mouse events
// handed on to the parent in its coordinates.
#include "OptionFixtures.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/wxCommentCtrl.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <vector>

namespace {

// Every character is 10 pixels wide.
int TenPerCharacter(const wxString& text)
{
    // length() counts characters here, so an umlaut is 10 pixels wide like any other letter
    // although it takes two bytes in UTF-8.
    return static_cast<int>(text.length()) * 10;
}

// Runs the English rule with the fixed measurer, checks that it returns 0 and copies the lines
// into a vector, which can be compared with a literal list.
std::vector<wxString> English(const wxString& text, int available)
{
    wxArrayString lines;
    EXPECT_EQ(wxCommentCtrl::SplitStringFitCommentWidthEnglish(text, lines, available, TenPerCharacter), 0);
    return std::vector<wxString>(lines.begin(), lines.end());
}

std::vector<wxString> Plain(const wxString& text, int available)
{
    wxArrayString lines;
    EXPECT_EQ(wxCommentCtrl::SplitStringFitCommentWidth(text, lines, available, TenPerCharacter), 0);
    return std::vector<wxString>(lines.begin(), lines.end());
}

using Lines = std::vector<wxString>;

TEST(DescriptionWrapping, LinesBreakBetweenWords)
{
    // Limit 90 - 10 = 80 pixels: a line takes 8 characters, the eighth reaching the limit.
    struct Case {
        // Both rules give the same lines here because no word is longer than a line. In "take a
        // word" the eighth character, the w, reaches 80 pixels, so the line goes back to the last
        // blank and "word" moves down whole. "abcdefgh" reaches the limit with its last letter and
        // still stays in one piece.
        const char* text;
        Lines english;
        Lines other;
    } cases[] = {
        {"take a word", {"take a", "word"}, {"take a", "word"}},
        {"files. Auto leaves it", {"files.", "Auto", "leaves", "it"}, {"files.", "Auto", "leaves", "it"}},
        {"ends it. next", {"ends it.", "next"}, {"ends it.", "next"}},   // no line starts with a blank
        {"a  b  c  d  e", {"a  b  c", "d  e"}, {"a  b  c", "d  e"}},     // nor ends with one
        {"abcdefgh ij", {"abcdefgh", "ij"}, {"abcdefgh", "ij"}},           // a word that fills a line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(English(c.text, 90), c.english) << c.text;
        EXPECT_EQ(Plain(c.text, 90), c.other) << c.text;
    }
}

TEST(DescriptionWrapping, EnglishRuleHyphenatesOnlyWordsLongerThanALine)
{
    // Limit 70 - 10 = 60 pixels: a line takes 6 characters, the sixth reaching the limit.
    EXPECT_EQ(English("configuration", 80), (Lines{"config-", "uration"}))
        << "the u that reached the limit becomes a hyphen and starts the next line";
    // Limit 60: the sixth letter, g, reaches it and gives way to a hyphen, leaving "confi-". The
    // next line starts with that g and breaks at the i in the same way, giving "gurat-" and then
    // "ion".
    EXPECT_EQ(English("configuration", 70), (Lines{"confi-", "gurat-", "ion"}));
    // The break at the blank comes first, so the long word starts on a line of its own and is then
    // hyphenated as if it stood alone.
    EXPECT_EQ(English("see configuration", 80), (Lines{"see", "config-", "uration"}));
    EXPECT_EQ(English("1234567890", 80), (Lines{"1234567", "890"})) << "digits are no letters";
    // Limit 40 - 10 = 30: the third character, e, becomes the hyphen. Counting bytes would break
    // the word one letter earlier.
    EXPECT_EQ(English(wxString::FromUTF8("über"), 40), (Lines{wxString::FromUTF8("üb-"), "er"}))
        << "characters, not bytes";
}

TEST(DescriptionWrapping, OtherLanguagesCutLongWordsAtTheWidth)
{
    EXPECT_EQ(Plain("configuration", 80), (Lines{"configu", "ration"}));
    const auto utf8 = [](const char* text) { return wxString::FromUTF8(text); };
    // Limit 50, so five characters a line. Unlike the English rule, the character that reaches the
    // limit stays on its line and no hyphen is added.
    EXPECT_EQ(Plain(utf8("Übergrößenträger"), 60), (Lines{utf8("Überg"), utf8("rößen"), utf8("träge"), "r"}))
        << "each line is whole characters";
    EXPECT_EQ(Plain(utf8("Größe der Ausgabe"), 90), (Lines{utf8("Größe"), "der", "Ausgabe"}));
    EXPECT_TRUE(Plain("", 80).empty());
}

TEST(DescriptionWrapping, NoRoomLeavesOneLine)
{
    // At 10 the limit is 10 - 10 = 0, the largest width that leaves no room. From there down the
    // text stays whole instead of being cut for ever into empty lines.
    for (int available : {10, 5, 0, -40}) {
        EXPECT_EQ(English("a long description", available), (Lines{"a long description"})) << available;
        EXPECT_EQ(Plain("a long description", available), (Lines{"a long description"})) << available;
    }
    // The limit is 11 - 10 = 1 pixel and a character needs 10. Taking one anyway is what makes the
    // wrapping advance and end.
    EXPECT_EQ(English("ab", 11), (Lines{"a", "b"})) << "a line always takes one character";
}

// Gives each test English texts, a skin folder of its own and a shown parent window. The language
// and skin manager are global objects, so SetUp sets both again instead of relying on what an
// earlier test left.
class DescriptionBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        optiontest::LoadEnglish();
        m_skin = fwtest::ScratchDir("description-box-skin");
        g_skinMgr.SetSkinPath(m_skin);
        m_frame = new wxFrame(nullptr, wxID_ANY, "box", wxPoint(0, 0), wxSize(400, 400));
        m_parent = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 400));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        optiontest::Settle();
    }
    // Asks for a header 10 pixels high, which a drag-bar picture in the skin overrides. The parent
    // owns the box, so it goes away with the frame in TearDown.
    wxCommentCtrl* MakeBox(const wxRect& rect)
    {
        auto* box = new wxCommentCtrl(m_parent, wxID_ANY, rect.GetPosition(), rect.GetSize());
        box->SetHeaderHeight(10);
        return box;
    }
    // Writes a one-colour picture into the test's skin folder. The tests call it before they make
    // the box, so the file is there whenever the box looks for it. The BMP handler is built into
    // the toolkit and needs no registration.
    void WritePicture(const wxString& name, int width, int height, const wxColour& colour)
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
        image.SaveFile(m_skin + "/" + name, wxBITMAP_TYPE_BMP);
    }
    // Paints the box into a bitmap and returns one pixel, with x and y counted from the box's own
    // top left corner. The blue ground is a colour no test expects, so a spot left unpainted is
    // noticed.
    static wxColour PixelAt(wxCommentCtrl* box, int x, int y)
    {
        const wxSize size = box->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
            box->PaintOn(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    wxString m_skin;
    wxFrame* m_frame = nullptr;
    wxPanel* m_parent = nullptr;
};

TEST_F(DescriptionBox, LinesAreCachedUntilTextWidthOrLanguageChange)
{
    wxCommentCtrl* box = MakeBox(wxRect(0, 280, 400, 120));
    int measured = 0;
    // Counts the measurements, so the test can tell an answer from the cache, which measures
    // nothing, from a fresh wrap.
    auto counting = [&measured](const wxString& text) {
        ++measured;
        return TenPerCharacter(text);
    };
    box->SetComment("Video bit rate", "A description that is much longer than one line of the box.");
    EXPECT_GT(box->GetLines(200, counting).size(), 1u);
    const int after = measured;
    box->GetLines(200, counting);
    EXPECT_EQ(measured, after) << "the same width measures nothing again";
    EXPECT_EQ(box->GetWrapCount(), 1);

    box->GetLines(300, counting);
    EXPECT_EQ(box->GetWrapCount(), 2) << "a new width wraps again";
    box->SetComment("Other title", box->GetText());
    box->GetLines(300, counting);
    EXPECT_EQ(box->GetWrapCount(), 2) << "a new title alone keeps the lines";
    box->SetComment("Other title", "Short");
    EXPECT_EQ(box->GetLines(300, counting).size(), 1u);
    EXPECT_EQ(box->GetWrapCount(), 3);
    EXPECT_EQ(box->GetLines(300, counting)[0], "Short") << "narrower than width - 20: one line";

    g_language.Init(wxString::FromUTF8(fwtest::BundleDir() + "/Contents/Resources"), "German");
    // Without a real switch of rule the next count would prove nothing, so the test stops here if
    // the German texts did not load.
    ASSERT_FALSE(wxCommentCtrl::UsesEnglishRule());
    box->GetLines(300, counting);
    EXPECT_EQ(box->GetWrapCount(), 4) << "another language, another rule";
    // English has to be back before RefreshLanguage, and the language object is shared with later
    // tests. The refresh then drops the title and text, since they belong to the old language, and
    // no lines remain.
    optiontest::LoadEnglish();
    box->RefreshLanguage();
    EXPECT_TRUE(box->GetTitle().empty());
    EXPECT_TRUE(box->GetLines(300, counting).empty());
}

TEST_F(DescriptionBox, PaintingAndDividerMovesDoNotWrapAgain)
{
    wxCommentCtrl* box = MakeBox(wxRect(0, 280, 400, 120));
    box->SetComment("Video bit rate", "A description that is much longer than one line of the box, "
                                      "so that it needs wrapping into several lines.");
    // The bitmap keeps this height while the box grows to 200. Only the wrap count is read, so
    // parts painted outside it do not matter.
    wxBitmap bitmap(400, 120);
    auto paint = [&] {
        wxMemoryDC dc(bitmap);
        box->PaintOn(dc);
    };
    paint();
    // Only the growth from here on counts. The height and position changes below must add nothing,
    // while the change of width from 400 to 300 must add exactly one wrap.
    const int wraps = box->GetWrapCount();
    paint();
    box->SetSize(0, 200, 400, 200);   // the divider moved up: same width
    paint();
    box->Refresh();
    optiontest::Settle();
    EXPECT_EQ(box->GetWrapCount(), wraps);
    box->SetSize(0, 200, 300, 200);
    paint();
    EXPECT_EQ(box->GetWrapCount(), wraps + 1);
}

TEST_F(DescriptionBox, OneLineRuleUsesTheFullWidthMinusTwenty)
{
    wxCommentCtrl* box = MakeBox(wxRect(0, 280, 400, 120));
    box->SetComment("t", wxString('x', 17));   // 170 pixels
    EXPECT_EQ(box->GetLines(191, TenPerCharacter).size(), 1u) << "narrower than 171: one line, wider than 161";
    box->SetComment("t", wxString('y', 17));
    // The one-line test is strict: 170 is less than 191 - 20 = 171, but not less than 190 - 20 =
    // 170, so here the text is wrapped.
    EXPECT_EQ(box->GetLines(190, TenPerCharacter).size(), 2u);
}

TEST_F(DescriptionBox, HeaderRectangleAndMouseEventsInTheParentsSpace)
{
    wxCommentCtrl* box = MakeBox(wxRect(0, 280, 400, 120));
    EXPECT_EQ(box->GetHeaderHeight(), 10) << "no drag-bar picture: the height given";
    EXPECT_EQ(box->GetHeaderRect(), wxRect(0, 280, 400, 10));

    std::vector<wxPoint> seen;
    std::vector<wxObject*> sources;
    // Mouse events do not travel up to the parent by themselves, so this handler runs only because
    // the box passes the press on.
    m_parent->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        seen.push_back(event.GetPosition());
        sources.push_back(event.GetEventObject());
    });
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(33, 4));
    press.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(press);
    ASSERT_EQ(seen.size(), 1u);
    // The box sits at y = 280 in its parent, so its local y of 4 becomes 284 while x stays 33. The
    // event object remains the box, which lets the parent tell where the press came from.
    EXPECT_EQ(seen[0], wxPoint(33, 284));
    EXPECT_EQ(sources[0], box);
}

TEST_F(DescriptionBox, WithoutPicturesPlainRectangles)
{
    wxCommentCtrl* box = MakeBox(wxRect(0, 200, 300, 120));
    EXPECT_FALSE(box->HasDragBarPicture());
    EXPECT_EQ(PixelAt(box, 150, 5), wxColour(255, 0, 0)) << "header";
    EXPECT_EQ(PixelAt(box, 150, 100), wxColour(255, 255, 0)) << "body";
}

TEST_F(DescriptionBox, PicturesTileTheHeaderAndTheBody)
{
    WritePicture("dragbar.bmp", 60, 8, wxColour(10, 20, 30));
    WritePicture("notebg.bmp", 50, 16, wxColour(200, 210, 220));
    wxCommentCtrl* box = MakeBox(wxRect(0, 200, 300, 120));
    ASSERT_TRUE(box->HasDragBarPicture());
    EXPECT_EQ(box->GetHeaderHeight(), 8) << "the picture's height wins";
    // x = 290 lies beyond the first four copies of the 60-pixel picture, which end at 240, so the
    // colour appears there only if the header is tiled.
    EXPECT_EQ(PixelAt(box, 290, 3), wxColour(10, 20, 30));
    EXPECT_EQ(PixelAt(box, 290, 115), wxColour(200, 210, 220)) << "repeated down and across";

    // Even a height of 0 cannot hide the header while there is a drag-bar picture; its 8 pixels
    // stay in force.
    box->SetHeaderHeight(0);
    EXPECT_EQ(box->GetHeaderHeight(), 8);
}

TEST_F(DescriptionBox, ZeroHeaderStillCoversTheBodyFromTheTop)
{
    WritePicture("notebg.bmp", 50, 16, wxColour(200, 210, 220));
    // Made without MakeBox, which would ask for a 10-pixel header. Only the body picture exists
    // here, so a requested height of 0 takes effect and the body must begin at row 0.
    auto* box = new wxCommentCtrl(m_parent, wxID_ANY, wxPoint(0, 200), wxSize(300, 120));
    EXPECT_EQ(box->SetHeaderHeight(0), 0);
    EXPECT_EQ(PixelAt(box, 5, 0), wxColour(200, 210, 220));
    EXPECT_EQ(box->SetHeaderHeight(-5), 0) << "never negative";
}

} // namespace
