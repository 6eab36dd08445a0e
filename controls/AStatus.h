#pragma once
#include "controls/AStatusListener.h"
#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/window.h>
#include <array>
#include <functional>
#include <memory>
#include <optional>

// A status bar with two text fields and a "Project rate:" box holding a sample rate in hertz. A
// press on the rate box opens a menu of common rates and an entry that asks for any other
// rate; each rate picked there is passed to the listener (if any). The bar paints into a
// picture of its own and copies that to the window in one step. Main thread only.
class AStatus : public wxWindow {
public:
    enum {
        ID_RATE_8000 = 2701,
        ID_RATE_11025,
        ID_RATE_16000,
        ID_RATE_22050,
        ID_RATE_44100,
        ID_RATE_48000,
        ID_RATE_96000,
        ID_RATE_OTHER = 2708
    };

    // `listener` is not owned and may be null (picked rates then only show in the bar).
    AStatus(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, double rate,
            AStatusListener* listener);
    ~AStatus() override;

    // Fields 0 and 1 are shown; indexes 0 to 9 are stored, others ignored. Repaints only on a
    // change.
    void SetField(const wxString& text, int index);
    // Repaints on a change; the listener is not told.
    void SetRate(double rate);
    // Nothing to update: the menu offers fixed rates.
    void UpdateRates();

    // A resize grip of 18 x 12 pixels whose bottom-right corner is (x, y), drawn at once.
    void DrawDragHandle(wxDC& dc, int x, int y);

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnMouseEvent(wxMouseEvent& event);

    double GetRate() const { return m_rate; }
    wxString GetField(int index) const;
    // Where the rate box was drawn at the last paint; empty before the first.
    wxRect GetRateBox() const { return m_rateBox; }
    wxMenu* GetRateMenu() const { return m_rateMenu.get(); }
    // The picture of the last paint (invalid before it).
    const wxBitmap& GetPicture() const { return m_bitmap; }
    // The text of field 0 or 1 as the last paint showed it (cut to its box).
    wxString GetShownText(int index) const;
    // True while the rate menu is open (the box is drawn pressed).
    bool IsRateMenuOpen() const { return m_rateMenuOpen; }

    // The rate as the bar shows it: rounded to the nearest whole hertz.
    static wxString RateText(double rate);
    // A typed rate: a number (in the C locale's notation, blanks around it allowed) from 1 to
    // 100000; nothing for anything else.
    static std::optional<double> ParseRate(const wxString& text);
    // `text` with characters removed from its end until `measure` gives at most `width`
    // (possibly empty).
    static wxString FitText(const wxString& text, int width,
                            const std::function<int(const wxString&)>& measure);

private:
    void OnFixedRate(wxCommandEvent& event);
    void OnOtherRate(wxCommandEvent& event);
    void UpdateRateChecks();
    void DrawBar(wxDC& dc);
    void TakeRate(double rate);

    AStatusListener* m_listener = nullptr;
    wxBitmap m_bitmap;
    int m_width = 0, m_height = 0;
    wxRect m_rateBox;
    std::unique_ptr<wxMenu> m_rateMenu;
    double m_rate = 0;
    std::array<wxString, 10> m_fields;
    std::array<wxString, 2> m_shownText;
    bool m_rateMenuOpen = false;

    wxDECLARE_EVENT_TABLE();
};

// The height in pixels that a window holding an AStatus gives it.
int GetStatusHeight();
