#include "controls/wxCommentCtrl.h"
#include "app/skin/CSkinItem.h"
#include "app/skin/CSkinMgr.h"
#include "app/skin/CSkinPanel.h"
#include "app/ZunLanguage.h"
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxCommentCtrl, wxControl);

namespace {

constexpr int kTextLeft = 10;
constexpr int kTitleTop = 5;      // below the header
constexpr int kTextTop = 22;      // below the header
constexpr int kLineGap = 2;
constexpr int kSideRoom = 20;     // text narrower than width - 20 stays on one line
constexpr int kLimitRoom = 10;    // a wrapped line may reach availableWidth - 10
constexpr int kSliceWidth = 20;   // drag-bar columns 20..39 repeat; the middle 20 hold the grip

// Letters for the hyphenation rule. ASCII letters are decided here so that the rule does not
// depend on the process's locale; other characters ask the C library.
bool IsLetter(wxUniChar c)
{
    const wxUniChar::value_type code = c.GetValue();
    if (code < 0x80)
        return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    return wxIsalpha(c);
}

// Grows a line from `start` one character at a time until it reaches `limit` or the text ends;
// returns the line's length and whether it reached the limit.
size_t GrowLine(const wxString& text, size_t start, int limit,
                const wxCommentCtrl::TextMeasurer& measure, bool& reached)
{
    const size_t rest = text.length() - start;
    reached = false;
    for (size_t length = 1; length <= rest; ++length) {
        if (measure(text.Mid(start, length)) >= limit) {
            reached = true;
            return length;
        }
    }
    return rest;
}

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

// Lines break between words: a line that would end inside a word ends at the last blank before
// it, and the word starts the next line. Only a word longer than a whole line is cut; with
// `hyphenate` (English) the cut gets a hyphen. No line starts or ends with blanks.
int Split(const wxString& text, wxArrayString& lines, int availableWidth,
          const wxCommentCtrl::TextMeasurer& measure, bool hyphenate)
{
    const int limit = availableWidth - kLimitRoom;
    const size_t length = text.length();
    if (limit <= 0) {
        if (length > 0)
            lines.Add(text);
        return 0;
    }
    size_t start = 0;
    while (start < length) {
        while (start < length && IsBlank(text[start]))
            ++start;
        if (start == length)
            break;
        bool reached = false;
        const size_t count = GrowLine(text, start, limit, measure, reached);
        wxString line = text.Mid(start, count);
        size_t next = start + count;
        if (reached && next < length && !IsBlank(text[next]) && !IsBlank(line[count - 1])) {
            const size_t blank = line.find_last_of(" \t");
            if (blank != wxString::npos) {
                line.Truncate(blank);
                next = start + blank + 1;
            } else if (hyphenate && count >= 2 && IsLetter(line[count - 1]) && IsLetter(text[next])) {
                line[count - 1] = '-';
                --next;   // the replaced letter starts the next line
            }
        }
        line.Trim(true);
        lines.Add(line);
        start = next;
    }
    return 0;
}

} // namespace

wxBEGIN_EVENT_TABLE(wxCommentCtrl, wxControl)
    EVT_PAINT(wxCommentCtrl::OnPaint)
    EVT_LEFT_DOWN(wxCommentCtrl::OnMouse)
    EVT_LEFT_UP(wxCommentCtrl::OnMouse)
    EVT_MIDDLE_DOWN(wxCommentCtrl::OnMouse)
    EVT_MIDDLE_UP(wxCommentCtrl::OnMouse)
    EVT_RIGHT_DOWN(wxCommentCtrl::OnMouse)
    EVT_RIGHT_UP(wxCommentCtrl::OnMouse)
    EVT_MOTION(wxCommentCtrl::OnMouse)
    EVT_LEFT_DCLICK(wxCommentCtrl::OnMouse)
    EVT_MIDDLE_DCLICK(wxCommentCtrl::OnMouse)
    EVT_RIGHT_DCLICK(wxCommentCtrl::OnMouse)
    EVT_LEAVE_WINDOW(wxCommentCtrl::OnMouse)
    EVT_ENTER_WINDOW(wxCommentCtrl::OnMouse)
    EVT_MOUSEWHEEL(wxCommentCtrl::OnMouse)
wxEND_EVENT_TABLE()

wxCommentCtrl::wxCommentCtrl()
{
    Init();
}

wxCommentCtrl::wxCommentCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style, const wxValidator& validator, const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, validator, name);
}

wxCommentCtrl::~wxCommentCtrl() = default;

void wxCommentCtrl::Init()
{
    m_headerHeight = 0;
    m_askedHeaderHeight = 0;
    m_title.clear();
    m_text.clear();
    m_titleFont = *wxNORMAL_FONT;
    m_titleFont.SetPointSize(12);
    m_titleFont.SetWeight(wxFONTWEIGHT_NORMAL);
    m_textFont = *wxNORMAL_FONT;
    m_textFont.SetPointSize(11);
    m_textFont.SetWeight(wxFONTWEIGHT_LIGHT);
}

bool wxCommentCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style, const wxValidator& validator, const wxString& name)
{
    // All painting happens in the paint handler; the background is never erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE,
                           validator, name))
        return false;
    LoadPictures(g_skinMgr.GetCurSkinPath());
    return true;
}

void wxCommentCtrl::LoadPictures(const wxString& folder)
{
    m_background = CSkinItem::LoadPicture(folder + "/notebg.bmp");
    m_dragBar = CSkinItem::LoadPicture(folder + "/dragbar.bmp");
    SetHeaderHeight(m_askedHeaderHeight);
    Refresh();
}

int wxCommentCtrl::SetHeaderHeight(int height)
{
    m_askedHeaderHeight = height;
    m_headerHeight = std::max(0, m_dragBar.IsOk() ? m_dragBar.GetHeight() : height);
    return m_headerHeight;
}

wxRect wxCommentCtrl::GetHeaderRect() const
{
    const wxSize size = GetSize();
    return wxRect(0, GetPosition().y, size.GetWidth(), m_headerHeight);
}

void wxCommentCtrl::SetComment(const wxString& title, const wxString& text)
{
    if (text != m_text)
        ForgetLines();
    m_title = title;
    m_text = text;
    Refresh(true);
}

void wxCommentCtrl::RefreshLanguage()
{
    ForgetLines();
    m_title.clear();
    m_text.clear();
    Refresh(true);
}

void wxCommentCtrl::ForgetLines()
{
    m_linesValid = false;
    m_lines.clear();
}

bool wxCommentCtrl::UsesEnglishRule()
{
    const wxString code = g_language.GetLangCode();
    return code.empty() || code == "enu";
}

const wxArrayString& wxCommentCtrl::GetLines(int boxWidth, const TextMeasurer& measure)
{
    const bool english = UsesEnglishRule();
    if (m_linesValid && m_linesWidth == boxWidth && m_linesEnglish == english)
        return m_lines;
    m_lines.clear();
    ++m_wrapCount;
    const int available = boxWidth - kSideRoom;
    if (!m_text.empty()) {
        if (measure(m_text) < available)
            m_lines.Add(m_text);
        else if (english)
            SplitStringFitCommentWidthEnglish(m_text, m_lines, available, measure);
        else
            SplitStringFitCommentWidth(m_text, m_lines, available, measure);
    }
    m_linesValid = true;
    m_linesWidth = boxWidth;
    m_linesEnglish = english;
    return m_lines;
}

int wxCommentCtrl::SplitStringFitCommentWidthEnglish(const wxString& text, wxArrayString& lines,
                                                     int availableWidth, const TextMeasurer& measure)
{
    return Split(text, lines, availableWidth, measure, true);
}

int wxCommentCtrl::SplitStringFitCommentWidth(const wxString& text, wxArrayString& lines,
                                              int availableWidth, const TextMeasurer& measure)
{
    return Split(text, lines, availableWidth, measure, false);
}

void wxCommentCtrl::OnMouse(wxMouseEvent& event)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // The box sits at the bottom of its parent: its top edge is where the parent's space starts
    // to differ.
    wxMouseEvent moved(event);
    moved.SetY(event.GetY() + GetPosition().y);
    parent->GetEventHandler()->ProcessEvent(moved);
}

void wxCommentCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PaintOn(dc);
}

wxColour wxCommentCtrl::TextColour() const
{
    // A skin may give the side bar light text on dark pictures; the box follows the nearest
    // window that was given a colour.
    for (const wxWindow* window = this; window; window = window->GetParent()) {
        if (window->UseForegroundColour())
            return window->GetForegroundColour();
        if (window->IsTopLevel())
            break;
    }
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

void wxCommentCtrl::PaintOn(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const int width = client.GetWidth();
    const int height = client.GetHeight();
    DrawHeader(dc, width);
    DrawBody(dc, width, height);

    const int hh = m_headerHeight;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(TextColour());
    dc.SetFont(m_titleFont);
    dc.DrawText(m_title, kTextLeft, hh + kTitleTop);

    dc.SetFont(m_textFont);
    const wxArrayString& lines =
        GetLines(width, [&dc](const wxString& piece) { return dc.GetTextExtent(piece).GetWidth(); });
    const int lineHeight = dc.GetTextExtent("Hg").GetHeight();
    for (size_t k = 0; k < lines.size(); ++k)
        dc.DrawText(lines[k], kTextLeft, hh + kTextTop + static_cast<int>(k) * (lineHeight + kLineGap));
}

void wxCommentCtrl::DrawHeader(wxDC& dc, int width)
{
    if (!m_dragBar.IsOk()) {
        dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
        dc.SetPen(wxPen(wxColour(0, 255, 0)));
        if (m_headerHeight > 0)
            dc.DrawRectangle(0, 0, width, m_headerHeight);
        return;
    }
    const int barWidth = m_dragBar.GetWidth();
    const int barHeight = m_dragBar.GetHeight();
    // A picture narrower than the repeating columns is repeated whole.
    const wxRect slice = barWidth >= 2 * kSliceWidth ? wxRect(kSliceWidth, 0, kSliceWidth, barHeight)
                                                     : wxRect(0, 0, barWidth, barHeight);
    CSkinPanel::TileBitmap(dc, m_dragBar, slice, wxRect(0, 0, width, barHeight));
    const wxRect grip(barWidth / 2 - kSliceWidth / 2, 0, kSliceWidth, barHeight);
    CSkinPanel::TileBitmap(dc, m_dragBar, grip,
                           wxRect(width / 2 - kSliceWidth / 2, 0, kSliceWidth, barHeight));
}

void wxCommentCtrl::DrawBody(wxDC& dc, int width, int height)
{
    const int hh = m_headerHeight;
    if (!m_background.IsOk()) {
        dc.SetBrush(wxBrush(wxColour(255, 255, 0)));
        dc.SetPen(wxPen(wxColour(0, 255, 0)));
        if (height > hh)
            dc.DrawRectangle(0, hh, width, height - hh);
        return;
    }
    CSkinPanel::TileBitmap(dc, m_background,
                           wxRect(0, 0, m_background.GetWidth(), m_background.GetHeight()),
                           wxRect(0, hh, width, height - hh));
}
