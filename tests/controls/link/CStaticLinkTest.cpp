// The hyperlink label: what it stores and opens, its look, and clicks under Xvfb.
#include "controls/CStaticLink.h"
#include "support/WxPump.h"
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <memory>
#include <vector>

namespace {

// Lets the toolkit and the display catch up.
void Settle()
{
    fwtest::PumpPending();
}

// One row of input with two expected results: what the label keeps as its address and what it
// hands to the opener. They differ only for mail links, where the kept address is bare and
// "mailto:" is put in front on opening.
struct AddressCase {
    const char* what;
    const char* label;
    const char* address;
    bool mail;
    const char* stored;
    const char* opened;
};

const AddressCase kAddressCases[] = {
    {"web address without a scheme", "Home", "example.org/page", false, "http://example.org/page", "http://example.org/page"},
    {"plain web address", "Home", "http://example.org/", false, "http://example.org/", "http://example.org/"},
    {"secure web address keeps its scheme", "Home", "https://example.org/", false, "https://example.org/", "https://example.org/"},
    {"scheme in capitals", "Home", "HTTPS://Example.org/", false, "HTTPS://Example.org/", "HTTPS://Example.org/"},
    {"other hierarchical scheme", "Files", "ftp://files.example.org/pub", false, "ftp://files.example.org/pub", "ftp://files.example.org/pub"},
    {"mail address on a web link", "Write", "mailto:team@example.org", false, "mailto:team@example.org", "mailto:team@example.org"},
    {"host and port is no scheme", "Local", "localhost:8080/status", false, "http://localhost:8080/status", "http://localhost:8080/status"},
    {"http:// inside the query is not a scheme", "Go", "example.org/?to=http://x", false, "http://example.org/?to=http://x", "http://example.org/?to=http://x"},
    {"empty address takes the label", "example.org", "", false, "http://example.org", "http://example.org"},
    {"empty address, label with scheme", "https://example.org", "", false, "https://example.org", "https://example.org"},
    {"blanks around the address", "Home", "  https://example.org/  ", false, "https://example.org/", "https://example.org/"},
    {"mail link stores no prefix", "Write", "team@example.org", true, "team@example.org", "mailto:team@example.org"},
    {"mail link given the prefix", "Write", "mailto:team@example.org", true, "team@example.org", "mailto:team@example.org"},
    {"mail link, prefix in capitals", "Write", "MAILTO:team@example.org", true, "team@example.org", "mailto:team@example.org"},
    {"mail link gets no http://", "team@example.org", "", true, "team@example.org", "mailto:team@example.org"},
    {"nothing at all", "", "", false, "", ""},
};

class LinkWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "link", wxPoint(50, 50), wxSize(300, 120));
        m_panel = new wxPanel(m_frame);
        m_frame->Show();
        Settle();
    }
    // Destroying the frame also deletes the panel and the links made on it, so tests must not
    // delete those. A frame's deletion is deferred to the event loop, hence the Settle afterwards.
    void TearDown() override
    {
        m_frame->Destroy();
        Settle();
    }
    // Makes a link owned by the panel whose opener only records the address, so a click in a test
    // starts no browser. The opener captures this fixture, which outlives the window.
    CStaticLink* MakeLink(const wxString& label, const wxString& address, bool mail)
    {
        auto* link = new CStaticLink(m_panel, wxID_ANY, label, address, mail, wxPoint(20, 30));
        link->SetOpener([this](const wxString& opened) {
            m_opened.push_back(opened);
            return true;
        });
        Settle();
        return link;
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    std::vector<wxString> m_opened;
};

} // namespace

TEST_F(LinkWindowTest, AddressesAreStoredAndOpenedWithOneScheme)
{
    for (const AddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.what);
        // The static function is checked first and the constructed label after it, so a failure
        // shows whether the rule itself or its use in the constructor is wrong.
        EXPECT_EQ(CStaticLink::NormaliseAddress(c.label, c.address, c.mail), wxString(c.stored));
        // This link lives on the stack: its destructor takes it off the panel at the end of each
        // round, so the panel does not delete it a second time.
        CStaticLink link(m_panel, wxID_ANY, c.label, c.address, c.mail, wxPoint(0, 0));
        EXPECT_EQ(link.GetAddress(), wxString(c.stored));
        EXPECT_EQ(link.GetLaunchAddress(), wxString(c.opened));
        EXPECT_EQ(link.IsMail(), c.mail);
    }
}

TEST(CStaticLinkTest, SchemeRecognition)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://a", true}, {"http://a", true}, {"file:///tmp/x", true}, {"mailto:a@b", true},
        {"news:comp.lang", true}, {"tel:+49301234", true}, {"svn+ssh://host/repo", true},
        {"a.b-c+d://x", true}, {"example.org", false}, {"example.org:80", false},
        {"localhost:8080/x", false}, {"1http://x", false}, {"://x", false}, {":x", false},
        {"ht tp://x", false}, {"", false}, {"C:\\files", false},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(CStaticLink::HasScheme(address), expected) << address;
}

TEST_F(LinkWindowTest, LooksLikeALinkWithoutChangingItsColour)
{
    CStaticLink* link = MakeLink("Framewell Project", "https://framewell.example.org/", false);
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_EQ(link->GetLabel(), "Framewell Project");
    EXPECT_EQ(link->GetAddress(), "https://framewell.example.org/");
    EXPECT_FALSE(link->IsMail());
    EXPECT_EQ(link->GetPosition(), wxPoint(20, 30));
    // Big enough for the underlined label.
    EXPECT_GE(link->GetSize().GetWidth(), link->GetTextExtent("Framewell Project").GetWidth());
    // This is the toolkit's default name for a static text; the class does not replace it with one
    // of its own.
    EXPECT_EQ(link->GetName(), "staticText");
}

TEST_F(LinkWindowTest, EnterAndLeaveSwitchTheCursor)
{
    CStaticLink* link = MakeLink("Home", "example.org", false);
    // Cursor objects compare by identity, so the test can only see that one was set.
    EXPECT_FALSE(link->GetCursor().IsOk());
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(link);
    // ProcessEvent runs the handlers before it returns, so the cursor can be checked at once
    // without pumping events.
    link->GetEventHandler()->ProcessEvent(enter);
    ASSERT_TRUE(link->GetCursor().IsOk());
    // Keeping a copy holds a reference to the hand cursor's shared data. That keeps the identity
    // comparison below meaningful after the label has switched to another cursor.
    const wxCursor hand = link->GetCursor();
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(link);
    link->GetEventHandler()->ProcessEvent(leave);
    ASSERT_TRUE(link->GetCursor().IsOk());
    EXPECT_FALSE(link->GetCursor().IsSameAs(hand));
}

// A real click of the X server, not an event made up in the test: on GTK a native label would
// never see it.
TEST_F(LinkWindowTest, ARealClickOpensTheAddress)
{
    CStaticLink* web = MakeLink("Framewell", "framewell.example.org", false);
    // Built by hand rather than with MakeLink because it needs an opener that reports failure. The
    // "mailto:" given here is dropped for storage and added again on opening, so it must arrive
    // exactly once.
    CStaticLink* mail = new CStaticLink(m_panel, wxID_ANY, "Write to us", "mailto:team@example.org",
                                        true, wxPoint(20, 70));
    mail->SetOpener([this](const wxString& opened) {
        m_opened.push_back(opened);
        return false;   // nothing could open it: the label shows nothing either
    });
    Settle();

    wxUIActionSimulator mouse;
    for (CStaticLink* link : {web, mail}) {
        // The count before the click is the mark to wait for: a real click travels through the
        // display server and arrives some time after MouseClick returns.
        const size_t opened = m_opened.size();
        const wxRect area = link->GetScreenRect();
        // The simulator works in screen coordinates, so the target is the centre of the label's
        // screen rectangle and not its position in the panel.
        mouse.MouseMove(area.GetLeft() + area.GetWidth() / 2, area.GetTop() + area.GetHeight() / 2);
        Settle();
        mouse.MouseClick();
        EXPECT_TRUE(fwtest::PumpUntil([&] { return m_opened.size() > opened; })) << "the click did not arrive";
    }
    // Exactly two entries also rules out a click that opens its address twice, and the ASSERT
    // guards the indexing below.
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[0], "http://framewell.example.org");
    EXPECT_EQ(m_opened[1], "mailto:team@example.org");
}

TEST_F(LinkWindowTest, ClickWithNothingToOpenDoesNothing)
{
    // With both label and address empty there is nothing to fall back on: the launch address stays
    // empty and the opener must not be called.
    CStaticLink* link = MakeLink("", "", false);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(link);
    link->GetEventHandler()->ProcessEvent(down);
    EXPECT_TRUE(m_opened.empty());
}

// Unless replaced, a click opens the address with the desktop's opener; when none can be started
// (no xdg-open on the PATH), a message names the address instead of nothing happening.
TEST_F(LinkWindowTest, AnAddressNothingCanOpenIsNamedInAMessage)
{
    class Messages : public wxModalDialogHook {
    public:
        // A registered hook sees the modal dialogs of the whole process, so it is tied to this
        // object's lifetime and is gone when the test ends.
        Messages() { Register(); }
        ~Messages() override { Unregister(); }
        std::vector<wxString> texts;

    protected:
        // Returning anything but wxID_NONE makes ShowModal return that value at once without
        // showing the dialog. Otherwise the test would hang, waiting for someone to press OK.
        int Enter(wxDialog* dialog) override
        {
            const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            texts.push_back(box ? box->GetMessage() : wxString("(not a message box)"));
            return wxID_OK;
        }
        void Exit(wxDialog*) override {}
    } messages;

    // Made without MakeLink, so that the built-in opener stays in place; the recording one would
    // hide the path under test.
    auto* link = new CStaticLink(m_panel, wxID_ANY, "Framewell Project", "https://framewell.example.org/", false,
                                 wxPoint(20, 30));
    wxString path;
    const bool hadPath = wxGetEnv("PATH", &path);
    // The change holds for the whole process. It is undone before the first ASSERT, since a
    // failing ASSERT leaves the test at once and would skip the restoring.
    wxSetEnv("PATH", "/nonexistent-folder");
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(link);
    link->GetEventHandler()->ProcessEvent(down);
    if (hadPath)
        wxSetEnv("PATH", path);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].Find("https://framewell.example.org/"), wxNOT_FOUND) << messages.texts[0];
}
