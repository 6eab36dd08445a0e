// The real application window converting generated clips with the real engine under Xvfb:
// two engines at a time, progress, pause and resume seen in /proc, stop keeping what was
// converted, a failing source with its error lines in the log window, and closing with active
// rows.
#include "../mainwindow/MainWindowFixture.h"
#include "engine/MediaProbe.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "convert/profile/CProfileFromFile.h"
#include "convert/probe/AVFileInfo.h"
#include "convert/probe/MediaItemData.h"
#include "convert/runner/ZunRedir.h"
#include "support/ChildCrashesUnhandled.h"
#include "support/TestEnv.h"
#include <wx/timer.h>
#include "convert/jobs/ConversionScheduler.h"
#include "ui/MainWindowIds.h"
#include "ui/CPropfileSet.h"
#include "controls/AButton.h"
#include "support/WxPump.h"
#include "ui/CDndFile.h"
#include "ui/CLogWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/COutputPanel.h"
#include "ui/CStatusBarWnd.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <functional>
#include <string>

namespace {

// Answers every modal dialog (the message boxes) with Yes and counts them.
class YesToEverything : public mwtest::AnswerDialogs {
public:
    YesToEverything() : AnswerDialogs(wxID_YES) {}
};

// The state letter of a process in /proc ('R', 'S', 'T', 'Z', ...); 0 when it does not exist.
char ProcessState(long pid)
{
    if (pid <= 0)
        return 0;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

bool IsEngineAlive(long pid)
{
    const char state = ProcessState(pid);
    if (state == 0 || state == 'Z')
        return false;
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    return text.find("tezo") != std::string::npos;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    return fwtest::PumpUntil(condition, milliseconds);
}

// Language text `id` with its "%s" filled in by `values`, in turn.
wxString Filled(unsigned int id, std::initializer_list<wxString> values)
{
    wxString text = g_language.GetString(id);
    for (const wxString& value : values)
        text.Replace("%s", value, false);
    return text;
}

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The seconds a stopped engine had encoded, once the runner has read all that it wrote: the value
// no longer changes for a good while.
double SettledSecondsEncoded(const ZunRedir& runner)
{
    double last = runner.GetSecondsEncoded();
    auto since = std::chrono::steady_clock::now();
    WaitFor([&] {
        const double now = runner.GetSecondsEncoded();
        if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(300);
    }, 10000);
    return last;
}

// A stopped job's target: there, decoding without errors as a player would, and lasting about as
// long as the time the job converted.
void ExpectPlayableTarget(const wxString& target, const ZunRedir& runner)
{
    SCOPED_TRACE(target.ToStdString());
    wxString lines;
    for (const wxString& line : runner.GetErrorLines())
        lines += line + "\n";
    ASSERT_TRUE(wxFileName::FileExists(target)) << lines;
    const double converted = runner.GetSecondsEncoded();
    const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(target.ToStdString());
    ASSERT_TRUE(decoded.opened);
    EXPECT_TRUE(decoded.errors.empty()) << decoded.errors.front();
    EXPECT_GT(decoded.pictures, 0);
    EXPECT_GT(decoded.soundFrames, 0);
    EXPECT_NEAR(decoded.videoEnd, converted, 0.3);
    EXPECT_NEAR(decoded.audioEnd, converted, 0.5);
}

class EndToEnd : public mwtest::FrameTest {
protected:
    EndToEnd() : FrameTest("e2e-") {}
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_bundle->UseBuiltEngine());
        // Real time ("re"): an engine runs as long as its clip plays, long enough to watch.
        wxFFile profile(m_bundle->Resources() + "/profile/realtime.pf", "w");
        profile.Write("[Main]\nName=MP4 Realtime\nSName=MP4\nFormat=mp4\nExtName=mp4\n"
                      "[Parameter]\nt=0\nss=0\nre=0,,yes\nb=0,,384{384,768}\n");
        profile.Close();
        g_pref.PutString("last_profile", "MP4 Realtime", "Preferences");
        g_pref.PutString("ProgressNum", "2", "Preferences");
        m_frame = mwtest::OpenFrame();
        m_list = m_frame->GetMediaListWnd();
    }


    wxTreeItemId Add(const wxString& path)
    {
        CMediaListCtrl* control = m_list->GetListCtrl();
        EXPECT_EQ(m_list->AddFile(control->GetRootItem(), path), 1) << path;
        return m_list->GetRows().back();
    }
    MediaItemData& Data(const wxTreeItemId& row) { return *m_list->GetMediaItemData(row); }
    int CountInState(int state)
    {
        int count = 0;
        for (const wxTreeItemId& row : m_list->GetRows())
            count += Data(row).m_nState == state;
        return count;
    }
    void Encode()
    {
        wxCommandEvent click(wxEVT_BUTTON, 1034);
        m_list->OnBnClickedEncode(click);
    }
    // Converts the row completely (the list must have nothing else to do) and returns its output.
    wxString ConvertFully(const wxTreeItemId& row)
    {
        YesToEverything yes;   // "convert again?" for a finished row
        Encode();
        EXPECT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 60000));
        EXPECT_EQ(Data(row).m_nState, MEDIA_FINISHED);
        return Data(row).m_strTargetPath;
    }
    // Encodes the row again and waits until its engine has converted more than `seconds`.
    void StartAgainAndWait(const wxTreeItemId& row, double seconds)
    {
        {
            YesToEverything yes;
            Encode();
        }
        ASSERT_TRUE(WaitFor([&] {
            return Data(row).m_nState == MEDIA_CONVERTING && Data(row).m_pRedir &&
                   Data(row).m_pRedir->GetPid() > 0 && Data(row).m_pRedir->GetSecondsEncoded() > seconds;
        }, 30000));
    }
    // Chooses a language from the Settings menu by its file name ("German").
    void ChooseLanguage(const wxString& language)
    {
        for (size_t index = 0; index < g_language.GetLanguageCount(); ++index) {
            if (g_language.GetLanguageString(index) == language) {
                wxCommandEvent choose(wxEVT_MENU, ID_LANGUAGE_FIRST + static_cast<int>(index));
                m_frame->ProcessWindowEvent(choose);
            }
        }
        ASSERT_EQ(g_language.GetLanguage(), language);
    }
    bool BrowseEnabled() const
    {
        wxUpdateUIEvent event(ID_OUTPUT_BROWSE);
        event.SetEventObject(m_frame->GetOutputPanel());
        m_frame->GetOutputPanel()->ProcessWindowEvent(event);
        return event.GetEnabled();
    }
    wxString EncodeButtonCaption() const
    {
        auto* button = dynamic_cast<AButton*>(m_list->FindWindow(ID_BTN_ENCODE));
        return button ? button->m_caption : wxString("<no Encode button>");
    }

    CMainFrame* m_frame = nullptr;
    CMediaListWnd* m_list = nullptr;
};

TEST_F(EndToEnd, ThreeClipsTwoEnginesAtATime)
{
    std::vector<wxTreeItemId> rows;
    for (const char* name : {"one.mp4", "two.mp4", "three.mp4"})
        rows.push_back(Add(m_bundle->MakeClip(name, 3)));
    Encode();

    int mostConverting = 0;
    bool thirdStartedBeforeAnEnd = false;
    int risingPercent = 0, lastPercent = -1;
    const bool done = WaitFor([&] {
        const int converting = CountInState(MEDIA_CONVERTING);
        mostConverting = std::max(mostConverting, converting);
        const int ended = CountInState(MEDIA_FINISHED) + CountInState(MEDIA_FAILED);
        if (Data(rows[2]).m_nState == MEDIA_CONVERTING && ended == 0)
            thirdStartedBeforeAnEnd = true;
        const int percent = Data(rows[0]).m_nPercent;
        if (percent > lastPercent && lastPercent >= 0)
            ++risingPercent;
        lastPercent = percent;
        return !m_list->IsEncoding(true);
    }, 60000);
    ASSERT_TRUE(done);
    EXPECT_EQ(mostConverting, 2);
    EXPECT_FALSE(thirdStartedBeforeAnEnd);
    EXPECT_GE(risingPercent, 2) << "the percentage rises while the engine runs";
    for (const wxTreeItemId& row : rows) {
        const MediaItemData& data = Data(row);
        EXPECT_EQ(data.m_nState, MEDIA_FINISHED) << data.m_strSrcPath;
        EXPECT_EQ(m_list->GetListCtrl()->GetItemText(row, 4), g_language.GetString(122));
        EXPECT_TRUE(data.m_strTargetPath.StartsWith(m_bundle->OutputDir() + "/"));
        _ZunFileInfo probe;
        ASSERT_TRUE(GetAVFileInfo(data.m_strTargetPath, probe)) << data.m_strTargetPath;
        EXPECT_EQ(probe.GetWholeSeconds(), 3);
        EXPECT_EQ(probe.videoStreams.size(), 1u);
        EXPECT_EQ(probe.audioStreams.size(), 1u);
    }
    EXPECT_TRUE(wxFileName::FileExists(m_bundle->OutputDir() + "/one.mp4"));
}

TEST_F(EndToEnd, PauseResumeAndStopTheEngines)
{
    const wxTreeItemId a = Add(m_bundle->MakeClip("long-a.mp4", 12));
    const wxTreeItemId b = Add(m_bundle->MakeClip("long-b.mp4", 12));
    Encode();
    ASSERT_TRUE(WaitFor([&] {
        return Data(a).m_pRedir && Data(b).m_pRedir && Data(a).m_pRedir->GetPid() > 0 &&
               Data(b).m_pRedir->GetPid() > 0 && Data(a).m_nState == MEDIA_CONVERTING &&
               Data(b).m_nState == MEDIA_CONVERTING;
    }, 10000));
    const long pidA = Data(a).m_pRedir->GetPid(), pidB = Data(b).m_pRedir->GetPid();
    ASSERT_TRUE(WaitFor([&] {
        return Data(a).m_pRedir->GetSecondsEncoded() > 0 && Data(b).m_pRedir->GetSecondsEncoded() > 0;
    }, 20000)) << "the engines report no progress";

    Encode();   // pause
    EXPECT_EQ(Data(a).m_nState, MEDIA_PAUSED);
    EXPECT_EQ(Data(b).m_nState, MEDIA_PAUSED);
    EXPECT_TRUE(WaitFor([&] { return ProcessState(pidA) == 'T' && ProcessState(pidB) == 'T'; }, 5000));
    // Lines the engine wrote before it stopped may still be on their way to the runner's reader.
    const double pausedAt = SettledSecondsEncoded(*Data(a).m_pRedir);
    fwtest::PumpEvents(800);   // a while, for a paused engine to show that it encodes nothing
    EXPECT_EQ(Data(a).m_pRedir->GetSecondsEncoded(), pausedAt) << "a paused engine encodes nothing";

    Encode();   // resume
    EXPECT_TRUE(WaitFor([&] { return Data(a).m_nState == MEDIA_CONVERTING; }, 5000));
    EXPECT_NE(ProcessState(pidA), 'T');
    EXPECT_TRUE(WaitFor([&] { return Data(a).m_pRedir->GetSecondsEncoded() > pausedAt; }, 10000))
        << "a resumed engine goes on encoding";

    YesToEverything yes;
    EXPECT_TRUE(m_list->StopEncoding());
    EXPECT_EQ(yes.asked, 1) << "Stop asks while engines run";
    EXPECT_EQ(Data(a).m_nState, MEDIA_STOPPED);
    EXPECT_EQ(Data(b).m_nState, MEDIA_STOPPED);
    EXPECT_TRUE(WaitFor([&] { return !IsEngineAlive(pidA) && !IsEngineAlive(pidB); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return !m_frame->GetGauge()->IsShown(); }, 5000));
}

// Stop keeps what was converted: a running and a paused job of a long source each leave a
// target that plays and lasts about as long as the time converted.
TEST_F(EndToEnd, StoppedJobsKeepWhatWasConverted)
{
    const wxTreeItemId a = Add(m_bundle->MakeClip("stop-a.mp4", 30));
    const wxTreeItemId b = Add(m_bundle->MakeClip("stop-b.mp4", 30));
    Encode();
    ASSERT_TRUE(WaitFor([&] {
        return Data(a).m_pRedir && Data(b).m_pRedir && Data(a).m_nState == MEDIA_CONVERTING &&
               Data(b).m_nState == MEDIA_CONVERTING && Data(a).m_pRedir->GetSecondsEncoded() > 2 &&
               Data(b).m_pRedir->GetSecondsEncoded() > 2;
    }, 20000));
    const long pidB = Data(b).m_pRedir->GetPid();
    m_list->GetListCtrl()->SelectItem(b);
    wxCommandEvent pause(wxEVT_MENU, ID_FILE_PAUSE_SELECTED);
    m_list->OnFilePauseSelected(pause);
    ASSERT_EQ(Data(b).m_nState, MEDIA_PAUSED);
    ASSERT_EQ(Data(a).m_nState, MEDIA_CONVERTING);
    EXPECT_TRUE(WaitFor([&] { return ProcessState(pidB) == 'T'; }, 5000));
    fwtest::PumpEvents(500);   // paused a while before the stop

    YesToEverything yes;
    EXPECT_TRUE(m_list->StopEncoding());
    EXPECT_EQ(Data(a).m_nState, MEDIA_STOPPED);
    EXPECT_EQ(Data(b).m_nState, MEDIA_STOPPED);
    EXPECT_EQ(m_list->GetListCtrl()->GetItemText(a, 4), g_language.GetString(124));
    ASSERT_TRUE(WaitFor([&] {
        return !Data(a).m_pRedir->IsEngineAlive() && !Data(b).m_pRedir->IsEngineAlive();
    }, 20000));
    for (const wxTreeItemId& row : {a, b}) {
        EXPECT_EQ(Data(row).m_nState, MEDIA_STOPPED);
        ExpectPlayableTarget(Data(row).m_strTargetPath, *Data(row).m_pRedir);
    }
    EXPECT_LT(Data(a).m_pRedir->GetSecondsEncoded(), 25) << "stopped well before the end";
}

// A PSP job stopped while it converts keeps its thumbnail (made before the job started) beside
// the target it keeps, as the device needs them.
TEST_F(EndToEnd, StoppedPspJobKeepsItsThumbnailAndTarget)
{
    const wxTreeItemId row = Add(m_bundle->MakeClip("psp-long.mp4", 30));
    const wxString file = m_bundle->Resources() + "/profile/psp-realtime.pf";
    wxFFile profileFile(file, "w");
    profileFile.Write("[Main]\nName=PSP Realtime\nSName=PSP\nFormat=psp\nExtName=mp4\n"
                      "[Parameter]\nt=0\nss=0\nre=0,,yes\nvcodec=0,,mpeg4\ns=0,,320x240\nacodec=0,,aac\n"
                      "ar=0,,24000\nac=0,,2 (Stereo)\n");
    profileFile.Close();
    CProfileFromFile psp(file);
    CProfile* copy = psp.Clone();
    copy->SetOutputBaseName("psp-long");
    Data(row).SetProfile(copy);
    Encode();
    ASSERT_TRUE(WaitFor([&] {
        return Data(row).m_nState == MEDIA_CONVERTING && Data(row).m_pRedir &&
               Data(row).m_pRedir->GetSecondsEncoded() > 1.5;
    }, 30000));
    YesToEverything yes;
    EXPECT_TRUE(m_list->StopEncoding());
    EXPECT_EQ(Data(row).m_nState, MEDIA_STOPPED);
    ASSERT_TRUE(WaitFor([&] { return !Data(row).m_pRedir->IsEngineAlive(); }, 20000));
    ExpectPlayableTarget(m_bundle->OutputDir() + "/psp-long.mp4", *Data(row).m_pRedir);
    const wxString thumbnail = m_bundle->OutputDir() + "/psp-long.THM";
    ASSERT_TRUE(wxFileName::FileExists(thumbnail));
    wxFFile picture(thumbnail, "rb");
    unsigned char magic[2] = {0, 0};
    picture.Read(magic, 2);
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8) << "a JPEG picture";
}

TEST_F(EndToEnd, FailingSourceShowsItsErrorsWhenSelected)
{
    const wxString clip = m_bundle->MakeClip("broken.mp4", 2);
    const wxTreeItemId row = Add(clip);
    ASSERT_EQ(Data(row).m_nState, MEDIA_IDLE);
    // The file goes bad after it was added: the engine cannot read it.
    wxFFile(clip, "w").Write("no longer a media file\n");
    Encode();
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 20000));
    EXPECT_EQ(Data(row).m_nState, MEDIA_FAILED);
    EXPECT_EQ(m_list->GetListCtrl()->GetItemText(row, 4), g_language.GetString(123));
    EXPECT_FALSE(wxFileName::FileExists(Data(row).m_strTargetPath));

    m_list->GetListCtrl()->SelectItem(row);
    m_list->MediaListItemChangedHandler(row);
    const wxString log = m_frame->GetLogWnd()->GetBufferText();
    EXPECT_FALSE(log.empty());
    const wxArrayString errors = Data(row).m_pRedir->GetErrorLines();
    ASSERT_FALSE(errors.empty());
    wxString last = errors.Last();
    if (!last.StartsWith("|Error>>> ", &last))
        last.StartsWith("|Warning>>> ", &last);
    EXPECT_NE(log.Find(last), wxNOT_FOUND) << "the engine's last error line: " << last << "\nlog: " << log;
    EXPECT_FALSE(Data(row).m_pRedir->GetErrorLines().empty());
    // The status panel says that the row failed, and why, as it says that others finished.
    EXPECT_TRUE(WaitFor([&] { return m_frame->GetStatusWnd()->GetText() == Filled(1010, {last}); }, 5000))
        << m_frame->GetStatusWnd()->GetText();
}

// An engine that a signal ends (here a crash, SIGSEGV, sent while it converts): the row fails,
// and the status panel and the log window say that the converter stopped unexpectedly, with the
// signal, in the language chosen; they follow a change of language.
TEST_F(EndToEnd, AConverterEndedByASignalSaysSoInTheChosenLanguage)
{
    const rlimit noCore {0, 0};   // no core file of the crashed engine
    setrlimit(RLIMIT_CORE, &noCore);
    const fwtest::ChildCrashesUnhandled crashesAsInARelease;
    const wxTreeItemId row = Add(m_bundle->MakeClip("crash.mp4", 8));
    m_list->GetListCtrl()->SelectItem(row);
    m_list->MediaListItemChangedHandler(row);
    Encode();
    ASSERT_TRUE(WaitFor([&] {
        return Data(row).m_nState == MEDIA_CONVERTING && Data(row).m_pRedir &&
               Data(row).m_pRedir->GetPid() > 0 && Data(row).m_pRedir->GetSecondsEncoded() > 0.5;
    }, 20000));
    ASSERT_EQ(kill(static_cast<pid_t>(Data(row).m_pRedir->GetPid()), SIGSEGV), 0);
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 20000));
    EXPECT_EQ(Data(row).m_nState, MEDIA_FAILED);

    std::vector<wxString> english;
    for (const char* language : {"English", "German", "English"}) {
        SCOPED_TRACE(language);
        ChooseLanguage(language);
        m_list->GetListCtrl()->SelectItem(row);
        m_list->MediaListItemChangedHandler(row);
        // Without a message from the engine: the texts without the last message.
        const wxString status = Filled(1013, {"SIGSEGV"});
        const wxString logLine = Filled(1015, {"SIGSEGV"});
        EXPECT_TRUE(WaitFor([&] { return m_frame->GetStatusWnd()->GetText() == status; }, 5000))
            << m_frame->GetStatusWnd()->GetText();
        const wxString log = m_frame->GetLogWnd()->GetBufferText();
        EXPECT_TRUE(log.EndsWith("  " + logLine + "\n")) << log;
        if (wxString(language) == "German")
            EXPECT_NE(status, english.front()) << "the texts are in the language chosen";
        else
            english = {status, logLine};
    }
}

// The user selects a row, then presses Encode: the log window and the status panel follow that
// row's job without the row being selected again.
TEST_F(EndToEnd, ARowSelectedBeforeItsJobStartsShowsThatJob)
{
    const wxString clip = m_bundle->MakeClip("chosen.mp4", 2);
    const wxTreeItemId row = Add(clip);
    m_list->GetListCtrl()->SelectItem(row);
    m_list->MediaListItemChangedHandler(row);
    wxFFile(clip, "w").Write("no longer a media file\n");
    Encode();
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 20000));
    ASSERT_EQ(Data(row).m_nState, MEDIA_FAILED);
    ASSERT_TRUE(m_list->GetListCtrl()->IsSelected(row));

    EXPECT_EQ(Data(row).m_pRedir->GetLogWnd(), static_cast<fw::LogSink*>(m_frame->GetLogWnd()));
    EXPECT_EQ(Data(row).m_pRedir->GetStatusWnd(),
              static_cast<fw::StatusSink*>(m_frame->GetStatusWnd()));
    const wxArrayString errors = Data(row).m_pRedir->GetErrorLines();
    ASSERT_FALSE(errors.empty());
    wxString last = errors.Last();
    if (!last.StartsWith("|Error>>> ", &last))
        last.StartsWith("|Warning>>> ", &last);
    const wxString log = m_frame->GetLogWnd()->GetBufferText();
    EXPECT_NE(log.Find(last), wxNOT_FOUND) << "the engine's last error line: " << last << "\nlog: " << log;
}

// Keeps the messages logged while it is the active log target.
class LogCapture : public wxLog {
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        messages.push_back(message);
    }

private:
    wxLog* m_previous;
};

// A start logs the engine's command line once, whole: executable, source and target.
TEST_F(EndToEnd, TheCommandLineIsLoggedOnce)
{
    const wxString clip = m_bundle->MakeClip("logged.mp4", 1);
    const wxTreeItemId row = Add(clip);
    LogCapture log;
    Encode();
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 60000));
    ASSERT_EQ(Data(row).m_nState, MEDIA_FINISHED);
    std::vector<wxString> commands;
    for (const wxString& message : log.messages) {
        if (message.Contains(clip))
            commands.push_back(message);
    }
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_NE(commands[0].Find("/tezo "), wxNOT_FOUND) << commands[0];
    EXPECT_NE(commands[0].Find(Data(row).m_strTargetPath), wxNOT_FOUND) << commands[0];
}

TEST_F(EndToEnd, VanishedSourceFailsWithALogLine)
{
    const wxString clip = m_bundle->MakeClip("gone.mp4", 2);
    const wxTreeItemId row = Add(clip);
    ASSERT_TRUE(wxRemoveFile(clip));
    Encode();
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 5000));
    EXPECT_EQ(Data(row).m_nState, MEDIA_FAILED);
    m_list->GetListCtrl()->SelectItem(row);
    m_list->MediaListItemChangedHandler(row);
    EXPECT_NE(m_frame->GetLogWnd()->GetBufferText().Find("gone.mp4"), wxNOT_FOUND);
    // The conversions are over: the Encode button and the side bar leave their converting form.
    EXPECT_TRUE(WaitFor([&] { return !m_frame->GetPropfileSet()->IsLocked(); }, 2000));
    EXPECT_EQ(EncodeButtonCaption(), g_language.GetDialogString(ID_BTN_ENCODE));
}

// With two jobs running, a Ctrl-click on the second row makes the log window and the status
// panel show the second job, and the ticks that follow keep it so.
TEST_F(EndToEnd, TheLogFollowsTheRowTheSelectionHandlingChose)
{
    const wxTreeItemId a = Add(m_bundle->MakeClip("follow-a.mp4", 8));
    const wxTreeItemId b = Add(m_bundle->MakeClip("follow-b.mp4", 8));
    Encode();
    ASSERT_TRUE(WaitFor([&] {
        return Data(a).m_nState == MEDIA_CONVERTING && Data(b).m_nState == MEDIA_CONVERTING;
    }, 10000));
    CMediaListCtrl* control = m_list->GetListCtrl();
    control->SelectItem(a);                          // a click on the first row
    m_list->MediaListItemChangedHandler(a);
    control->SelectItem(b, wxTreeItemId(), false);   // a Ctrl-click on the second
    m_list->MediaListItemChangedHandler(b);
    wxTimer timer;
    wxTimerEvent tick(timer);
    for (int ticks = 0; ticks < 3; ++ticks)          // a few ticks
        m_list->OnTimer(tick);
    mwtest::Settle();
    EXPECT_EQ(Data(b).m_pRedir->GetLogWnd(), static_cast<fw::LogSink*>(m_frame->GetLogWnd()));
    EXPECT_EQ(Data(b).m_pRedir->GetStatusWnd(), static_cast<fw::StatusSink*>(m_frame->GetStatusWnd()));
    EXPECT_EQ(Data(a).m_pRedir->GetLogWnd(), nullptr);
    YesToEverything yes;
    m_list->StopEncoding();
}

// A Remove click that waits in the queue while a tick starts the row's engine is refused when it
// runs: no engine is left without its row.
TEST_F(EndToEnd, AQueuedClickRechecksItsRuleWhenItRuns)
{
    const wxTreeItemId row = Add(m_bundle->MakeClip("race.mp4", 8));
    m_list->GetListCtrl()->SelectItem(row);
    Encode();
    ASSERT_EQ(Data(row).m_nState, MEDIA_QUEUED);
    ASSERT_TRUE(m_list->CanRemove()) << "queued rows may be removed";
    m_list->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, ID_BTN_REMOVE));
    wxTimer timer;
    wxTimerEvent tick(timer);
    m_list->OnTimer(tick);                           // the tick comes first and starts the row
    ASSERT_EQ(Data(row).m_nState, MEDIA_CONVERTING);
    mwtest::Settle();                                // now the click
    ASSERT_EQ(m_list->GetRows().size(), 1u) << "a converting row is never removed";
    EXPECT_EQ(m_list->GetScheduler().GetRunningJobs(), 1);
    YesToEverything yes;
    m_list->StopEncoding();
}

TEST_F(EndToEnd, ClosingWithActiveRowsAsksAndKeepsWhatWasConverted)
{
    const wxTreeItemId a = Add(m_bundle->MakeClip("close-a.mp4", 20));
    const wxTreeItemId b = Add(m_bundle->MakeClip("close-b.mp4", 20));
    Add(m_bundle->MakeClip("close-c.mp4", 20));
    Encode();
    ASSERT_TRUE(WaitFor([&] {
        return Data(a).m_pRedir && Data(b).m_pRedir && Data(a).m_pRedir->GetPid() > 0 &&
               Data(b).m_pRedir->GetPid() > 0;
    }, 10000));
    const long pidA = Data(a).m_pRedir->GetPid(), pidB = Data(b).m_pRedir->GetPid();
    ASSERT_TRUE(WaitFor([&] {
        return Data(a).m_pRedir->GetSecondsEncoded() > 1 && Data(b).m_pRedir->GetSecondsEncoded() > 1;
    }, 20000));
    Encode();   // paused engines as well
    Encode();
    ASSERT_TRUE(IsEngineAlive(pidA));
    const wxString targetA = Data(a).m_strTargetPath, targetB = Data(b).m_strTargetPath;

    YesToEverything yes;
    m_frame->Close();
    EXPECT_FALSE(m_frame->IsShown()) << "the window goes at once, whatever the engines still do";
    mwtest::Settle();
    m_frame = nullptr;
    EXPECT_EQ(yes.asked, 1);
    EXPECT_TRUE(WaitFor([&] { return !IsEngineAlive(pidA) && !IsEngineAlive(pidB); }, 10000));
    // Each engine finished its target with what it had converted.
    for (const wxString& target : {targetA, targetB}) {
        ASSERT_TRUE(wxFileName::FileExists(target)) << target;
        const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(target.ToStdString());
        EXPECT_TRUE(decoded.errors.empty()) << target << ": " << decoded.errors.front();
        EXPECT_GT(decoded.videoEnd, 0.9) << target;
        EXPECT_LT(decoded.videoEnd, 19) << target;
    }
}

// With overwrite on, a stopped conversion never replaces the earlier file of its name: its part
// takes the next free numbered name, which the row and its status line name, and the earlier file
// stays as it was. Only a conversion that finishes replaces it.
TEST_F(EndToEnd, WithOverwriteOnOnlyAFinishedConversionReplacesTheEarlierFile)
{
    m_list->m_bOverwrite = true;
    const wxTreeItemId row = Add(m_bundle->MakeClip("again.mp4", 4));
    const wxString earlier = ConvertFully(row);
    ASSERT_EQ(earlier, m_bundle->OutputDir() + "/again.mp4");
    const std::string earlierBytes = ReadBytes(earlier);
    ASSERT_FALSE(earlierBytes.empty());

    StartAgainAndWait(row, 1);
    m_list->GetListCtrl()->SelectItem(row);
    m_list->MediaListItemChangedHandler(row);
    {
        YesToEverything yes;
        EXPECT_TRUE(m_list->StopEncoding());
    }
    ASSERT_EQ(Data(row).m_nState, MEDIA_STOPPED);
    ZunRedir& stopped = *Data(row).m_pRedir;
    ASSERT_TRUE(WaitFor([&] { return !stopped.IsEngineAlive(); }, 20000));
    const wxString part = m_bundle->OutputDir() + "/again-1.mp4";
    EXPECT_EQ(Data(row).m_strTargetPath, part);
    ExpectPlayableTarget(part, stopped);
    EXPECT_TRUE(ReadBytes(earlier) == earlierBytes) << "the earlier file stays as it was";
    EXPECT_TRUE(WaitFor([&] { return stopped.GetLastStatusLine().Contains("again-1.mp4"); }, 5000))
        << stopped.GetLastStatusLine();
    m_list->MediaListItemChangedHandler(row);   // selecting the row shows its status line
    EXPECT_NE(m_frame->GetStatusWnd()->GetText().Find("again-1.mp4"), wxNOT_FOUND);

    // A finished conversion (of two seconds this time) replaces the earlier file.
    Data(row).m_pProfile->SetVal("t", "2");
    EXPECT_EQ(ConvertFully(row), earlier);
    const fwtest::DecodedMedia replaced = fwtest::DecodeMedia(earlier.utf8_string());
    EXPECT_NEAR(replaced.videoEnd, 2, 0.3);
    EXPECT_FALSE(wxFileName::FileExists(m_bundle->OutputDir() + "/again-2.mp4"));
    EXPECT_TRUE(wxFileName::FileExists(part)) << "the stopped part is left alone";
    EXPECT_EQ(Data(row).m_pRedir->GetLastStatusLine(), "done: " + earlier);
}

// Quitting while the only job is paused asks first (No leaves the job paused); Yes ends the job
// as Stop does: with overwrite on, its part takes a numbered name and the complete earlier file
// of its name stays as it was.
TEST_F(EndToEnd, QuittingWhileAJobIsPausedAsksAndKeepsTheEarlierFile)
{
    m_list->m_bOverwrite = true;
    const wxTreeItemId row = Add(m_bundle->MakeClip("quit.mp4", 4));
    const wxString earlier = ConvertFully(row);
    const std::string earlierBytes = ReadBytes(earlier);
    ASSERT_FALSE(earlierBytes.empty());
    StartAgainAndWait(row, 1);
    const long pid = Data(row).m_pRedir->GetPid();
    Encode();   // pause
    ASSERT_EQ(Data(row).m_nState, MEDIA_PAUSED);
    ASSERT_TRUE(WaitFor([&] { return ProcessState(pid) == 'T'; }, 5000));
    const wxString part = Data(row).m_strTargetPath;
    EXPECT_EQ(part, m_bundle->OutputDir() + "/quit-1.mp4");
    {
        mwtest::AnswerDialogs no(wxID_NO);
        wxCommandEvent quit(wxEVT_MENU, ID_FILE_EXIT);   // Ctrl+Q
        m_frame->ProcessWindowEvent(quit);
        mwtest::Settle(50);
        EXPECT_EQ(no.asked, 1) << "a paused job makes quitting ask";
        ASSERT_EQ(g_pMainFrm, m_frame);
        EXPECT_EQ(ProcessState(pid), 'T') << "No leaves the job paused";
    }
    YesToEverything yes;
    m_frame->Close();   // the close box
    mwtest::Settle(100);
    m_frame = nullptr;
    EXPECT_EQ(yes.asked, 1);
    ASSERT_TRUE(WaitFor([&] { return !IsEngineAlive(pid); }, 20000));
    EXPECT_TRUE(ReadBytes(earlier) == earlierBytes) << "the earlier file stays as it was";
    ASSERT_TRUE(wxFileName::FileExists(part));
    const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(part.utf8_string());
    EXPECT_TRUE(decoded.errors.empty()) << decoded.errors.front();
    EXPECT_GT(decoded.videoEnd, 0.9);
    EXPECT_LT(decoded.videoEnd, 3.9);
}

// A paused job keeps the side bar and the output folder locked (it resumes with its profile,
// into its folder) and files cannot be added by dropping them while a job runs or is paused; once
// the job has stopped, all of them are free again. The Encode button offers to resume.
TEST_F(EndToEnd, PausedJobsKeepTheSideBarLockedAndDropsFollowTheAddRule)
{
    const wxString late = m_bundle->MakeClip("late.mp4", 1);
    const wxTreeItemId row = Add(m_bundle->MakeClip("lock.mp4", 20));
    CPropfileSet* bar = m_frame->GetPropfileSet();
    CDndFile target(m_list);
    wxArrayString dropped;
    dropped.push_back(late);
    auto dropIsRefused = [&] {
        const size_t before = m_list->GetRows().size();
        target.OnDropFiles(0, 0, dropped);
        mwtest::WaitForAdds(m_list);
        return m_list->GetRows().size() == before &&
               m_frame->GetStatusWnd()->GetText() == g_language.GetString(826);
    };
    Encode();
    ASSERT_TRUE(WaitFor([&] {
        return Data(row).m_nState == MEDIA_CONVERTING && Data(row).m_pRedir && Data(row).m_pRedir->GetPid() > 0;
    }, 10000));
    EXPECT_TRUE(dropIsRefused()) << "while the job converts";

    Encode();   // pause
    ASSERT_EQ(Data(row).m_nState, MEDIA_PAUSED);
    mwtest::Settle(100);   // the state notice reaches the side bar
    EXPECT_TRUE(bar->IsLocked());
    EXPECT_FALSE(bar->GetProfileChoice()->IsEnabled());
    EXPECT_FALSE(BrowseEnabled());
    EXPECT_EQ(EncodeButtonCaption(), g_language.GetDialogString(ID_BTN_ENCODE)) << "Encode resumes";
    EXPECT_TRUE(dropIsRefused()) << "while the job is paused";
    m_list->GetListCtrl()->SelectItem(row);
    m_list->MediaListItemChangedHandler(row);
    EXPECT_TRUE(bar->IsLocked()) << "selecting the paused row leaves the side bar locked";

    {
        mwtest::AnswerDialogs answers(wxID_YES);
        EXPECT_TRUE(m_list->StopEncoding());
        EXPECT_EQ(answers.asked, 0) << "only paused rows: no question";
    }
    EXPECT_TRUE(WaitFor([&] { return !bar->IsLocked(); }, 5000));
    EXPECT_TRUE(bar->GetProfileChoice()->IsEnabled());
    EXPECT_TRUE(BrowseEnabled());
    target.OnDropFiles(0, 0, dropped);
    mwtest::WaitForAdds(m_list);
    EXPECT_EQ(m_list->GetRows().size(), 2u);
}

TEST_F(EndToEnd, PspJobWritesItsThumbnailFirst)
{
    const wxTreeItemId row = Add(m_bundle->MakeClip("psp-clip.mp4", 5));
    CProfileFromFile psp(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/psp.pf"));
    ASSERT_FALSE(psp.GetProfileName(true).empty());
    CProfile* copy = psp.Clone();
    copy->SetOutputBaseName("psp-clip");
    Data(row).SetProfile(copy);
    Encode();
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 30000));
    EXPECT_EQ(Data(row).m_nState, MEDIA_FINISHED);
    const wxString target = m_bundle->OutputDir() + "/psp-clip.mp4";
    EXPECT_EQ(Data(row).m_strTargetPath, target);
    _ZunFileInfo probe;
    ASSERT_TRUE(GetAVFileInfo(target, probe));
    ASSERT_EQ(probe.videoStreams.size(), 1u);
    EXPECT_EQ(probe.videoStreams[0].width, 320);
    const wxString thumbnail = m_bundle->OutputDir() + "/psp-clip.THM";
    ASSERT_TRUE(wxFileName::FileExists(thumbnail));
    wxFFile picture(thumbnail, "rb");
    unsigned char magic[2] = {0, 0};
    picture.Read(magic, 2);
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8) << "a JPEG picture";
}

// A row converted with a shipped profile whose output is named `base`.
void UseShippedProfile(MediaItemData& data, const std::string& profile, const wxString& base)
{
    CProfileFromFile shipped(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/" + profile + ".pf"));
    CProfile* copy = shipped.Clone();
    copy->SetOutputBaseName(base);
    data.SetProfile(copy);
}

// A.mp4 and A.avi lie in the output folder, overwrite is on and one file is
// converted at a time, A.mp4 into an AVI and A.avi into an MP4. Neither output replaces the other
// row's source: both sources stay as they were, each output is numbered beside them and lasts as
// long as its own source, and each row and its status line name it.
TEST_F(EndToEnd, WithOverwriteOnNoRowReplacesAnotherRowsSource)
{
    m_list->m_bOverwrite = true;
    m_list->SetMaxProgressNum(1);
    const wxString out = m_bundle->OutputDir();
    const std::string av = "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine ";
    const wxString mp4 = wxString::FromUTF8(fwtest::MakeMedia(out.utf8_string(), "A.mp4", av + "-t 2 -c:v mpeg4 -c:a aac"));
    const wxString avi = wxString::FromUTF8(fwtest::MakeMedia(out.utf8_string(), "A.avi", av + "-t 4 -c:v mpeg4 -c:a mp2"));
    const std::string mp4Bytes = ReadBytes(mp4), aviBytes = ReadBytes(avi);
    const wxTreeItemId a = Add(mp4);
    const wxTreeItemId b = Add(avi);
    UseShippedProfile(Data(a), "avi", "A");
    UseShippedProfile(Data(b), "mp4", "A");
    Encode();
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 60000));
    ASSERT_EQ(Data(a).m_nState, MEDIA_FINISHED);
    ASSERT_EQ(Data(b).m_nState, MEDIA_FINISHED);
    EXPECT_TRUE(ReadBytes(mp4) == mp4Bytes) << "A.mp4 was replaced";
    EXPECT_TRUE(ReadBytes(avi) == aviBytes) << "A.avi was replaced";
    const struct {
        wxTreeItemId row;
        wxString target;
        double seconds;
    } expected[] = {{a, out + "/A-1.avi", 2}, {b, out + "/A-1.mp4", 4}};
    for (const auto& e : expected) {
        EXPECT_EQ(Data(e.row).m_strTargetPath.utf8_string(), e.target.utf8_string());
        EXPECT_EQ(Data(e.row).m_pRedir->GetLastStatusLine().utf8_string(), "done: " + e.target.utf8_string());
        const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(e.target.utf8_string());
        EXPECT_NEAR(decoded.videoEnd, e.seconds, 0.3) << e.target;
    }
}

// Three sources of one name from three folders and one of another name, overwrite on. Converted
// one after the other, then all again four at a time: no row's output replaces another's, so each
// row names a file of its own that lasts as long as its source, and the status line of the row
// selected names that file.
TEST_F(EndToEnd, WithOverwriteOnRowsSharingANameKeepEveryOutput)
{
    m_list->m_bOverwrite = true;
    m_list->SetMaxProgressNum(4);
    const std::string root = m_bundle->Root().utf8_string();
    const std::string av = "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine -c:v mpeg4 -c:a aac -t ";
    std::vector<std::pair<wxTreeItemId, int>> rows;   // the row and its source's seconds
    const struct {
        const char* folder;
        const char* name;
        int seconds;
    } sources[] = {{"disc1", "same.mp4", 1}, {"disc2", "same.mp4", 2}, {"disc3", "same.mp4", 3}, {"disc1", "other.mp4", 2}};
    for (const auto& source : sources) {
        const std::string folder = root + "/" + source.folder;
        wxFileName::Mkdir(wxString::FromUTF8(folder), 0755, wxPATH_MKDIR_FULL);
        const wxTreeItemId row = Add(wxString::FromUTF8(fwtest::MakeMedia(folder, source.name, av + std::to_string(source.seconds))));
        UseShippedProfile(Data(row), "mp4", wxFileName(source.name).GetName());
        rows.emplace_back(row, source.seconds);
    }
    auto expectEachRowItsOwnOutput = [&] {
        std::vector<wxString> targets;
        for (const auto& [row, seconds] : rows) {
            SCOPED_TRACE(Data(row).m_strSrcPath.utf8_string());
            ASSERT_EQ(Data(row).m_nState, MEDIA_FINISHED);
            const wxString target = Data(row).m_strTargetPath;
            EXPECT_EQ(std::count(targets.begin(), targets.end(), target), 0) << "two rows name " << target.utf8_string();
            targets.push_back(target);
            const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(target.utf8_string());
            EXPECT_NEAR(decoded.videoEnd, seconds, 0.3) << target;
            m_list->GetListCtrl()->SelectItem(row);
            m_list->MediaListItemChangedHandler(row);
            EXPECT_NE(m_frame->GetStatusWnd()->GetText().Find(wxFileName(target).GetFullName()), wxNOT_FOUND)
                << target << ": " << m_frame->GetStatusWnd()->GetText();
        }
    };
    for (const auto& entry : rows) {
        m_list->GetListCtrl()->SelectItem(entry.first);
        wxCommandEvent encode(wxEVT_MENU, ID_FILE_ENCODE_SELECTED);
        m_list->OnFileEncodeSelected(encode);
        ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 30000));
    }
    {
        SCOPED_TRACE("one after the other");
        expectEachRowItsOwnOutput();
    }
    YesToEverything yes;   // "convert the finished rows again?"
    Encode();
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 60000));
    SCOPED_TRACE("all again, four at a time");
    expectEachRowItsOwnOutput();
}

} // namespace

// Clips shorter than a second and a raw MPEG-1 stream whose header states a fraction of its
// length are usable rows that convert like any other.
TEST_F(EndToEnd, ShortAndMisstatedLengthSourcesConvert)
{
    const std::string dir = m_bundle->Root().utf8_string();
    const std::vector<std::string> names = {
        fwtest::MakeMedia(dir, "tick.mp4", "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine -t 0.3 -c:v mpeg4 -c:a aac"),
        fwtest::MakeMedia(dir, "blip.wav", "-f lavfi -i sine=frequency=880 -t 0.8"),
        fwtest::MakeMedia(dir, "raw.mpg", "-f lavfi -i testsrc=size=160x120:rate=25 -t 5.4 -c:v mpeg1video -b:v 200k -f mpeg1video"),
    };
    std::vector<wxTreeItemId> rows;
    for (const std::string& name : names) {
        rows.push_back(Add(wxString::FromUTF8(name)));
        EXPECT_EQ(Data(rows.back()).m_nState, MEDIA_IDLE) << name;
    }
    Encode();
    bool timeShown = false;
    ASSERT_TRUE(WaitFor([&] {
        const wxString status = m_list->GetListCtrl()->GetItemText(rows[2], 4);
        timeShown = timeShown || status.StartsWith("00:00:0");
        return !m_list->IsEncoding(true);
    }, 60000));
    for (const wxTreeItemId& row : rows) {
        EXPECT_EQ(Data(row).m_nState, MEDIA_FINISHED) << Data(row).m_strSrcPath;
        EXPECT_TRUE(wxFileName::FileExists(Data(row).m_strTargetPath)) << Data(row).m_strSrcPath;
    }
    EXPECT_TRUE(timeShown) << "the misstated stream shows the time converted, not a percentage";
}

// One generated file of each container type the list takes besides the classic ones: a drop
// takes each of them and the engine converts it.
TEST_F(EndToEnd, TodaysFileTypesAreTakenAndConverted)
{
    const std::string dir = m_bundle->Root().utf8_string() + "/kinds";
    wxFileName::Mkdir(wxString::FromUTF8(dir), 0755, wxPATH_MKDIR_FULL);
    const std::string av = "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine -t 1 ";
    const struct {
        const char* name;
        const char* codecs;
    } kinds[] = {
        {"a.mkv", "-c:v mpeg4 -c:a aac"},
        {"a.mka", "-vn -c:a aac"},
        {"a.webm", "-c:v libvpx -b:v 200k -c:a libvorbis"},
        {"a.flv", "-c:v flv1 -c:a libmp3lame -ar 44100"},
        {"a.f4v", "-c:v mpeg4 -c:a aac -f mp4"},
        {"a.ts", "-c:v mpeg2video -c:a mp2"},
        {"a.mts", "-c:v mpeg2video -c:a mp2 -f mpegts"},
        {"a.m2ts", "-c:v mpeg2video -c:a mp2 -f mpegts"},
        {"a.ogv", "-c:v libtheora -c:a libvorbis"},
        {"a.oga", "-vn -c:a libvorbis"},
        {"a.opus", "-vn -c:a libopus"},
        {"a.flac", "-vn -c:a flac"},
        {"a.dv", "-vf scale=720:576 -r 25 -pix_fmt yuv420p -c:v dvvideo -c:a pcm_s16le -ar 48000 -ac 2"},
        {"a.m2v", "-an -c:v mpeg2video -f mpeg2video"},
        {"a.aiff", "-vn"},
    };
    wxArrayString dropped;
    for (const auto& kind : kinds)
        dropped.push_back(wxString::FromUTF8(fwtest::MakeMedia(dir, kind.name, av + kind.codecs)));
    CDndFile target(m_list);
    target.OnDropFiles(0, 0, dropped);
    mwtest::WaitForAdds(m_list);
    const std::vector<wxTreeItemId> rows = m_list->GetRows();
    ASSERT_EQ(rows.size(), dropped.size()) << "every one of them is taken";
    for (const wxTreeItemId& row : rows)
        EXPECT_EQ(Data(row).m_nState, MEDIA_IDLE) << Data(row).m_strSrcPath;
    Encode();
    ASSERT_TRUE(WaitFor([&] { return !m_list->IsEncoding(true); }, 90000));
    for (const wxTreeItemId& row : rows) {
        EXPECT_EQ(Data(row).m_nState, MEDIA_FINISHED) << Data(row).m_strSrcPath;
        _ZunFileInfo probe;
        EXPECT_TRUE(GetAVFileInfo(Data(row).m_strTargetPath, probe)) << Data(row).m_strTargetPath;
    }
}

