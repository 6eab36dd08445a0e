#include "convert/jobs/ConversionScheduler.h"
#include "app/Utils.h"
#include "media/EngineProtocol.h"
#include "media/FileStatus.h"
#include "media/PathName.h"
#include "app/FileSystemPath.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "convert/runner/CommandLineText.h"
#include "convert/runner/ZunRedir.h"
#include "convert/jobs/EngineCommandLine.h"
#include "convert/jobs/JobRunner.h"
#include "convert/runner/FailureLine.h"
#include "convert/jobs/OutputNaming.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fw {

namespace {

constexpr double kMicroseconds = Utils::kMicrosecondsPerSecond;


} // namespace

ConversionScheduler::ConversionScheduler(fw::JobHost& host, int maxJobs)
    : m_host(host), m_maxJobs(std::clamp(maxJobs, kMinJobs, kMaxJobs)), m_pendingMaxJobs(m_maxJobs)
{
}

int ConversionScheduler::ParseJobCount(const wxString& setting)
{
    long count = 0;
    wxString text = setting;
    text.Trim(true).Trim(false);
    if (text.empty() || !text.ToLong(&count))
        return kDefaultJobs;
    return static_cast<int>(std::clamp<long>(count, kMinJobs, kMaxJobs));
}

bool ConversionScheduler::IsActiveState(int state, bool includeQueued)
{
    return state == MEDIA_CONVERTING || state == MEDIA_RESUME_REQUESTED ||
           state == (includeQueued ? MEDIA_QUEUED : MEDIA_PAUSED);
}

bool ConversionScheduler::IsEncoding(const Rows& rows, bool includeQueued)
{
    return std::any_of(rows.begin(), rows.end(), [includeQueued](const MediaItemData* item) {
        return item && IsActiveState(item->m_nState, includeQueued);
    });
}

// --- User commands --------------------------------------------------------------------------

bool ConversionScheduler::AskFinishedQuestion(const Rows& rows)
{
    const bool anyFinished = std::any_of(rows.begin(), rows.end(), [](const MediaItemData* item) {
        return item && item->m_nState == MEDIA_FINISHED;
    });
    return anyFinished && m_host.AskRequeueFinished();
}

void ConversionScheduler::QueueRow(MediaItemData& item, bool requeueFinished)
{
    const int state = item.m_nState;
    if (state == MEDIA_CONVERTING || state == MEDIA_UNUSABLE)
        return;
    if (state == MEDIA_FINISHED && !requeueFinished)
        return;
    item.m_nState = state == MEDIA_PAUSED ? MEDIA_RESUME_REQUESTED : MEDIA_QUEUED;
}

void ConversionScheduler::PauseRow(MediaItemData& item)
{
    if (m_pending.item == &item) {
        // Still starting (its thumbnail runs): the start is called off, as for a queued row.
        CallOffPendingStart();
        item.m_nState = MEDIA_IDLE;
        return;
    }
    if (item.m_nState == MEDIA_CONVERTING) {
        if (item.m_pRedir && m_host.IsRunning(item.m_pRedir)) {
            if (m_host.Suspend(item.m_pRedir))
                item.m_nState = MEDIA_PAUSED;
            else
                m_host.ShowSuspendFailed();
        }
    } else if (item.m_nState == MEDIA_QUEUED) {
        item.m_nState = MEDIA_IDLE;
    }
}

void ConversionScheduler::Encode(const Rows& rows)
{
    m_host.StopPreview();
    bool requeueFinished = false;
    if (!IsEncoding(rows, false))
        requeueFinished = AskFinishedQuestion(rows);
    const bool pause = IsEncoding(rows, true);
    for (MediaItemData* item : rows) {
        if (!item)
            continue;
        if (pause)
            PauseRow(*item);
        else
            QueueRow(*item, requeueFinished);
    }
    NotifyEncodingState(IsEncoding(rows, true));
    m_host.StartPolling(kPollMs);
}

void ConversionScheduler::NotifyEncodingState(bool active)
{
    m_toldEncoding = active;
    m_host.NotifyEncodingState(active);
}

void ConversionScheduler::StopRow(const Rows& rows, MediaItemData& item)
{
    const int state = item.m_nState;
    const bool active = state == MEDIA_CONVERTING || state == MEDIA_PAUSED || state == MEDIA_RESUME_REQUESTED;
    if (active && m_pending.item != &item && item.m_pRedir && !m_host.IsRunning(item.m_pRedir)) {
        // The engine ended on its own before the stop (while the stop question was open, say):
        // nothing is left to stop, and its end counts as it is, a finished output included.
        EndRow(rows, &item, item.m_pRedir);
        return;
    }
    if (active) {
        if (m_pending.item == &item)
            CancelPendingStart();
        // Whatever the engine still writes is a part: it never takes the name of the file that a
        // finished job would have replaced.
        m_replacedTargets.erase(item.m_pRedir);
        EndRow(rows, &item, item.m_pRedir);
        item.m_nState = MEDIA_STOPPED;
    } else if (state == MEDIA_QUEUED) {
        item.m_nState = MEDIA_IDLE;
    }
    if (item.m_pRedir && m_host.IsRunning(item.m_pRedir)) {
        m_host.Terminate(item.m_pRedir);
        // The engine now finishes the target under its name: nobody else may take that name
        // until it is done, even when the row is queued again meanwhile.
        if (!item.m_strTargetPath.empty())
            m_finishingTargets.emplace_back(item.m_pRedir, item.m_strTargetPath);
    }
}

bool ConversionScheduler::Stop(const Rows& rows)
{
    if (IsEncoding(rows, true) && !m_host.AskStop())
        return false;
    for (MediaItemData* item : rows) {
        if (item)
            StopRow(rows, *item);
    }
    NotifyEncodingState(false);
    return true;
}

void ConversionScheduler::EncodeSelected(const Rows& rows, const Rows& selected)
{
    const bool requeueFinished = AskFinishedQuestion(selected);
    m_host.StopPreview();
    for (MediaItemData* item : selected) {
        if (item)
            QueueRow(*item, requeueFinished);
    }
    (void)rows;
    NotifyEncodingState(true);
    m_host.StartPolling(kPollMs);
}

void ConversionScheduler::PauseSelected(const Rows& rows, const Rows& selected)
{
    for (MediaItemData* item : selected) {
        if (item)
            PauseRow(*item);
    }
    if (!IsEncoding(rows, true))
        NotifyEncodingState(false);
}

void ConversionScheduler::StopSelected(const Rows& rows, const Rows& selected)
{
    for (MediaItemData* item : selected) {
        if (item)
            StopRow(rows, *item);
    }
    if (!IsEncoding(rows, true))
        NotifyEncodingState(false);
}

int ConversionScheduler::SetMaxProgressNum(int count)
{
    count = std::clamp(count, kMinJobs, kMaxJobs);
    m_pendingMaxJobs = count;
    // With no job running (a start being made and a paused job count as running) nothing has to
    // end first: the next batch keeps the new maximum from its first start.
    if (count > m_maxJobs || m_runningJobs == 0)
        m_maxJobs = count;
    return m_maxJobs;
}

// --- The poll tick --------------------------------------------------------------------------

ConversionScheduler::TickResult ConversionScheduler::Tick(const Rows& rows)
{
    TickResult result;
    if (m_pending.item && std::find(rows.begin(), rows.end(), m_pending.item) == rows.end())
        CallOffPendingStart();   // its row has left the list
    AdvancePendingStart();

    bool active = false;
    double encoded = 0;
    double total = 0;
    for (size_t index = 0; index < rows.size(); ++index) {
        MediaItemData* item = rows[index];
        if (!item)
            continue;
        const int before = item->m_nState;
        const bool isPending = m_pending.item == item;
        switch (before) {
        case MEDIA_QUEUED:
            // The list looks at the source once, as its job is about to start (the probe looked
            // when the row was added; the engine looks as it opens it): one that has gone fails
            // the row with a line of its own, and no engine is started for it.
            if (!CanStartNow())
                break;
            if (m_host.SourceExists(*item)) {
                BeginStart(rows, *item);
            } else {
                FailMissingSource(*item);
                AfterRowLeftActiveStates(rows);
            }
            break;
        case MEDIA_RESUME_REQUESTED:
            // An engine that ended while paused cannot resume: its end is handled instead.
            if (item->m_pRedir && !m_host.IsRunning(item->m_pRedir))
                EndRow(rows, item, item->m_pRedir);
            else if (item->m_pRedir && m_host.Resume(item->m_pRedir))
                item->m_nState = MEDIA_CONVERTING;
            break;
        case MEDIA_CONVERTING:
        case MEDIA_PAUSED:
            // The engine keeps its source open, so a source deleted meanwhile does not end the
            // job: the engine finishes and its exit code decides.
            if (!isPending && (!item->m_pRedir || !m_host.IsRunning(item->m_pRedir)))
                EndRow(rows, item, item->m_pRedir);
            break;
        default:
            break;
        }
        const int after = item->m_nState;
        if (after != before || after == MEDIA_CONVERTING || after == MEDIA_RESUME_REQUESTED)
            result.changed.push_back(index);
        active = active || IsActiveState(after, true);
        if (item->m_pRedir)
            encoded += m_host.GetSecondsEncoded(item->m_pRedir);
        if (item->m_pProfile)
            total += item->m_fileInfo.GetSeconds();
    }
    result.active = active || IsStartPending();
    if (!result.active) {
        // However the last active row left (ended, failed, removed), the controls learn it.
        if (m_toldEncoding)
            NotifyEncodingState(false);
        m_host.StopPolling();
    } else {
        result.overallPercent = total >= 0.01 ? static_cast<long>(encoded * 100 / total) : 0;
        result.overallPercent = std::clamp(result.overallPercent, 0L, 100L);
    }
    return result;
}

ConversionScheduler::RowProgress ConversionScheduler::GetRowProgress(const MediaItemData& item) const
{
    RowProgress progress;
    const int state = item.m_nState;
    if (state != MEDIA_CONVERTING && state != MEDIA_RESUME_REQUESTED)
        return progress;
    if (state == MEDIA_RESUME_REQUESTED && !item.m_pRedir)
        return progress;
    progress.shown = true;
    progress.seconds = item.m_pRedir ? m_host.GetSecondsEncoded(item.m_pRedir) : 0.0;
    // The length converted: the trimmed duration while converting, else the source's, with the
    // fraction of a second that short clips consist of.
    double length = 0;
    if (state == MEDIA_CONVERTING && item.m_pProfile)
        length = item.m_pProfile->GetDuration() / kMicroseconds;
    if (length < 0.0001)
        length = item.m_fileInfo.GetSeconds();
    // A header that states a fraction of the real length (raw MPEG streams) is found out once
    // the engine has converted well beyond it.
    progress.lengthKnown = length > 0 && progress.seconds <= 2 * length + 1;
    if (!progress.lengthKnown)
        return progress;
    if (state == MEDIA_CONVERTING) {
        progress.percent = progress.seconds < 0.01
            ? 0 : std::min(100L, static_cast<long>(progress.seconds * 100 / length));
    } else {
        const long percent = static_cast<long>(progress.seconds * 100 / length);
        progress.percent = percent > 100 ? 0 : percent;
    }
    return progress;
}

long ConversionScheduler::RowPercent(const MediaItemData& item) const
{
    const RowProgress progress = GetRowProgress(item);
    return progress.shown && progress.lengthKnown ? progress.percent : -1;
}

double ConversionScheduler::GetSessionEncodingTime(const Rows& rows) const
{
    double sum = 0;
    for (const MediaItemData* item : rows) {
        if (item && item->m_pRedir)
            sum += m_host.GetSecondsEncoded(item->m_pRedir);
    }
    return sum;
}

double ConversionScheduler::GetSessionLeftTime(const Rows& rows)
{
    double sum = 0;
    for (const MediaItemData* item : rows) {
        if (item && item->m_pProfile)
            sum += item->m_fileInfo.GetSeconds();
    }
    return sum;
}

// --- Starting a job -------------------------------------------------------------------------

bool ConversionScheduler::CanStartNow() const
{
    if (m_runningJobs >= m_maxJobs || IsStartPending())
        return false;
    return !m_haveStarted ||
           m_host.Now() - m_lastStart >= std::chrono::milliseconds(kStartSpacingMs);
}

std::vector<wxString> ConversionScheduler::TakenNames(const Rows& rows, const MediaItemData* except)
{
    std::vector<wxString> names;
    // Stopped engines that still finish their targets.
    m_finishingTargets.erase(std::remove_if(m_finishingTargets.begin(), m_finishingTargets.end(),
                                            [this](const auto& finishing) {
                                                return !m_host.IsEngineAlive(finishing.first);
                                            }),
                             m_finishingTargets.end());
    for (const auto& finishing : m_finishingTargets)
        names.push_back(finishing.second);
    // The files that running jobs replace once they finish.
    for (const auto& replaced : m_replacedTargets)
        names.push_back(replaced.second);
    for (const MediaItemData* item : rows) {
        if (!item)
            continue;
        // A source is never written over, whatever its row does: one converted later would read
        // another row's output instead of itself.
        if (!item->m_strSrcPath.empty())
            names.push_back(item->m_strSrcPath);
        if (item == except || item->m_strTargetPath.empty())
            continue;
        const int state = item->m_nState;
        if (state == MEDIA_CONVERTING || state == MEDIA_PAUSED || state == MEDIA_RESUME_REQUESTED) {
            // Engines that run, are paused or are being started hold their names.
            names.push_back(item->m_strTargetPath);
        } else if (fw::OutputNaming::EntryExists(item->m_strTargetPath)) {
            // Another row's output (finished, or a stopped part): replacing it would leave that
            // row naming a file that holds something else. A row converted again may replace its
            // own. A name whose file has gone since is free again.
            names.push_back(item->m_strTargetPath);
        }
    }
    return names;
}

void ConversionScheduler::FailMissingSource(MediaItemData& item)
{
    fw::JobRunner* runner = m_host.NewRunner();
    item.m_pRedir = runner;
    item.m_nState = MEDIA_FAILED;
    const wxString reason = "the source file \"" + item.m_strSrcPath + "\" cannot be found; it was moved or deleted";
    runner->AddErrorLine(reason);
    runner->PrintStdOut(fw::FailureLine::Failed(reason));
}

void ConversionScheduler::BeginStart(const Rows& rows, MediaItemData& item)
{
    if (!item.m_pProfile)
        return;
    ++m_runningJobs;
    ZunRedir* runner = m_host.NewRunner();
    item.m_pRedir = runner;
    item.m_nState = MEDIA_CONVERTING;

    const wxString folder = m_host.PrepareOutputFolder();
    CProfile& profile = *item.m_pProfile;
    const wxString sourceName = wxString::FromUTF8(fw::NameWithoutExtensionOf(item.m_strSrcPath.utf8_string()));
    const wxString base = fw::OutputNaming::SafeBaseName(profile.GetOutputBaseName(), sourceName);
    std::vector<wxString> reserved = TakenNames(rows, &item);
    const wxString named = fw::OutputNaming::ChooseTarget(folder, base, profile.GetDefExt(),
                                                       item.m_strSrcPath, m_host.IsOverwriteOn(),
                                                       reserved);
    wxString target = named;
    if (m_host.IsOverwriteOn() && fw::OutputNaming::EntryExists(named)) {
        // The existing file is replaced only by a finished output (see EndRow): until then the
        // job writes under the next free numbered name, which a stopped job's part keeps.
        reserved.push_back(named);
        target = fw::OutputNaming::ChooseTarget(folder, base, profile.GetDefExt(),
                                                item.m_strSrcPath, false, reserved);
        m_replacedTargets[runner] = named;
    }
    item.m_strTargetPath = target;
    if (const std::optional<FileId> existing = FileIdOf(ToFileSystem(target)))
        m_preexistingTargets[runner] = *existing;

    const fw::EngineCommandLine command(profile, item);
    m_pending = PendingStart();
    m_pending.item = &item;
    m_pending.runner = runner;
    m_pending.arguments = command.GetJobArguments(target);
    if (command.NeedsThumbnail()) {
        m_thumbRunner = m_host.NewRunner();
        m_pending.thumbnail = m_thumbRunner;
        m_pending.thumbnailStarted = m_host.Now();
        m_host.Launch(m_thumbRunner, command.GetThumbnailArguments(named));
    }
    AdvancePendingStart();
}

void ConversionScheduler::AdvancePendingStart()
{
    if (!m_pending.item)
        return;
    if (m_pending.thumbnail && m_host.IsRunning(m_pending.thumbnail)) {
        if (m_host.Now() - m_pending.thumbnailStarted < std::chrono::milliseconds(kThumbnailLimitMs))
            return;
        // A thumbnail over its time limit is not wanted half-made: it leaves nothing.
        m_host.Kill(m_pending.thumbnail);
    }
    ZunRedir* runner = m_pending.runner;
    const wxArrayString arguments = m_pending.arguments;
    m_pending = PendingStart();
    m_haveStarted = true;
    m_lastStart = m_host.Now();
    // A launch that fails leaves the runner ended with its reason as an error line; the next
    // tick's end-of-job handling marks the row failed.
    m_host.Launch(runner, arguments);
}

void ConversionScheduler::CallOffPendingStart()
{
    CancelPendingStart();
    m_runningJobs = std::max(0, m_runningJobs - 1);
    if (m_runningJobs == 0 && m_pendingMaxJobs <= m_maxJobs)
        m_maxJobs = m_pendingMaxJobs;
}

void ConversionScheduler::ForgetRows(const Rows& rows, const Rows& removed)
{
    if (m_pending.item && std::find(removed.begin(), removed.end(), m_pending.item) != removed.end()) {
        CallOffPendingStart();
        Rows remaining;
        for (MediaItemData* item : rows) {
            if (std::find(removed.begin(), removed.end(), item) == removed.end())
                remaining.push_back(item);
        }
        AfterRowLeftActiveStates(remaining);
    }
}

void ConversionScheduler::CancelPendingStart()
{
    if (m_pending.thumbnail && m_host.IsRunning(m_pending.thumbnail))
        m_host.Kill(m_pending.thumbnail);
    m_replacedTargets.erase(m_pending.runner);
    m_pending = PendingStart();
}

// --- The end of a job -----------------------------------------------------------------------

void ConversionScheduler::DeleteFailedTarget(ZunRedir* runner, const wxString& target)
{
    if (target.empty())
        return;
    const std::optional<FileId> current = FileIdOf(ToFileSystem(target));
    if (!current)
        return;
    const auto before = m_preexistingTargets.find(runner);
    if (before != m_preexistingTargets.end() && before->second == *current)
        return;   // the file the job found there: not the job's to delete
    unlink(fw::ToFileSystem(target).c_str());
}

void ConversionScheduler::EndRow(const Rows& rows, MediaItemData* item, ZunRedir* runner)
{
    if (item) {
        const int code = runner ? m_host.GetExitCode(runner) : ZunRedirect::kExitFailed;
        if (code == EngineProtocol::kExitComplete) {
            item->m_nState = MEDIA_FINISHED;
            ReplaceWithFinishedOutput(*item, runner);
        } else if (code == ZunRedirect::kExitStoppedByUser) {
            item->m_nState = MEDIA_STOPPED;
        } else if (item->m_nState != MEDIA_STOPPED) {
            item->m_nState = MEDIA_FAILED;
            DeleteFailedTarget(runner, item->m_strTargetPath);
        }
        m_runningJobs = std::max(0, m_runningJobs - 1);
    }
    m_preexistingTargets.erase(runner);
    m_replacedTargets.erase(runner);
    AfterRowLeftActiveStates(rows);
}

void ConversionScheduler::ReplaceWithFinishedOutput(MediaItemData& item, ZunRedir* runner)
{
    const auto replaced = m_replacedTargets.find(runner);
    if (replaced == m_replacedTargets.end() || item.m_strTargetPath.empty() || m_host.IsRunning(runner))
        return;
    const wxString written = item.m_strTargetPath;
    const wxString target = replaced->second;
    if (std::rename(fw::ToFileSystem(written).c_str(), fw::ToFileSystem(target).c_str()) == 0) {
        item.m_strTargetPath = target;
        // The engine's last line named the file it wrote, which now has the other name.
        runner->PrintStdOut(EngineProtocol::kDoneStart + target);
        return;
    }
    const int error = errno;
    if (auto* job = dynamic_cast<fw::JobRunner*>(runner)) {
        job->AddErrorLine("the finished file could not replace \"" + target + "\" (" +
                          wxString::FromUTF8(std::strerror(error)) + "); it is kept as \"" +
                          written + "\"");
    }
}

void ConversionScheduler::AfterRowLeftActiveStates(const Rows& rows)
{
    if (m_runningJobs > 0)
        return;
    if (!IsEncoding(rows, true))
        NotifyEncodingState(false);
    if (m_pendingMaxJobs <= m_maxJobs)
        m_maxJobs = m_pendingMaxJobs;
}

} // namespace fw
