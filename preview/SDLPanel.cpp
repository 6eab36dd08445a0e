/*
 * Shows the latest picture of a playback, or a centred message when there is none. An arriving
 * picture is stored and a refresh event queued; the paint handler then copies the stored picture
 * into a buffer of the panel's size and draws that. SetScreen alone does not repaint, so a caller
 * has to ask for it with RedrawFrame or the event.
 */
#include "preview/SDLPanel.h"

#include <wx/arrstr.h>
#include <wx/dcclient.h>

#include <algorithm>

wxDEFINE_EVENT(wxEVT_REFRESH_FRAME, wxCommandEvent);

namespace {

// `text` broken into lines no wider than `width` where blanks allow.
wxString WrapToWidth(wxDC& dc, const wxString& text, int width)
{
    wxString wrapped;
    wxString line;
    // The escape character '\0' turns escaping off, so backslashes in the text, as in a path, are
    // kept.
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        const wxString longer = line.empty() ? word : line + " " + word;
        // A word wider than the line is not broken but gets a line of its own. With a width of
        // 100, a line that would grow from 70 to 110 is closed and the word starts the next one.
        if (!line.empty() && dc.GetTextExtent(longer).x > width) {
            wrapped += line + "\n";
            line = word;
        } else {
            line = longer;
        }
    }
    return wrapped + line;
}

} // namespace

wxBEGIN_EVENT_TABLE(SDLPanel, wxPanel)
    EVT_PAINT(SDLPanel::OnPaint)
    EVT_COMMAND(wxID_ANY, wxEVT_REFRESH_FRAME, SDLPanel::OnRefreshFrame)
wxEND_EVENT_TABLE()

SDLPanel::SDLPanel(wxWindow* parent, wxWindowID id)
    : m_arriving([this](Picture picture) { OnPictureArrived(std::move(picture)); })
{
    // Everything is painted by the paint handler; the toolkit must not erase first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    SetBackgroundColour(*wxBLACK);
}

void SDLPanel::SetScreen(Picture screen)
{
    m_screen = std::move(screen);
    // A null picture leaves the message in place, so it shows on the black panel.
    if (m_screen)
        m_message.clear();
}

void SDLPanel::OnPictureArrived(Picture picture)
{
    SetScreen(std::move(picture));
    wxQueueEvent(GetEventHandler(), new wxCommandEvent(wxEVT_REFRESH_FRAME, 0));
}

void SDLPanel::RedrawFrame() { Refresh(false); }

void SDLPanel::SetMessage(const wxString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    Refresh(false);
}

void SDLPanel::OnRefreshFrame(wxCommandEvent&) { Refresh(false); }

void SDLPanel::CopyScreen(wxImage& image) const
{
    const fw::PlayerSurface& screen = *m_screen;
    // Copied from the top left without scaling; a picture larger than the panel is cropped.
    const int width = std::min(screen.w, image.GetWidth());
    const int height = std::min(screen.h, image.GetHeight());
    unsigned char* target = image.GetData();
    // Image rows are packed while surface rows are padded: 5 pixels take 15 bytes here but 16 in
    // the surface, so each side steps by its own row length.
    const size_t targetPitch = static_cast<size_t>(image.GetWidth()) * 3;
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = screen.pixels.data() + static_cast<size_t>(y) * screen.pitch;
        unsigned char* to = target + static_cast<size_t>(y) * targetPitch;
        for (int x = 0; x < width; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

void SDLPanel::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create this even if it draws nothing, or on Windows the area stays
    // invalid and paint events keep coming.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The buffer is kept between paints; what the surface does not cover is black.
    if (!m_shown.IsOk() || m_shown.GetSize() != size)
        m_shown.Create(size, true);
    else
        std::fill(m_shown.GetData(), m_shown.GetData() + static_cast<size_t>(size.x) * size.y * 3, 0);
    if (m_screen)
        CopyScreen(m_shown);
    dc.DrawBitmap(wxBitmap(m_shown), 0, 0);
    if (!m_screen && !m_message.empty()) {
        dc.SetTextForeground(wxColour(200, 200, 200));
        dc.SetFont(GetFont());
        const wxRect area = wxRect(wxPoint(0, 0), size).Deflate(6);
        dc.DrawLabel(WrapToWidth(dc, m_message, area.width), area, wxALIGN_CENTER);
    }
}
