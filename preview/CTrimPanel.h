#pragma once
#include "preview/PlaybackPanel.h"

#include <wx/bitmap.h>

class MediaItemData;
class wxButton;

// The trim panel of the trim dialog (skin section "PreviewPanel", shared with the preview
// panel): a video panel, a slider in seconds over the row's whole duration with the begin and
// end markers and the position drawn above it, Play, Pause, Stop, a second back and forward,
// and Set begin and Set end. It plays its row's source file on a playback thread of its own
// (PlaybackThread) with the plumbing it shares with the preview panel (PlaybackPanel): its
// pictures go straight to the video panel, what else the thread reports reaches the panel on
// the main thread, and only for the playback that is current.
//
// Begin and end are whole seconds and always make a part of the row of at least one second:
// 0 <= begin < end <= the row's duration (a row shorter than a second has nothing to choose,
// and both are 0).
//
// Main thread only.
class CTrimPanel : public fw::PlaybackPanel {
public:
    // The children every playback panel has, and the trim's own.
    enum { ID_PLAY = 1100, ID_PAUSE = 1094, ID_STOP = 1093, ID_VIDEO = 1090, ID_SLIDER = 1092 };
    enum { ID_SET_BEGIN = 1096, ID_SET_END = 1097, ID_PREVIOUS_SECOND = 1098, ID_NEXT_SECOND = 1099 };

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

    // Stops a running playback and waits until it is gone, the slider and the time back at 0;
    // nothing while none runs.
    void StopPlayback() override;

    // The position shown above the slider ("%02d:%02d:%02d").
    const wxString& GetTimeLabel() const { return m_timeLabel; }
    wxButton* GetSetBeginButton() const { return m_pBtnSetBegin; }
    wxButton* GetSetEndButton() const { return m_pBtnSetEnd; }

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
    void RefreshLanguage() override {}
    void DrawBackGround(wxDC* dc) override;
    virtual void CreateChildren();
    virtual void Init() {}

private:
    // Play with no playback: the row's source file.
    void StartPlayback() override;
    // The slider is in seconds.
    double SliderSeconds() const override;
    // Every slider event repaints the markers and the time.
    void OnSliderEvent() override { Refresh(); }
    // The time above the slider follows the position.
    void OnPositionFollowed(const fw::PlaybackPosition& at) override;
    void LoadPanelSkin() override;
    void PlaceControls(const LayoutBasis& at) override;
    void LoadMarkers();
    void KeepWithinRow();
    // Set begin and Set end: `marker` takes the slider's value when `allowed`.
    void SetMarkerToSlider(long& marker, bool allowed);
    void SetTimeLabel(int seconds);
    // The video panel's size for a panel `panelWidth` wide: 16:9, its width a multiple of 4.
    wxSize VideoSize(int panelWidth) const;
    // Goes `step` seconds from the playback's position (within the slider's range) and shows the
    // picture there, the slider and the time following (paused only).
    void StepSecond(int step);

    // The buttons' rules.
    bool CanSetBegin() const;
    bool CanSetEnd() const;
    bool CanStepSecond() const;

    void OnUpdateSetBegin(wxUpdateUIEvent& event);
    void OnUpdateSetEnd(wxUpdateUIEvent& event);
    void OnUpdateStepSecond(wxUpdateUIEvent& event);
    void OnSetBegin(wxCommandEvent& event);
    void OnSetEnd(wxCommandEvent& event);
    void OnPreviousSecond(wxCommandEvent& event);
    void OnNextSecond(wxCommandEvent& event);

    MediaItemData* m_pRow = nullptr;   // the row being trimmed; fixed for the panel's life
    long m_nBegin = 0;
    long m_nEnd = 0;
    wxString m_timeLabel = "00:00:00";
    wxBitmap m_startMarker;
    wxBitmap m_endMarker;

    AButton* m_pBtnPrevious = nullptr;
    AButton* m_pBtnNext = nullptr;
    wxButton* m_pBtnSetBegin = nullptr;
    wxButton* m_pBtnSetEnd = nullptr;

    wxDECLARE_EVENT_TABLE();
};
