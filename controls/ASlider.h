#pragma once
#include "controls/LWSlider.h"
#include <wx/window.h>
#include <memory>

// A window that holds one plain slider (LWSlider) and hands it its paint and mouse events. The
// slider takes the window's id for its wxEVT_SLIDER notifications, which reach the parent as
// command events.
class ASlider : public wxWindow {
public:
    ASlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
            const wxString& name);
    ~ASlider() override;

    float GetValue() const;
    void SetValue(float value);
    void SetStep(float step);
    float GetStep() const;
    void GetRange(float& minValue, float& maxValue) const;
    void SetRange(float minValue, float maxValue, bool redraw);
    void SetSkin(const wxString& skin1, const wxString& skin2, const wxString& skin3,
                 const wxString& skin4, bool redraw);
    void RecreateTipWin();

    LWSlider* GetSlider() const { return m_lwSlider.get(); }

    void OnMouseEvent(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

private:
    std::unique_ptr<LWSlider> m_lwSlider;

    wxDECLARE_EVENT_TABLE();
};
