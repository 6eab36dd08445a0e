#pragma once
// The video panel of the preview and trim panels: shows the player's offscreen surface, black
// while there is none. The player's refresh reaches it as a queued wxEVT_REFRESH_FRAME; the
// surface is copied only in the paint handler, under the surface lock.

#include "preview/PlayerSurface.h"

#include <wx/event.h>
#include <wx/image.h>
#include <wx/panel.h>

// A refresh tick of the player: the surface may hold a new picture. Posted (queued) by the
// panels to their video panel.
wxDECLARE_EVENT(wxEVT_REFRESH_FRAME, wxCommandEvent);

class SDLPanel : public wxPanel {
public:
    SDLPanel(wxWindow* parent, wxWindowID id);

    // The surface to show (null: none, the panel is black). The pointer is only compared with
    // the surface under the lock, never followed outside it, so a surface the player has freed
    // meanwhile is simply not shown.
    void SetScreen(fw::PlayerSurface* screen);
    fw::PlayerSurface* GetScreen() const { return m_screen; }
    // Asks for a repaint of the whole panel.
    void RedrawFrame();
    // A line shown in the middle of the panel while it has no surface (empty: none), such as
    // why the last file could not be played.
    void SetMessage(const wxString& message);
    const wxString& GetMessage() const { return m_message; }
    // The picture the last paint drew (the panel's size, without the message).
    const wxImage& GetShownPicture() const { return m_shown; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnRefreshFrame(wxCommandEvent& event);
    // Copies the surface's pixels into `image` (blue, green, red turned into red, green,
    // blue); the part of the panel the surface does not cover stays as it is. False when the
    // surface is not the one this panel shows.
    bool CopySurface(wxImage& image) const;

    fw::PlayerSurface* m_screen = nullptr;
    wxString m_message;
    wxImage m_shown;

    wxDECLARE_EVENT_TABLE();
};
