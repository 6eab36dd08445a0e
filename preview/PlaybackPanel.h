#pragma once
// What the preview panel and the trim panel share: a skinned panel (skin section "PreviewPanel")
// with a video panel, a position slider and the Play, Pause and Stop buttons over one playback
// (PanelPlayback). The base makes those children, loads their pictures, reads the section's
// spacing, tiles the background picture and runs Play, Pause, Stop, the rules of the Play,
// Pause and Stop buttons and of the slider, the slider's drag and release and the refresh of the
// position. Each panel adds its own children and layout and says what Play plays, where the
// slider's value lies in seconds and what else a stop or a new position changes.
//
// Main thread only.

#include "app/skin/CSkinPanel.h"
#include "preview/PanelPlayback.h"

class AButton;
class SDLPanel;
class wxScrollEvent;
class wxSlider;
class wxUpdateUIEvent;

namespace fw {

class PlaybackPanel : public CSkinPanel {
public:
    // The ids of the children every such panel has.
    struct ControlIds {
        int play = 0;
        int pause = 0;
        int stop = 0;
        int video = 0;
        int slider = 0;
    };

    // A playback's event loop runs (from its start to its end or Stop).
    bool IsPlaying() const { return m_playback.IsPlaying(); }
    bool IsPaused() const { return m_playback.IsPaused(); }
    SDLPanel* GetVideoPanel() const { return m_pVideo; }
    wxSlider* GetSlider() const { return m_pSlider; }
    // The panel's image button with that id; null for none.
    AButton* GetButton(int id) const;

    // Play: resumes a paused playback, or starts a new one (StartPlayback) when the panel has
    // something to start and none is still starting.
    void Play();
    // Stops a running playback as the Stop button does (also at the end of the media) and waits
    // until it is gone; what else goes back to the start is the panel's.
    virtual void StopPlayback() = 0;
    // Queues a frame notice to the video panel.
    void PostRefresh() { m_playback.PostRefresh(); }

    // --- Skinned panel -----------------------------------------------------------------------
    // The skinned panel's own loading, the section's spacing, the Play, Pause and Stop pictures,
    // the panel's own pictures (LoadPanelSkin), then the layout. Always true.
    bool LoadSkin(const wxString& folder) override;
    // The skinned panel's own layout, then (once the children exist) the panel's (PlaceControls),
    // then a repaint.
    void PlaceChildren() override;
    wxString GetIniSection() override { return "PreviewPanel"; }

protected:
    // What every layout of the children starts from.
    struct LayoutBasis {
        wxSize client;     // the panel's client size
        int margin = 0;    // the left margin, also kept at the right and bottom
        int spacing = 0;   // between the image buttons
        wxSize button;     // the Play button's size, which every button step takes
    };

    // The slider's planned height; the toolkit's may need more (SliderHeight).
    static constexpr int kPlannedSliderHeight = 16;

    // Reads the section's spacing; the children come with CreateChildren.
    PlaybackPanel(wxWindow* parent, wxWindowID id, const ControlIds& ids);

    // An image button of the panel's: 48 x 48 at (0, 0), placed by PlaceChildren.
    AButton* AddImageButton(int id);
    // Makes the Play, Stop and Pause buttons, in that order.
    void CreateTransportButtons();
    // Makes the video panel (black) and the slider (range 0 to `sliderMax`, value 0), and hands
    // both to the playback.
    void CreateVideoAndSlider(int sliderMax);
    // The nine-part tiling of the background picture, when the background mode is 0 and the
    // picture is larger than its two borders; nothing otherwise.
    void DrawTiledBackground(wxDC& dc);
    // The slider's height: the planned 16 pixels, or what the toolkit's slider needs if more.
    int SliderHeight() const;
    // Stops a running playback as the Stop button does: the video panel goes black at once,
    // the playback ends, the slider goes back to 0. False when none was there.
    bool StopShown() { return m_playback.StopShown(); }

    // --- What each panel adds ----------------------------------------------------------------
    // What Play could start while no playback runs.
    enum class Startable {
        Yes,       // something to play: Play is enabled while idle or paused
        Nothing,   // nothing chosen to play: Play only resumes a paused playback
        Refused,   // playing is not allowed now: Play is disabled, also while paused
        Unknown,   // the panel cannot tell: the Play button keeps its state
    };
    virtual Startable CanStart() const { return Startable::Yes; }
    // Starts a new playback of what the panel plays (PanelPlayback::Start), or nothing.
    virtual void StartPlayback() = 0;
    // Where the slider's value lies in seconds; negative: nowhere to go.
    virtual double SliderSeconds() const = 0;
    // The playback's loop has started.
    virtual void OnPlaybackStarted() {}
    // The slider has followed a new position of the playing playback.
    virtual void OnPositionFollowed(const PlaybackPosition&) {}
    // Every slider event, before anything else happens.
    virtual void OnSliderEvent() {}
    // The panel's own pictures, after the Play, Pause and Stop pictures.
    virtual void LoadPanelSkin() {}
    // Places every child.
    virtual void PlaceControls(const LayoutBasis& at) = 0;

    AButton* m_pBtnPlay = nullptr;
    AButton* m_pBtnPause = nullptr;
    AButton* m_pBtnStop = nullptr;
    SDLPanel* m_pVideo = nullptr;
    wxSlider* m_pSlider = nullptr;

    int m_nLeftMargin = 10;
    int m_nTopMargin = 10;
    int m_nButtonSpacing = 0;   // skin key "PlayerButtonsHSpacing"
    int m_nSliderSpace = 0;     // "SliderSpace"
    int m_nVideoSpace = 0;      // "VideoSpace" (the trim panel's layout does without it)
    int m_border = 7;           // the border of the background tiling

    // The playback; its news reach this panel on the main thread, for the current one only.
    PanelPlayback m_playback;

private:
    PanelPlayback::Callbacks MakeCallbacks();
    void ReadSpacing();
    // The refresh callback: the slider follows the position; the end of the media stops.
    void RefreshWindow(const PlaybackPosition& at);

    void OnUpdatePlay(wxUpdateUIEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnUpdatePause(wxUpdateUIEvent& event);
    void OnUpdateSlider(wxUpdateUIEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnSliderTrack(wxScrollEvent& event);
    void OnSliderRelease(wxScrollEvent& event);
    void OnMove(wxMoveEvent& event);

    ControlIds m_ids;

    wxDECLARE_EVENT_TABLE();
};

} // namespace fw
