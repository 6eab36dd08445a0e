#pragma once
#include "player/ShutterSound.h"
#include "preview/PlaybackPanel.h"

#include <wx/treebase.h>

class AButton;
class MediaItemData;

namespace fw {
class PreviewRows;
}

// The preview panel of the main window (skin section "PreviewPanel"): a video panel on top, a
// position slider below it and five skinned buttons at the bottom (Play, Pause and Stop on the
// left; Snapshot and Open snapshot folder on the right). Play plays the conversion list's
// current row from its source file on a playback thread of its own (PlaybackThread); its
// pictures go straight to the video panel, and what else it reports (each refresh, its end)
// reaches the panel on the main thread, and only for the playback that is current: anything
// still on its way from an earlier one is dropped. Play, Pause, Stop and the slider are the
// plumbing it shares with the trim panel (PlaybackPanel).
//
// Split by concern: CPlayerWnd.cpp (construction, skin, layout, buttons, playback),
// CPlayerWndSnapshot.cpp (snapshot pictures). Main thread only.
class CPlayerWnd : public fw::PlaybackPanel {
public:
    // The children every playback panel has, and the snapshot buttons.
    enum { ID_PLAY = 1006, ID_PAUSE = 1009, ID_STOP = 1012, ID_VIDEO = 1039, ID_SLIDER = 1040 };
    enum { ID_SNAPSHOT_FOLDER = 1105, ID_SNAPSHOT = 1106 };

    CPlayerWnd(wxWindow* parent, wxWindowID id);
    ~CPlayerWnd() override;

    // Stops a running playback as the Stop button does, and waits until it is gone, and cuts a
    // shutter sound short, so that the sound output is free for whatever plays next. Also while
    // none runs, the video panel drops the text saying why the last row could not be played.
    void StopPreview();
    void StopPlayback() override { StopPreview(); }
    // The conversion list that Play takes its row from (not owned; null: Play does nothing and
    // the Play button's state is left alone).
    void SetPreviewRows(fw::PreviewRows* rows) { m_rows = rows; }

    // The record of the row being previewed: set by Play, none after Stop.
    MediaItemData* GetPlayingItem() const { return m_pPlayingItem; }

    // --- Skinned panel -----------------------------------------------------------------------
    void RefreshLanguage() override;
    void DrawBackGround(wxDC* dc) override;
    virtual void CreateChildren();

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
    // Play with no playback: the conversion list's current row, unless conversions are active.
    Startable CanStart() const override;
    void StartPlayback() override;
    void PlayRow(const wxTreeItemId& row, MediaItemData* data);
    // The slider is in per cent of the length.
    double SliderSeconds() const override;
    void OnPlaybackStarted() override;
    void LoadPanelSkin() override;
    void PlaceControls(const LayoutBasis& at) override;
    // Snapshot has a picture to take: a row plays (or is paused) and a picture of it is on show.
    bool CanSnapshot() const;

    void OnUpdateSnapshot(wxUpdateUIEvent& event);
    void OnSnapshot(wxCommandEvent& event);
    void OnOpenSnapshotFolder(wxCommandEvent& event);

    fw::PreviewRows* m_rows = nullptr;
    MediaItemData* m_pPlayingItem = nullptr;   // the row being previewed
    wxTreeItemId m_selectedItem;  // the row chosen when Play was pressed

    fw::ShutterSound m_shutter;
    AButton* m_pBtnSnapshot = nullptr;
    AButton* m_pBtnSnapshotFolder = nullptr;

    wxDECLARE_EVENT_TABLE();
};
