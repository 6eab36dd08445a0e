// The preview panel: construction, skin, layout, the buttons' rules and the playback.
#include "preview/CPlayerWnd.h"
#include "app/CAppPref.h"
#include "app/FileSystemPath.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "controls/AButton.h"
#include "convert/probe/MediaItemData.h"
#include "preview/PreviewRows.h"
#include "preview/SDLPanel.h"

#include <wx/dc.h>
#include <wx/slider.h>

#include <algorithm>

namespace {

// The slider's range as first made, and while a playback runs: per cent of the length.
constexpr int kFirstSliderRange = 10;
constexpr int kSliderRange = 100;

constexpr unsigned int kSnapshotTip = 701;
constexpr unsigned int kSnapshotFolderTip = 702;

} // namespace

wxBEGIN_EVENT_TABLE(CPlayerWnd, fw::PlaybackPanel)
    EVT_UPDATE_UI(CPlayerWnd::ID_SNAPSHOT, CPlayerWnd::OnUpdateSnapshot)
    EVT_BUTTON(CPlayerWnd::ID_SNAPSHOT, CPlayerWnd::OnSnapshot)
    EVT_BUTTON(CPlayerWnd::ID_SNAPSHOT_FOLDER, CPlayerWnd::OnOpenSnapshotFolder)
wxEND_EVENT_TABLE()

CPlayerWnd::CPlayerWnd(wxWindow* parent, wxWindowID id) : fw::PlaybackPanel(parent, id, {ID_PLAY, ID_PAUSE, ID_STOP, ID_VIDEO, ID_SLIDER})
{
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
    CreateTransportButtons();
    m_pBtnSnapshot = AddImageButton(ID_SNAPSHOT);
    m_pBtnSnapshotFolder = AddImageButton(ID_SNAPSHOT_FOLDER);
    CreateVideoAndSlider(kFirstSliderRange);
    m_shutter.Load(fw::ToFileSystem(g_pref.GetAppBuddleDir() + "/shutter.aiff"));
    m_pBtnSnapshot->SetToolTip(g_language.GetString(kSnapshotTip));
    m_pBtnSnapshotFolder->SetToolTip(g_language.GetString(kSnapshotFolderTip));
}

// --- Skin, language, layout, background ------------------------------------------------------

void CPlayerWnd::LoadPanelSkin()
{
    const wxSize noExtra(0, 0);
    m_pBtnSnapshot->LoadButtonSkin("snap", false, noExtra);
    m_pBtnSnapshotFolder->LoadButtonSkin("folder", false, noExtra);
}

void CPlayerWnd::RefreshLanguage()
{
    m_pBtnSnapshot->SetToolTip(g_language.GetString(kSnapshotTip));
    m_pBtnSnapshotFolder->SetToolTip(g_language.GetString(kSnapshotFolderTip));
    Refresh();
}

void CPlayerWnd::PlaceControls(const LayoutBasis& at)
{
    const wxSize& client = at.client;
    const int m = at.margin;
    const int s = at.spacing;
    const wxSize& play = at.button;
    const int y = client.y - play.y - m + 8;
    m_pBtnPlay->Move(m, y);
    m_pBtnPause->Move(m + play.x + s, y);
    m_pBtnStop->Move(m + 2 * (play.x + s), y);
    m_pBtnSnapshotFolder->Move(client.x - play.x - m, y);
    m_pBtnSnapshot->Move(client.x - 2 * play.x - m, y);
    const int width = std::max(1, client.x - 2 * m);
    // The toolkit's slider may need more than the 16 pixels planned for it: the extra height
    // comes off the video panel.
    const int sliderHeight = SliderHeight();
    const int extra = sliderHeight - kPlannedSliderHeight;
    m_pSlider->SetSize(m, y - s - m_nSliderSpace - 21 - extra, width, sliderHeight);
    const int videoHeight = client.y - 2 * m - m_pBtnPause->GetSize().y - m_nVideoSpace - m_nSliderSpace - s - 21 - extra;
    m_pVideo->SetSize(m, m_nTopMargin + 5, width, std::max(1, videoHeight));
}

void CPlayerWnd::DrawBackGround(wxDC* dc)
{
    if (dc)
        DrawTiledBackground(*dc);
}

// --- Buttons' rules --------------------------------------------------------------------------

void CPlayerWnd::OnUpdateSnapshot(wxUpdateUIEvent& event) { event.Enable(CanSnapshot()); }

bool CPlayerWnd::CanSnapshot() const
{
    // Only a picture on show can be taken: none before the first, none for sound alone, none
    // once the row could not be played or the playback has stopped.
    return m_pPlayingItem != nullptr && m_playback.ShowsPicture();
}

// --- Play, Stop, slider ----------------------------------------------------------------------

fw::PlaybackPanel::Startable CPlayerWnd::CanStart() const
{
    if (!m_rows)
        return Startable::Unknown;
    if (m_rows->IsEncoding(true))
        return Startable::Refused;
    return m_rows->GetCurSel().IsOk() ? Startable::Yes : Startable::Nothing;
}

void CPlayerWnd::StartPlayback()
{
    const wxTreeItemId row = m_rows->GetCurSel();
    MediaItemData* data = row.IsOk() ? m_rows->GetMediaItemData(row) : nullptr;
    if (data)
        PlayRow(row, data);
}

void CPlayerWnd::PlayRow(const wxTreeItemId& row, MediaItemData* data)
{
    m_selectedItem = row;
    m_pPlayingItem = data;
    // The sound output is the playback's from its start: a shutter sound still playing ends.
    m_shutter.Stop();
    if (!m_playback.Start(fw::ToFileSystem(data->m_strSrcPath))) {
        m_pPlayingItem = nullptr;
        m_selectedItem = wxTreeItemId();
    }
}

void CPlayerWnd::OnPlaybackStarted()
{
    m_pSlider->SetRange(0, kSliderRange);
    m_pSlider->SetValue(0);
}

void CPlayerWnd::StopPreview()
{
    // The row pointer goes whatever happens: the row may be about to be deleted.
    m_pPlayingItem = nullptr;
    // Whatever plays next (another row, the trim dialog) finds the sound output free.
    m_shutter.Stop();
    if (StopShown())
        m_selectedItem = wxTreeItemId();
    // Why the last row could not be played is no news about the next one.
    m_pVideo->SetMessage(wxEmptyString);
}

double CPlayerWnd::SliderSeconds() const
{
    const double length = m_playback.Player().GetLength();
    return length > 0 ? length * m_pSlider->GetValue() / kSliderRange : -1;
}
