#pragma once
#include "app/skin/CSkinPanel.h"
#include "preview/PanelPlayback.h"
#include "preview/ShutterSound.h"

#include <wx/treebase.h>

class AButton;
class MediaItemData;
class SDLPanel;
class wxScrollEvent;
class wxSlider;
class wxUpdateUIEvent;

namespace fw {
class PreviewRows;
}

// The preview panel of the main window (skin section "PreviewPanel"): a video panel on top, a
// position slider below it and five skinned buttons at the bottom (Play, Pause and Stop on the
// left; Snapshot and Open snapshot folder on the right). Play plays the conversion list's
// current row from its source file on a playback thread of its own (PlaybackThread); what that
// thread reports (the surface, each refresh, its end) reaches the panel on the main thread, and
// only for the playback that is current: anything still on its way from an earlier one is
// dropped.
//
// Split by concern: CPlayerWnd.cpp (construction, skin, layout, buttons, playback),
// CPlayerWndSnapshot.cpp (snapshot pictures). Main thread only.
class CPlayerWnd : public CSkinPanel {
public:
    enum {
        ID_PLAY = 1006,
        ID_PAUSE = 1009,
        ID_STOP = 1012,
        ID_SNAPSHOT_FOLDER = 1105,
        ID_SNAPSHOT = 1106,
        ID_VIDEO = 1039,
        ID_SLIDER = 1040,
    };

    CPlayerWnd(wxWindow* parent, wxWindowID id);
    ~CPlayerWnd() override;

    // Stops a running playback as the Stop button does, and waits until it is gone. Also while
    // none runs, the video panel drops the text saying why the last row could not be played.
    void StopPreview();
    // The conversion list that Play takes its row from (not owned; null: Play does nothing and
    // the Play button's state is left alone).
    void SetPreviewRows(fw::PreviewRows* rows) { m_rows = rows; }

    // The record of the row being previewed: set by Play, none after Stop.
    MediaItemData* GetPlayingItem() const { return m_pPlayingItem; }
    // A playback's event loop runs (from its start to its end or Stop).
    bool IsPlaying() const { return m_playback.IsPlaying(); }
    bool IsPaused() const { return m_playback.IsPaused(); }
    SDLPanel* GetVideoPanel() const { return m_pVideo; }
    wxSlider* GetSlider() const { return m_pSlider; }
    AButton* GetButton(int id) const;

    // --- Skinned panel -----------------------------------------------------------------------
    void PlaceChildren() override;
    bool LoadSkin(const wxString& folder) override;
    void RefreshLanguage() override;
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "PreviewPanel"; }
    virtual void CreateChildren();

    // Queues a frame notice to the video panel.
    void PostRefresh();

    // --- Snapshots (CPlayerWndSnapshot.cpp) ---------------------------------------------------
    // The snapshot folder ("Preferences"/"SnapPath", else the desktop's pictures folder followed
    // by the application's name), made with its parents when missing. False in `made` when it
    // does not exist afterwards.
    static wxString GetSnapPath(bool* made = nullptr);
    // The first free name folder + baseName + "-Snap" + n + ".bmp" (n = 0, 1, 2...); `folder`
    // ends in '/'.
    static wxString FindSnapName(const wxString& folder, const wxString& baseName);
    // The name a snapshot of `row` starts from: its profile copy's output base name, else the
    // source file's name without its extension.
    static wxString SnapBaseName(const MediaItemData& row);

private:
    void ReadSpacing();
    void StartPlayback(const wxTreeItemId& row, MediaItemData* data);
    fw::PanelPlayback::Callbacks MakeCallbacks();
    // The refresh callback: the slider follows the position; the end of the media stops.
    void RefreshWindow(const fw::PlaybackPosition& position);
    void OnPlaybackStarted();
    // Snapshot has a picture to take: a row plays (or could not be played) and shows pictures.
    bool CanSnapshot() const;

    void OnUpdatePlay(wxUpdateUIEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnUpdatePause(wxUpdateUIEvent& event);
    void OnUpdateSlider(wxUpdateUIEvent& event);
    void OnUpdateSnapshot(wxUpdateUIEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnSnapshot(wxCommandEvent& event);
    void OnOpenSnapshotFolder(wxCommandEvent& event);
    void OnSliderTrack(wxScrollEvent& event);
    void OnSliderRelease(wxScrollEvent& event);
    void OnMove(wxMoveEvent& event);

    fw::PreviewRows* m_rows = nullptr;
    MediaItemData* m_pPlayingItem = nullptr;   // the row being previewed; enables Snapshot
    wxTreeItemId m_selectedItem;  // the row chosen when Play was pressed

    fw::ShutterSound m_shutter;
    AButton* m_pBtnPlay = nullptr;
    AButton* m_pBtnPause = nullptr;
    AButton* m_pBtnStop = nullptr;
    AButton* m_pBtnSnapshot = nullptr;
    AButton* m_pBtnSnapshotFolder = nullptr;
    SDLPanel* m_pVideo = nullptr;
    wxSlider* m_pSlider = nullptr;

    int m_nLeftMargin = 10;
    int m_nTopMargin = 10;
    int m_nButtonSpacing = 0;
    int m_nSliderSpace = 0;
    int m_nVideoSpace = 0;
    int m_border = 7;
    int m_nBgMode = 0;

    // The playback; its news reach this panel on the main thread, for the current one only.
    fw::PanelPlayback m_playback;

    wxDECLARE_EVENT_TABLE();
};
