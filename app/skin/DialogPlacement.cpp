#include "app/skin/DialogPlacement.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <algorithm>

void fw::CentreOverOwner(wxTopLevelWindow* dialog)
{
    if (!dialog)
        return;
    wxWindow* parent = dialog->GetParent();
    // A dialog made by a panel or a control centres over the window the user sees, not over
    // the control.
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (!owner || !owner->IsShown()) {
        dialog->CentreOnScreen();
        return;
    }
    wxRect rect(dialog->GetPosition(), dialog->GetSize());
    rect = rect.CentreIn(owner->GetScreenRect());
    // A dialog larger than its owner must still show its title bar and left edge.
    const int display = wxDisplay::GetFromWindow(owner);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned int>(display)).GetClientArea();
    rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    dialog->Move(rect.GetPosition());
}
