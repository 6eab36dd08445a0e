/*
 * Stacks a property grid above a comment box and lets the user drag the divider between them.
 * Selecting a grid row starts editing it and shows its description in the box. PlaceChildren
 * computes the standard split at construction, on each resize and after a skin is loaded, which
 * replaces a split set by dragging. Mouse events from the panel and its children meet in OnMouse,
 * which turns them into panel coordinates before using them.
 */
#include "controls/CAdvPropCtrl.h"
#include "app/ZunLanguage.h"
#include "controls/CDRMListCtrl.h"
#include "controls/wxCommentCtrl.h"
#include "controls/wxDRMItemData.h"
#include <algorithm>

namespace {

constexpr int kPanelId = 1067;
// The event table matches the grid's selection events by this id, so the grid must be created with
// it.
constexpr int kGridId = 1066;
constexpr long kGridStyle = 0xAF25;
constexpr int kHeaderHeight = 10;
constexpr int kBoxHeaders = 12;      // the box's height after a resize, in header heights...
constexpr int kBoxShareOfPanel = 3;  // ...but no more than a third of the panel: the grid needs the room
constexpr int kPaneMinHeaders = 2;   // a drag keeps each pane above this many header heights
constexpr int kNameColumnWidth = 110;
constexpr int kValueColumnWidth = 90;

} // namespace

wxBEGIN_EVENT_TABLE(CAdvPropCtrl, wxPanel)
    EVT_SIZE(CAdvPropCtrl::OnSize)
    EVT_LEFT_DOWN(CAdvPropCtrl::OnMouse)
    EVT_LEFT_UP(CAdvPropCtrl::OnMouse)
    EVT_MIDDLE_DOWN(CAdvPropCtrl::OnMouse)
    EVT_MIDDLE_UP(CAdvPropCtrl::OnMouse)
    EVT_RIGHT_DOWN(CAdvPropCtrl::OnMouse)
    EVT_RIGHT_UP(CAdvPropCtrl::OnMouse)
    EVT_MOTION(CAdvPropCtrl::OnMouse)
    EVT_LEFT_DCLICK(CAdvPropCtrl::OnMouse)
    EVT_MIDDLE_DCLICK(CAdvPropCtrl::OnMouse)
    EVT_RIGHT_DCLICK(CAdvPropCtrl::OnMouse)
    EVT_LEAVE_WINDOW(CAdvPropCtrl::OnMouse)
    EVT_ENTER_WINDOW(CAdvPropCtrl::OnMouse)
    EVT_MOUSEWHEEL(CAdvPropCtrl::OnMouse)
    EVT_TREE_SEL_CHANGED(kGridId, CAdvPropCtrl::OnTreeItemChanged)
wxEND_EVENT_TABLE()

CAdvPropCtrl::CAdvPropCtrl(wxWindow* parent)
    : wxPanel(parent, kPanelId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
{
    CreateChildren();
    PlaceChildren();
}

CAdvPropCtrl::~CAdvPropCtrl() = default;

void CAdvPropCtrl::CreateChildren()
{
    // The parent window destroys its children, which is why these are plain pointers that the
    // destructor does not delete.
    m_pListCtrl = new CDRMListCtrl(this, kGridId, wxDefaultPosition, wxDefaultSize, kGridStyle,
                                   wxDefaultValidator, "listCtrl");
    InitListCtrl(*m_pListCtrl);
    // Created after the grid on purpose: PlaceChildren and OnSize test this pointer alone and take
    // it to mean that both children exist.
    m_pCommentCtrl = new wxCommentCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, "commentctrl");
    m_pCommentCtrl->SetHeaderHeight(kHeaderHeight);
    ApplyGridFont();
}

void CAdvPropCtrl::InitListCtrl(CDRMListCtrl& grid)
{
    // Column numbers follow the order of these calls: 0 is the read-only name and 1 the editable
    // value, so both must be added before their editability is set.
    grid.AddColumn("name", kNameColumnWidth, 0, -1, true, false);
    grid.AddColumn("value", kValueColumnWidth, 0, -1, true, false);
    grid.SetColumnEditable(0, false);
    grid.SetColumnEditable(1, true);
    grid.AddRoot(wxEmptyString);
    grid.ExpandAll(grid.GetRootItem());
}

int CAdvPropCtrl::GridFontSize(const wxString& langCode)
{
    return langCode == "jpn" ? 10 : 11;
}

void CAdvPropCtrl::ApplyGridFont()
{
    // Works on a copy, so the shared wxNORMAL_FONT keeps its weight and size.
    wxFont font = *wxNORMAL_FONT;
    font.SetWeight(wxFONTWEIGHT_LIGHT);
    font.SetPointSize(GridFontSize(g_language.GetLangCode()));
    m_pListCtrl->SetFont(font);
}

void CAdvPropCtrl::PlaceChildren()
{
    if (!m_pCommentCtrl)
        return;
    const wxSize client = GetClientSize();
    const int width = std::max(1, client.GetWidth());
    const int height = std::max(0, client.GetHeight());
    // With a header height of 10, a panel 600 high gives min(120, 200) = 120 for the box and 480
    // for the grid; one 240 high gives min(120, 80) = 80 and 160. The outer maximum keeps the box
    // at least one pixel high in a panel with no height.
    const int boxHeight =
        std::max(1, std::min(kBoxHeaders * m_pCommentCtrl->GetHeaderHeight(), height / kBoxShareOfPanel));
    const int gridHeight = std::max(1, height - boxHeight);
    // With wxSIZE_USE_EXISTING the default coordinates mean "keep the current position", so only
    // the size changes.
    m_pListCtrl->SetSize(wxDefaultCoord, wxDefaultCoord, width, gridHeight, wxSIZE_USE_EXISTING);
    m_pCommentCtrl->SetSize(0, std::max(0, height - boxHeight), width, boxHeight);
    Refresh(true);
}

void CAdvPropCtrl::OnSize(wxSizeEvent& event)
{
    // Lets the base class handle the size event too.
    event.Skip();
    if (m_pCommentCtrl)
        PlaceChildren();
}

void CAdvPropCtrl::SetProfile(CProfile* profile)
{
    m_pListCtrl->SetDummyProfile(profile);
}

void CAdvPropCtrl::RefreshProfileList(ProfileList* list)
{
    m_pListCtrl->RefreshProfileList(list);
}

void CAdvPropCtrl::SetLocked(bool locked)
{
    m_pListCtrl->SetLocked(locked);
}

bool CAdvPropCtrl::IsLocked() const
{
    return m_pListCtrl->IsLocked();
}

void CAdvPropCtrl::SetTrimEventSink(wxEvtHandler* sink)
{
    m_pListCtrl->SetTrimEventSink(sink);
}

void CAdvPropCtrl::RefreshLanguage()
{
    // The point size depends on the language, so the font is set again before the rows are
    // rebuilt.
    ApplyGridFont();
    if (m_pListCtrl->GetCurProfile())
        m_pListCtrl->Populate();
    m_pCommentCtrl->RefreshLanguage();
}

void CAdvPropCtrl::LoadSkin(const wxString& folder)
{
    m_pCommentCtrl->LoadPictures(folder);
    m_pListCtrl->LoadButtonImages(folder);
    // Runs after loading so that the layout uses the header height the box reports with its new
    // pictures.
    PlaceChildren();
}

void CAdvPropCtrl::OnTreeItemChanged(wxTreeEvent& event)
{
    const wxTreeItemId row = event.GetItem();
    m_pListCtrl->OnBeginEdit(row);
    // A row without a record leaves the previous comment on display.
    if (const wxDRMItemData* record = m_pListCtrl->GetRecord(row))
        m_pCommentCtrl->SetComment(m_pListCtrl->GetItemText(row, 0), record->GetDescription());
}

wxPoint CAdvPropCtrl::PanelPosition(const wxMouseEvent& event) const
{
    // The box moves its events into this panel's space itself; the grid's rows hand theirs on
    // in their own space.
    const wxObject* source = event.GetEventObject();
    const auto* window = wxDynamicCast(source, wxWindow);
    if (!window || window == this || window == m_pCommentCtrl)
        return event.GetPosition();
    // Going through screen coordinates works however deeply the source window is nested. A point
    // (5, 12) in a child placed at (0, 20) of the panel becomes (5, 32).
    return ScreenToClient(window->ClientToScreen(event.GetPosition()));
}

void CAdvPropCtrl::ShowSizingCursor(bool sizing)
{
    // Motion events arrive constantly; remembering the last choice avoids setting the same cursor
    // each time.
    if (sizing == m_sizingCursor)
        return;
    m_sizingCursor = sizing;
    SetCursor(sizing ? wxCursor(wxCURSOR_SIZENS) : wxNullCursor);
}

// Left press on the header starts a drag, left release ends it, and the events between move the
// divider. The press itself runs on into the resizing code, so it can already move the divider.
void CAdvPropCtrl::OnMouse(wxMouseEvent& event)
{
    const wxPoint pointer = PanelPosition(event);
    const wxRect header = m_pCommentCtrl ? m_pCommentCtrl->GetHeaderRect() : wxRect();
    const bool onHeader = !header.IsEmpty() && header.Contains(pointer);
    // During a drag the sizing cursor stays even when the pointer leaves the header, because the
    // divider can lag behind a fast movement.
    if (onHeader)
        ShowSizingCursor(true);
    else if (!m_dragging)
        ShowSizingCursor(false);

    if (event.LeftDown() && onHeader && !m_dragging) {
        m_dragging = true;
        // Measured from the header's top, not from the pointer, so the divider jumps to the
        // pointer at once: with the top at 480 and a press at 485, the first step is 5.
        m_dragPos = header.GetTop();
    }
    if (event.LeftUp() && m_dragging) {
        m_dragging = false;
        m_dragPos = 0;
        ShowSizingCursor(false);
    }
    if (!m_dragging)
        return;

    const int step = pointer.y - m_dragPos;
    const wxSize grid = m_pListCtrl->GetSize();
    const wxSize box = m_pCommentCtrl->GetSize();
    const int limit = std::max(0, kPaneMinHeaders * m_pCommentCtrl->GetHeaderHeight());
    // A step that would bring either pane to the limit or below is dropped whole, and m_dragPos
    // stays, so dragging resumes once the pointer comes back. With a limit of 20 and a box 120
    // high, a step of 99 passes and 100 does not.
    if (limit >= box.GetHeight() - step || limit >= grid.GetHeight() + step)
        return;
    // What the grid gains the box loses, so their combined height stays constant during the drag.
    const int divider = grid.GetHeight() + step;
    m_pListCtrl->SetSize(grid.GetWidth(), divider);
    m_pCommentCtrl->SetSize(0, divider, box.GetWidth(), box.GetHeight() - step);
    m_dragPos = divider;
}
