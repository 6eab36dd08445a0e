// The plumbing the preview panel and the trim panel share: their Play, Pause and Stop buttons,
// video panel and slider, the skin, and the playback they drive.
#include "preview/PlaybackPanel.h"
#include "controls/AButton.h"
#include "preview/SDLPanel.h"

#include <wx/dc.h>
#include <wx/slider.h>

#include <algorithm>

namespace fw {

namespace {

constexpr int kButtonSize = 48;

} // namespace

wxBEGIN_EVENT_TABLE(PlaybackPanel, CSkinPanel)
    EVT_SIZE(PlaybackPanel::OnSize)
    EVT_MOVE(PlaybackPanel::OnMove)
    EVT_ERASE_BACKGROUND(PlaybackPanel::OnErase)
wxEND_EVENT_TABLE()

PlaybackPanel::PlaybackPanel(wxWindow* parent, wxWindowID id, const ControlIds& ids)
    : CSkinPanel(parent, id), m_playback(MakeCallbacks()), m_ids(ids)
{
    ReadSpacing();
    // The ids are each panel's own, so these are bound here rather than in the event table.
    Bind(wxEVT_UPDATE_UI, &PlaybackPanel::OnUpdatePlay, this, ids.play);
    Bind(wxEVT_UPDATE_UI, &PlaybackPanel::OnUpdateStop, this, ids.stop);
    Bind(wxEVT_UPDATE_UI, &PlaybackPanel::OnUpdatePause, this, ids.pause);
    Bind(wxEVT_UPDATE_UI, &PlaybackPanel::OnUpdateSlider, this, ids.slider);
    Bind(wxEVT_BUTTON, &PlaybackPanel::OnPlay, this, ids.play);
    Bind(wxEVT_BUTTON, &PlaybackPanel::OnStop, this, ids.stop);
    Bind(wxEVT_BUTTON, &PlaybackPanel::OnPause, this, ids.pause);
    Bind(wxEVT_SCROLL_THUMBTRACK, &PlaybackPanel::OnSliderTrack, this, ids.slider);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &PlaybackPanel::OnSliderRelease, this, ids.slider);
}

PanelPlayback::Callbacks PlaybackPanel::MakeCallbacks()
{
    PanelPlayback::Callbacks callbacks;
    callbacks.started = [this] { OnPlaybackStarted(); };
    callbacks.refreshed = [this](const PlaybackPosition& at) { RefreshWindow(at); };
    return callbacks;
}

AButton* PlaybackPanel::AddImageButton(int id)
{
    return new AButton(this, id, wxPoint(0, 0), wxSize(kButtonSize, kButtonSize));
}

void PlaybackPanel::CreateTransportButtons()
{
    m_pBtnPlay = AddImageButton(m_ids.play);
    m_pBtnStop = AddImageButton(m_ids.stop);
    m_pBtnPause = AddImageButton(m_ids.pause);
}

void PlaybackPanel::CreateVideoAndSlider(int sliderMax)
{
    m_pVideo = new SDLPanel(this, m_ids.video);
    m_pSlider = new wxSlider(this, m_ids.slider, 0, 0, sliderMax, wxPoint(0, 0), wxSize(kButtonSize, -1),
                             wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    m_playback.SetView(m_pVideo, m_pSlider);
}

AButton* PlaybackPanel::GetButton(int id) const
{
    for (wxWindow* child : GetChildren()) {
        if (child->GetId() == id) {
            if (auto* button = dynamic_cast<AButton*>(child))
                return button;
        }
    }
    return nullptr;
}

void PlaybackPanel::ReadSpacing()
{
    const wxString section = GetIniSection();
    m_nButtonSpacing = m_skinInfo.GetInt("PlayerButtonsHSpacing", 0, section);
    m_nSliderSpace = m_skinInfo.GetInt("SliderSpace", 0, section);
    m_nVideoSpace = m_skinInfo.GetInt("VideoSpace", 0, section);
}

bool PlaybackPanel::LoadSkin(const wxString& folder)
{
    const bool loaded = CSkinPanel::LoadSkin(folder);
    ReadSpacing();
    const wxSize noExtra(0, 0);
    m_pBtnPlay->LoadButtonSkin("play", false, noExtra);
    m_pBtnPause->LoadButtonSkin("playpause", false, noExtra);
    m_pBtnStop->LoadButtonSkin("playstop", false, noExtra);
    LoadPanelSkin();
    PlaceChildren();
    return loaded;
}

void PlaybackPanel::PlaceChildren()
{
    CSkinPanel::PlaceChildren();
    // A size event may come before the children exist.
    if (!m_pBtnPlay)
        return;
    LayoutBasis at;
    at.client = GetClientSize();
    at.margin = m_nLeftMargin;
    at.spacing = m_nButtonSpacing;
    at.button = m_pBtnPlay->GetSize();
    PlaceControls(at);
    Refresh();
}

void PlaybackPanel::DrawTiledBackground(wxDC& dc)
{
    const wxBitmap* bitmap = GetBitmap();
    if (GetBgMode() != 0 || !bitmap || !bitmap->IsOk())
        return;
    // A picture no larger than its two borders has no centre to tile.
    if (bitmap->GetWidth() <= 2 * m_border || bitmap->GetHeight() <= 2 * m_border)
        return;
    DrawNinePart(dc, *bitmap, m_border, wxRect(wxPoint(0, 0), GetClientSize()));
}

int PlaybackPanel::SliderHeight() const { return std::max(kPlannedSliderHeight, m_pSlider->GetBestSize().y); }

void PlaybackPanel::OnMove(wxMoveEvent& event)
{
    event.Skip();
    PlaceChildren();
}

// --- Buttons' rules --------------------------------------------------------------------------

void PlaybackPanel::OnUpdatePlay(wxUpdateUIEvent& event)
{
    switch (CanStart()) {
    case Startable::Yes: event.Enable(!m_playback.IsPlaying() || m_playback.IsPaused()); return;
    case Startable::Nothing: event.Enable(m_playback.IsPaused()); return;
    case Startable::Refused: event.Enable(false); return;
    case Startable::Unknown: return;
    }
}

void PlaybackPanel::OnUpdateStop(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying()); }

void PlaybackPanel::OnUpdatePause(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying() && !m_playback.IsPaused()); }

void PlaybackPanel::OnUpdateSlider(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying()); }

// --- Play, Pause, Stop, slider ---------------------------------------------------------------

void PlaybackPanel::OnPlay(wxCommandEvent&) { Play(); }

void PlaybackPanel::Play()
{
    if (m_playback.IsPlaying()) {
        m_playback.Resume();
        return;
    }
    // A playback that is still starting is left to start.
    if (m_playback.IsBusy() || CanStart() != Startable::Yes)
        return;
    StartPlayback();
}

void PlaybackPanel::RefreshWindow(const PlaybackPosition& at)
{
    if (!m_playback.IsPlaying())
        return;
    if (at.AtEnd()) {
        StopPlayback();
        return;
    }
    m_playback.FollowPosition(at);
    OnPositionFollowed(at);
}

void PlaybackPanel::OnStop(wxCommandEvent&) { StopPlayback(); }

void PlaybackPanel::OnPause(wxCommandEvent&) { m_playback.TogglePause(); }

void PlaybackPanel::OnSliderTrack(wxScrollEvent&)
{
    OnSliderEvent();
    // Held still while the thumb is dragged; the Pause button does not change.
    m_playback.HoldForDrag();
}

void PlaybackPanel::OnSliderRelease(wxScrollEvent&)
{
    OnSliderEvent();
    if (!m_playback.IsPlaying())
        return;
    // The picture of the chosen place, not the key picture before it; while paused it shows and
    // the playback stays paused.
    const double seconds = SliderSeconds();
    if (seconds >= 0)
        m_playback.SeekToPicture(seconds);
    m_playback.EndDrag();
}

} // namespace fw
