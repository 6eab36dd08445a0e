// The main window telling the user, in the language chosen (run under Xvfb): why an unusable row
// cannot be converted, what could not be opened, its questions and the status line, and button
// captions that fit.
#include "MainWindowFixture.h"
#include "app/AppInfo.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "controls/AButton.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "controls/wxDRMItemData.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "convert/probe/ProbeFailure.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CInfoDlg.h"
#include "ui/CLogWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/COutputPanel.h"
#include "ui/CPropfileSet.h"
#include "ui/CStatusBarWnd.h"
#include "ui/MainWindowIds.h"
#include "preview/CPlayerWnd.h"
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <functional>
#include <vector>
#include <sys/stat.h>

using namespace mwtest;

namespace {

// Answers every modal dialog with `answer` without showing it, and keeps what each message box
// said and how its Yes and No buttons read.
class MessageBoxes : public wxModalDialogHook {
public:
    struct Shown {
        wxString message;
        wxString caption;
        bool yesNo = false;
        wxString yes;
        wxString no;
    };
    explicit MessageBoxes(int answer = wxID_OK) : m_answer(answer) { Register(); }
    ~MessageBoxes() override { Unregister(); }
    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        Shown seen;
        if (const auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            seen.message = box->GetMessage();
            seen.caption = box->GetCaption();
            seen.yesNo = (box->GetMessageDialogStyle() & wxYES_NO) != 0;
            seen.yes = box->GetYesLabel();
            seen.no = box->GetNoLabel();
        }
        shown.push_back(seen);
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

// PATH as a test wants it, the previous one back afterwards: the desktop's opener (xdg-open) is
// looked up there.
class PathForTest {
public:
    explicit PathForTest(const wxString& path)
    {
        m_had = wxGetEnv("PATH", &m_previous);
        wxSetEnv("PATH", path);
    }
    ~PathForTest()
    {
        if (m_had)
            wxSetEnv("PATH", m_previous);
        else
            wxUnsetEnv("PATH");
    }

private:
    bool m_had = false;
    wxString m_previous;
};

void WriteText(const wxString& path, const wxString& text)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL);
    wxFFile file(path, "w");
    ASSERT_TRUE(file.IsOpened()) << path;
    file.Write(text, wxConvUTF8);
}

class MessagesTest : public FrameTest {
protected:
    CMediaListWnd* List() const { return g_pMainFrm->GetMediaListWnd(); }
    CMediaListCtrl* Ctrl() const { return List()->GetListCtrl(); }
    std::vector<wxTreeItemId> Rows() const { return List()->GetRows(); }
    void SetState(const wxTreeItemId& row, int state) { List()->GetMediaItemData(row)->m_nState = state; }

    // Chooses a language from the Settings menu by its file name ("German").
    void ChooseLanguage(CMainFrame* frame, const wxString& language)
    {
        for (size_t index = 0; index < g_language.GetLanguageCount(); ++index) {
            if (g_language.GetLanguageString(index) == language) {
                wxCommandEvent choose(wxEVT_MENU, ID_LANGUAGE_FIRST + static_cast<int>(index));
                frame->ProcessWindowEvent(choose);
            }
        }
        ASSERT_EQ(g_language.GetLanguage(), language);
    }
    void Click(wxWindow* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window);
        window->ProcessWindowEvent(click);
    }
};

} // namespace

// The reason the source opener knows shows in the log window of the selected unusable row, and
// in its file information instead of a length of 00:00:00, in the language chosen.
TEST_F(MessagesTest, UnusableRowsTellWhyInTheLogWindowAndTheFileInformation)
{
    const wxString root = m_bundle->Root();
    const struct {
        wxString path;
        fw::ProbeFailure failure;
    } files[] = {
        {root + "/disc/VIDEO_TS/VIDEO_TS.IFO", fw::ProbeFailure::DvdNotTitleSet},
        {m_bundle->MakeJunk("notes.mp4"), fw::ProbeFailure::NotMedia},
        {root + "/empty.mkv", fw::ProbeFailure::Empty},
        {root + "/copy/VIDEO_TS/VTS_01_0.IFO", fw::ProbeFailure::DvdInfoUnreadable},
    };
    WriteText(files[0].path, wxString('Z', 4096));
    WriteText(files[2].path, wxEmptyString);
    WriteText(files[3].path, wxString('Z', 4096));
    const wxString clip = m_bundle->MakeClip("clip.mp4", 2);

    CMainFrame* frame = OpenFrame();
    wxArrayString paths;
    for (const auto& file : files)
        paths.push_back(file.path);
    paths.push_back(clip);
    AddAndWait(List(), paths);
    const std::vector<wxTreeItemId> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    Click(frame, ID_LOG_BUTTON);
    CLogWnd* log = frame->GetLogWnd();
    auto* shown = dynamic_cast<wxTextCtrl*>(log->FindWindow(ID_LOG_TEXT));
    ASSERT_NE(shown, nullptr);

    std::vector<wxString> english;
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ChooseLanguage(frame, language);
        for (size_t index = 0; index < std::size(files); ++index) {
            SCOPED_TRACE(files[index].path.ToStdString());
            ASSERT_EQ(List()->GetMediaItemData(rows[index])->m_nState, MEDIA_UNUSABLE);
            Ctrl()->SelectItem(rows[index]);
            const wxString reason = fw::ProbeFailureText(files[index].failure, files[index].path);
            ASSERT_FALSE(reason.empty());
            EXPECT_EQ(log->GetBufferText(), "  " + reason + "\n");
            EXPECT_TRUE(fwtest::PumpUntil([&] { return shown->GetValue() == "  " + reason + "\n"; }, 10000))
                << "the log window shows: " << shown->GetValue();
            const wxString info = frame->GetInfoDlg()->GetText();
            EXPECT_NE(info.Find(reason), wxNOT_FOUND) << info;
            EXPECT_NE(info.Find(wxFileName(files[index].path).GetPath()), wxNOT_FOUND) << info;
            EXPECT_EQ(info.Find("00:00:00"), wxNOT_FOUND) << info;
            if (english.size() < std::size(files))
                english.push_back(reason);
            else
                EXPECT_NE(reason, english[index]) << "the reason is in the language chosen";
        }
        // A usable row has no reason: its log is empty and its information shows its length.
        Ctrl()->SelectItem(rows[4]);
        EXPECT_EQ(log->GetBufferText(), "");
        EXPECT_NE(frame->GetInfoDlg()->GetText().Find("00:00:02"), wxNOT_FOUND);
    }
}

// With no desktop opener to start, Help, Send Feedback and the Open buttons say what could not
// be opened; with one, they hand it the address and say nothing.
TEST_F(MessagesTest, WhatCannotBeOpenedIsNamedInAMessage)
{
    _AppInfo info = g_pref.GetAppInfo();
    info.feedback = "mailto:feedback@framewell.example.org";
    g_pref.SetAppInfo(info);
    const wxString snapshots = m_bundle->Root() + "/snapshots";
    g_pref.PutString("SnapPath", snapshots, "Preferences");
    CMainFrame* frame = OpenFrame();
    ChooseLanguage(frame, "German");

    const wxString readme = g_pref.GetAppBuddleDir() + "/readme.htm";
    const struct {
        const char* command;
        std::function<void()> run;
        wxString named;   // in the message, and in what the opener was given
    } commands[] = {
        {"Help", [&] { wxCommandEvent help(wxEVT_MENU, ID_HELP_CONTENTS); frame->ProcessWindowEvent(help); },
         readme},
        {"Send Feedback", [&] { wxCommandEvent feedback(wxEVT_MENU, ID_HELP_FEEDBACK); frame->ProcessWindowEvent(feedback); },
         info.feedback},
        {"Open (output folder)", [&] { Click(frame->GetOutputPanel(), ID_OUTPUT_OPEN); }, m_bundle->OutputDir()},
        {"Open the snapshot folder (preview)",
         [&] { Click(frame->GetPlayerWnd(), CPlayerWnd::ID_SNAPSHOT_FOLDER); }, snapshots},
    };

    const wxString nothing = m_bundle->Root() + "/no-opener";
    wxFileName::Mkdir(nothing, 0755, wxPATH_MKDIR_FULL);
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        PathForTest path(nothing);
        MessageBoxes boxes;
        command.run();
        ASSERT_EQ(boxes.shown.size(), 1u) << "a message says what could not be opened";
        wxString expected = g_language.GetString(984);
        expected.Replace("%s", command.named);
        EXPECT_EQ(boxes.shown[0].message, expected);
        EXPECT_EQ(boxes.shown[0].caption, "Framewell");
    }

    // An opener that writes down what it was given.
    const wxString opener = m_bundle->Root() + "/opener";
    const wxString record = m_bundle->Root() + "/opened.txt";
    WriteText(opener + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\n");
    ASSERT_EQ(::chmod((opener + "/xdg-open").utf8_str(), 0755), 0);
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        PathForTest path(opener);
        MessageBoxes boxes;
        command.run();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].message;
        EXPECT_TRUE(fwtest::PumpUntil([&] { return ReadText(record).Contains(command.named); }, 20000))
            << "the opener got: " << ReadText(record);
    }
}

// Every Yes/No question reads its buttons in the language chosen.
TEST_F(MessagesTest, QuestionsAnswerInTheLanguageChosen)
{
    CMainFrame* frame = OpenFrame();
    wxArrayString paths;
    paths.push_back(m_bundle->Root() + "/a.mp4");
    paths.push_back(m_bundle->Root() + "/b.mp4");
    AddAndWait(List(), paths);
    const std::vector<wxTreeItemId> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);

    const struct {
        const char* question;
        unsigned int text;
        int first, second;   // the rows' states before asking
        std::function<void()> ask;
    } questions[] = {
        {"quit while conversions are queued", 173, MEDIA_QUEUED, MEDIA_IDLE, [&] { frame->Close(); }},
        {"convert finished files again", 127, MEDIA_FINISHED, MEDIA_UNUSABLE, [&] { Click(List(), ID_BTN_ENCODE); }},
        {"stop every conversion", 177, MEDIA_PAUSED, MEDIA_QUEUED, [&] { Click(List(), ID_BTN_STOP); }},
    };
    const struct {
        const char* language;
        const char* yes;
        const char* no;
    } languages[] = {{"German", "Ja", "Nein"}, {"English", "Yes", "No"}};
    // The labels as shown, without their mnemonic marks (the toolkit keeps GTK's "_").
    auto plain = [](wxString label) {
        label.Replace("&", "");
        label.Replace("_", "");
        return label;
    };
    for (const auto& language : languages) {
        ChooseLanguage(frame, language.language);
        for (const auto& question : questions) {
            SCOPED_TRACE(std::string(language.language) + ": " + question.question);
            SetState(rows[0], question.first);
            SetState(rows[1], question.second);
            // Asked at once, without the list's timer getting a turn in between.
            MessageBoxes boxes(wxID_NO);
            question.ask();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].message, g_language.GetString(question.text));
            EXPECT_TRUE(boxes.shown[0].yesNo);
            EXPECT_EQ(plain(boxes.shown[0].yes), language.yes);
            EXPECT_EQ(plain(boxes.shown[0].no), language.no);
            ASSERT_EQ(g_pMainFrm, frame) << "No keeps the window";
            EXPECT_EQ(List()->GetMediaItemData(rows[0])->m_nState, question.first) << "No changes nothing";
        }
    }
    SetState(rows[0], MEDIA_IDLE);
    SetState(rows[1], MEDIA_IDLE);
}

// The engine speaks English; the status panel shows its status words in the language chosen and
// leaves the application's own texts as they are.
TEST_F(MessagesTest, StatusPanelShowsTheEnginesWordsInTheLanguageChosen)
{
    CMainFrame* frame = OpenFrame();
    CStatusBarWnd* status = frame->GetStatusWnd();
    const wxString progress = "frame=258 time=00:00:10.32 size=443kB bitrate=352.2kbit/s speed=6.02x";
    const struct {
        const char* language;
        wxString engine;
        wxString shown;
    } lines[] = {
        {"English", "done: /out/clip.m4v", "Finished: /out/clip.m4v"},
        {"English", "stopped: /out/clip.m4v", "Stopped: /out/clip.m4v"},
        {"English", progress,
         wxString::FromUTF8("Converted 00:00:10.32   Size 443 kB   Bit rate 352.2 kbit/s   Speed 6.02×   Picture 258")},
        {"German", "done: /out/clip.m4v", "Fertig: /out/clip.m4v"},
        {"German", "stopped: /out/clip.m4v", "Gestoppt: /out/clip.m4v"},
        {"German", progress,
         wxString::FromUTF8("Konvertiert 00:00:10.32   Größe 443 kB   Bitrate 352.2 kbit/s   Tempo 6.02×   Bild 258")},
        // Not the engine's status words: shown as they are.
        {"German", "frame=258 time=00:00:10.32", "frame=258 time=00:00:10.32"},
        {"German", "done:", "done:"},
        {"German", wxString::FromUTF8("Dateien werden hinzugefügt: 1 von 3"),
         wxString::FromUTF8("Dateien werden hinzugefügt: 1 von 3")},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(std::string(line.language) + ": " + line.engine.ToStdString());
        ChooseLanguage(frame, line.language);
        status->WriteText(line.engine);
        EXPECT_EQ(status->GetText(), line.shown);
    }
    // A line shown before a change of language is shown in the new language at once.
    status->WriteText("stopped: /out/clip.m4v");
    ChooseLanguage(frame, "English");
    EXPECT_EQ(status->GetText(), "Stopped: /out/clip.m4v");
    ChooseLanguage(frame, "German");
    EXPECT_EQ(status->GetText(), "Gestoppt: /out/clip.m4v");
}

// A conversion that finishes in German: the engine's "done: <file>" reaches the status panel as
// the language's words.
TEST_F(MessagesTest, AFinishedConversionsStatusLineIsInTheLanguageChosen)
{
    ASSERT_TRUE(m_bundle->UseBuiltEngine());
    const wxString clip = m_bundle->MakeClip("clip.mp4", 2);
    CMainFrame* frame = OpenFrame();
    ChooseLanguage(frame, "German");
    wxArrayString paths;
    paths.push_back(clip);
    AddAndWait(List(), paths);
    const wxTreeItemId row = Rows().at(0);
    Ctrl()->SelectItem(row);
    Click(List(), ID_BTN_ENCODE);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return List()->GetMediaItemData(row)->m_nState == MEDIA_FINISHED; }, 120000))
        << "state " << List()->GetMediaItemData(row)->m_nState;
    // The row's selection handling shows its last status line.
    List()->MediaListItemChangedHandler(row);
    const wxString shown = frame->GetStatusWnd()->GetText();
    EXPECT_TRUE(shown.StartsWith("Fertig: " + m_bundle->OutputDir())) << shown;
    EXPECT_FALSE(shown.Contains("done")) << shown;

    // A change of language, with the row still selected, tells the row's end and shows its file
    // information in the new language at once.
    CInfoDlg* info = frame->GetInfoDlg();
    const struct {
        const char* language;
        const char* finished;
        const char* folder;   // the file information's label of the folder
        const char* other;    // the other language's label
        const char* title;
    } languages[] = {{"English", "Finished: ", "Folder: ", "Ordner: ", "File Information"},
                     {"German", "Fertig: ", "Ordner: ", "Folder: ", "Dateiinformationen"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        ChooseLanguage(frame, language.language);
        const wxString line = frame->GetStatusWnd()->GetText();
        EXPECT_TRUE(line.StartsWith(language.finished + m_bundle->OutputDir())) << line;
        EXPECT_NE(info->GetText().Find(language.folder), wxNOT_FOUND) << info->GetText();
        EXPECT_EQ(info->GetText().Find(language.other), wxNOT_FOUND) << info->GetText();
        EXPECT_NE(info->GetText().Find("00:00:02"), wxNOT_FOUND) << info->GetText();
        EXPECT_EQ(info->GetTitle(), language.title);
    }
}

// Texts wider than the status panel are shortened where the user sees it, with an ellipsis, and
// the whole text is at hand: a notice in the log window, every shortened text in the panel's
// tool tip. Texts that fit are drawn whole.
TEST_F(MessagesTest, StatusPanelShortensWhatDoesNotFitAndTheLogWindowKeepsNoticesWhole)
{
    CMainFrame* frame = OpenFrame();
    ChooseLanguage(frame, "German");
    wxArrayString first;
    first.push_back(m_bundle->Root() + "/first.mp4");
    AddAndWait(List(), first);
    Click(frame, ID_LOG_BUTTON);
    CLogWnd* log = frame->GetLogWnd();
    auto* logText = dynamic_cast<wxTextCtrl*>(log->FindWindow(ID_LOG_TEXT));
    ASSERT_NE(logText, nullptr);
    CStatusBarWnd* status = frame->GetStatusWnd();
    wxClientDC dc(status);
    dc.SetFont(status->GetFont());
    auto drawnWhenPainted = [&](const wxString& start) {
        status->Update();
        return fwtest::PumpUntil([&] { return status->GetDrawnText().StartsWith(start); }, 10000);
    };
    auto hasEllipsis = [](const wxString& text) { return text.Contains("...") || text.Contains(wxUniChar(0x2026)); };

    // A drop while a row converts is refused with a long sentence.
    List()->GetMediaItemData(Rows()[0])->m_nState = MEDIA_CONVERTING;
    wxArrayString dropped;
    dropped.push_back(m_bundle->Root() + "/dropped.mp4");
    List()->AddFiles(dropped);
    const wxString notice = g_language.GetString(826);
    ASSERT_EQ(status->GetText(), notice);
    ASSERT_GT(dc.GetTextExtent(notice).GetWidth(), status->GetTextRoom()) << "the notice must not fit";
    ASSERT_TRUE(drawnWhenPainted(notice.Left(10))) << status->GetDrawnText();
    EXPECT_NE(status->GetDrawnText(), notice);
    EXPECT_TRUE(hasEllipsis(status->GetDrawnText())) << status->GetDrawnText();
    EXPECT_LE(dc.GetTextExtent(status->GetDrawnText()).GetWidth(), status->GetTextRoom());
    EXPECT_EQ(status->GetToolTipText(), notice);
    EXPECT_NE(log->GetBufferText().Find("  " + notice + "\n"), wxNOT_FOUND) << log->GetBufferText();
    EXPECT_TRUE(fwtest::PumpUntil([&] { return logText->GetValue().Contains(notice); }, 10000))
        << "the log window shows: " << logText->GetValue();
    List()->GetMediaItemData(Rows()[0])->m_nState = MEDIA_IDLE;

    // A long path keeps its start and the file's name; a short line is drawn whole.
    const wxString folder = "/out/" + wxString('d', 150);
    status->WriteText("done: " + folder + "/the-target.m4v");
    ASSERT_TRUE(drawnWhenPainted("Fertig: /out/ddd")) << status->GetDrawnText();
    EXPECT_TRUE(status->GetDrawnText().EndsWith("/the-target.m4v")) << status->GetDrawnText();
    EXPECT_TRUE(hasEllipsis(status->GetDrawnText())) << status->GetDrawnText();
    EXPECT_LE(dc.GetTextExtent(status->GetDrawnText()).GetWidth(), status->GetTextRoom());
    EXPECT_EQ(status->GetToolTipText(), "Fertig: " + folder + "/the-target.m4v");

    status->WriteText("done: /out/a.m4v");
    ASSERT_TRUE(drawnWhenPainted("Fertig: /out/a.m4v"));
    EXPECT_EQ(status->GetDrawnText(), "Fertig: /out/a.m4v");
    EXPECT_EQ(status->GetToolTipText(), "") << "nothing more to read";
}

// The profile box's last entry and the option grid's whole-length duration read in the language
// chosen; the profiles keep storing the converter's own word, whichever language it was typed in.
TEST_F(MessagesTest, TheProfileBoxAndTheOptionGridSpeakTheLanguageChosen)
{
    wxCopyFile(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/ipod.pf"),
               m_bundle->Resources() + "/profile/ipod.pf");
    CMainFrame* frame = OpenFrame();
    CPropfileSet* bar = frame->GetPropfileSet();
    wxComboBox* choice = bar->GetProfileChoice();
    CDRMListCtrl* grid = bar->GetOptionPanel()->GetListCtrl();
    CProfile* profile = bar->GetCurProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->GetVal("t"), "Full");
    wxCommandEvent advanced(wxEVT_BUTTON, 1065);
    bar->OnAdvance(advanced);
    Settle();
    auto durationRow = [&] {
        for (wxTreeItemId row = grid->GetNext(grid->GetRootItem()); row.IsOk(); row = grid->GetNext(row)) {
            const wxDRMItemData* record = grid->GetRecord(row);
            if (record && record->GetOptionName() == "t")
                return row;
        }
        return wxTreeItemId();
    };
    auto type = [&](const wxString& text) {
        grid->SelectItem(durationRow());
        ASSERT_TRUE(grid->GetTextEditor()->IsShown());
        grid->GetTextEditor()->SetValue(text);
    };

    const struct {
        const char* language;
        const char* custom;
        const char* whole;
    } languages[] = {{"German", "Benutzerdefiniert...", "Ganz"}, {"English", "Custom...", "Full"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        ChooseLanguage(frame, language.language);
        EXPECT_EQ(choice->GetString(choice->GetCount() - 1), language.custom);
        ASSERT_TRUE(durationRow().IsOk());
        EXPECT_EQ(grid->GetItemText(durationRow(), 1), language.whole);
        EXPECT_EQ(profile->GetVal("t"), "Full") << "only the shown word changes";
        grid->SelectItem(durationRow());
        EXPECT_EQ(grid->GetTextEditor()->GetValue(), language.whole) << "the editor holds the shown word";

        const struct {
            wxString typed;
            wxString stored;
            wxString shown;
        } edits[] = {
            {"30", "30", "30"},
            {wxString(language.whole).Lower(), "Full", language.whole},
            {"Full", "Full", language.whole},
            {"00:00:10", "00:00:10", "00:00:10"},
            {language.whole, "Full", language.whole},
        };
        for (const auto& edit : edits) {
            SCOPED_TRACE(edit.typed.ToStdString());
            type(edit.typed);
            EXPECT_EQ(profile->GetVal("t"), edit.stored);
            EXPECT_EQ(grid->GetItemText(durationRow(), 1), edit.shown);
        }

        // The last entry opens the preferences whatever its words; cancelled, nothing changes.
        AnswerDialogs answer(wxID_CANCEL);
        choice->SetSelection(static_cast<int>(choice->GetCount()) - 1);
        wxCommandEvent chosen(wxEVT_COMBOBOX);
        bar->OnCbnSelchangeProfile(chosen);
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(bar->GetCurProfile(), profile);
    }
}

// The list's buttons are as wide as the skin's 65-pixel pictures: every shipped language's
// captions are drawn whole in them, at most one point smaller than the caption font. Each
// command has one name: the button's word is the one its menu item uses, and the trim dialog is
// called as its button.
TEST_F(MessagesTest, EveryLanguagesButtonCaptionsFitAndNameTheirMenuItems)
{
    m_bundle->UseBuiltDefaultSkin();
    CMainFrame* frame = OpenFrame();
    wxClientDC dc(frame);
    const int fullPoints = AButton::CaptionFont().GetPointSize();
    const struct {
        int button;
        unsigned int dialogText;   // 0: language text
        unsigned int languageText;
        int menuItem;              // 0: none
    } captions[] = {
        {ID_BTN_ADD, ID_BTN_ADD, 0, ID_FILE_ADD},
        {ID_BTN_REMOVE, ID_BTN_REMOVE, 0, ID_FILE_REMOVE},
        {ID_BTN_CLEAR, ID_BTN_CLEAR, 0, ID_FILE_CLEAR},
        {ID_BTN_ENCODE, ID_BTN_ENCODE, 0, 0},
        {ID_BTN_ENCODE, 1009, 0, 0},   // the Encode button while it pauses
        {ID_BTN_STOP, ID_BTN_STOP, 0, ID_FILE_STOP},
        {ID_BTN_TRIM, 0, 700, ID_FILE_TRIM},
    };
    for (size_t index = 0; index < g_language.GetLanguageCount(); ++index) {
        const wxString language = g_language.GetLanguageString(index);
        SCOPED_TRACE(language.ToStdString());
        ChooseLanguage(frame, language);
        for (const auto& caption : captions) {
            const wxString text = caption.dialogText ? g_language.GetDialogString(caption.dialogText)
                                                     : g_language.GetString(caption.languageText);
            SCOPED_TRACE(text.ToStdString());
            ASSERT_FALSE(text.empty());
            const int width = List()->GetButton(caption.button)->GetSize().GetWidth();
            EXPECT_EQ(width, 65);
            const wxFont font = AButton::FittedCaptionFont(dc, text, width);
            dc.SetFont(font);
            EXPECT_LE(dc.GetTextExtent(text).GetWidth(), width - 2);
            EXPECT_GE(font.GetPointSize(), fullPoints - 1);
            if (caption.menuItem) {
                const wxString menu = wxMenuItem::GetLabelText(g_language.GetSubMenuItem(MenuLabelNumber(caption.menuItem)));
                EXPECT_TRUE(menu.Lower().Contains(text.Lower())) << "menu item: " << menu;
            }
        }
        EXPECT_EQ(g_language.GetString(721), g_language.GetString(700)) << "the trim dialog's title";
    }
}
