/*
 * Draws the rate bar through an off-screen bitmap and runs the menu from which a rate is picked.
 * Setters store a value and request a repaint; the paint handler then updates the menu's check
 * marks and calls DrawBar. DrawBar also records where the rate box landed, and the mouse handler
 * tests presses against that rectangle, so presses before the first paint do nothing. Menu
 * choices, fixed or typed, meet in TakeRate.
 */
#include "controls/AStatus.h"
#include "controls/AColor.h"
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Rates, labels and the ID_RATE_ values run in parallel: entry i belongs to id ID_RATE_8000 + i. A
// rate added here needs its label and an id at the same position.
const double kFixedRates[] = {8000, 11025, 16000, 22050, 44100, 48000, 96000};
const char* const kFixedRateLabels[] = {"8000 Hz", "11025 Hz", "16000 Hz", "22050 Hz",
                                        "44100 Hz", "48000 Hz", "96000 Hz"};
constexpr int kFixedRateCount = sizeof(kFixedRates) / sizeof(kFixedRates[0]);

// Both limits are inclusive for typed rates.
const double kLowestRate = 1;
const double kHighestRate = 100000;

wxFont BarFont()
{
    return wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

} // namespace

wxBEGIN_EVENT_TABLE(AStatus, wxWindow)
    EVT_LEFT_DOWN(AStatus::OnMouseEvent)
    EVT_LEFT_UP(AStatus::OnMouseEvent)
    EVT_LEFT_DCLICK(AStatus::OnMouseEvent)
    EVT_MIDDLE_DOWN(AStatus::OnMouseEvent)
    EVT_MIDDLE_UP(AStatus::OnMouseEvent)
    EVT_MIDDLE_DCLICK(AStatus::OnMouseEvent)
    EVT_RIGHT_DOWN(AStatus::OnMouseEvent)
    EVT_RIGHT_UP(AStatus::OnMouseEvent)
    EVT_RIGHT_DCLICK(AStatus::OnMouseEvent)
    EVT_MOTION(AStatus::OnMouseEvent)
    EVT_ENTER_WINDOW(AStatus::OnMouseEvent)
    EVT_LEAVE_WINDOW(AStatus::OnMouseEvent)
    EVT_MOUSEWHEEL(AStatus::OnMouseEvent)
    EVT_PAINT(AStatus::OnPaint)
    EVT_MENU_RANGE(AStatus::ID_RATE_8000, AStatus::ID_RATE_96000, AStatus::OnFixedRate)
    EVT_MENU(AStatus::ID_RATE_OTHER, AStatus::OnOtherRate)
wxEND_EVENT_TABLE()

int GetStatusHeight()
{
    // The lower row of boxes starts at y 29 and its bevel ends at y 46, which leaves 8 pixels
    // beneath it.
    return 55;
}

AStatus::AStatus(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, double rate,
                 AStatusListener* listener)
    : m_listener(listener), m_rate(rate)
{
    // Every pixel comes from the bar's own picture.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The base was default-constructed, so the native window appears only here, after the style
    // was set. With that style the background is not erased beforehand, and the paint handler must
    // cover the whole client area.
    wxWindow::Create(parent, id, pos, size, 0, "panel");
    const wxSize client = GetClientSize();
    m_width = client.x;
    m_height = client.y;

    m_rateMenu = std::make_unique<wxMenu>();
    for (int i = 0; i < kFixedRateCount; ++i)
        m_rateMenu->AppendCheckItem(ID_RATE_8000 + i, kFixedRateLabels[i]);
    // The text is translated once, at construction; a later language change does not reach this
    // entry.
    m_rateMenu->AppendCheckItem(ID_RATE_OTHER, wxGetTranslation("Other..."));
}

AStatus::~AStatus() = default;

void AStatus::SetField(const wxString& text, int index)
{
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        return;
    if (m_fields[index] == text)
        return;
    m_fields[index] = text;
    Refresh(false);
}

wxString AStatus::GetField(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        return wxString();
    return m_fields[index];
}

wxString AStatus::GetShownText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_shownText.size()))
        return wxString();
    return m_shownText[index];
}

void AStatus::SetRate(double rate)
{
    if (rate == m_rate)
        return;
    // Stored without a range check; the limits apply to typed rates only.
    m_rate = rate;
    Refresh(false);
}

void AStatus::UpdateRates()
{
}

wxString AStatus::RateText(double rate)
{
    // Kept inside what a long long holds, so that no rate can make the rounding overflow.
    if (std::isnan(rate))
        rate = 0;
    rate = std::min(std::max(rate, -1e15), 1e15);
    // Halves round away from zero: 44100.5 is shown as 44101 while m_rate keeps the fraction.
    return wxString::Format("%lld", std::llround(rate));
}

std::optional<double> AStatus::ParseRate(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    // from_chars accepts neither a leading plus nor leading blanks, so both are removed first.
    // Just one plus is dropped, so "++8000" is still refused.
    if (trimmed.StartsWith("+"))
        trimmed.Remove(0, 1);
    const std::string utf8 = trimmed.utf8_string();
    if (utf8.empty())
        return std::nullopt;
    // The C locale's notation whatever the user's locale: a typed "44100.5" always means the same.
    double rate = 0;
    const char* end = utf8.data() + utf8.size();
    const auto [stop, error] = std::from_chars(utf8.data(), end, rate);
    // Parsing must use up the whole text; "44100 Hz" stops at the blank and is rejected.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    // Written as a negation so that "nan", which from_chars accepts as a number, fails as well;
    // "inf" fails the upper limit.
    if (!(rate >= kLowestRate && rate <= kHighestRate))
        return std::nullopt;
    return rate;
}

wxString AStatus::FitText(const wxString& text, int width, const std::function<int(const wxString&)>& measure)
{
    wxString fitted = text;
    // With 6 pixels per character, "abcdef" in a width of 20 measures 36, 30, 24 and then 18,
    // leaving "abc". A negative width empties the text, and the empty check then ends the loop.
    while (!fitted.empty() && measure(fitted) > width)
        fitted.RemoveLast();
    return fitted;
}

// Compares exactly, so a rate such as 44100.5 matches no fixed entry and the "Other..." item is
// ticked instead. Setting check marks from code sends no menu event.
void AStatus::UpdateRateChecks()
{
    bool fixed = false;
    for (int i = 0; i < kFixedRateCount; ++i) {
        const bool match = kFixedRates[i] == m_rate;
        fixed = fixed || match;
        m_rateMenu->Check(ID_RATE_8000 + i, match);
    }
    m_rateMenu->Check(ID_RATE_OTHER, !fixed);
}

void AStatus::OnPaint(wxPaintEvent&)
{
    // Created before the early return below, since even a paint that draws nothing must have its
    // paint DC.
    wxPaintDC paintDC(this);
    UpdateRateChecks();

    const wxSize client = GetClientSize();
    if (client.x != m_width || client.y != m_height) {
        m_width = client.x;
        m_height = client.y;
        // Dropping the old bitmap makes the code below create one of the new size; at an unchanged
        // size the bitmap is reused.
        m_bitmap = wxBitmap();
    }
    if (m_width < 1 || m_height < 1)
        return;   // nothing to show in a window without area
    if (!m_bitmap.IsOk())
        m_bitmap = wxBitmap(m_width, m_height, wxBITMAP_SCREEN_DEPTH);

    wxMemoryDC dc(m_bitmap);
    DrawBar(dc);
    paintDC.Blit(0, 0, m_width, m_height, &dc, 0, 0, wxCOPY);
}

void AStatus::DrawBar(wxDC& dc)
{
    AColor::Medium(&dc, false);
    dc.DrawRectangle(0, 0, m_width, m_height);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, 0, m_width, 0);
    // Bevel draws one pixel beyond the given width and height. In a 300 x 55 bar this rectangle
    // puts the right line at x 299 and the bottom line at y 54, the last visible pixels.
    wxRect outline(0, 1, m_width - 1, m_height - 2);
    AColor::Bevel(dc, true, outline);

    dc.SetFont(BarFont());
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const auto measure = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };

    wxRect field0(4, 6, m_width - 8, 17);
    AColor::Bevel(dc, false, field0);
    m_shownText[0] = FitText(m_fields[0], m_width - 8, measure);
    dc.DrawText(m_shownText[0], 7, 8);

    const wxString label = wxGetTranslation("Project rate:");
    const int labelWidth = measure(label);
    dc.DrawText(label, 3, 31);
    // The position follows the measured width of the translated label, so it is worked out at each
    // paint and kept for the mouse handler.
    m_rateBox = wxRect(labelWidth + 10, 29, 50, 17);
    // While the rate menu is open the box looks pressed.
    AColor::Bevel(dc, !m_rateMenuOpen, m_rateBox);
    dc.DrawText(RateText(m_rate), m_rateBox.x + 3, 31);

    // Starts 10 pixels after the 50-pixel rate box and ends 19 pixels short of the bar's right
    // edge. With the rate box at x 80 in a bar 300 wide, it starts at 140 and is 141 wide.
    wxRect field1(m_rateBox.x + 60, 29, m_width - m_rateBox.x - 60 - 19, 17);
    AColor::Bevel(dc, false, field1);
    m_shownText[1] = FitText(m_fields[1], field1.width, measure);
    dc.DrawText(m_shownText[1], m_rateBox.x + 63, 31);
}

void AStatus::OnMouseEvent(wxMouseEvent& event)
{
    // A press of any mouse button opens the menu, but ButtonDown() is false for double-click
    // events, so the second press of a quick pair is ignored.
    if (!event.ButtonDown() || !m_rateBox.Contains(event.GetPosition()))
        return;
    // Drawing happens in the paint handler: mark the box pressed and let it repaint.
    m_rateMenuOpen = true;
    Refresh(false);
    // Paints at once instead of waiting for the event loop, so the pressed look shows before the
    // menu opens and the paint handler has brought the check marks up to date.
    Update();
    PopupMenu(m_rateMenu.get(), m_rateBox.x, m_rateBox.y + m_rateBox.height);
    m_rateMenuOpen = false;
    Refresh(false);
}

// Stores the rate before calling the listener, so a listener that asks the bar for its rate gets
// the new one. The call is made even when the picked rate equals the current one.
void AStatus::TakeRate(double rate)
{
    m_rate = rate;
    if (m_listener)
        m_listener->RateChanged(m_rate);
    Refresh(false);
}

void AStatus::OnFixedRate(wxCommandEvent& event)
{
    // Id 2705 minus 2701 gives index 4, which is 44100.
    const int index = event.GetId() - ID_RATE_8000;
    if (index >= 0 && index < kFixedRateCount)
        TakeRate(kFixedRates[index]);
}

void AStatus::OnOtherRate(wxCommandEvent&)
{
    const wxString answer = wxGetTextFromUser(wxGetTranslation("Enter a rate in Hz (samples per second):"),
                                              wxGetTranslation("Set Rate"), RateText(m_rate), this,
                                              wxDefaultCoord, wxDefaultCoord, true);
    // wxGetTextFromUser returns an empty string both for Cancel and for an empty entry, so either
    // leaves the rate as it is, without a message.
    if (answer.empty())
        return;
    if (const std::optional<double> rate = ParseRate(answer)) {
        TakeRate(*rate);
        return;
    }
    wxMessageBox(wxGetTranslation("Invalid rate."), "Message", wxOK | wxCENTRE, this);
}

void AStatus::DrawDragHandle(wxDC& dc, int x, int y)
{
    AColor::Medium(&dc, false);
    // Covers x - 17 to x and y - 11 to y, both ends included, which makes the corner (x, y) part
    // of the grip.
    dc.DrawRectangle(x - 17, y - 11, 18, 12);

    AColor::Dark(&dc, false);
    dc.DrawLine(x - 13, y, x - 18, y - 5);
    // Each pass draws one groove 4 pixels further from the corner: two dark diagonals here and a
    // light one beside them in the second loop. For k = 1 the dark lines start at x - 6 and x - 7
    // and the light one at x - 8.
    for (int k = 0; k < 3; ++k) {
        dc.DrawLine(x - 2 - 4 * k, y, x, y - 2 - 4 * k);
        dc.DrawLine(x - 3 - 4 * k, y, x, y - 3 - 4 * k);
    }
    AColor::Light(&dc, false);
    for (int k = 0; k < 3; ++k)
        dc.DrawLine(x - 4 - 4 * k, y, x, y - 4 - 4 * k);
}
