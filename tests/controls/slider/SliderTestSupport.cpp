/*
 * Supports the slider tests: a generated thumb bitmap becomes the current skin, synthetic mouse
 * events go straight to a window's handler, and a frame records the slider commands that reach it.
 */
#include "SliderTestSupport.h"
#include "app/skin/CSkinMgr.h"
#include "support/TestEnv.h"
#include <wx/image.h>

namespace slidertest {

wxString MakeThumbSkin(int width, int height)
{
    const wxString skin = fwtest::ScratchDir("slider-skin");
    wxImage thumb(width, height);
    thumb.SetRGB(wxRect(0, 0, width, height), 100, 100, 100);
    // Integer halves: in an 11 x 9 thumb the black pixel is at (5, 4).
    thumb.SetRGB(width / 2, height / 2, 0, 0, 0);
    thumb.SaveFile(skin + "/thumb.bmp", wxBITMAP_TYPE_BMP);
    g_skinMgr.SetSkinPath(skin);
    return skin;
}

RecordingFrame::RecordingFrame() : wxFrame(nullptr, wxID_ANY, "slider test", wxPoint(0, 0), wxSize(500, 400))
{
    Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) {
        notifications.push_back({event.GetId(), event.GetInt(), event.GetEventObject()});
    });
}

wxMouseEvent MouseEvent(wxEventType type, const wxPoint& at, bool shift, bool buttonHeld)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetShiftDown(shift);
    // A press implies a held button, so callers need not pass buttonHeld for it.
    if (buttonHeld || type == wxEVT_LEFT_DOWN)
        event.SetLeftDown(true);
    return event;
}

void SendMouse(wxWindow* target, wxEventType type, const wxPoint& at, bool shift, bool buttonHeld)
{
    wxMouseEvent event = MouseEvent(type, at, shift, buttonHeld);
    event.SetEventObject(target);
    event.SetId(target->GetId());
    target->GetEventHandler()->ProcessEvent(event);
}

} // namespace slidertest
