#pragma once
// The playback of a window that shows one (the preview panel, the trim panel): one
// PlaybackThread over the process's default playback, the way its news reach the window, and the
// window's video panel and position slider as the playback drives them. The pictures go
// straight to the video panel, the playback's picture sink; what the thread reports besides
// (each refresh, its end) is applied on the main thread, and only for the playback that is
// current: a playback's news carry the generation it was started in, and Stop moves to the next
// one, so nothing of an earlier playback is ever applied (nor any of its pictures shown).
//
// Main thread only (made, used and destroyed there).

#include "app/MainThreadCaller.h"
#include "app/MainThreadLatest.h"
#include "player/Playback.h"
#include "player/PlaybackThread.h"

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <string>

class SDLPanel;
class wxSlider;

namespace fw {

// Where a playback stands after a refresh.
struct PlaybackPosition {
    double position = 0;   // seconds from the start of the file
    double length = 0;     // seconds; 0 when the file does not tell
    bool ended = false;    // everything was shown and played
    bool opened = false;   // the file is open and its streams are known
    bool hasPictures = false;      // a picture stream is being shown
    bool pictureShown = false;     // a picture of that stream has been put on show

    // The end of the media: past the length, or everything shown and played (also for files
    // that do not tell their length).
    bool AtEnd() const { return ended || (length > 0 && position > length); }
    bool operator==(const PlaybackPosition& other) const
    {
        return position == other.position && length == other.length && ended == other.ended &&
               opened == other.opened && hasPictures == other.hasPictures &&
               pictureShown == other.pictureShown;
    }
    bool operator!=(const PlaybackPosition& other) const { return !(*this == other); }
};

class PanelPlayback {
public:
    // Called on the main thread, for the current playback only (each may be left empty).
    struct Callbacks {
        // IsPlaying() is true from here on.
        std::function<void()> started;
        // After refreshes of the event loop that changed something (the position, the end); a
        // burst of them arrives as its latest. A paused playback sends none.
        std::function<void(const PlaybackPosition& position)> refreshed;
    };

    explicit PanelPlayback(Callbacks callbacks);
    // Stops and waits, as Stop: the thread is gone before anything it reports to.
    ~PanelPlayback();
    PanelPlayback(const PanelPlayback&) = delete;
    PanelPlayback& operator=(const PanelPlayback&) = delete;

    // The window's video panel, which takes the playback's pictures, and its slider, which
    // FollowPosition moves. Both must outlive every playback.
    void SetView(SDLPanel* video, wxSlider* slider);

    // Starts playing `path` (the bytes the kernel takes) with a surface of the video panel's
    // size; false when nothing was started (see PlaybackThread::Start).
    bool Start(const std::string& path);
    // Nothing more of the current playback reaches the callbacks or the video panel; waits until
    // its thread is gone. Playing and paused end.
    void Stop();
    // Stop as the window's Stop button does: the video panel goes black at once, then the
    // playback ends and the slider goes back to 0. False when no playback was there to stop.
    bool StopShown();

    // The slider shows `at` over its range (set only when its value changes).
    void FollowPosition(const PlaybackPosition& at);
    // Queues a frame notice to the video panel.
    void PostRefresh();
    bool IsActive() const { return m_player.IsActive(); }
    bool HasEnded() const { return m_player.HasEnded(); }
    // A playback is starting or running (it has neither ended by itself nor been stopped).
    bool IsBusy() const { return IsActive() && !HasEnded(); }
    // What the window's playbacks play through: for pausing, seeking, the position, the length
    // and snapshots.
    Playback& Player() const { return m_player.GetPlayback(); }

    // --- What the panel's buttons follow -----------------------------------------------------
    // The playback's event loop runs: from its start until its end or Stop.
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    // A picture of the playing (or paused) file is on show: there is something to take a
    // snapshot of. False before the first picture, for sound alone, and once the playback has
    // ended, failed or been stopped.
    bool ShowsPicture() const { return m_playing && m_pictureShown; }
    // The Pause button: pauses or resumes a running playback.
    void TogglePause();
    // Play while paused: the playback goes on.
    void Resume();
    // A slider drag holds a running playback still without the Pause button knowing; its end
    // lets the playback go on again (a paused one stays paused).
    void HoldForDrag();
    void EndDrag();
    // Seeks to the picture at `seconds` (Playback::SeekToPicture). Positions the playback told
    // before the seek are out of date: none of them reaches the callbacks any more.
    void SeekToPicture(double seconds);

    // What a video panel shows for a playback that ended by itself with `stats`; empty when it
    // ended without an error.
    static wxString FailureText(const PlaybackStats& stats);

private:
    struct Notice {
        unsigned int generation = 0;
        unsigned int seeks = 0;   // the seeks asked for before the position was read
        PlaybackPosition position;
    };

    PlaybackThread::Hooks MakeHooks(unsigned int generation);
    // Runs `call` on the main thread while `generation` is still the current one.
    void PostIfCurrent(const MainThreadCaller::Handle& mainThread, unsigned int generation,
                       std::function<void()> call);
    void Deliver(const Notice& notice);
    void OnStarted();
    // The playback ended by itself: the video panel says why, when it could not play.
    void OnFinished(const PlaybackStats& stats);
    void ClearState();

    Callbacks m_callbacks;
    SDLPanel* m_video = nullptr;
    wxSlider* m_slider = nullptr;
    int m_lastSliderValue = 0;    // the value FollowPosition last gave the slider
    bool m_pictureShown = false;  // the current playback has put a picture on show
    PlaybackThread m_player;
    unsigned int m_generation = 0;
    bool m_playing = false;
    bool m_paused = false;
    bool m_heldForDrag = false;   // paused for a slider drag; IsPaused() does not say so
    // Seeks asked for: counted by the main thread after each seek, read by the playback's thread
    // before it reads a position.
    std::atomic<unsigned int> m_seeks{0};
    MainThreadCaller m_mainThread;
    MainThreadLatest<Notice> m_positions;
};

} // namespace fw
