#pragma once
#include "app/skin/CSkinPanel.h"
#include "convert/runner/StatusSink.h"
#include "app/MainThreadLatest.h"

// The status panel: one line of text, the status line of the selected conversion job, over the
// skin's "StatusBar" picture (nine-part tiling with a 4-pixel border). The engine's own status
// words in that line are shown in the user's language (fw::ShownStatusLine), and shown again in
// the new language after a change of language.
//
// A line wider than the panel is never cut at the edge: it is drawn shortened with an ellipsis
// (in the middle when it names a path, so that the file's name stays in view; else at its end),
// and the panel's tool tip then holds the whole line.
//
// WriteText may be called from a job runner's reader thread: the text is then handed to the
// main thread, which shows it. Texts written by the main thread win over texts still on their
// way from a reader thread, so an older status line never replaces a newer empty text.
class CStatusBarWnd : public CSkinPanel, public fw::StatusSink {
public:
    explicit CStatusBarWnd(wxWindow* parent);
    ~CStatusBarWnd() override;

    // Any thread: replaces the text and repaints the panel (on the main thread).
    void WriteText(const wxString& text) override;
    // The text shown now, whole, in the current language (main thread).
    const wxString& GetText() const { return m_text; }
    // The text as the last paint drew it: the whole text, or the text shortened with an
    // ellipsis to the panel's width; empty before the first paint (main thread).
    const wxString& GetDrawnText() const { return m_drawnText; }
    // The widest a line may be drawn, in pixels, for the panel's current width.
    int GetTextRoom() const;

    void PlaceChildren() override;
    bool LoadSkin(const wxString& folder) override;
    void RefreshLanguage() override;
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "StatusBar"; }
    virtual void CreateChildren() {}

private:
    void ShowText(const wxString& text);
    // The tool tip holds the whole text while the drawn text is shortened.
    void UpdateToolTip();

    wxString m_written;     // the text as written (the engine's words in English)
    wxString m_text;        // m_written in the current language
    wxString m_drawnText;   // what the last paint drew
    int m_border = 4;
    int m_textX = 10;
    int m_textY = 1;

    // Texts from reader threads on their way to the main thread; bursts merge into the newest.
    fw::MainThreadLatest<wxString> m_textFromReader{[this](wxString text) { ShowText(text); }};
};
