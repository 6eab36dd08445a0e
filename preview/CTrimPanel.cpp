// The trim panel: construction, skin, layout, markers, the buttons' rules and the playback.
#include "preview/CTrimPanel.h"
#include "app/FileSystemPath.h"
#include "app/Utils.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "controls/AButton.h"
#include "convert/probe/MediaItemData.h"
#include "preview/PlayerInterface.h"
#include "preview/SDLPanel.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/slider.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned int kPreviousSecondTip = 722;
constexpr unsigned int kNextSecondTip = 723;
constexpr unsigned int kSetBeginText = 724;
constexpr unsigned int kSetEndText = 725;
constexpr unsigned int kSetBeginTip = 729;
constexpr unsigned int kSetEndTip = 730;

constexpr int kButtonSize = 48;
constexpr int kSliderHeight = 16;
// The slider's range as first made; a row's duration replaces it at once.
constexpr int kFirstSliderRange = 20;
// The markers stand this far above the slider, and the time label ends there.
constexpr int kMarkerRise = 5;
// The size the panel is meant to have, and the least room between the image buttons and the
// text buttons.
constexpr int kPlannedWidth = 400;
constexpr int kPlannedHeight = 330;
constexpr int kButtonGroupGap = 10;

} // namespace

wxBEGIN_EVENT_TABLE(CTrimPanel, CSkinPanel)
    EVT_UPDATE_UI(CTrimPanel::ID_PLAY, CTrimPanel::OnUpdatePlay)
    EVT_UPDATE_UI(CTrimPanel::ID_STOP, CTrimPanel::OnUpdateStop)
    EVT_UPDATE_UI(CTrimPanel::ID_PAUSE, CTrimPanel::OnUpdatePause)
    EVT_UPDATE_UI(CTrimPanel::ID_SLIDER, CTrimPanel::OnUpdateSlider)
    EVT_UPDATE_UI(CTrimPanel::ID_SET_BEGIN, CTrimPanel::OnUpdateSetBegin)
    EVT_UPDATE_UI(CTrimPanel::ID_SET_END, CTrimPanel::OnUpdateSetEnd)
    EVT_UPDATE_UI(CTrimPanel::ID_PREVIOUS_SECOND, CTrimPanel::OnUpdateStepSecond)
    EVT_UPDATE_UI(CTrimPanel::ID_NEXT_SECOND, CTrimPanel::OnUpdateStepSecond)
    EVT_BUTTON(CTrimPanel::ID_PLAY, CTrimPanel::OnPlay)
    EVT_BUTTON(CTrimPanel::ID_STOP, CTrimPanel::OnStop)
    EVT_BUTTON(CTrimPanel::ID_PAUSE, CTrimPanel::OnPause)
    EVT_BUTTON(CTrimPanel::ID_SET_BEGIN, CTrimPanel::OnSetBegin)
    EVT_BUTTON(CTrimPanel::ID_SET_END, CTrimPanel::OnSetEnd)
    EVT_BUTTON(CTrimPanel::ID_PREVIOUS_SECOND, CTrimPanel::OnPreviousSecond)
    EVT_BUTTON(CTrimPanel::ID_NEXT_SECOND, CTrimPanel::OnNextSecond)
    EVT_COMMAND_SCROLL_THUMBTRACK(CTrimPanel::ID_SLIDER, CTrimPanel::OnSliderTrack)
    EVT_COMMAND_SCROLL_THUMBRELEASE(CTrimPanel::ID_SLIDER, CTrimPanel::OnSliderRelease)
    EVT_SIZE(CTrimPanel::OnSize)
    EVT_MOVE(CTrimPanel::OnMove)
    EVT_ERASE_BACKGROUND(CTrimPanel::OnErase)
wxEND_EVENT_TABLE()

CTrimPanel::CTrimPanel(MediaItemData* row, wxWindow* parent, wxWindowID id)
    : CSkinPanel(parent, id), m_pRow(row),
      m_playback(MakeCallbacks())
{
    m_nEnd = GetRowDuration();
    KeepWithinRow();
    ReadSpacing();
    CreateChildren();
    g_skinMgr.AddItem(this);
}

CTrimPanel::~CTrimPanel()
{
    // The playback's thread is gone before any member it reports to.
    StopPlayback();
}

long CTrimPanel::GetRowDuration() const { return m_pRow ? std::max(0, m_pRow->m_nDuration) : 0; }

void CTrimPanel::CreateChildren()
{
    const wxSize buttonSize(kButtonSize, kButtonSize);
    m_pBtnPlay = new AButton(this, ID_PLAY, wxPoint(0, 0), buttonSize);
    m_pBtnStop = new AButton(this, ID_STOP, wxPoint(0, 0), buttonSize);
    m_pBtnPause = new AButton(this, ID_PAUSE, wxPoint(0, 0), buttonSize);
    m_pBtnPrevious = new AButton(this, ID_PREVIOUS_SECOND, wxPoint(0, 0), buttonSize);
    m_pBtnNext = new AButton(this, ID_NEXT_SECOND, wxPoint(0, 0), buttonSize);
    m_pBtnPrevious->SetToolTip(g_language.GetString(kPreviousSecondTip));
    m_pBtnNext->SetToolTip(g_language.GetString(kNextSecondTip));
    m_pBtnSetBegin = new wxButton(this, ID_SET_BEGIN, g_language.GetString(kSetBeginText), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "button");
    m_pBtnSetBegin->SetToolTip(g_language.GetString(kSetBeginTip));
    m_pBtnSetEnd = new wxButton(this, ID_SET_END, g_language.GetString(kSetEndText), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "button");
    m_pBtnSetEnd->SetToolTip(g_language.GetString(kSetEndTip));
    m_pVideo = new SDLPanel(this, ID_VIDEO);
    m_pSlider = new wxSlider(this, ID_SLIDER, 0, 0, kFirstSliderRange, wxPoint(0, 0), wxSize(kButtonSize, -1),
                             wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    // A row shorter than a second still gets a slider the toolkit accepts.
    m_pSlider->SetRange(0, std::max(1L, GetRowDuration()));
    m_pSlider->SetValue(0);
    m_playback.SetView(m_pVideo, m_pSlider);
    LoadMarkers();
}

AButton* CTrimPanel::GetButton(int id) const
{
    switch (id) {
    case ID_PLAY: return m_pBtnPlay;
    case ID_PAUSE: return m_pBtnPause;
    case ID_STOP: return m_pBtnStop;
    case ID_PREVIOUS_SECOND: return m_pBtnPrevious;
    case ID_NEXT_SECOND: return m_pBtnNext;
    default: return nullptr;
    }
}

void CTrimPanel::ReadSpacing()
{
    const wxString section = GetIniSection();
    m_nButtonSpacing = m_skinInfo.GetInt("PlayerButtonsHSpacing", 0, section);
    m_nSliderSpace = m_skinInfo.GetInt("SliderSpace", 0, section);
    m_nVideoSpace = m_skinInfo.GetInt("VideoSpace", 0, section);
}

void CTrimPanel::LoadMarkers()
{
    const wxString folder = g_skinMgr.GetCurSkinPath();
    m_startMarker = LoadPicture(folder + "/startnode.png");
    m_endMarker = LoadPicture(folder + "/endnode.png");
}

// --- Begin and end ---------------------------------------------------------------------------

void CTrimPanel::KeepWithinRow()
{
    const long duration = GetRowDuration();
    if (duration < 1) {
        m_nBegin = 0;
        m_nEnd = 0;
        return;
    }
    m_nBegin = std::clamp(m_nBegin, 0L, duration - 1);
    m_nEnd = std::clamp(m_nEnd, m_nBegin + 1, duration);
}

void CTrimPanel::SetTrimTimes(long start, long duration)
{
    m_nBegin = start;
    m_nEnd = duration < 1 ? GetRowDuration() : start + duration;
    KeepWithinRow();
    Refresh();
}

void CTrimPanel::GetTrimTimes(long& start, long& duration) const
{
    start = m_nBegin;
    duration = m_nEnd - m_nBegin;
}

bool CTrimPanel::CanSetBegin() const { return m_playback.IsPlaying() && m_pSlider->GetValue() < m_nEnd; }

bool CTrimPanel::CanSetEnd() const { return m_playback.IsPlaying() && m_pSlider->GetValue() > m_nBegin; }

bool CTrimPanel::CanStepSecond() const { return m_playback.IsPlaying() && m_playback.IsPaused(); }

void CTrimPanel::OnSetBegin(wxCommandEvent&)
{
    if (!CanSetBegin())
        return;
    m_nBegin = m_pSlider->GetValue();
    KeepWithinRow();
    Refresh();
}

void CTrimPanel::OnSetEnd(wxCommandEvent&)
{
    if (!CanSetEnd())
        return;
    m_nEnd = m_pSlider->GetValue();
    KeepWithinRow();
    Refresh();
}

void CTrimPanel::OnPreviousSecond(wxCommandEvent&) { StepSecond(-1); }

void CTrimPanel::OnNextSecond(wxCommandEvent&) { StepSecond(1); }

void CTrimPanel::StepSecond(int step)
{
    if (!CanStepSecond())
        return;
    // A second from where the playback stands, not from the whole second the slider shows.
    const double from = std::max(0.0, avp_get_cur_pos());
    const double to =
        std::clamp(from + step, static_cast<double>(m_pSlider->GetMin()), static_cast<double>(m_pSlider->GetMax()));
    m_pSlider->SetValue(static_cast<int>(to));
    // The paused playback shows the picture of that time and stays paused there.
    fw::SeekToPicture(to);
    SetTimeLabel(static_cast<int>(to));
    Refresh();
}

void CTrimPanel::SetTimeLabel(int seconds) { m_timeLabel = wxString::FromUTF8(Utils::ToTimeEx(seconds)); }

// --- Skin, layout, background ----------------------------------------------------------------

bool CTrimPanel::LoadSkin(const wxString& folder)
{
    const bool loaded = CSkinPanel::LoadSkin(folder);
    ReadSpacing();
    const wxSize noExtra(0, 0);
    m_pBtnPlay->LoadButtonSkin("play", false, noExtra);
    m_pBtnPause->LoadButtonSkin("playpause", false, noExtra);
    m_pBtnStop->LoadButtonSkin("playstop", false, noExtra);
    m_pBtnPrevious->LoadButtonSkin("playprevious", false, noExtra);
    m_pBtnNext->LoadButtonSkin("playnext", false, noExtra);
    LoadMarkers();
    PlaceChildren();
    return loaded;
}

int CTrimPanel::SliderHeight() const { return std::max(kSliderHeight, m_pSlider->GetBestSize().y); }

wxSize CTrimPanel::VideoSize(int panelWidth) const
{
    const int width = std::max(4, (panelWidth - 2 * m_nLeftMargin) / 4 * 4);
    return wxSize(width, width * 9 / 16);
}

wxSize CTrimPanel::GetNeededSize() const
{
    const int m = m_nLeftMargin;
    const int s = m_nButtonSpacing;
    const wxSize play = m_pBtnPlay->GetSize();
    const int buttonsWidth = 2 * m + 5 * play.x + 4 * s + kButtonGroupGap + m_pBtnSetBegin->GetBestSize().x + 5 +
                             m_pBtnSetEnd->GetBestSize().x;
    const int width = std::max(kPlannedWidth, buttonsWidth);
    // From the top: the video panel, the time, the markers' rise, the slider and what lies
    // between it and the button row (as PlaceChildren places them).
    const int videoBottom = m_nTopMargin + 5 + VideoSize(width).y;
    const int textHeight = GetTextExtent(m_timeLabel).y;
    const int height = videoBottom + 2 + textHeight + kMarkerRise + (SliderHeight() - kSliderHeight) + 23 + s +
                       m_nSliderSpace + m + play.y - 2;
    return wxSize(width, std::max(kPlannedHeight, height));
}

void CTrimPanel::PlaceChildren()
{
    CSkinPanel::PlaceChildren();
    if (!m_pBtnPlay)
        return;
    const wxSize client = GetClientSize();
    const int m = m_nLeftMargin;
    const int s = m_nButtonSpacing;
    const wxSize play = m_pBtnPlay->GetSize();
    const int y = client.y + 2 - play.y - m;
    int x = m;
    for (AButton* button : {m_pBtnPlay, m_pBtnPause, m_pBtnStop, m_pBtnPrevious, m_pBtnNext}) {
        button->Move(x, y);
        x += play.x + s;
    }
    const wxSize setBegin = m_pBtnSetBegin->GetBestSize();
    const wxSize setEnd = m_pBtnSetEnd->GetBestSize();
    m_pBtnSetBegin->SetSize(setBegin);
    m_pBtnSetEnd->SetSize(setEnd);
    const int y2 = y + (play.y - setBegin.y) / 2;
    m_pBtnSetEnd->Move(client.x - m - setEnd.x, y2);
    m_pBtnSetBegin->Move(client.x - m - setEnd.x - setBegin.x - 5, y2);
    // The toolkit's slider may need more than the 16 pixels planned for it: it grows upwards.
    const int sliderHeight = SliderHeight();
    m_pSlider->SetSize(m, y - s - m_nSliderSpace - 23 - (sliderHeight - kSliderHeight), std::max(1, client.x - 2 * m),
                       sliderHeight);
    // 16:9, and a width the player's surface rows need no padding for.
    m_pVideo->SetSize(wxRect(wxPoint(m + 1, m_nTopMargin + 5), VideoSize(client.x)));
    Refresh();
}

CTrimPanel::MarkerPlacement CTrimPanel::PlaceMarkers(int sliderX, int sliderWidth, int range, long begin, long end,
                                                     int endMarkerWidth)
{
    MarkerPlacement placement;
    if (range <= 0)
        return placement;
    const double track = sliderWidth - 20;
    placement.beginX = sliderX + static_cast<int>(static_cast<double>(begin) * track / range);
    placement.endX = sliderX + static_cast<int>(static_cast<double>(end) * track / range) + 10;
    if (placement.endX - placement.beginX <= endMarkerWidth)
        placement.endX = placement.beginX + endMarkerWidth;
    return placement;
}

void CTrimPanel::DrawBackGround(wxDC* dc)
{
    if (!dc)
        return;
    const wxBitmap* bitmap = GetBitmap();
    // A picture no larger than its two borders has no centre to tile.
    if (GetBgMode() == 0 && bitmap && bitmap->IsOk() && bitmap->GetWidth() > 2 * m_border &&
        bitmap->GetHeight() > 2 * m_border)
        DrawNinePart(*dc, *bitmap, m_border, wxRect(wxPoint(0, 0), GetClientSize()));

    // The markers and the time belong to the trim itself: they show with any background.
    const wxRect slider = m_pSlider->GetRect();
    const int range = m_pSlider->GetMax() - m_pSlider->GetMin();
    const int top = slider.y - kMarkerRise;
    if (range > 0 && m_startMarker.IsOk() && m_endMarker.IsOk()) {
        const MarkerPlacement at = PlaceMarkers(slider.x, slider.width, range, m_nBegin, m_nEnd, m_endMarker.GetWidth());
        dc->DrawBitmap(m_startMarker, at.beginX, top, true);
        dc->DrawBitmap(m_endMarker, at.endX, top, true);
    }
    dc->SetFont(GetFont());
    dc->SetTextForeground(GetForegroundColour());
    const wxSize text = dc->GetTextExtent(m_timeLabel);
    dc->DrawText(m_timeLabel, slider.x + slider.width / 2 - text.x / 2, top - text.y);
}

void CTrimPanel::OnMove(wxMoveEvent& event)
{
    event.Skip();
    PlaceChildren();
}

// --- Buttons' rules --------------------------------------------------------------------------

void CTrimPanel::OnUpdatePlay(wxUpdateUIEvent& event) { event.Enable(!m_playback.IsPlaying() || m_playback.IsPaused()); }

void CTrimPanel::OnUpdateStop(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying()); }

void CTrimPanel::OnUpdatePause(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying() && !m_playback.IsPaused()); }

void CTrimPanel::OnUpdateSlider(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying()); }

void CTrimPanel::OnUpdateSetBegin(wxUpdateUIEvent& event) { event.Enable(CanSetBegin()); }

void CTrimPanel::OnUpdateSetEnd(wxUpdateUIEvent& event) { event.Enable(CanSetEnd()); }

void CTrimPanel::OnUpdateStepSecond(wxUpdateUIEvent& event) { event.Enable(CanStepSecond()); }

// --- Play, Pause, Stop, slider ---------------------------------------------------------------

void CTrimPanel::OnPlay(wxCommandEvent&) { Play(); }

void CTrimPanel::Play()
{
    if (m_playback.IsPlaying()) {
        m_playback.Resume();
        return;
    }
    // A playback that is still starting is left to start.
    if (!m_pRow || m_playback.IsBusy())
        return;
    m_playback.Start(fw::ToFileSystem(m_pRow->m_strSrcPath));
}

fw::PanelPlayback::Callbacks CTrimPanel::MakeCallbacks()
{
    fw::PanelPlayback::Callbacks callbacks;
    // Started: the slider keeps its range, seconds of the row.
    callbacks.refreshed = [this](const fw::PlaybackPosition& position) { TrimRefreshWindow(position); };
    return callbacks;
}

void CTrimPanel::TrimRefreshWindow(const fw::PlaybackPosition& at)
{
    if (!m_playback.IsPlaying())
        return;
    if (at.AtEnd()) {
        StopPlayback();
        return;
    }
    m_playback.FollowPosition(at);
    const wxString before = m_timeLabel;
    SetTimeLabel(static_cast<int>(std::max(0.0, at.position)));
    if (m_timeLabel != before)
        Refresh();
}

void CTrimPanel::StopPlayback()
{
    if (!m_playback.StopShown())
        return;
    // The slider is back at the start: the time above it says so too.
    SetTimeLabel(0);
    Refresh();
}

void CTrimPanel::OnStop(wxCommandEvent&) { StopPlayback(); }

void CTrimPanel::OnPause(wxCommandEvent&) { m_playback.TogglePause(); }

void CTrimPanel::OnSliderTrack(wxScrollEvent&)
{
    Refresh();
    // Held still while the thumb is dragged; the Pause button does not change.
    m_playback.HoldForDrag();
}

void CTrimPanel::OnSliderRelease(wxScrollEvent&)
{
    Refresh();
    if (!m_playback.IsPlaying())
        return;
    // While paused, the picture of that second shows and the playback stays paused.
    fw::SeekToPicture(m_pSlider->GetValue());
    m_playback.EndDrag();
}

void CTrimPanel::PostRefresh() { m_playback.PostRefresh(); }
