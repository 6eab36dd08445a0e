// The trim panel: construction, skin, layout, markers, the buttons' rules and the playback.
#include "preview/CTrimPanel.h"
#include "app/FileSystemPath.h"
#include "app/Utils.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "controls/AButton.h"
#include "convert/probe/MediaItemData.h"
#include "player/Playback.h"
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

wxBEGIN_EVENT_TABLE(CTrimPanel, fw::PlaybackPanel)
    EVT_UPDATE_UI(CTrimPanel::ID_SET_BEGIN, CTrimPanel::OnUpdateSetBegin)
    EVT_UPDATE_UI(CTrimPanel::ID_SET_END, CTrimPanel::OnUpdateSetEnd)
    EVT_UPDATE_UI(CTrimPanel::ID_PREVIOUS_SECOND, CTrimPanel::OnUpdateStepSecond)
    EVT_UPDATE_UI(CTrimPanel::ID_NEXT_SECOND, CTrimPanel::OnUpdateStepSecond)
    EVT_BUTTON(CTrimPanel::ID_SET_BEGIN, CTrimPanel::OnSetBegin)
    EVT_BUTTON(CTrimPanel::ID_SET_END, CTrimPanel::OnSetEnd)
    EVT_BUTTON(CTrimPanel::ID_PREVIOUS_SECOND, CTrimPanel::OnPreviousSecond)
    EVT_BUTTON(CTrimPanel::ID_NEXT_SECOND, CTrimPanel::OnNextSecond)
wxEND_EVENT_TABLE()

CTrimPanel::CTrimPanel(MediaItemData* row, wxWindow* parent, wxWindowID id)
    : fw::PlaybackPanel(parent, id, {ID_PLAY, ID_PAUSE, ID_STOP, ID_VIDEO, ID_SLIDER}), m_pRow(row)
{
    m_nEnd = GetRowDuration();
    KeepWithinRow();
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
    CreateTransportButtons();
    m_pBtnPrevious = AddImageButton(ID_PREVIOUS_SECOND);
    m_pBtnNext = AddImageButton(ID_NEXT_SECOND);
    m_pBtnPrevious->SetToolTip(g_language.GetString(kPreviousSecondTip));
    m_pBtnNext->SetToolTip(g_language.GetString(kNextSecondTip));
    m_pBtnSetBegin = new wxButton(this, ID_SET_BEGIN, g_language.GetString(kSetBeginText), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "button");
    m_pBtnSetBegin->SetToolTip(g_language.GetString(kSetBeginTip));
    m_pBtnSetEnd = new wxButton(this, ID_SET_END, g_language.GetString(kSetEndText), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "button");
    m_pBtnSetEnd->SetToolTip(g_language.GetString(kSetEndTip));
    CreateVideoAndSlider(kFirstSliderRange);
    // A row shorter than a second still gets a slider the toolkit accepts.
    m_pSlider->SetRange(0, std::max(1L, GetRowDuration()));
    m_pSlider->SetValue(0);
    LoadMarkers();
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

void CTrimPanel::OnSetBegin(wxCommandEvent&) { SetMarkerToSlider(m_nBegin, CanSetBegin()); }

void CTrimPanel::OnSetEnd(wxCommandEvent&) { SetMarkerToSlider(m_nEnd, CanSetEnd()); }

void CTrimPanel::SetMarkerToSlider(long& marker, bool allowed)
{
    // A click that waited while the rule changed does nothing.
    if (!allowed)
        return;
    marker = m_pSlider->GetValue();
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
    const double from = std::max(0.0, m_playback.Player().GetCurPos());
    const double to =
        std::clamp(from + step, static_cast<double>(m_pSlider->GetMin()), static_cast<double>(m_pSlider->GetMax()));
    m_pSlider->SetValue(static_cast<int>(to));
    // The paused playback shows the picture of that time and stays paused there.
    m_playback.SeekToPicture(to);
    SetTimeLabel(static_cast<int>(to));
    Refresh();
}

void CTrimPanel::SetTimeLabel(int seconds) { m_timeLabel = wxString::FromUTF8(Utils::ToTimeEx(seconds)); }

// --- Skin, layout, background ----------------------------------------------------------------

void CTrimPanel::LoadPanelSkin()
{
    const wxSize noExtra(0, 0);
    m_pBtnPrevious->LoadButtonSkin("playprevious", false, noExtra);
    m_pBtnNext->LoadButtonSkin("playnext", false, noExtra);
    LoadMarkers();
}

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
    // between it and the button row (as PlaceControls places them).
    const int videoBottom = m_nTopMargin + 5 + VideoSize(width).y;
    const int textHeight = GetTextExtent(m_timeLabel).y;
    const int height = videoBottom + 2 + textHeight + kMarkerRise + (SliderHeight() - kPlannedSliderHeight) + 23 + s +
                       m_nSliderSpace + m + play.y - 2;
    return wxSize(width, std::max(kPlannedHeight, height));
}

void CTrimPanel::PlaceControls(const LayoutBasis& at)
{
    const int m = at.margin;
    const int s = at.spacing;
    const wxSize& play = at.button;
    const int y = at.client.y + 2 - play.y - m;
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
    m_pBtnSetEnd->Move(at.client.x - m - setEnd.x, y2);
    m_pBtnSetBegin->Move(at.client.x - m - setEnd.x - setBegin.x - 5, y2);
    // The toolkit's slider may need more than the 16 pixels planned for it: it grows upwards.
    const int sliderHeight = SliderHeight();
    m_pSlider->SetSize(m, y - s - m_nSliderSpace - 23 - (sliderHeight - kPlannedSliderHeight),
                       std::max(1, at.client.x - 2 * m), sliderHeight);
    // 16:9, and a width the player's surface rows need no padding for.
    m_pVideo->SetSize(wxRect(wxPoint(m + 1, m_nTopMargin + 5), VideoSize(at.client.x)));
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
    DrawTiledBackground(*dc);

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

// --- Buttons' rules --------------------------------------------------------------------------

void CTrimPanel::OnUpdateSetBegin(wxUpdateUIEvent& event) { event.Enable(CanSetBegin()); }

void CTrimPanel::OnUpdateSetEnd(wxUpdateUIEvent& event) { event.Enable(CanSetEnd()); }

void CTrimPanel::OnUpdateStepSecond(wxUpdateUIEvent& event) { event.Enable(CanStepSecond()); }

// --- Play, Stop, the position ----------------------------------------------------------------

void CTrimPanel::StartPlayback()
{
    if (m_pRow)
        m_playback.Start(fw::ToFileSystem(m_pRow->m_strSrcPath));
}

double CTrimPanel::SliderSeconds() const { return m_pSlider->GetValue(); }

void CTrimPanel::OnPositionFollowed(const fw::PlaybackPosition& at)
{
    const wxString before = m_timeLabel;
    SetTimeLabel(static_cast<int>(std::max(0.0, at.position)));
    if (m_timeLabel != before)
        Refresh();
}

void CTrimPanel::StopPlayback()
{
    if (!StopShown())
        return;
    // The slider is back at the start: the time above it says so too.
    SetTimeLabel(0);
    Refresh();
}
