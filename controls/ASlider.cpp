/*
 * Hosts a slider object inside a real window by forwarding value, range, step and skin calls,
 * mouse events and painting to it. The slider is created in the constructor and released first in
 * the destructor, and the methods between use it without a null check.
 */
#include "controls/ASlider.h"
#include <wx/dcclient.h>

// Double clicks need their own entries because wxWidgets reports the second press as a double
// click instead of another button-down.
wxBEGIN_EVENT_TABLE(ASlider, wxWindow)
    EVT_LEFT_DOWN(ASlider::OnMouseEvent)
    EVT_LEFT_UP(ASlider::OnMouseEvent)
    EVT_LEFT_DCLICK(ASlider::OnMouseEvent)
    EVT_MIDDLE_DOWN(ASlider::OnMouseEvent)
    EVT_MIDDLE_UP(ASlider::OnMouseEvent)
    EVT_MIDDLE_DCLICK(ASlider::OnMouseEvent)
    EVT_RIGHT_DOWN(ASlider::OnMouseEvent)
    EVT_RIGHT_UP(ASlider::OnMouseEvent)
    EVT_RIGHT_DCLICK(ASlider::OnMouseEvent)
    EVT_MOTION(ASlider::OnMouseEvent)
    EVT_ENTER_WINDOW(ASlider::OnMouseEvent)
    EVT_LEAVE_WINDOW(ASlider::OnMouseEvent)
    EVT_MOUSEWHEEL(ASlider::OnMouseEvent)
    EVT_PAINT(ASlider::OnPaint)
wxEND_EVENT_TABLE()

ASlider::ASlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxWindow(parent, id, pos, size, 0, "panel")
{
    // The slider is made for the window's real size: a default size argument would give it none.
    m_lwSlider = std::make_unique<LWSlider>(this, wxPoint(0, 0), GetSize(), name, LWSlider::STYLE_PLAIN, true);
    // GetId() is read back from the window because wxID_ANY passed to the constructor is replaced
    // by a generated id.
    m_lwSlider->SetId(GetId());
}

ASlider::~ASlider()
{
    // The slider unhooks itself from this window, which must still be whole for that.
    m_lwSlider.reset();
}

float ASlider::GetValue() const
{
    return m_lwSlider->GetValue();
}

void ASlider::SetValue(float value)
{
    m_lwSlider->SetValue(value);
}

void ASlider::SetStep(float step)
{
    m_lwSlider->SetStep(step);
}

float ASlider::GetStep() const
{
    return m_lwSlider->GetStep();
}

void ASlider::GetRange(float& minValue, float& maxValue) const
{
    m_lwSlider->GetRange(minValue, maxValue);
}

void ASlider::SetRange(float minValue, float maxValue, bool redraw)
{
    m_lwSlider->SetRange(minValue, maxValue, redraw);
}

void ASlider::SetSkin(const wxString& skin1, const wxString& skin2, const wxString& skin3,
                      const wxString& skin4, bool redraw)
{
    m_lwSlider->SetSkin(skin1, skin2, skin3, skin4, redraw);
}

void ASlider::RecreateTipWin()
{
    m_lwSlider->RecreateTipWin();
}

void ASlider::OnMouseEvent(wxMouseEvent& event)
{
    m_lwSlider->OnMouseEvent(event);
}

void ASlider::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create a wxPaintDC; on Windows the area would otherwise stay invalid
    // and paint events would keep coming.
    wxPaintDC dc(this);
    m_lwSlider->OnPaint(dc, false);
}
