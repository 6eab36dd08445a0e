#pragma once
#include "app/skin/CSkinPanel.h"
#include "convert/runner/StatusSink.h"
#include "app/MainThreadLatest.h"

// The status panel: one line of text, the status line of the selected conversion job, over the
// skin's "StatusBar" picture (nine-part tiling with a 4-pixel border). The engine's own status
// words in that line are shown in the user's language (fw::ShownStatusLine).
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
    // The text shown now (main thread).
    const wxString& GetText() const { return m_text; }

    void PlaceChildren() override;
    bool LoadSkin(const wxString& folder) override;
    void RefreshLanguage() override;
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "StatusBar"; }
    virtual void CreateChildren() {}

private:
    void ShowText(const wxString& text);

    wxString m_text;
    int m_border = 4;
    int m_textX = 10;
    int m_textY = 1;

    // Texts from reader threads on their way to the main thread; bursts merge into the newest.
    fw::MainThreadLatest<wxString> m_textFromReader{[this](wxString text) { ShowText(text); }};
};
