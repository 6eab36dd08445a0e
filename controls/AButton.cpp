/*
 * A button drawn from one picture per state, with an optional second set shown while Shift is
 * held. The loading methods fill the picture array in the order up, hover, down, disabled, which
 * must match the STATE_ values because painting indexes it with m_state. Mouse events and the
 * public setters only change the state fields and ask for a repaint; OnPaint turns them into
 * pixels. A latching button stays down after one click and comes up with the next. A completed
 * click is queued to the parent as a wxEVT_BUTTON.
 */
#include "controls/AButton.h"
#include "app/skin/CSkinInfo.h"
#include "app/skin/CSkinItem.h"
#include "app/skin/CSkinMgr.h"
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

// Mouse events share one handler, which sorts them itself. The double-click entries are needed
// because the second press of a quick pair arrives as a double click and not as a button-down.
wxBEGIN_EVENT_TABLE(AButton, wxWindow)
    EVT_LEFT_DOWN(AButton::OnMouseEvent)
    EVT_LEFT_UP(AButton::OnMouseEvent)
    EVT_MIDDLE_DOWN(AButton::OnMouseEvent)
    EVT_MIDDLE_UP(AButton::OnMouseEvent)
    EVT_RIGHT_DOWN(AButton::OnMouseEvent)
    EVT_RIGHT_UP(AButton::OnMouseEvent)
    EVT_MOTION(AButton::OnMouseEvent)
    EVT_LEFT_DCLICK(AButton::OnMouseEvent)
    EVT_MIDDLE_DCLICK(AButton::OnMouseEvent)
    EVT_RIGHT_DCLICK(AButton::OnMouseEvent)
    EVT_LEAVE_WINDOW(AButton::OnMouseEvent)
    EVT_ENTER_WINDOW(AButton::OnMouseEvent)
    EVT_MOUSEWHEEL(AButton::OnMouseEvent)
    EVT_PAINT(AButton::OnPaint)
    EVT_MOUSE_CAPTURE_LOST(AButton::OnCaptureLost)
wxEND_EVENT_TABLE()

AButton::AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool processDownEvents)
    : m_latching(processDownEvents)
{
    // OnPaint fills the whole window, so the system's own erasing is switched off to avoid
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxWindow::Create(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE, "panel");
    // The size asked for at creation, which ResizeToPicture falls back on when there is no up
    // picture.
    m_faceSize = GetSize();
    LoadCaptionColour();
}

AButton::~AButton()
{
    // A window must not be destroyed while it still holds the mouse capture.
    ReleaseMouseIfCaptured();
}

// For the name play, the files are play_normal.bmp, play_hover.bmp, play_down.bmp and
// play_disable.bmp in the current skin folder. With down set, play_down.bmp also serves as the
// resting picture.
void AButton::LoadButtonSkin(const wxString& name, bool down, const wxSize& extra)
{
    const wxString base = g_skinMgr.GetCurSkinPath() + "/" + name;
    SetImages(base + (down ? "_down.bmp" : "_normal.bmp"), base + "_hover.bmp", base + "_down.bmp",
              base + "_disable.bmp", extra);
}

// Needs just two files, name.bmp and name_sel.bmp. Hover and disabled look like the resting state,
// and a press shows the selected picture.
void AButton::Load2Button(const wxString& name, bool selected)
{
    const wxString base = g_skinMgr.GetCurSkinPath() + "/" + name;
    const wxString shown = base + (selected ? "_sel.bmp" : ".bmp");
    SetImages(shown, shown, base + "_sel.bmp", shown, wxSize(0, 0));
}

void AButton::SetImages(const wxString& up, const wxString& hover, const wxString& down,
                        const wxString& disabled, const wxSize& extra)
{
    SetPicturesFromFiles({up, hover, down, disabled}, wxBITMAP_TYPE_BMP);
    ResizeToPicture(extra);
}

void AButton::LoadPNGButton(const wxString& name, bool down)
{
    const wxString base = g_skinMgr.GetCurSkinPath() + "/" + name;
    SetPicturesFromFiles({base + (down ? "_down.png" : "_normal.png"), base + "_hover.png", base + "_down.png",
                          base + "_disable.png"},
                         wxBITMAP_TYPE_PNG);
    ResizeToPicture(wxSize(0, 0));
}

void AButton::SetPNGImages(const wxString& up, const wxString& hover, const wxString& down, const wxString& disabled)
{
    SetPicturesFromFiles({up, hover, down, disabled}, wxBITMAP_TYPE_PNG);
    ResizeToPicture(wxSize(0, 0));
}

void AButton::SetImages(const wxImage& up, const wxImage& hover, const wxImage& down, const wxImage& disabled)
{
    const wxImage* images[] = {&up, &hover, &down, &disabled};
    // An invalid image leaves an empty bitmap in its slot, which OnPaint replaces with the
    // placeholder.
    for (size_t i = 0; i < m_pictures.size(); ++i)
        m_pictures[i] = images[i]->IsOk() ? wxBitmap(*images[i]) : wxBitmap();
    ResizeToPicture(wxSize(0, 0));
}

void AButton::SetPicturesFromFiles(const std::array<wxString, 4>& files, wxBitmapType /*type*/)
{
    // The loader recognises the format itself; a missing or damaged file leaves that state
    // without a picture, which OnPaint shows as a neutral placeholder.
    for (size_t i = 0; i < m_pictures.size(); ++i)
        m_pictures[i] = CSkinItem::LoadPicture(files[i]);
    // Read again with the pictures, since the current skin may have changed since the last load.
    LoadCaptionColour();
    Refresh();
}

// Only the up picture decides the window size. A 24 x 24 picture with an extra of 40 x 0 gives a
// window of 64 x 24, in which OnPaint puts the face at x 20, half the extra width. The size is
// kept at 1 pixel or more.
void AButton::ResizeToPicture(const wxSize& extra)
{
    m_extraSize = extra;
    const wxSize picture = m_pictures[STATE_UP].IsOk() ? m_pictures[STATE_UP].GetSize() : m_faceSize;
    SetSize(wxSize(wxMax(picture.x + extra.x, 1), wxMax(picture.y + extra.y, 1)));
}

void AButton::LoadCaptionColour()
{
    // Optional skin key: a dark skin needs light captions. Read at load time, never on paint.
    const CSkinInfo skin(g_skinMgr.GetCurSkinPath());
    // Without a usable colour in the skin this stays invalid, and OnPaint then keeps the text
    // colour the device context came with.
    m_captionColour = wxColour(skin.GetString("ButtonTextColour", wxEmptyString, "Main"));
}

// Keeps its own flag and does not call wxWindow::Enable, so OnMouseEvent checks m_enabled itself.
// m_latched survives being disabled, so a latched button is shown down again when enabled. The
// result is true even when nothing changes.
bool AButton::Enable(bool enable)
{
    if (enable == m_enabled)
        return true;
    m_enabled = enable;
    if (enable) {
        m_state = m_latched ? STATE_DOWN : STATE_UP;
    } else {
        m_state = STATE_DISABLED;
        m_pressed = false;
        ReleaseMouseIfCaptured();
    }
    Refresh();
    return true;
}

// Only stores the pictures; neither the window size nor the current face changes until the
// alternate set is switched on.
void AButton::SetAlternateImages(const wxImage& up, const wxImage& hover, const wxImage& down, const wxImage& disabled)
{
    const wxImage* images[] = {&up, &hover, &down, &disabled};
    for (size_t i = 0; i < m_alternatePictures.size(); ++i)
        m_alternatePictures[i] = images[i]->IsOk() ? wxBitmap(*images[i]) : wxBitmap();
}

void AButton::SetAlternate(bool useAlternate)
{
    m_alternate = useAlternate;
    Refresh();
}

// Latches the button from code. Unlike a click with the mouse, this queues no event to the parent.
void AButton::PushDown()
{
    m_latched = true;
    m_state = STATE_DOWN;
    Refresh();
}

void AButton::PopUp()
{
    m_latched = false;
    m_state = m_enabled ? STATE_UP : STATE_DISABLED;
    ReleaseMouseIfCaptured();
    Refresh();
}

// Shift as it was when the button was released. The click is handled later from the queue, when
// the key may already be up.
bool AButton::WasShiftDown()
{
    return m_shiftAtClick;
}

// The up picture decides for the whole alternate set. If another alternate picture is missing,
// that state gets the placeholder and not the normal picture.
const wxBitmap& AButton::GetCurrentPicture() const
{
    if (m_alternate && m_alternatePictures[STATE_UP].IsOk())
        return m_alternatePictures[m_state];
    return m_pictures[m_state];
}

// Left and top unless a flag says otherwise; centre wins over right, and bottom over vertical
// centre. Text 40 wide in a window 100 wide starts at 30 centred and at 60 on the right. Bottom
// leaves a gap of 4 pixels. Text wider than the window gets a negative x.
wxPoint AButton::CaptionPosition(int align, const wxSize& window, const wxSize& text)
{
    wxPoint at(0, 0);
    if (align & CAPTION_HCENTRE)
        at.x = (window.x - text.x) / 2;
    else if (align & CAPTION_RIGHT)
        at.x = window.x - text.x;
    if (align & CAPTION_BOTTOM)
        at.y = window.y - text.y - 4;
    else if (align & CAPTION_VCENTRE)
        at.y = (window.y - text.y) / 2;
    return at;
}

wxFont AButton::CaptionFont()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT);
    font.SetPointSize(11);
    return font;
}

// Goes down from 11 points one at a time until the caption fits with 2 pixels to spare, stopping
// at 8 even if it is still too wide. The chosen font is also left selected in dc.
wxFont AButton::FittedCaptionFont(wxDC& dc, const wxString& caption, int width)
{
    constexpr int kSmallestPoints = 8;
    wxFont font = CaptionFont();
    dc.SetFont(font);
    while (dc.GetTextExtent(caption).x > width - 2 && font.GetPointSize() > kSmallestPoints) {
        font.SetPointSize(font.GetPointSize() - 1);
        dc.SetFont(font);
    }
    return font;
}

void AButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The extra width beside the face and any part the picture leaves uncovered take the
    // parent's colour instead of stale pixels.
    const wxWindow* parent = GetParent();
    dc.SetBackground(wxBrush(parent ? parent->GetBackgroundColour() : GetBackgroundColour()));
    dc.Clear();

    const int left = m_extraSize.x / 2;
    const wxBitmap& picture = GetCurrentPicture();
    if (picture.IsOk()) {
        wxMemoryDC memory;
        // Selecting as a source only reads the bitmap, so the shared picture can stay const and is
        // not copied.
        memory.SelectObjectAsSource(picture);
        dc.Blit(left, 0, wxMin(m_faceSize.x, picture.GetWidth()), wxMin(m_faceSize.y, picture.GetHeight()),
                &memory, 0, 0, wxCOPY, false);
    } else {
        // No usable picture for this state: a plain neutral face, so the button stays visible.
        dc.SetPen(wxPen(wxColour(160, 160, 160)));
        dc.SetBrush(wxBrush(m_state == STATE_DISABLED ? wxColour(235, 235, 235) : wxColour(220, 220, 220)));
        dc.DrawRoundedRectangle(left, 0, m_faceSize.x, m_faceSize.y, 4);
    }

    if (!m_caption.empty()) {
        dc.SetFont(FittedCaptionFont(dc, m_caption, GetSize().x));
        if (m_state == STATE_DISABLED)
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        else if (m_captionColour.IsOk())
            dc.SetTextForeground(m_captionColour);
        // Measured after the fitted font is set, as the position depends on the final text size.
        const wxSize text = dc.GetTextExtent(m_caption);
        const wxPoint at = CaptionPosition(m_captionAlign, GetSize(), text);
        dc.DrawText(m_caption, at);
    }
}

bool AButton::IsInside(const wxPoint& point) const
{
    return point.x >= 0 && point.x < m_faceSize.x && point.y >= 0 && point.y < m_faceSize.y;
}

void AButton::ReleaseMouseIfCaptured()
{
    // ReleaseMouse may only be called by the window that holds the capture.
    if (HasCapture())
        ReleaseMouse();
}

void AButton::QueueClick()
{
    // The parent tells its buttons apart by the id in the event. wxQueueEvent takes ownership of
    // the event object.
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // Queued, not sent: the parent handles the click after this handler has returned.
    wxQueueEvent(parent->GetEventHandler(), new wxCommandEvent(wxEVT_BUTTON, GetId()));
}

void AButton::OnMouseEvent(wxMouseEvent& event)
{
    // The face follows Shift as mouse events arrive, except while it is shown down, so it does not
    // change in the middle of a press.
    if (m_alternatePictures[STATE_UP].IsOk() && m_state != STATE_DOWN && event.ShiftDown() != m_alternate) {
        m_alternate = event.ShiftDown();
        Refresh();
    }
    if (!m_enabled) {
        Refresh();
        return;
    }

    const bool inside = IsInside(event.GetPosition());
    // Releasing any of the three buttons ends the press. Letting go outside the face queues no
    // click, so a press can be cancelled by dragging away.
    if (event.ButtonUp(wxMOUSE_BTN_LEFT) || event.ButtonUp(wxMOUSE_BTN_MIDDLE) || event.ButtonUp(wxMOUSE_BTN_RIGHT)) {
        m_pressed = false;
        ReleaseMouseIfCaptured();
        if (inside) {
            // The second click of a latching button: it comes up, and shows hover because the
            // pointer is still over it.
            if (m_latching && m_latched) {
                m_state = STATE_HOVER;
                m_latched = false;
            } else if (m_latching) {
                m_state = STATE_DOWN;
                m_latched = true;
            } else {
                m_state = STATE_UP;
                m_latched = false;
            }
            // Stored before the click is queued, so that WasShiftDown is right when the parent
            // asks.
            m_shiftAtClick = event.ShiftDown();
            QueueClick();
        } else if (!m_latching) {
            // A latching button needs nothing here: the moves during the drag have already set its
            // state from m_latched.
            m_state = STATE_UP;
            m_latched = false;
        }
        Refresh();
        return;
    }

    const bool press = event.ButtonDown(wxMOUSE_BTN_LEFT) || event.ButtonDown(wxMOUSE_BTN_MIDDLE) ||
                       event.ButtonDown(wxMOUSE_BTN_RIGHT) || event.ButtonDClick(wxMOUSE_BTN_LEFT) ||
                       event.ButtonDClick(wxMOUSE_BTN_MIDDLE) || event.ButtonDClick(wxMOUSE_BTN_RIGHT);
    if (press) {
        m_pressed = true;
        // With the capture, the release arrives here even when the pointer has left the window.
        // The check keeps a second button pressed meanwhile from capturing twice, as one release
        // gives up only one capture.
        if (!HasCapture())
            CaptureMouse();
    }

    // While a button is held, the face is down only with the pointer over it, which shows whether
    // letting go would click. A latched button stays down either way.
    if (m_pressed) {
        if (inside)
            m_state = STATE_DOWN;
        else
            m_state = (m_latching && m_latched) ? STATE_DOWN : STATE_UP;
    } else if (event.Entering()) {
        // Hover is set on entering and not on each move, so plain movement keeps the current
        // state.
        m_state = (m_latching && m_latched) ? STATE_DOWN : STATE_HOVER;
    } else if (event.Leaving()) {
        m_state = (m_latching && m_latched) ? STATE_DOWN : STATE_UP;
    }
    Refresh();
}

// wxWidgets requires a window that captures the mouse to handle this event. The capture is already
// gone, so it must not be released here.
void AButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse mid-press (a dialog, the window manager): forget the press.
    m_pressed = false;
    // The latch is kept; only the unfinished press is dropped.
    if (m_enabled)
        m_state = m_latched ? STATE_DOWN : STATE_UP;
    Refresh();
}
