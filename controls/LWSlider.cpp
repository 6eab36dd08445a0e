/*
 * Turns mouse positions into values and back, paints from prepared track and thumb pictures, and
 * runs a tip window during a drag. The value is held in the units of the range (decibels for
 * STYLE_DB), and the thumb position, tip text and notification are all worked out from it. A press
 * captures the mouse through the owner, later moves change the value and notify, and a release or
 * a lost capture ends the drag. Construction builds no pictures: SetSkin or SetRange with redraw
 * has to load a thumb picture before OnPaint draws anything.
 */
#include "controls/LWSlider.h"
#include "app/skin/CSkinMgr.h"
#include "controls/AColor.h"
#include "controls/ImageBuilders.h"
#include "controls/TipPanel.h"
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tooltip.h>
#include <algorithm>
#include <cmath>

namespace {

// Where the tip goes while no drag shows it.
const wxPoint kTipParking(-1000, -1000);

// Gives an image that is not IsOk for an empty name, a missing file or an unreadable one, so
// DrawBack needs a single test for all three.
wxImage LoadThumbImage(const wxString& name)
{
    if (name.empty())
        return wxImage();
    const wxString path = wxFileName(name).IsAbsolute() ? name : g_skinMgr.GetCurSkinPath() + "/" + name;
    if (!wxFileExists(path))
        return wxImage();
    // A damaged picture is the skin's problem, not a reason for a message box.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return wxImage();
    return image;
}

// Null when the window is null or no ancestor is top-level; CreatePopWin then makes no tip.
wxWindow* TopLevelOf(wxWindow* window)
{
    while (window && !window->IsTopLevel())
        window = window->GetParent();
    return window;
}

} // namespace

LWSlider::LWSlider(wxWindow* owner, const wxPoint& /*pos*/, const wxSize& size, const wxString& name,
                   int style, bool ownWindow)
{
    float minValue = 0, maxValue = 1, step = 0;
    if (style == STYLE_DB) {
        minValue = -36;
        maxValue = 36;
        step = 3;
    } else if (style == STYLE_PAN) {
        minValue = -1;
        maxValue = 1;
        step = 0.1f;
    }
    Init(owner, wxPoint(0, 0), size, name, minValue, maxValue, step, false, style, ownWindow);
}

LWSlider::LWSlider(wxWindow* owner, const wxPoint& pos, const wxSize& size, const wxString& name,
                   const wxString& skin1, const wxString& skin2, const wxString& skin3,
                   const wxString& skin4, float minValue, float maxValue, float step, bool shiftFine,
                   int style, bool ownWindow)
    : m_skinNames{skin1, skin2, skin3, skin4}
{
    Init(owner, pos, size, name, minValue, maxValue, step, shiftFine, style, ownWindow);
}

void LWSlider::Init(wxWindow* owner, const wxPoint& pos, const wxSize& size, const wxString& name,
                    float minValue, float maxValue, float step, bool shiftFine, int style, bool ownWindow)
{
    m_owner = owner;
    m_style = style;
    m_ownWindow = ownWindow;
    m_left = m_startLeft = pos.x;
    m_top = m_startTop = pos.y;
    m_width = size.x - 1;
    m_height = size.y;
    m_centerY = m_height - 9;
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_step = step;
    m_shiftFine = shiftFine;
    m_name = name;
    // No thumb is loaded yet, so its width counts as 0 and the track spans the full width until
    // DrawBack measures the picture.
    UpdateTrack();
    // A drag holds the owner's mouse capture; losing it (another window grabbed the mouse)
    // must end the drag, and the toolkit insists that someone handles the loss.
    if (m_owner)
        m_owner->Bind(wxEVT_MOUSE_CAPTURE_LOST, &LWSlider::OnCaptureLost, this);
    // Comes last because the tip needs the owner for its parent, and the name and style for its
    // size.
    CreatePopWin();
}

LWSlider::~LWSlider()
{
    if (m_owner) {
        // The owner outlives the slider, so it must be left neither with the capture nor with a
        // handler bound to a destroyed object.
        if (m_isDragging && m_owner->HasCapture())
            m_owner->ReleaseMouse();
        m_owner->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &LWSlider::OnCaptureLost, this);
    }
    if (m_popWin)
        m_popWin->Destroy();
}

void LWSlider::UpdateTrack()
{
    // The track is inset by half a thumb on each side so that the thumb stays inside the slider at
    // both ends. A size of 101 and a thumb 11 wide give m_width 100, left end 5, right end 94 and
    // length 89.
    m_leftX = m_thumbWidth / 2;
    m_rightX = m_width - 1 - m_leftX;
    // A slider narrower than its thumb has no track to move along.
    m_widthX = std::max(0, m_rightX - m_leftX);
}

// The pictures are drawn relative to the slider's own corner, so a move needs no rebuild. It does
// not repaint either.
void LWSlider::Move(const wxPoint& origin)
{
    m_left = origin.x;
    m_top = origin.y;
}

void LWSlider::Refresh()
{
    if (m_ownWindow && m_owner)
        m_owner->Refresh(false);
}

float LWSlider::GetValue() const
{
    // A stored 6 dB gives 10 ^ 0.3, about 2.0.
    if (m_style == STYLE_DB)
        return std::pow(10.0f, m_currentValue / 20.0f);
    return m_currentValue;
}

// Sends no notification and does not round to the step; only mouse positions are rounded.
void LWSlider::SetValue(float value)
{
    if (m_isDragging)
        return;
    if (m_style == STYLE_DB) {
        // Silence (or a negative gain, which has no decibels) is the bottom of the range.
        value = value > 0 ? 20.0f * std::log10(value) : m_minValue;
    }
    // NaN fails both range comparisons below and would be stored, so it is replaced first.
    if (std::isnan(value))
        value = m_minValue;
    if (value < m_minValue)
        value = m_minValue;
    if (value > m_maxValue)
        value = m_maxValue;
    m_currentValue = value;
    Refresh();
}

void LWSlider::GetRange(float& minValue, float& maxValue) const
{
    minValue = m_minValue;
    maxValue = m_maxValue;
}

// For the decibel style the limits are decibels, not amplitude factors.
void LWSlider::SetRange(float minValue, float maxValue, bool redraw)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
    if (redraw) {
        DrawBack();
        Refresh();
    }
}

void LWSlider::SetSkin(const wxString& skin1, const wxString& skin2, const wxString& skin3,
                       const wxString& skin4, bool redraw)
{
    m_skinNames = {skin1, skin2, skin3, skin4};
    if (redraw) {
        DrawBack();
        Refresh();
    }
}

float LWSlider::PositionToValue(int x, bool shiftDown) const
{
    // Distance from the track's left end: the mouse x is in owner coordinates, so both the
    // slider's origin and the track inset come off.
    const int p = x - m_left - m_leftX;
    if (p <= 0)
        return m_minValue;
    // Together with the test above this also covers a track of length 0, so the division below
    // never sees a zero length.
    if (p >= m_widthX)
        return m_maxValue;
    float value = static_cast<float>(p) / m_widthX * (m_maxValue - m_minValue) + m_minValue;
    if (m_shiftFine && shiftDown)
        return value;
    if (m_step != 0) {
        // Trunc after adding half a step, signed like the value, rounds to the nearest step. With
        // -36..36, step 3 and a track of 100, p = 60 gives 7.2, then trunc(2.4 + 0.5) * 3 = 6; p =
        // 30 gives -14.4, then trunc(-4.8 - 0.5) * 3 = -15.
        value = std::trunc(value / m_step + (value > 0 ? 0.5f : -0.5f)) * m_step;
        if (value == 0)
            value = 0;   // not -0, which the tip would show as "-0"
        // A range that is no whole number of steps would otherwise round past its ends.
        value = std::min(std::max(value, m_minValue), m_maxValue);
    }
    return value;
}

int LWSlider::ValueToPosition(float value) const
{
    // Either case would leave nothing to scale by; the thumb then rests at the left end.
    if (m_maxValue == m_minValue || m_widthX == 0)
        return 0;
    // Rounds to the nearest pixel: 6 in -36..36 on a track of 100 gives 42 * 100 / 72 = 58.3, so
    // 58. A press at 60 that was rounded to 6 therefore draws the thumb at 58.
    const double position = std::floor(static_cast<double>(value - m_minValue) * m_widthX /
                                       static_cast<double>(m_maxValue - m_minValue) + 0.5);
    // A value left outside a changed range still draws its thumb on the track.
    if (!(position >= 0))
        return 0;
    // The limit is applied while the number is still a double, because converting one too large
    // for int is undefined.
    return static_cast<int>(std::min(position, static_cast<double>(m_widthX)));
}

int LWSlider::NotificationValue() const
{
    if (m_maxValue == m_minValue)
        return 0;
    // 6 in -36..36 gives 42 * 1000 / 72 = 583.
    return static_cast<int>((m_currentValue - m_minValue) * 1000 / (m_maxValue - m_minValue));
}

// Rebuilds both looks, index 0 normal and 1 highlighted. The old pictures are dropped first, so a
// thumb that fails to load leaves the slider blank instead of showing a stale skin.
void LWSlider::DrawBack()
{
    for (int i = 0; i < 2; ++i) {
        m_bitmap[i] = wxBitmap();
        m_thumbBitmap[i] = wxBitmap();
    }

    AColor::Init();
    const wxColour mediumColours[2] = {AColor::mediumBrush[0].GetColour(), AColor::mediumBrush[1].GetColour()};
    const wxImage stripes = CreateSysBackground(m_width, m_height, 0, mediumColours[0]);

    const wxImage thumb = LoadThumbImage(m_skinNames[2]);
    if (!thumb.IsOk())
        return;
    // Recolours the thumb so that the colour of its top-left pixel becomes the medium colour of
    // each look.
    for (int i = 0; i < 2; ++i)
        m_thumbBitmap[i] = wxBitmap(ChangeImageColour(thumb, mediumColours[i]));
    // The thumb's size sets the track ends, and DrawBackground draws from those, so this and
    // UpdateTrack must come before the loop below.
    m_thumbWidth = thumb.GetWidth();
    m_thumbHeight = thumb.GetHeight();
    UpdateTrack();

    const wxBitmap stripesBitmap = stripes.IsOk() ? wxBitmap(stripes) : wxBitmap();
    for (int i = 0; i < 2; ++i)
        DrawBackground(m_bitmap[i], stripesBitmap, i == 1);
}

void LWSlider::DrawBackground(wxBitmap& target, const wxBitmap& stripes, bool highlighted)
{
    // A slider given no width or height still gets a (one-pixel) picture.
    target = wxBitmap(std::max(1, m_width), std::max(1, m_height), wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC dc(target);

    // Only a slider with its own window gets the stripes, the same for both looks; otherwise the
    // ground is filled with the medium colour of the look.
    if (m_ownWindow && stripes.IsOk()) {
        dc.DrawBitmap(stripes, 0, 0, false);
    } else {
        AColor::Medium(&dc, highlighted);
        // Starting at -1 and two pixels larger, the rectangle has its outline outside the picture.
        dc.DrawRectangle(-1, -1, m_width + 2, m_height + 2);
    }

    AColor::Medium(&dc, highlighted);
    dc.DrawLine(m_leftX, m_centerY, m_rightX + 2, m_centerY);
    AColor::Dark(&dc, false);
    dc.DrawLine(m_leftX, m_centerY + 1, m_rightX + 2, m_centerY + 1);

    DrawTicks(dc);

    if (m_style == STYLE_PAN) {
        dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(wxGetTranslation("L"), m_leftX, 1);
        dc.DrawText(wxGetTranslation("R"), m_rightX - 7, 1);
    } else {
        // A minus sign above the left end, and a plus sign above the right end made of the last
        // two lines.
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawLine(m_leftX, m_centerY - 10, m_leftX + 5, m_centerY - 10);
        dc.DrawLine(m_rightX - 7, m_centerY - 10, m_rightX - 2, m_centerY - 10);
        dc.DrawLine(m_rightX - 5, m_centerY - 12, m_rightX - 5, m_centerY - 7);
    }
    // The bitmap has to be released from this DC before OnPaint can draw it through another.
    dc.SelectObject(wxNullBitmap);
}

void LWSlider::DrawTicks(wxDC& dc)
{
    // Eleven ticks from end to end, the end ones longer. A track of under two pixels has no
    // room for a scale (and would divide by zero).
    if (m_widthX < 2)
        return;
    int lastTick = -1;
    for (int i = 0; i <= m_widthX; ++i) {
        // t runs from 0 to 10 along the track, and a tick is drawn at the first pixel where its
        // whole part grows. A track of 101 has ticks at i = 0, 10, 20 and so on up to 100.
        const double t = i * 10.0 / (m_widthX - 1);
        const int tick = static_cast<int>(t);
        if (tick <= lastTick)
            continue;
        lastTick = tick;
        const int length = (tick == 0 || tick == 10) ? 5 : 3;
        const int x = m_leftX + i;
        AColor::Light(&dc, false);
        dc.DrawLine(x, m_centerY - length, x, m_centerY);
        AColor::Dark(&dc, false);
        // The dark line sits one pixel to the right and starts one lower, which gives the tick a
        // raised edge.
        dc.DrawLine(x + 1, m_centerY - length + 1, x + 1, m_centerY);
    }
}

void LWSlider::OnPaint(wxDC& dc, bool highlighted)
{
    const int index = highlighted ? 1 : 0;
    if (m_bitmap[index].IsOk() && m_thumbBitmap[index].IsOk()) {
        dc.DrawBitmap(m_bitmap[index], m_left, m_top, false);
        // The position is used as the thumb's left edge without adding m_leftX: that inset is half
        // the thumb, so the thumb's middle falls on the track point.
        dc.DrawBitmap(m_thumbBitmap[index], m_left + ValueToPosition(m_currentValue),
                      m_top + m_centerY - m_thumbHeight / 2, true);
    }
    if (m_popWin)
        m_popWin->Refresh();
}

void LWSlider::OnMouseEvent(wxMouseEvent& event)
{
    if ((event.Entering() && m_owner && m_owner->GetToolTip()) || event.Leaving())
        Refresh();

    // Kept to tell at the end whether this event changed the value.
    const float oldValue = m_currentValue;

    // The second press of a double click arrives as a ButtonDClick, so it has to start a drag too.
    // Another button pressed during a drag is ignored.
    if (event.ButtonDown() || event.ButtonDClick()) {
        if (m_isDragging)
            return;
        m_currentValue = PositionToValue(event.m_x, event.ShiftDown());
        m_isDragging = true;
        if (m_owner && !m_owner->HasCapture())
            m_owner->CaptureMouse();
        FormatPopWin();
        ShowTip();
        // The thumb follows the press at once; the owner hears of the value only once a drag
        // step changes it.
        if (m_currentValue != oldValue)
            Refresh();
        return;
    }

    // The release position is not read: the value stays at the last drag step, and the release
    // itself notifies nobody.
    if (event.ButtonUp() && m_isDragging) {
        EndDrag();
    } else if (event.Dragging() && m_isDragging) {
        m_currentValue = PositionToValue(event.m_x, event.ShiftDown());
    }

    // With a step, several mouse moves can give the same value, and those cause neither repaint
    // nor notification. The owner's handler runs inside SendUpdate while the drag is still on, so
    // a SetValue call from it has no effect.
    if (m_currentValue != oldValue) {
        FormatPopWin();
        if (m_popWin)
            m_popWin->Refresh(true);
        Refresh();
        SendUpdate();
    }
}

void LWSlider::EndDrag()
{
    m_isDragging = false;
    if (m_owner && m_owner->HasCapture())
        m_owner->ReleaseMouse();
    HideTip();
}

// The value reached so far is kept, and no notification is sent.
void LWSlider::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is gone already: end the drag without releasing it.
    m_isDragging = false;
    HideTip();
}

void LWSlider::SendUpdate()
{
    if (!m_owner)
        return;
    wxCommandEvent event(wxEVT_SLIDER, m_id);
    event.SetInt(NotificationValue());
    // The slider is no window, so the owner stands as the event's source and m_id tells several
    // sliders of one owner apart.
    event.SetEventObject(m_owner);
    m_owner->GetEventHandler()->ProcessEvent(event);
}

void LWSlider::RecreateTipWin()
{
    if (m_popWin)
        m_popWin->Destroy();
    // CreatePopWin returns early while a tip is set, so the reference is cleared before the call.
    m_popWin = nullptr;
    CreatePopWin();
}

void LWSlider::CreatePopWin()
{
    if (m_popWin)
        return;
    wxWindow* topLevel = TopLevelOf(m_owner);
    if (!topLevel)
        return;
    // The panel is created with a text of zeros to stand for the longest value, for example "Gain:
    // 000000000" for a decibel slider named Gain.
    wxString sizingText;
    if (!m_name.empty()) {
        sizingText = m_name + ": 000000";
        if (m_style == STYLE_DB || m_style == STYLE_PAN)
            sizingText += "000";
    }
    m_popWin = new TipPanel(topLevel, wxID_ANY, sizingText, wxDefaultPosition);
    m_popWin->Hide();
}

void LWSlider::FormatPopWin()
{
    if (!m_popWin)
        return;
    wxString text;
    switch (m_style) {
    case STYLE_FRACTION:
        text = wxString::Format("%s: %.1f", m_name, m_currentValue);
        break;
    case STYLE_DB: {
        // "3.0" loses two characters and becomes "3", then "+3"; "-4.5" stays as it is.
        wxString number = wxString::Format("%.1f", m_currentValue);
        // Whole decibels without the ".0".
        if (number.Last() == '0')
            number.RemoveLast(2);
        if (m_currentValue > 0)
            number = "+" + number;
        text = wxString::Format("%s: %s dB", m_name, number);
        break;
    }
    case STYLE_PAN:
        // The sign becomes a word: -0.3 reads "30% Left" and 0.3 reads "30% Right".
        if (m_currentValue == 0)
            text = wxString::Format("%s: %s", m_name, wxGetTranslation("Center"));
        else if (m_currentValue < 0)
            text = wxString::Format("%s: %.0f%% %s", m_name, -100 * m_currentValue, wxGetTranslation("Left"));
        else
            text = wxString::Format("%s: %.0f%% %s", m_name, 100 * m_currentValue, wxGetTranslation("Right"));
        break;
    default:
        break;
    }
    m_popWin->SetText(text);
}

void LWSlider::SetPopWinPosition()
{
    if (!m_popWin)
        return;
    // Centred under the slider, one pixel below it. Adding the position of each window up to the
    // top-level one turns owner coordinates into those of the tip's parent.
    wxPoint at(m_left + m_width / 2, m_top + m_height + 1);
    for (wxWindow* window = m_owner; window && !window->IsTopLevel(); window = window->GetParent())
        at += window->GetPosition();
    m_popWin->SetPos(at);
}

void LWSlider::ShowTip()
{
    if (!m_popWin)
        return;
    // Placed on each showing, since the slider or its owner may have moved since the last drag.
    SetPopWinPosition();
    m_popWin->Show();
    m_popWin->Raise();
    m_popWin->Refresh(true);
}

void LWSlider::HideTip()
{
    if (!m_popWin)
        return;
    m_popWin->Hide();
    m_popWin->Move(kTipParking);
}
