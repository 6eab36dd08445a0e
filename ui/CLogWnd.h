#pragma once
#include "app/MainThreadLatest.h"
#include "convert/runner/LogSink.h"
#include <wx/dialog.h>
#include <deque>
#include <mutex>

class wxTextCtrl;

// The log window: a modeless window that shows the error and warning lines of the selected
// conversion job. Runners' reader threads append through AddLog; only the main thread touches
// the text control (ShowLog). Lines added while the window is shown appear within a moment: each
// change asks the main thread for a ShowLog, and bursts of lines merge into one. The buffer keeps the most recent lines: when a new line would
// make it longer than its limit, the oldest lines go, so the last lines of a failed job (which
// say why it failed) are always kept.
class CLogWnd : public wxDialog, public fw::LogSink {
public:
    // Longest line taken, in characters; longer and empty lines are dropped.
    static constexpr size_t kMaxMessageChars = 499;
    // Most characters the buffer holds (each line counts with its two leading blanks).
    static constexpr size_t kMaxBufferChars = 1500;

    explicit CLogWnd(wxWindow* parent);
    ~CLogWnd() override;

    // Any thread. Appends two blanks and the message to the buffer.
    void AddLog(const wxString& message) override;
    // Any thread. Empties the buffer.
    void Clear() override;
    // Main thread. When the window is shown and the buffer changed since the last call, puts the
    // buffer into the text control and scrolls to its end; on a hidden window nothing changes.
    void ShowLog();
    // Main thread: the text control takes the whole client area.
    void PlaceControls();

    // The buffer as ShowLog would show it, the runner's own lines in the current language (for
    // callers that check what was taken). Main thread.
    wxString GetBufferText() const;

private:
    void OnSize(wxSizeEvent& event);
    wxString JoinedLocked() const;

    wxTextCtrl* m_pTextCtrl = nullptr;
    void NoteChanged();

    // The fields below are guarded by m_mutex; AddLog and Clear run on reader threads too.
    mutable std::mutex m_mutex;
    std::deque<wxString> m_lines;   // each line with its two leading blanks
    size_t m_bufferChars = 0;       // the characters of m_lines together
    bool m_changed = false;

    // Asks the main thread to show what changed; declared last, so it goes first.
    fw::MainThreadLatest<bool> m_showRequest{[this](bool) { ShowLog(); }};

    wxDECLARE_EVENT_TABLE();
};
