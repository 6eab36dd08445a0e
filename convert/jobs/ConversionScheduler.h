#pragma once
#include "convert/jobs/JobHost.h"
#include "media/FileStatus.h"

#include <wx/arrstr.h>
#include <wx/string.h>


#include <map>
#include <utility>
#include <vector>

class MediaItemData;
class ZunRedir;

namespace fw {


// The conversion list's scheduler, free of windows: decides when a row's conversion starts,
// pauses, resumes and ends, over the rows it is handed in list order and the runners its host
// gives it. The panel calls it from its buttons, menu commands and poll timer and shows the
// result.
//
// Starting a job never blocks: the output name is chosen and (for "psp") the thumbnail job
// started at once; the main job starts on a later tick once the thumbnail has ended or was
// stopped after its time limit; the next start waits until 500 ms after the last one.
//
// Overwrite on replaces only files that belong to no row: a name that is the source of any row,
// the output of another row or a name another job holds (its target, or the file it is to
// replace) is numbered as when overwrite is off, so no two engines write or rename to one path.
// A job that is to replace an existing file writes under the next free numbered name beside it,
// and only its finished output takes the existing file's name: a job that fails or is stopped
// leaves that file as it was, and a stopped job's partial output keeps the numbered name (the
// row's target path names it).
// Main thread only.
class ConversionScheduler {
public:
    using Rows = std::vector<MediaItemData*>;

    static constexpr int kDefaultJobs = 2;
    static constexpr int kMinJobs = 1;
    static constexpr int kMaxJobs = 10;
    static constexpr int kPollMs = 250;
    static constexpr int kStartSpacingMs = 500;
    static constexpr int kThumbnailLimitMs = 5500;

    // What a tick did: the rows (indices into the rows given) whose status text may have
    // changed, whether conversions are still active, and the overall percentage.
    struct TickResult {
        std::vector<size_t> changed;
        bool active = false;
        long overallPercent = 0;
    };

    ConversionScheduler(fw::JobHost& host, int maxJobs);

    // "ProgressNum" as stored: a number from 1 to 10; outside that range it is brought into it,
    // and an empty or non-numeric value gives 2.
    static int ParseJobCount(const wxString& setting);

    // Encode (queue form when nothing converts, resumes or waits; pause form otherwise).
    void Encode(const Rows& rows);
    // Stop: asks while something converts, resumes or waits; false when the user declined.
    bool Stop(const Rows& rows);
    void EncodeSelected(const Rows& rows, const Rows& selected);
    void PauseSelected(const Rows& rows, const Rows& selected);
    void StopSelected(const Rows& rows, const Rows& selected);
    TickResult Tick(const Rows& rows);
    // Rows are about to leave the list (Remove, Clear): a start still being made for one of them
    // is called off, so no engine starts for a row that is gone and the count of running jobs
    // stays the number of engines that run. `rows` are all rows before the removal.
    void ForgetRows(const Rows& rows, const Rows& removed);

    // A larger maximum holds at once; a smaller one at once while no job runs (paused jobs
    // count), else once the running jobs have ended. Returns the maximum now in force.
    int SetMaxProgressNum(int count);
    int GetMaxJobs() const { return m_maxJobs; }
    int GetRunningJobs() const { return m_runningJobs; }
    int GetPendingMaxJobs() const { return m_pendingMaxJobs; }
    // The thumbnail runner of the last "psp" start, null before one.
    ZunRedir* GetThumbnailRunner() const { return m_thumbRunner; }
    // True while a start waits for its thumbnail or is being made.
    bool IsStartPending() const { return m_pending.item != nullptr; }

    static bool IsEncoding(const Rows& rows, bool includeQueued);
    static bool IsActiveState(int state, bool includeQueued);
    // What the status column shows for a converting or resume-requested row: the percentage
    // against the length to convert, or, where that length is unknown or plainly wrong (the
    // engine has converted far more than it), the time converted so far.
    struct RowProgress {
        bool shown = false;        // false: the row's state word is shown instead
        bool lengthKnown = true;   // false: show `seconds` rather than `percent`
        long percent = 0;          // 0 to 100
        double seconds = 0;        // the time converted
    };
    RowProgress GetRowProgress(const MediaItemData& item) const;
    // The percentage shown for a row; -1 when none is (see GetRowProgress).
    long RowPercent(const MediaItemData& item) const;
    double GetSessionEncodingTime(const Rows& rows) const;
    static double GetSessionLeftTime(const Rows& rows);

private:
    struct PendingStart {
        MediaItemData* item = nullptr;
        ZunRedir* runner = nullptr;
        wxArrayString arguments;
        ZunRedir* thumbnail = nullptr;
        fw::JobHost::Clock::time_point thumbnailStarted;
    };

    void QueueRow(MediaItemData& item, bool requeueFinished);
    void PauseRow(MediaItemData& item);
    void StopRow(const Rows& rows, MediaItemData& item);
    bool CanStartNow() const;
    void BeginStart(const Rows& rows, MediaItemData& item);
    void AdvancePendingStart();
    void CancelPendingStart();
    void EndRow(const Rows& rows, MediaItemData* item, ZunRedir* runner);
    // A start still being made is called off and its job no longer counts as running.
    void CallOffPendingStart();
    // What every way out of the active states ends with: when no job runs any more, the
    // "conversions ended" notice (once) and a smaller maximum of jobs taking effect.
    void AfterRowLeftActiveStates(const Rows& rows);
    void NotifyEncodingState(bool active);
    void FailMissingSource(MediaItemData& item);
    void DeleteFailedTarget(ZunRedir* runner, const wxString& target);
    // A finished job that wrote beside a file it replaces: its output takes that file's name.
    void ReplaceWithFinishedOutput(MediaItemData& item, ZunRedir* runner);
    bool AskFinishedQuestion(const Rows& rows);
    // The names a job starting for `except` may not take, whatever the overwrite setting: the
    // source of every row; the targets other jobs hold (rows whose engines run, are paused or are
    // being started, the files they are to replace, the targets stopped engines still finish);
    // and the outputs other rows have left on disk.
    std::vector<wxString> TakenNames(const Rows& rows, const MediaItemData* except);

    fw::JobHost& m_host;
    int m_maxJobs;
    int m_runningJobs = 0;
    int m_pendingMaxJobs;
    PendingStart m_pending;
    ZunRedir* m_thumbRunner = nullptr;
    bool m_haveStarted = false;
    bool m_toldEncoding = false;   // the last notice the host got: conversions active
    fw::JobHost::Clock::time_point m_lastStart;
    // Target files that existed when their job started, by the job's runner: a failed job must
    // not delete a file it did not write (with overwrite on, the engine replaces the file only
    // when it succeeds).
    std::map<const ZunRedir*, FileId> m_preexistingTargets;
    // The existing files that running jobs are to replace once they finish, by runner (the job
    // writes under a numbered name meanwhile).
    std::map<const ZunRedir*, wxString> m_replacedTargets;
    // The targets of stopped jobs, by runner, while their engines may still finish them.
    std::vector<std::pair<const ZunRedir*, wxString>> m_finishingTargets;
};

} // namespace fw
