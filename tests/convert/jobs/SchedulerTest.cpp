// The scheduler's state machine over a fake host: starts, spacing, ends, pause, resume, stop.
#include "ConvertingFixtures.h"
#include "FakeJobHost.h"
#include "convert/jobs/ConversionScheduler.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>

namespace {

class Scheduler : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_profile = convtest::ShippedProfile("mp4");
        m_dir = fwtest::ScratchDir("scheduler");
        m_host.outputFolder = wxString::FromUTF8(m_dir);
    }

    // Adds rows that are idle and converted to the same base name unless told otherwise.
    void AddRows(int count, int seconds = 10)
    {
        for (int i = 0; i < count; ++i) {
            const wxString base = wxString::Format("clip%d", int(m_owned.size()));
            m_owned.push_back(convtest::MakeRow(*m_profile, "/in/" + base + ".avi", seconds, 320,
                                                240, base));
            m_rows.push_back(m_owned.back().get());
        }
    }
    // The common start: `count` rows queued by Encode, then ticks until `starts` of them run
    // (the scheduler spaces starts by 500 ms).
    fw::ConversionScheduler::TickResult EncodeAndStart(int count, int starts = 1, int seconds = 10)
    {
        AddRows(count, seconds);
        m_scheduler.Encode(m_rows);
        fw::ConversionScheduler::TickResult tick = TickAfter(0);
        for (int started = 1; started < starts; ++started)
            tick = TickAfter(500);
        return tick;
    }
    // The start of each case of a table: an empty scratch folder as the output folder, no rows.
    void StartCase(bool overwrite)
    {
        m_dir = fwtest::ScratchDir("scheduler");
        m_host.outputFolder = wxString::FromUTF8(m_dir);
        m_host.overwrite = overwrite;
        m_owned.clear();
        m_rows.clear();
    }
    MediaItemData& Row(size_t index) { return *m_rows[index]; }
    int State(size_t index) { return m_rows[index]->m_nState; }
    fw::ConversionScheduler::TickResult TickAfter(int milliseconds)
    {
        m_host.Advance(milliseconds);
        return m_scheduler.Tick(m_rows);
    }

    FakeJobHost m_host;
    fw::ConversionScheduler m_scheduler{m_host, 2};
    std::unique_ptr<CProfileFromFile> m_profile;
    std::vector<std::unique_ptr<MediaItemData>> m_owned;
    fw::ConversionScheduler::Rows m_rows;
    std::string m_dir;
};

TEST(SchedulerSettings, JobCountIsAlwaysUsable)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"2", 2}, {"1", 1}, {"10", 10}, {"0", 1}, {"-3", 1}, {"11", 10},
                 {"", 2}, {"abc", 2}, {" 4 ", 4}, {"99999999999999999999", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(fw::ConversionScheduler::ParseJobCount(c.text), c.expected) << c.text;
}

TEST_F(Scheduler, TwoRunAtOnceAndTheThirdStartsWhenOneEnds)
{
    AddRows(3);
    m_scheduler.Encode(m_rows);
    EXPECT_EQ(m_host.pollMs, fw::ConversionScheduler::kPollMs);
    EXPECT_EQ(m_host.notices, std::vector<bool>{true});
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(State(i), MEDIA_QUEUED);

    TickAfter(0);
    EXPECT_EQ(State(0), MEDIA_CONVERTING);
    EXPECT_EQ(State(1), MEDIA_QUEUED) << "the next start waits 500 ms";
    TickAfter(250);
    EXPECT_EQ(State(1), MEDIA_QUEUED);
    TickAfter(250);
    EXPECT_EQ(State(1), MEDIA_CONVERTING);
    TickAfter(1000);
    EXPECT_EQ(State(2), MEDIA_QUEUED) << "at most two engines";
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 2);

    m_host.End(Row(1).m_pRedir, 0);
    auto tick = TickAfter(250);
    EXPECT_EQ(State(1), MEDIA_FINISHED);
    EXPECT_EQ(State(2), MEDIA_CONVERTING);
    EXPECT_TRUE(tick.active);

    m_host.End(Row(0).m_pRedir, 1);
    m_host.End(Row(2).m_pRedir, 0);
    tick = TickAfter(250);
    EXPECT_EQ(State(0), MEDIA_FAILED);
    EXPECT_EQ(State(2), MEDIA_FINISHED);
    EXPECT_FALSE(tick.active);
    EXPECT_EQ(m_host.pollMs, 0) << "the timer stops";
    EXPECT_EQ(m_host.notices.back(), false);
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 0);
}

TEST_F(Scheduler, ProgressPerRowAndOverall)
{
    EncodeAndStart(2, 1, 20);
    m_host.jobs[Row(0).m_pRedir].seconds = 5;
    auto tick = TickAfter(250);
    EXPECT_EQ(m_scheduler.RowPercent(Row(0)), 25);
    EXPECT_EQ(tick.overallPercent, 12);   // 5 of 40 seconds
    m_host.jobs[Row(0).m_pRedir].seconds = 30;
    EXPECT_EQ(m_scheduler.RowPercent(Row(0)), 100) << "clamped";
    Row(0).m_pProfile->SetVal("t", "00:00:10");
    m_host.jobs[Row(0).m_pRedir].seconds = 5;
    EXPECT_EQ(m_scheduler.RowPercent(Row(0)), 50) << "measured against the trimmed duration";
    EXPECT_EQ(m_scheduler.RowPercent(Row(1)), -1) << "a queued row shows no percentage";
}

TEST_F(Scheduler, PauseResumeAndStop)
{
    EncodeAndStart(3, 2);
    ASSERT_EQ(State(0), MEDIA_CONVERTING);
    ASSERT_EQ(State(1), MEDIA_CONVERTING);

    m_scheduler.Encode(m_rows);   // pause form
    EXPECT_EQ(State(0), MEDIA_PAUSED);
    EXPECT_EQ(State(1), MEDIA_PAUSED);
    EXPECT_EQ(State(2), MEDIA_IDLE);
    EXPECT_TRUE(m_host.jobs[Row(0).m_pRedir].suspended);
    EXPECT_EQ(m_host.notices.back(), false);
    auto tick = TickAfter(250);
    EXPECT_FALSE(tick.active) << "paused rows alone let the timer stop";

    m_scheduler.Encode(m_rows);   // queue form: resume and queue
    EXPECT_EQ(State(0), MEDIA_RESUME_REQUESTED);
    EXPECT_EQ(State(2), MEDIA_QUEUED);
    TickAfter(250);
    EXPECT_EQ(State(0), MEDIA_CONVERTING);
    EXPECT_FALSE(m_host.jobs[Row(0).m_pRedir].suspended);
    EXPECT_EQ(State(2), MEDIA_QUEUED) << "paused rows still count as running";

    m_host.stopAnswer = false;
    EXPECT_FALSE(m_scheduler.Stop(m_rows));
    EXPECT_EQ(State(0), MEDIA_CONVERTING);
    m_host.stopAnswer = true;
    EXPECT_TRUE(m_scheduler.Stop(m_rows));
    EXPECT_EQ(m_host.stopQuestions, 2);
    EXPECT_EQ(State(0), MEDIA_STOPPED);
    EXPECT_EQ(State(1), MEDIA_STOPPED);
    EXPECT_EQ(State(2), MEDIA_IDLE);
    EXPECT_EQ(m_host.terminated, 2);
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 0);
    EXPECT_FALSE(TickAfter(250).active);
}

TEST_F(Scheduler, StopWithOnlyPausedRowsAsksNothing)
{
    EncodeAndStart(1);
    m_scheduler.Encode(m_rows);
    ASSERT_EQ(State(0), MEDIA_PAUSED);
    EXPECT_TRUE(m_scheduler.Stop(m_rows));
    EXPECT_EQ(m_host.stopQuestions, 0);
    EXPECT_EQ(State(0), MEDIA_STOPPED);
    EXPECT_EQ(m_host.terminated, 1);
}

TEST_F(Scheduler, FinishedRowsAreQueuedAgainOnlyAfterYes)
{
    AddRows(2);
    Row(0).m_nState = MEDIA_FINISHED;
    m_host.requeueAnswer = false;
    m_scheduler.Encode(m_rows);
    EXPECT_EQ(m_host.finishedQuestions, 1);
    EXPECT_EQ(State(0), MEDIA_FINISHED);
    EXPECT_EQ(State(1), MEDIA_QUEUED);
    m_scheduler.Stop(m_rows);
    m_host.requeueAnswer = true;
    m_scheduler.Encode(m_rows);
    EXPECT_EQ(State(0), MEDIA_QUEUED);
}

TEST_F(Scheduler, UnusableRowsAreNeverQueued)
{
    AddRows(2);
    Row(0).m_nState = MEDIA_UNUSABLE;
    Row(1).m_nState = MEDIA_UNUSABLE;
    m_scheduler.Encode(m_rows);
    EXPECT_EQ(m_host.notices, std::vector<bool>{false});
    EXPECT_FALSE(TickAfter(250).active);
}

TEST_F(Scheduler, MissingSourceFailsWithALogLine)
{
    AddRows(1);
    m_host.missingSources.insert(Row(0).m_strSrcPath);
    m_scheduler.Encode(m_rows);
    auto tick = TickAfter(0);
    EXPECT_EQ(State(0), MEDIA_FAILED);
    EXPECT_FALSE(tick.active);
    ASSERT_NE(Row(0).m_pRedir, nullptr);
    const wxArrayString lines = Row(0).m_pRedir->GetErrorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].Find("cannot be found"), wxNOT_FOUND);
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 0);
}

// The list looks at a source once, as its job is about to start: not on every tick while the
// row waits for a free engine. A source gone meanwhile fails the row with its line then.
TEST_F(Scheduler, ASourceIsLookedAtOnceAsItsJobStarts)
{
    AddRows(3);
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    TickAfter(500);
    ASSERT_EQ(State(1), MEDIA_CONVERTING);
    m_host.missingSources.insert(Row(2).m_strSrcPath);
    for (int tick = 0; tick < 8; ++tick)
        TickAfter(250);
    EXPECT_EQ(State(2), MEDIA_QUEUED) << "two engines run: the third row waits";
    EXPECT_EQ(m_host.sourceLookups.count(Row(2).m_strSrcPath), 0u);

    m_host.End(Row(0).m_pRedir, 0);
    TickAfter(250);
    EXPECT_EQ(State(2), MEDIA_FAILED);
    ASSERT_NE(Row(2).m_pRedir, nullptr);
    const wxArrayString lines = Row(2).m_pRedir->GetErrorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].Find("cannot be found"), wxNOT_FOUND);
    for (size_t row = 0; row < 3; ++row)
        EXPECT_EQ(m_host.sourceLookups[Row(row).m_strSrcPath], 1) << row;
    EXPECT_EQ(m_host.Launched(), 2u);
}

TEST_F(Scheduler, FailedLaunchMakesTheRowFailed)
{
    AddRows(1);
    m_host.failLaunch = true;
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    TickAfter(250);
    EXPECT_EQ(State(0), MEDIA_FAILED);
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 0);
}

TEST_F(Scheduler, FailedJobDeletesOnlyWhatItWrote)
{
    struct Case {
        const char* name;
        bool overwrite;
        bool preexisting;   // a file of the plain name was there before the job
        bool jobWrites;     // the engine wrote the row's target
        int exitCode;
        bool writtenRemains;
    } cases[] = {
        {"failure deletes the job's own output", false, false, true, 1, false},
        {"overwrite on keeps a file that was there", true, true, false, 1, false},
        {"overwrite on: a failed job's output goes, the file that was there stays", true, true, true, 1, false},
        {"finished output stays", false, false, true, 0, true},
        {"stopped output stays", false, false, true, ZunRedirect::kExitStoppedByUser, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase(c.overwrite);
        AddRows(1);
        const std::string plain = m_dir + "/clip" + std::to_string(m_owned.size() - 1) + ".mp4";
        if (c.preexisting)
            convtest::Touch(plain, "precious");
        m_scheduler.Encode(m_rows);
        m_host.Advance(1000);
        m_scheduler.Tick(m_rows);
        const std::string written = Row(0).m_strTargetPath.utf8_string();
        ASSERT_EQ(written == plain, !c.preexisting) << written;
        if (c.jobWrites)
            convtest::Touch(written, "new");
        m_host.End(Row(0).m_pRedir, c.exitCode);
        TickAfter(250);
        EXPECT_EQ(::access(written.c_str(), F_OK) == 0, c.writtenRemains);
        if (c.preexisting) {
            EXPECT_EQ(convtest::ReadAll(plain), "precious");
        }
    }
}

// With overwrite on, a job writes beside the file it is to replace, under the next free numbered
// name, and only its finished output takes that file's name. A stopped job's part keeps the
// numbered name, which the row names; a failed job leaves nothing; the earlier file stays as it
// was in both cases.
TEST_F(Scheduler, OnlyAFinishedJobReplacesAnEarlierFile)
{
    enum class Ending { Finish, Stop, Fail };
    const struct {
        const char* name;
        Ending ending;
        const char* plainAfter;   // the earlier file's content afterwards
        bool numberedRemains;
        bool rowNamesPlain;       // else the row names the numbered file
    } cases[] = {
        {"finished", Ending::Finish, "new", false, true},
        {"stopped", Ending::Stop, "earlier", true, false},
        {"failed", Ending::Fail, "earlier", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase(true);
        AddRows(1);
        const std::string stem = m_dir + "/clip" + std::to_string(m_owned.size() - 1);
        const std::string plain = stem + ".mp4", taken = stem + "-1.mp4", numbered = stem + "-2.mp4";
        convtest::Touch(plain, "earlier");
        convtest::Touch(taken, "another file");
        m_scheduler.Encode(m_rows);
        TickAfter(1000);
        ASSERT_EQ(State(0), MEDIA_CONVERTING);
        ZunRedir* runner = Row(0).m_pRedir;
        EXPECT_EQ(Row(0).m_strTargetPath, wxString::FromUTF8(numbered));
        EXPECT_EQ(m_host.jobs[runner].arguments.Last(), wxString::FromUTF8(numbered)) << "the engine writes beside it";
        convtest::Touch(numbered, "new");   // what the engine wrote (a part, when stopped)
        switch (c.ending) {
        case Ending::Finish:
            m_host.End(runner, 0);
            break;
        case Ending::Stop:
            EXPECT_TRUE(m_scheduler.Stop(m_rows));
            m_host.FinishStopped(runner);
            break;
        case Ending::Fail:
            m_host.End(runner, 1);
            break;
        }
        TickAfter(250);
        EXPECT_EQ(convtest::ReadAll(plain), c.plainAfter);
        EXPECT_EQ(::access(numbered.c_str(), F_OK) == 0, c.numberedRemains);
        EXPECT_EQ(convtest::ReadAll(taken), "another file");
        EXPECT_EQ(Row(0).m_strTargetPath, wxString::FromUTF8(c.rowNamesPlain ? plain : numbered));
        if (c.ending == Ending::Finish) {
            EXPECT_EQ(runner->GetLastStatusLine(), "done: " + wxString::FromUTF8(plain));
        }
    }
}

// The job ended on its own while the stop question was open (no tick in between): stopping it then
// changes nothing; it is finished and its output replaces the earlier file, as without the stop.
TEST_F(Scheduler, AJobThatEndedBeforeTheStopIsFinished)
{
    m_host.overwrite = true;
    AddRows(1);
    const std::string plain = m_dir + "/clip0.mp4", numbered = m_dir + "/clip0-1.mp4";
    convtest::Touch(plain, "earlier");
    m_scheduler.Encode(m_rows);
    TickAfter(1000);
    ASSERT_EQ(State(0), MEDIA_CONVERTING);
    ZunRedir* runner = Row(0).m_pRedir;
    convtest::Touch(numbered, "new");
    m_host.End(runner, 0);
    EXPECT_TRUE(m_scheduler.Stop(m_rows));
    TickAfter(250);
    EXPECT_EQ(State(0), MEDIA_FINISHED);
    EXPECT_EQ(m_host.terminated, 0);
    EXPECT_EQ(convtest::ReadAll(plain), "new");
    EXPECT_NE(::access(numbered.c_str(), F_OK), 0);
    EXPECT_EQ(Row(0).m_strTargetPath, wxString::FromUTF8(plain));
    EXPECT_EQ(runner->GetLastStatusLine(), "done: " + wxString::FromUTF8(plain));
}

// The file a running job is to replace is its own: another job of the same name with overwrite
// on neither takes that name nor the numbered name the first job writes.
TEST_F(Scheduler, AFileBeingReplacedIsReservedForItsJob)
{
    for (int i = 0; i < 2; ++i) {
        m_owned.push_back(convtest::MakeRow(*m_profile, "/in/same.avi", 10, 320, 240, "same"));
        m_rows.push_back(m_owned.back().get());
    }
    convtest::Touch(m_dir + "/same.mp4", "earlier");
    m_host.overwrite = true;
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    TickAfter(500);
    const wxString folder = wxString::FromUTF8(m_dir);
    EXPECT_EQ(Row(0).m_strTargetPath, folder + "/same-1.mp4");
    EXPECT_EQ(Row(1).m_strTargetPath, folder + "/same-2.mp4");
    convtest::Touch(m_dir + "/same-2.mp4", "second");
    m_host.End(Row(1).m_pRedir, 0);
    TickAfter(250);
    EXPECT_EQ(convtest::ReadAll(m_dir + "/same.mp4"), "earlier") << "only the first job replaces it";
    EXPECT_EQ(Row(1).m_strTargetPath, folder + "/same-2.mp4");
}

TEST_F(Scheduler, NamesAreUniqueAgainstActiveJobs)
{
    for (int i = 0; i < 3; ++i) {
        m_owned.push_back(convtest::MakeRow(*m_profile, "/in/same.avi", 10, 320, 240, "same"));
        m_rows.push_back(m_owned.back().get());
    }
    m_host.overwrite = true;
    m_scheduler.SetMaxProgressNum(3);
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    TickAfter(500);
    TickAfter(500);
    const wxString folder = wxString::FromUTF8(m_dir);
    EXPECT_EQ(Row(0).m_strTargetPath, folder + "/same.mp4");
    EXPECT_EQ(Row(1).m_strTargetPath, folder + "/same-1.mp4");
    EXPECT_EQ(Row(2).m_strTargetPath, folder + "/same-2.mp4");
}

TEST_F(Scheduler, PspWaitsForItsThumbnailWithinTheLimit)
{
    auto psp = convtest::ShippedProfile("psp");
    m_owned.push_back(convtest::MakeRow(*psp, "/in/a.avi", 30, 320, 240, "a"));
    m_rows.push_back(m_owned.back().get());
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    ASSERT_EQ(m_host.Launched(), 1u) << "only the thumbnail so far";
    ZunRedir* thumb = m_scheduler.GetThumbnailRunner();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(State(0), MEDIA_CONVERTING);
    EXPECT_TRUE(TickAfter(5000).active);
    EXPECT_EQ(m_host.Launched(), 1u);
    TickAfter(500);
    EXPECT_FALSE(m_host.IsRunning(thumb)) << "stopped at its time limit";
    EXPECT_EQ(m_host.killed, 1) << "a thumbnail over its time is killed: it leaves nothing";
    EXPECT_EQ(m_host.terminated, 0);
    EXPECT_EQ(m_host.Launched(), 2u);
    EXPECT_EQ(State(0), MEDIA_CONVERTING);
    const wxArrayString& arguments = m_host.jobs[Row(0).m_pRedir].arguments;
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(arguments.Last(), Row(0).m_strTargetPath);
}

TEST_F(Scheduler, StopDuringAThumbnailEndsBoth)
{
    auto psp = convtest::ShippedProfile("psp");
    m_owned.push_back(convtest::MakeRow(*psp, "/in/a.avi", 30, 320, 240, "a"));
    m_rows.push_back(m_owned.back().get());
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    ZunRedir* thumb = m_scheduler.GetThumbnailRunner();
    EXPECT_TRUE(m_scheduler.Stop(m_rows));
    EXPECT_FALSE(m_host.IsRunning(thumb));
    EXPECT_FALSE(m_host.IsEngineAlive(thumb)) << "the thumbnail of a job that never started is killed";
    EXPECT_FALSE(m_scheduler.IsStartPending());
    EXPECT_EQ(State(0), MEDIA_STOPPED);
    EXPECT_FALSE(TickAfter(6000).active);
    EXPECT_EQ(m_host.Launched(), 1u) << "the main job never starts";
}

// A stopped engine finishes its target for some seconds after the row has become stopped: its
// name is not given to another job meanwhile, whether another row starts or the stopped row is
// queued again at once; once the engine has ended the name is free again.
TEST_F(Scheduler, AStoppedJobKeepsItsNameWhileItsEngineFinishes)
{
    for (int i = 0; i < 2; ++i) {
        m_owned.push_back(convtest::MakeRow(*m_profile, "/in/same.avi", 10, 320, 240, "same"));
        m_rows.push_back(m_owned.back().get());
    }
    const wxString folder = wxString::FromUTF8(m_dir);
    m_scheduler.SetMaxProgressNum(1);
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    ASSERT_EQ(Row(0).m_strTargetPath, folder + "/same.mp4");
    ZunRedir* stopped = Row(0).m_pRedir;

    m_scheduler.StopSelected(m_rows, {&Row(0)});
    EXPECT_EQ(State(0), MEDIA_STOPPED);
    EXPECT_EQ(m_host.terminated, 1);
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 0) << "the row has left the active states at once";
    ASSERT_TRUE(m_host.IsEngineAlive(stopped));

    TickAfter(500);
    ASSERT_EQ(State(1), MEDIA_CONVERTING);
    EXPECT_EQ(Row(1).m_strTargetPath, folder + "/same-1.mp4");

    m_scheduler.SetMaxProgressNum(2);
    m_scheduler.EncodeSelected(m_rows, {&Row(0)});
    TickAfter(500);
    ASSERT_EQ(State(0), MEDIA_CONVERTING);
    EXPECT_EQ(Row(0).m_strTargetPath, folder + "/same-2.mp4");

    m_host.FinishStopped(stopped);
    m_host.End(Row(0).m_pRedir, 0);
    m_host.End(Row(1).m_pRedir, 0);
    TickAfter(250);
    m_scheduler.EncodeSelected(m_rows, {&Row(0)});
    TickAfter(500);
    ASSERT_EQ(State(0), MEDIA_CONVERTING);
    EXPECT_EQ(Row(0).m_strTargetPath, folder + "/same.mp4") << "free again once that engine has ended";
}

TEST_F(Scheduler, SmallerMaximumWaitsUntilNothingRuns)
{
    AddRows(4);
    m_scheduler.SetMaxProgressNum(3);
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    TickAfter(500);
    TickAfter(500);
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 3);
    EXPECT_EQ(m_scheduler.SetMaxProgressNum(1), 3);
    m_host.End(Row(0).m_pRedir, 0);
    TickAfter(500);
    EXPECT_EQ(m_scheduler.GetMaxJobs(), 3) << "jobs still run";
    EXPECT_EQ(State(3), MEDIA_CONVERTING);
    for (size_t i = 1; i < 4; ++i)
        m_host.End(Row(i).m_pRedir, 0);
    TickAfter(500);
    EXPECT_EQ(m_scheduler.GetMaxJobs(), 1);
}

// A smaller maximum chosen while no job runs holds from the next batch's first start; a paused
// job still runs, so then the smaller maximum waits for it.
TEST_F(Scheduler, SmallerMaximumWhileNothingRunsHoldsAtOnce)
{
    EXPECT_EQ(m_scheduler.SetMaxProgressNum(1), 1);
    AddRows(3);
    m_scheduler.Encode(m_rows);
    for (int i = 0; i < 4; ++i)
        TickAfter(500);
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 1);
    EXPECT_EQ(State(1), MEDIA_QUEUED);

    EXPECT_EQ(m_scheduler.SetMaxProgressNum(2), 2);
    TickAfter(500);
    ASSERT_EQ(m_scheduler.GetRunningJobs(), 2);
    m_scheduler.Encode(m_rows);   // pause form
    ASSERT_EQ(State(0), MEDIA_PAUSED);
    ASSERT_EQ(State(1), MEDIA_PAUSED);
    EXPECT_EQ(m_scheduler.SetMaxProgressNum(1), 2) << "paused jobs count as running";
    EXPECT_TRUE(m_scheduler.Stop(m_rows));
    EXPECT_EQ(m_scheduler.GetMaxJobs(), 1);
}

TEST_F(Scheduler, SelectedRowsOnly)
{
    AddRows(3);
    m_scheduler.EncodeSelected(m_rows, {&Row(1)});
    EXPECT_EQ(State(0), MEDIA_IDLE);
    EXPECT_EQ(State(1), MEDIA_QUEUED);
    TickAfter(0);
    EXPECT_EQ(State(1), MEDIA_CONVERTING);
    m_scheduler.PauseSelected(m_rows, {&Row(1)});
    EXPECT_EQ(State(1), MEDIA_PAUSED);
    EXPECT_EQ(m_host.notices.back(), false);
    m_scheduler.StopSelected(m_rows, {&Row(1)});
    EXPECT_EQ(State(1), MEDIA_STOPPED);
    EXPECT_EQ(m_host.stopQuestions, 0);
}

TEST_F(Scheduler, SuspendFailureKeepsTheRowConverting)
{
    EncodeAndStart(1);
    m_host.failSuspend = true;
    m_scheduler.Encode(m_rows);
    EXPECT_EQ(State(0), MEDIA_CONVERTING);
    EXPECT_EQ(m_host.suspendFailures, 1);
}

TEST_F(Scheduler, EngineThatDiedWhilePausedEndsOnResume)
{
    EncodeAndStart(1);
    m_scheduler.Encode(m_rows);
    ASSERT_EQ(State(0), MEDIA_PAUSED);
    m_scheduler.Encode(m_rows);
    ASSERT_EQ(State(0), MEDIA_RESUME_REQUESTED);
    m_host.End(Row(0).m_pRedir, 1);
    EXPECT_FALSE(TickAfter(250).active);
    EXPECT_EQ(State(0), MEDIA_FAILED);
}

TEST_F(Scheduler, PauseDuringAThumbnailCallsTheStartOff)
{
    auto psp = convtest::ShippedProfile("psp");
    m_owned.push_back(convtest::MakeRow(*psp, "/in/a.avi", 30, 320, 240, "a"));
    m_rows.push_back(m_owned.back().get());
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    ZunRedir* thumb = m_scheduler.GetThumbnailRunner();
    ASSERT_TRUE(m_scheduler.IsStartPending());
    m_scheduler.Encode(m_rows);   // pause form
    EXPECT_EQ(State(0), MEDIA_IDLE);
    EXPECT_FALSE(m_host.IsRunning(thumb));
    EXPECT_EQ(m_scheduler.GetRunningJobs(), 0);
    EXPECT_EQ(m_host.notices.back(), false);
    EXPECT_FALSE(TickAfter(6000).active);
    EXPECT_EQ(m_host.Launched(), 1u) << "the main job never starts";
}

// Rows that fail because their source has gone end the conversions like any other end: the
// controls leave their converting form.
TEST_F(Scheduler, RowsFailingForAMissingSourceEndTheConversions)
{
    AddRows(2);
    m_host.missingSources = {Row(0).m_strSrcPath, Row(1).m_strSrcPath};
    m_scheduler.Encode(m_rows);
    ASSERT_EQ(m_host.notices, std::vector<bool>{true});
    const auto tick = TickAfter(0);
    EXPECT_EQ(State(0), MEDIA_FAILED);
    EXPECT_EQ(State(1), MEDIA_FAILED);
    EXPECT_FALSE(tick.active);
    EXPECT_EQ(m_host.notices.back(), false);
    EXPECT_EQ(m_host.pollMs, 0);
}

// However the last queued rows leave (here: removed from the list), the controls learn it.
TEST_F(Scheduler, QueuedRowsRemovedEndTheConversions)
{
    AddRows(1);
    m_scheduler.Encode(m_rows);
    const fw::ConversionScheduler::Rows before = m_rows;
    m_scheduler.ForgetRows(before, before);
    m_rows.clear();
    EXPECT_FALSE(TickAfter(0).active);
    EXPECT_EQ(m_host.notices, (std::vector<bool>{true, false}));
}

// A click that removes a row whose start is being made (its thumbnail runs) calls the start off:
// no engine starts for the gone row, the count of running jobs falls, and the queue goes on;
// whether the list tells the scheduler or only the next tick finds the row gone.
TEST_F(Scheduler, RemovingARowWhoseStartIsPendingCallsTheStartOff)
{
    for (bool toldByTheList : {true, false}) {
        SCOPED_TRACE(toldByTheList ? "told by the list" : "found by the tick");
        FakeJobHost host;
        host.outputFolder = m_host.outputFolder;
        fw::ConversionScheduler scheduler(host, 1);
        auto psp = convtest::ShippedProfile("psp");
        auto pending = convtest::MakeRow(*psp, "/in/a.avi", 30, 320, 240, "a");
        auto next = convtest::MakeRow(*m_profile, "/in/b.avi", 30, 320, 240, "b");
        fw::ConversionScheduler::Rows rows = {pending.get(), next.get()};
        scheduler.Encode(rows);
        scheduler.Tick(rows);
        ZunRedir* thumb = scheduler.GetThumbnailRunner();
        ASSERT_TRUE(scheduler.IsStartPending());
        ASSERT_EQ(scheduler.GetRunningJobs(), 1);

        if (toldByTheList) {
            scheduler.ForgetRows(rows, {pending.get()});
            EXPECT_FALSE(scheduler.IsStartPending());
            EXPECT_FALSE(host.IsRunning(thumb));
            EXPECT_EQ(scheduler.GetRunningJobs(), 0);
        }
        rows.erase(rows.begin());
        host.Advance(6000);
        scheduler.Tick(rows);
        EXPECT_FALSE(host.jobs[pending->m_pRedir].launched) << "no main job for a gone row";
        EXPECT_EQ(next->m_nState, MEDIA_CONVERTING) << "the queue goes on";
        EXPECT_EQ(scheduler.GetRunningJobs(), 1);
    }
}

// A queued row's target is left from its earlier run: it does not take the plain name from a
// row that starts now.
TEST_F(Scheduler, StaleTargetsOfQueuedRowsDoNotTakeNames)
{
    for (int i = 0; i < 2; ++i) {
        m_owned.push_back(convtest::MakeRow(*m_profile, "/in/same.avi", 10, 320, 240, "same"));
        m_rows.push_back(m_owned.back().get());
    }
    const wxString folder = wxString::FromUTF8(m_dir);
    Row(1).m_strTargetPath = folder + "/same.mp4";   // from a run whose output was since deleted
    m_scheduler.SetMaxProgressNum(1);
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    EXPECT_EQ(State(0), MEDIA_CONVERTING);
    EXPECT_EQ(State(1), MEDIA_QUEUED);
    EXPECT_EQ(Row(0).m_strTargetPath, folder + "/same.mp4");
}

// Sources shorter than a second count with their fraction; where the length is unknown, or the
// engine has converted far more than the header stated (raw MPEG streams), the time converted is
// shown instead of a percentage.
TEST_F(Scheduler, ProgressOfShortAndUnknownLengthSources)
{
    const struct {
        const char* name;
        unsigned int microseconds;   // the probed length, under a second
        double converted;
        bool lengthKnown;
        long percent;
    } cases[] = {
        {"0.3 s clip, half converted", 300000, 0.15, true, 50},
        {"0.8 s clip, done", 800000, 0.8, true, 100},
        {"unknown length", 0, 2.5, false, 0},
        {"header says 0.018 s of 5.4 s, early", 18000, 0.5, true, 100},
        {"header says 0.018 s of 5.4 s, found out", 18000, 1.5, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = convtest::MakeRow(*m_profile, "/in/short.avi", 0, 320, 240, "short");
        row->m_fileInfo.microseconds = c.microseconds;
        fw::ConversionScheduler::Rows rows = {row.get()};
        m_scheduler.EncodeSelected(rows, rows);
        m_host.Advance(1000);
        m_scheduler.Tick(rows);
        ASSERT_EQ(row->m_nState, MEDIA_CONVERTING) << "short and unknown lengths convert";
        m_host.jobs[row->m_pRedir].seconds = c.converted;
        const auto progress = m_scheduler.GetRowProgress(*row);
        EXPECT_TRUE(progress.shown);
        EXPECT_EQ(progress.lengthKnown, c.lengthKnown);
        EXPECT_DOUBLE_EQ(progress.seconds, c.converted);
        if (c.lengthKnown) {
            EXPECT_EQ(progress.percent, c.percent);
        }
        m_host.End(row->m_pRedir, 0);
        m_scheduler.Tick(rows);
        EXPECT_EQ(row->m_nState, MEDIA_FINISHED) << "the exit code decides the end";
    }
}

// What an engine leaves when it finishes: its output under the name it was given, which replaces
// any file of that name, and its last status line naming it.
void FinishLikeTheEngine(FakeJobHost& host, ZunRedir* runner, const std::string& content)
{
    const wxString written = host.jobs[runner].arguments.Last();
    convtest::Touch(written.utf8_string(), content);
    runner->PrintStdOut("done: " + written);
    host.End(runner, 0);
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    wxArrayString found;
    wxDir::GetAllFiles(wxString::FromUTF8(folder), &found, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& path : found)
        names.push_back(wxFileName(path).GetFullName().utf8_string());
    std::sort(names.begin(), names.end());
    return names;
}

// A target that is the source of another row is numbered, whatever that row's state and whatever
// the overwrite setting says: a conversion never writes over a file the list converts.
TEST_F(Scheduler, TheSourceOfAnyRowIsNeverATarget)
{
    auto avi = convtest::ShippedProfile("avi");
    const int states[] = {MEDIA_IDLE, MEDIA_FINISHED, MEDIA_STOPPED, MEDIA_FAILED, MEDIA_UNUSABLE};
    for (const bool overwrite : {true, false}) {
        for (const int state : states) {
            SCOPED_TRACE(std::string(overwrite ? "overwrite on" : "overwrite off") + ", the other row in state " +
                         std::to_string(state));
            StartCase(overwrite);
            const wxString folder = m_host.outputFolder;
            convtest::Touch(m_dir + "/A.mp4", "the mp4 source");
            convtest::Touch(m_dir + "/A.avi", "the avi source");
            m_owned.push_back(convtest::MakeRow(*avi, folder + "/A.mp4", 10, 320, 240, "A"));
            m_owned.push_back(convtest::MakeRow(*m_profile, folder + "/A.avi", 30, 320, 240, "A"));
            m_rows = {m_owned[0].get(), m_owned[1].get()};
            Row(1).m_nState = state;
            m_scheduler.EncodeSelected(m_rows, {&Row(0)});
            TickAfter(1000);
            ASSERT_EQ(State(0), MEDIA_CONVERTING);
            EXPECT_EQ(Row(0).m_strTargetPath.utf8_string(), m_dir + "/A-1.avi");
            EXPECT_EQ(m_host.jobs[Row(0).m_pRedir].arguments.Last().utf8_string(), m_dir + "/A-1.avi");
            FinishLikeTheEngine(m_host, Row(0).m_pRedir, "output");
            TickAfter(250);
            EXPECT_EQ(convtest::ReadAll(m_dir + "/A.avi"), "the avi source");
        }
    }
}

// Two sources of one name in the output folder, converted one at a time with overwrite on, each
// into the other's type: neither output takes the other row's source, so the second row converts
// its own file and both sources stay as they were.
TEST_F(Scheduler, TwoRowsNeverReplaceEachOthersSources)
{
    auto avi = convtest::ShippedProfile("avi");
    const wxString folder = wxString::FromUTF8(m_dir);
    convtest::Touch(m_dir + "/A.mp4", "the mp4 source");
    convtest::Touch(m_dir + "/A.avi", "the avi source");
    m_owned.push_back(convtest::MakeRow(*avi, folder + "/A.mp4", 10, 320, 240, "A"));
    m_owned.push_back(convtest::MakeRow(*m_profile, folder + "/A.avi", 30, 320, 240, "A"));
    m_rows = {m_owned[0].get(), m_owned[1].get()};
    m_host.overwrite = true;
    m_scheduler.SetMaxProgressNum(1);
    m_scheduler.Encode(m_rows);
    TickAfter(0);
    ASSERT_EQ(State(0), MEDIA_CONVERTING);
    FinishLikeTheEngine(m_host, Row(0).m_pRedir, "avi made of the mp4");
    TickAfter(500);
    ASSERT_EQ(State(1), MEDIA_CONVERTING);
    FinishLikeTheEngine(m_host, Row(1).m_pRedir, "mp4 made of the avi");
    TickAfter(500);
    ASSERT_EQ(State(0), MEDIA_FINISHED);
    ASSERT_EQ(State(1), MEDIA_FINISHED);
    EXPECT_EQ(convtest::ReadAll(m_dir + "/A.mp4"), "the mp4 source");
    EXPECT_EQ(convtest::ReadAll(m_dir + "/A.avi"), "the avi source");
    EXPECT_EQ(Row(0).m_strTargetPath.utf8_string(), m_dir + "/A-1.avi");
    EXPECT_EQ(Row(1).m_strTargetPath.utf8_string(), m_dir + "/A-1.mp4");
    EXPECT_EQ(convtest::ReadAll(m_dir + "/A-1.avi"), "avi made of the mp4");
    EXPECT_EQ(convtest::ReadAll(m_dir + "/A-1.mp4"), "mp4 made of the avi");
    EXPECT_EQ(Row(0).m_pRedir->GetLastStatusLine().utf8_string(), "done: " + m_dir + "/A-1.avi");
    EXPECT_EQ(Row(1).m_pRedir->GetLastStatusLine().utf8_string(), "done: " + m_dir + "/A-1.mp4");
}

// Four rows whose targets share a name (three title sets called VTS_01_0 from three discs, one
// VTS_02_0), four at a time, into an empty folder, whichever way their engines end: no two engines
// write to one path or to a row's source, every row keeps an output of its own, and every row and
// its status line name the file that holds it. A second run of the same rows loses nothing either.
TEST_F(Scheduler, RowsSharingATargetNameEachKeepTheirOutput)
{
    enum class Ends { EachAtOnce, AllTogether, FirstEarly };
    const struct {
        const char* name;
        Ends ends;
        bool overwrite;
    } cases[] = {
        {"each ends before the next starts, replace", Ends::EachAtOnce, true},
        {"all run together, replace", Ends::AllTogether, true},
        {"the first ends while the others run, replace", Ends::FirstEarly, true},
        {"each ends before the next starts, number", Ends::EachAtOnce, false},
        {"all run together, number", Ends::AllTogether, false},
    };
    auto dvd = convtest::ShippedProfile("mpeg2_dvd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase(c.overwrite);
        for (const char* source : {"/disc1/VIDEO_TS/VTS_01_0.IFO", "/disc2/VIDEO_TS/VTS_01_0.IFO",
                                   "/disc3/VIDEO_TS/VTS_01_0.IFO", "/disc1/VIDEO_TS/VTS_02_0.IFO"}) {
            const wxString base = wxFileName(source).GetName();
            m_owned.push_back(convtest::MakeRow(*dvd, source, 60, 720, 576, base));
            m_rows.push_back(m_owned.back().get());
        }
        m_scheduler.SetMaxProgressNum(4);
        for (const std::string run : {"first run of ", "second run of "}) {
            SCOPED_TRACE(run);
            m_scheduler.Encode(m_rows);
            for (int tick = 0; tick < 100 && TickAfter(tick == 0 ? 0 : 250).active; ++tick) {
                std::vector<wxString> written;
                for (size_t i = 0; i < m_rows.size(); ++i) {
                    if (State(i) != MEDIA_CONVERTING || !m_host.IsRunning(Row(i).m_pRedir))
                        continue;
                    const wxString path = m_host.jobs[Row(i).m_pRedir].arguments.Last();
                    EXPECT_EQ(std::count(written.begin(), written.end(), path), 0) << "two engines write " << path.utf8_string();
                    written.push_back(path);
                    for (const MediaItemData* row : m_rows)
                        EXPECT_NE(path.utf8_string(), row->m_strSrcPath.utf8_string());
                }
                const bool allStarted = std::none_of(m_rows.begin(), m_rows.end(), [](const MediaItemData* row) {
                    return row->m_nState == MEDIA_QUEUED;
                });
                for (size_t i = 0; i < m_rows.size(); ++i) {
                    if (State(i) != MEDIA_CONVERTING || !m_host.IsRunning(Row(i).m_pRedir))
                        continue;
                    const bool end = c.ends == Ends::EachAtOnce || (c.ends == Ends::FirstEarly && i == 0) || allStarted;
                    if (end)
                        FinishLikeTheEngine(m_host, Row(i).m_pRedir, run + Row(i).m_strSrcPath.utf8_string());
                }
            }
            std::vector<wxString> targets;
            for (size_t i = 0; i < m_rows.size(); ++i) {
                SCOPED_TRACE(Row(i).m_strSrcPath.utf8_string());
                ASSERT_EQ(State(i), MEDIA_FINISHED);
                const wxString target = Row(i).m_strTargetPath;
                EXPECT_EQ(std::count(targets.begin(), targets.end(), target), 0) << "two rows name " << target.utf8_string();
                targets.push_back(target);
                EXPECT_EQ(convtest::ReadAll(target.utf8_string()), run + Row(i).m_strSrcPath.utf8_string());
                EXPECT_EQ(Row(i).m_pRedir->GetLastStatusLine().utf8_string(), "done: " + target.utf8_string());
            }
            if (run == "first run of ") {
                EXPECT_EQ(FilesIn(m_dir), (std::vector<std::string>{"VTS_01_0-1.mpg", "VTS_01_0-2.mpg",
                                                                     "VTS_01_0.mpg", "VTS_02_0.mpg"}));
            }
        }
    }
}

} // namespace
