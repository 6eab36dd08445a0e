#pragma once
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <vector>

namespace slidertest {

// Writes the thumb picture used by the slider tests: `width` x `height`, grey (100, 100, 100)
// with one black pixel in the middle. Returns the skin folder that holds it as "thumb.bmp" and
// makes that folder the current skin.
wxString MakeThumbSkin(int width, int height);

struct Notification {
    int id;
    int value;
    wxObject* object;
};

// A shown frame that records the wxEVT_SLIDER commands reaching it.
class RecordingFrame : public wxFrame {
public:
    RecordingFrame();
    std::vector<Notification> notifications;
};

// Sends a synthetic mouse event of `type` at `at` to `target` (its event handler), with the left
// button held for motion when `buttonHeld`.
void SendMouse(wxWindow* target, wxEventType type, const wxPoint& at, bool shift = false, bool buttonHeld = false);

// Builds a mouse event without sending it.
wxMouseEvent MouseEvent(wxEventType type, const wxPoint& at, bool shift = false, bool buttonHeld = false);

} // namespace slidertest
