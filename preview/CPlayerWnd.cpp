// The preview panel: construction, skin, layout, the buttons' rules and the playback.
#include "preview/CPlayerWnd.h"
#include "app/CAppPref.h"
#include "app/FileSystemPath.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "controls/AButton.h"
#include "convert/probe/MediaItemData.h"
#include "preview/PlayerInterface.h"
#include "preview/PreviewRows.h"
#include "preview/SDLPanel.h"

#include <wx/dc.h>
#include <wx/slider.h>

#include <algorithm>

namespace {

constexpr unsigned int kSnapshotTip = 701;
constexpr unsigned int kSnapshotFolderTip = 702;

constexpr int kButtonSize = 48;
constexpr int kSliderHeight = 16;
// The slider's range while a playback runs: per cent of the length.
constexpr int kSliderRange = 100;

} // namespace

wxBEGIN_EVENT_TABLE(CPlayerWnd, CSkinPanel)
    EVT_UPDATE_UI(CPlayerWnd::ID_PLAY, CPlayerWnd::OnUpdatePlay)
    EVT_UPDATE_UI(CPlayerWnd::ID_STOP, CPlayerWnd::OnUpdateStop)
    EVT_UPDATE_UI(CPlayerWnd::ID_PAUSE, CPlayerWnd::OnUpdatePause)
    EVT_UPDATE_UI(CPlayerWnd::ID_SLIDER, CPlayerWnd::OnUpdateSlider)
    EVT_UPDATE_UI(CPlayerWnd::ID_SNAPSHOT, CPlayerWnd::OnUpdateSnapshot)
    EVT_BUTTON(CPlayerWnd::ID_PLAY, CPlayerWnd::OnPlay)
    EVT_BUTTON(CPlayerWnd::ID_STOP, CPlayerWnd::OnStop)
    EVT_BUTTON(CPlayerWnd::ID_PAUSE, CPlayerWnd::OnPause)
    EVT_BUTTON(CPlayerWnd::ID_SNAPSHOT, CPlayerWnd::OnSnapshot)
    EVT_BUTTON(CPlayerWnd::ID_SNAPSHOT_FOLDER, CPlayerWnd::OnOpenSnapshotFolder)
    EVT_COMMAND_SCROLL_THUMBTRACK(CPlayerWnd::ID_SLIDER, CPlayerWnd::OnSliderTrack)
    EVT_COMMAND_SCROLL_THUMBRELEASE(CPlayerWnd::ID_SLIDER, CPlayerWnd::OnSliderRelease)
    EVT_SIZE(CPlayerWnd::OnSize)
    EVT_MOVE(CPlayerWnd::OnMove)
    EVT_ERASE_BACKGROUND(CPlayerWnd::OnErase)
wxEND_EVENT_TABLE()

CPlayerWnd::CPlayerWnd(wxWindow* parent, wxWindowID id)
    : CSkinPanel(parent, id), m_playback(MakeCallbacks())
{
    ReadSpacing();
    CreateChildren();
    g_skinMgr.AddItem(this);
}

CPlayerWnd::~CPlayerWnd()
{
    // The playback's thread is gone before any member it reports to.
    StopPreview();
}

void CPlayerWnd::CreateChildren()
{
    const wxSize buttonSize(kButtonSize, kButtonSize);
    m_pBtnPlay = new AButton(this, ID_PLAY, wxPoint(0, 0), buttonSize);
    m_pBtnStop = new AButton(this, ID_STOP, wxPoint(0, 0), buttonSize);
    m_pBtnPause = new AButton(this, ID_PAUSE, wxPoint(0, 0), buttonSize);
    m_pBtnSnapshot = new AButton(this, ID_SNAPSHOT, wxPoint(0, 0), buttonSize);
    m_pBtnSnapshotFolder = new AButton(this, ID_SNAPSHOT_FOLDER, wxPoint(0, 0), buttonSize);
    m_pVideo = new SDLPanel(this, ID_VIDEO);
    m_pSlider = new wxSlider(this, ID_SLIDER, 0, 0, 10, wxPoint(0, 0), wxSize(kButtonSize, -1),
                             wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    m_playback.SetView(m_pVideo, m_pSlider);
    m_shutter.Load(fw::ToFileSystem(g_pref.GetAppBuddleDir() + "/shutter.aiff"));
    m_pBtnSnapshot->SetToolTip(g_language.GetString(kSnapshotTip));
    m_pBtnSnapshotFolder->SetToolTip(g_language.GetString(kSnapshotFolderTip));
}

AButton* CPlayerWnd::GetButton(int id) const
{
    switch (id) {
    case ID_PLAY: return m_pBtnPlay;
    case ID_PAUSE: return m_pBtnPause;
    case ID_STOP: return m_pBtnStop;
    case ID_SNAPSHOT: return m_pBtnSnapshot;
    case ID_SNAPSHOT_FOLDER: return m_pBtnSnapshotFolder;
    default: return nullptr;
    }
}

void CPlayerWnd::ReadSpacing()
{
    const wxString section = GetIniSection();
    m_nButtonSpacing = m_skinInfo.GetInt("PlayerButtonsHSpacing", 0, section);
    m_nSliderSpace = m_skinInfo.GetInt("SliderSpace", 0, section);
    m_nVideoSpace = m_skinInfo.GetInt("VideoSpace", 0, section);
}

// --- Skin, language, layout, background ------------------------------------------------------

bool CPlayerWnd::LoadSkin(const wxString& folder)
{
    const bool loaded = CSkinPanel::LoadSkin(folder);
    ReadSpacing();
    const wxSize noExtra(0, 0);
    m_pBtnPlay->LoadButtonSkin("play", false, noExtra);
    m_pBtnPause->LoadButtonSkin("playpause", false, noExtra);
    m_pBtnStop->LoadButtonSkin("playstop", false, noExtra);
    m_pBtnSnapshot->LoadButtonSkin("snap", false, noExtra);
    m_pBtnSnapshotFolder->LoadButtonSkin("folder", false, noExtra);
    m_nBgMode = GetBgMode();
    PlaceChildren();
    return loaded;
}

void CPlayerWnd::RefreshLanguage()
{
    m_pBtnSnapshot->SetToolTip(g_language.GetString(kSnapshotTip));
    m_pBtnSnapshotFolder->SetToolTip(g_language.GetString(kSnapshotFolderTip));
    Refresh();
}

void CPlayerWnd::PlaceChildren()
{
    CSkinPanel::PlaceChildren();
    if (!m_pBtnPlay)
        return;
    const wxSize client = GetClientSize();
    const int m = m_nLeftMargin;
    const int s = m_nButtonSpacing;
    const wxSize play = m_pBtnPlay->GetSize();
    const int y = client.y - play.y - m + 8;
    m_pBtnPlay->Move(m, y);
    m_pBtnPause->Move(m + play.x + s, y);
    m_pBtnStop->Move(m + 2 * (play.x + s), y);
    m_pBtnSnapshotFolder->Move(client.x - play.x - m, y);
    m_pBtnSnapshot->Move(client.x - 2 * play.x - m, y);
    const int width = std::max(1, client.x - 2 * m);
    // The toolkit's slider may need more than the 16 pixels planned for it: the extra height
    // comes off the video panel.
    const int sliderHeight = std::max(kSliderHeight, m_pSlider->GetBestSize().y);
    const int extra = sliderHeight - kSliderHeight;
    m_pSlider->SetSize(m, y - s - m_nSliderSpace - 21 - extra, width, sliderHeight);
    const int videoHeight = client.y - 2 * m - m_pBtnPause->GetSize().y - m_nVideoSpace - m_nSliderSpace - s - 21 - extra;
    m_pVideo->SetSize(m, m_nTopMargin + 5, width, std::max(1, videoHeight));
    Refresh();
}

void CPlayerWnd::DrawBackGround(wxDC* dc)
{
    const wxBitmap* bitmap = GetBitmap();
    if (!dc || m_nBgMode != 0 || !bitmap || !bitmap->IsOk())
        return;
    // A picture no larger than its two borders has no centre to tile.
    if (bitmap->GetWidth() <= 2 * m_border || bitmap->GetHeight() <= 2 * m_border)
        return;
    DrawNinePart(*dc, *bitmap, m_border, wxRect(wxPoint(0, 0), GetClientSize()));
}

void CPlayerWnd::OnMove(wxMoveEvent& event)
{
    event.Skip();
    PlaceChildren();
}

// --- Buttons' rules --------------------------------------------------------------------------

void CPlayerWnd::OnUpdatePlay(wxUpdateUIEvent& event)
{
    if (!m_rows)
        return;
    if (m_rows->IsEncoding(true)) {
        event.Enable(false);
        return;
    }
    event.Enable((!m_playback.IsPlaying() && m_rows->GetCurSel().IsOk()) || m_playback.IsPaused());
}

void CPlayerWnd::OnUpdateStop(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying()); }

void CPlayerWnd::OnUpdatePause(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying() && !m_playback.IsPaused()); }

void CPlayerWnd::OnUpdateSlider(wxUpdateUIEvent& event) { event.Enable(m_playback.IsPlaying()); }

void CPlayerWnd::OnUpdateSnapshot(wxUpdateUIEvent& event) { event.Enable(CanSnapshot()); }

bool CPlayerWnd::CanSnapshot() const
{
    // A playback of sound only has no picture to take.
    return m_pPlayingItem != nullptr && !m_playback.PlaysWithoutPictures();
}

// --- Play, Pause, Stop, slider ---------------------------------------------------------------

void CPlayerWnd::OnPlay(wxCommandEvent&)
{
    if (m_playback.IsPlaying()) {
        m_playback.Resume();
        return;
    }
    // A playback that is still starting is left to start.
    if (m_playback.IsBusy())
        return;
    if (!m_rows || m_rows->IsEncoding(true))
        return;
    const wxTreeItemId row = m_rows->GetCurSel();
    MediaItemData* data = row.IsOk() ? m_rows->GetMediaItemData(row) : nullptr;
    if (data)
        StartPlayback(row, data);
}

void CPlayerWnd::StartPlayback(const wxTreeItemId& row, MediaItemData* data)
{
    m_selectedItem = row;
    m_pPlayingItem = data;
    if (!m_playback.Start(fw::ToFileSystem(data->m_strSrcPath))) {
        m_pPlayingItem = nullptr;
        m_selectedItem = wxTreeItemId();
    }
}

fw::PanelPlayback::Callbacks CPlayerWnd::MakeCallbacks()
{
    fw::PanelPlayback::Callbacks callbacks;
    callbacks.started = [this] { OnPlaybackStarted(); };
    callbacks.refreshed = [this](const fw::PlaybackPosition& position) { RefreshWindow(position); };
    return callbacks;
}

void CPlayerWnd::OnPlaybackStarted()
{
    m_pSlider->SetRange(0, kSliderRange);
    m_pSlider->SetValue(0);
}

void CPlayerWnd::RefreshWindow(const fw::PlaybackPosition& position)
{
    if (!m_playback.IsPlaying())
        return;
    if (position.AtEnd()) {
        StopPreview();
        return;
    }
    m_playback.FollowPosition(position);
}

void CPlayerWnd::StopPreview()
{
    // The row pointer goes whatever happens: the row may be about to be deleted.
    m_pPlayingItem = nullptr;
    if (m_playback.StopShown())
        m_selectedItem = wxTreeItemId();
    // Why the last row could not be played is no news about the next one.
    m_pVideo->SetMessage(wxEmptyString);
}

void CPlayerWnd::OnStop(wxCommandEvent&) { StopPreview(); }

void CPlayerWnd::OnPause(wxCommandEvent&) { m_playback.TogglePause(); }

void CPlayerWnd::OnSliderTrack(wxScrollEvent&)
{
    // Held still while the thumb is dragged; the Pause button does not change.
    m_playback.HoldForDrag();
}

void CPlayerWnd::OnSliderRelease(wxScrollEvent&)
{
    if (!m_playback.IsPlaying())
        return;
    // The picture of the chosen place, not the key picture before it; while paused it shows and
    // the playback stays paused.
    const double length = avp_get_length();
    if (length > 0)
        fw::SeekToPicture(length * m_pSlider->GetValue() / kSliderRange);
    m_playback.EndDrag();
}

void CPlayerWnd::PostRefresh() { m_playback.PostRefresh(); }
