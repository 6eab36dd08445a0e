#pragma once
#include "app/skin/CSkinPanel.h"
#include "preview/PanelPlayback.h"

#include <wx/bitmap.h>

class AButton;
class MediaItemData;
class SDLPanel;
class wxButton;
class wxScrollEvent;
class wxSlider;
class wxUpdateUIEvent;

// The trim panel of the trim dialog (skin section "PreviewPanel", shared with the preview
// panel): a video panel, a slider in seconds over the row's whole duration with the begin and
// end markers and the position drawn above it, Play, Pause, Stop, a second back and forward,
// and Set begin and Set end. It plays its row's source file on a playback thread of its own
// (PlaybackThread), exactly as the preview panel does: what that thread reports reaches the
// panel on the main thread, and only for the playback that is current.
//
// Begin and end are whole seconds and always make a part of the row of at least one second:
// 0 <= begin < end <= the row's duration (a row shorter than a second has nothing to choose,
// and both are 0).
//
// Main thread only.
class CTrimPanel : public CSkinPanel {
public:
    enum {
        ID_VIDEO = 1090,
        ID_SLIDER = 1092,
        ID_STOP = 1093,
        ID_PAUSE = 1094,
        ID_SET_BEGIN = 1096,
        ID_SET_END = 1097,
        ID_PREVIOUS_SECOND = 1098,
        ID_NEXT_SECOND = 1099,
        ID_PLAY = 1100,
    };

    // `row` must outlive the panel; its source path and duration are read.
    CTrimPanel(MediaItemData* row, wxWindow* parent, wxWindowID id);
    ~CTrimPanel() override;

    // begin = start; end = the row's duration when `duration` is below 1, else start +
    // duration; both then brought within the row as the class comment says.
    void SetTrimTimes(long start, long duration);
    // start = begin, duration = end - begin (at least 1 for a row of a second or more).
    void GetTrimTimes(long& start, long& duration) const;
    long GetBegin() const { return m_nBegin; }
    long GetEnd() const { return m_nEnd; }
    // The row's duration in whole seconds (the slider's maximum); 0 for none.
    long GetRowDuration() const;

    // Play: starts the row's playback, or resumes a paused one.
    void Play();
    // Stops a running playback and waits until it is gone, the slider and the time back at 0;
    // nothing while none runs.
    void StopPlayback();
    bool IsPlaying() const { return m_playback.IsPlaying(); }
    bool IsPaused() const { return m_playback.IsPaused(); }

    // The position shown above the slider ("%02d:%02d:%02d").
    const wxString& GetTimeLabel() const { return m_timeLabel; }
    SDLPanel* GetVideoPanel() const { return m_pVideo; }
    wxSlider* GetSlider() const { return m_pSlider; }
    wxButton* GetSetBeginButton() const { return m_pBtnSetBegin; }
    wxButton* GetSetEndButton() const { return m_pBtnSetEnd; }
    AButton* GetButton(int id) const;

    // Where the markers go above a slider at x `sliderX`, `sliderWidth` wide, with the range
    // 0..`range`: the left edges of the begin and end markers. The end marker is never drawn
    // closer to the begin marker than its own width.
    struct MarkerPlacement {
        int beginX = 0;
        int endX = 0;
    };
    static MarkerPlacement PlaceMarkers(int sliderX, int sliderWidth, int range, long begin, long end, int endMarkerWidth);

    // The size the panel is meant to have, 400 x 330, grown where the toolkit's controls need
    // more room (the two text buttons beside the five image buttons; the time above the slider
    // below the video panel).
    wxSize GetNeededSize() const;

    // --- Skinned panel -----------------------------------------------------------------------
    void PlaceChildren() override;
    bool LoadSkin(const wxString& folder) override;
    void RefreshLanguage() override {}
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "PreviewPanel"; }
    virtual void CreateChildren();
    virtual void Init() {}

    // Queues a frame notice to the video panel.
    void PostRefresh();

private:
    fw::PanelPlayback::Callbacks MakeCallbacks();
    // The refresh callback: the slider and the time follow the position; the end of the media
    // stops.
    void TrimRefreshWindow(const fw::PlaybackPosition& position);
    void ReadSpacing();
    void LoadMarkers();
    void KeepWithinRow();
    void SetTimeLabel(int seconds);
    int SliderHeight() const;
    // The video panel's size for a panel `panelWidth` wide: 16:9, its width a multiple of 4.
    wxSize VideoSize(int panelWidth) const;
    // Goes `step` seconds from the playback's position (within the slider's range) and shows the
    // picture there, the slider and the time following (paused only).
    void StepSecond(int step);

    // The buttons' rules.
    bool CanSetBegin() const;
    bool CanSetEnd() const;
    bool CanStepSecond() const;

    void OnUpdatePlay(wxUpdateUIEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnUpdatePause(wxUpdateUIEvent& event);
    void OnUpdateSlider(wxUpdateUIEvent& event);
    void OnUpdateSetBegin(wxUpdateUIEvent& event);
    void OnUpdateSetEnd(wxUpdateUIEvent& event);
    void OnUpdateStepSecond(wxUpdateUIEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnSetBegin(wxCommandEvent& event);
    void OnSetEnd(wxCommandEvent& event);
    void OnPreviousSecond(wxCommandEvent& event);
    void OnNextSecond(wxCommandEvent& event);
    void OnSliderTrack(wxScrollEvent& event);
    void OnSliderRelease(wxScrollEvent& event);
    void OnMove(wxMoveEvent& event);

    MediaItemData* m_pRow = nullptr;   // the row being trimmed; fixed for the panel's life
    long m_nBegin = 0;
    long m_nEnd = 0;
    wxString m_timeLabel = "00:00:00";
    wxBitmap m_startMarker;
    wxBitmap m_endMarker;

    AButton* m_pBtnPlay = nullptr;
    AButton* m_pBtnPause = nullptr;
    AButton* m_pBtnStop = nullptr;
    AButton* m_pBtnPrevious = nullptr;
    AButton* m_pBtnNext = nullptr;
    wxButton* m_pBtnSetBegin = nullptr;
    wxButton* m_pBtnSetEnd = nullptr;
    SDLPanel* m_pVideo = nullptr;
    wxSlider* m_pSlider = nullptr;

    int m_nLeftMargin = 10;
    int m_nTopMargin = 10;
    int m_nButtonSpacing = 0;
    int m_nSliderSpace = 0;
    int m_nVideoSpace = 0;   // read with the others, not used by the layout
    int m_border = 7;

    // The playback; its news reach this panel on the main thread, for the current one only.
    fw::PanelPlayback m_playback;

    wxDECLARE_EVENT_TABLE();
};
