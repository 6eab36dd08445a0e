#include "app/skin/CSkinPanel.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

CSkinPanel::CSkinPanel()
{
    m_skinInfo.SetLanguage(&g_language);
}

CSkinPanel::CSkinPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // The background is painted by our paint handler only; the toolkit must not erase it, and
    // backgrounds laid out relative to the panel's edges need a full repaint after a resize.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxPanel::Create(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE, "panel");
    m_skinInfo.SetLanguage(&g_language);
    m_skinInfo.Load(g_skinMgr.GetCurSkinPath());
    Bind(wxEVT_PAINT, &CSkinPanel::OnPaint, this);
}

CSkinPanel::~CSkinPanel()
{
    g_skinMgr.RemoveItem(this);
}

void CSkinPanel::PlaceChildren() {}
void CSkinPanel::RefreshLanguage() {}
void CSkinPanel::DrawBackGround(wxDC*) {}
wxString CSkinPanel::GetIniSection() { return wxEmptyString; }
bool CSkinPanel::GetEnableSizing() { return true; }

bool CSkinPanel::LoadSkin(const wxString& folder)
{
    m_skinInfo.Load(g_skinMgr.GetCurSkinPath());
    const wxString section = GetIniSection();
    m_skinInfo.GetSpacingInfo(m_spacing, section);
    // Read once per skin load: painting uses these values and never goes back to the file.
    m_bgMode = m_skinInfo.GetInt("BgMode", 0, section);
    // Optional text colour of the panel (a dark skin needs light text). A colour that the
    // panel's own code set is left alone unless the skin names one.
    const wxColour textColour(m_skinInfo.GetString("TextColour", wxEmptyString, section));
    if (GetHandle() && textColour.IsOk()) {
        SetForegroundColour(textColour);
        m_textColourFromSkin = true;
    } else if (GetHandle() && m_textColourFromSkin) {
        SetForegroundColour(wxNullColour);
        m_textColourFromSkin = false;
    }
    m_bitmapName = m_skinInfo.GetString("Background", wxEmptyString, section);
    const bool loaded = CSkinItem::LoadSkin(folder);
    if (GetHandle())
        Refresh();
    return loaded;
}

void CSkinPanel::OnSize(wxSizeEvent& event)
{
    event.Skip();
    PlaceChildren();
}

void CSkinPanel::OnErase(wxEraseEvent&)
{
    // Nothing: the paint handler paints the whole panel.
}

void CSkinPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Whatever DrawBackGround leaves out (no picture, BgMode not 0) shows the panel's colour
    // rather than stale pixels.
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    DrawBackGround(&dc);
}

void CSkinPanel::TileBitmap(wxDC& dc, const wxBitmap& bitmap, const wxRect& source, const wxRect& target)
{
    if (!bitmap.IsOk())
        return;
    const wxRect src = source.Intersect(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    if (src.width <= 0 || src.height <= 0 || target.width <= 0 || target.height <= 0)
        return;
    wxMemoryDC memory;
    memory.SelectObjectAsSource(bitmap);
    const int right = target.x + target.width;
    const int bottom = target.y + target.height;
    for (int y = target.y; y < bottom; y += src.height) {
        const int height = wxMin(src.height, bottom - y);
        for (int x = target.x; x < right; x += src.width) {
            const int width = wxMin(src.width, right - x);
            dc.Blit(x, y, width, height, &memory, src.x, src.y, wxCOPY, true);
        }
    }
}

void CSkinPanel::DrawNinePart(wxDC& dc, const wxBitmap& bitmap, int border, const wxRect& target)
{
    if (!bitmap.IsOk() || target.width <= 0 || target.height <= 0)
        return;
    const int c = wxMax(border, 0);
    const int bw = bitmap.GetWidth();
    const int bh = bitmap.GetHeight();
    const int innerW = bw - 2 * c;
    const int innerH = bh - 2 * c;
    const int left = target.x;
    const int top = target.y;
    const int right = target.x + target.width;
    const int bottom = target.y + target.height;
    const int spanW = target.width - 2 * c;
    const int spanH = target.height - 2 * c;

    // Centre, then edges, then corners, so that the corners win on a panel smaller than the
    // picture. TileBitmap draws nothing when a part is empty (picture no larger than borders).
    TileBitmap(dc, bitmap, wxRect(c, c, innerW, innerH), wxRect(left + c, top + c, spanW, spanH));
    if (c == 0)
        return;
    TileBitmap(dc, bitmap, wxRect(c, 0, innerW, c), wxRect(left + c, top, spanW, c));
    TileBitmap(dc, bitmap, wxRect(c, bh - c, innerW, c), wxRect(left + c, bottom - c, spanW, c));
    TileBitmap(dc, bitmap, wxRect(0, c, c, innerH), wxRect(left, top + c, c, spanH));
    TileBitmap(dc, bitmap, wxRect(bw - c, c, c, innerH), wxRect(right - c, top + c, c, spanH));
    TileBitmap(dc, bitmap, wxRect(0, 0, c, c), wxRect(left, top, c, c));
    TileBitmap(dc, bitmap, wxRect(bw - c, 0, c, c), wxRect(right - c, top, c, c));
    TileBitmap(dc, bitmap, wxRect(0, bh - c, c, c), wxRect(left, bottom - c, c, c));
    TileBitmap(dc, bitmap, wxRect(bw - c, bh - c, c, c), wxRect(right - c, bottom - c, c, c));
}

CChildPanel::CChildPanel() = default;
