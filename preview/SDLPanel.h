#pragma once
// The video panel of the preview and trim panels: shows the pictures of a playback, black while
// there is none. It is the playback's picture sink: the playback pushes each picture it puts on
// show from its own thread, and the panel hands it to the main thread through a MainThreadLatest
// (a burst merges into its newest picture), where it becomes the picture shown and a queued
// wxEVT_REFRESH_FRAME has the panel repainted. Nothing reads the player's surface.

#include "app/MainThreadLatest.h"
#include "player/PictureSink.h"
#include "player/PlayerSurface.h"

#include <wx/event.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <memory>

// A new picture is there to show (or the panel is to go black). Queued to the video panel.
wxDECLARE_EVENT(wxEVT_REFRESH_FRAME, wxCommandEvent);

class SDLPanel : public wxPanel, public fw::PictureSink {
public:
    using Picture = std::shared_ptr<const fw::PlayerSurface>;

    SDLPanel(wxWindow* parent, wxWindowID id);

    // The picture to show (null: none, the panel is black).
    void SetScreen(Picture screen);
    const Picture& GetScreen() const { return m_screen; }
    // Forgets pictures still on their way from a playback that has ended, so that none of them
    // shows after it.
    void DiscardPictures() { m_arriving.Discard(); }
    // Asks for a repaint of the whole panel.
    void RedrawFrame();
    // A line shown in the middle of the panel while it has no picture (empty: none), such as
    // why the last file could not be played.
    void SetMessage(const wxString& message);
    const wxString& GetMessage() const { return m_message; }
    // The picture the last paint drew (the panel's size, without the message).
    const wxImage& GetShownPicture() const { return m_shown; }

    // fw::PictureSink, on the playback's thread: the picture goes to the main thread.
    void PictureShown(Picture picture) override { m_arriving.Set(std::move(picture)); }

private:
    // Main thread: a picture from the playback arrived.
    void OnPictureArrived(Picture picture);
    void OnPaint(wxPaintEvent& event);
    void OnRefreshFrame(wxCommandEvent& event);
    // Copies the picture's pixels into `image` (blue, green, red turned into red, green, blue);
    // the part of the panel the picture does not cover stays as it is.
    void CopyScreen(wxImage& image) const;

    Picture m_screen;
    wxString m_message;
    wxImage m_shown;
    // Pictures on their way from the playback's thread; made last, gone first.
    fw::MainThreadLatest<Picture> m_arriving;

    wxDECLARE_EVENT_TABLE();
};
