/*
 * Turns the option rows that the model builds from a profile into tree rows, and writes what the
 * user types or picks back into the profiles. Populate hangs a record on every row; OnBeginEdit
 * lays one of two shared editors over a cell; the editor's event comes back through an OnChild
 * handler to OnRenameAccept, which writes the profiles first and the row last. The handlers know
 * their row only from m_curRow, so it is set before an editor shows. m_generation goes up when
 * Populate or SetDummyProfile replaces the rows, which tells code that waited on a dialog that its
 * record may be gone.
 */
#include "controls/CDRMListCtrl.h"
#include "app/skin/CSkinItem.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/OptionEvents.h"
#include "controls/wxDRMItemData.h"
#include "controls/wxInputDialog.h"
#include "convert/profile/CProfile.h"
#include "convert/profile/OptionValueRule.h"
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>

wxDEFINE_EVENT(wxEVT_TRIM_STATE_CHANGED, wxCommandEvent);

namespace {

// The event table below finds the two editors by these ids, so the constructor must create them
// with the same ones.
constexpr int kTextEditorId = 1068;
constexpr int kComboEditorId = 1069;
constexpr int kButtonSize = 9;
const wxColour kCategoryBackground(240, 245, 246);
constexpr double kComboOverhang = 0.3;   // the drop-down sticks out into the title column
constexpr int kTitleShare = 110, kValueShare = 90;   // how the columns share the width
constexpr int kScrollMargin = 2;         // the rows' own margin beyond the columns

// Titles and descriptions of the category rows general, video, audio and metadata, in the
// order of fw::OptionCategory.
constexpr unsigned int kCategoryTitles[] = {707, 708, 709, 710};
constexpr unsigned int kCategoryDescriptions[] = {731, 732, 733, 734};

// A 9 x 9 expander sign drawn here when the skin has no picture of it.
wxBitmap DrawnSign(bool plus)
{
    wxBitmap bitmap(kButtonSize, kButtonSize);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, kButtonSize, kButtonSize);
    dc.SetPen(*wxBLACK_PEN);
    // A line leaves out its end point: from 2 to 7 it paints pixels 2 to 6, which centres the sign
    // on pixel 4 of 9.
    dc.DrawLine(2, 4, 7, 4);
    if (plus)
        dc.DrawLine(4, 2, 4, 7);
    // The bitmap must leave the device context before it is handed out.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The image list holds pictures of one size only, so a skin picture of another size is scaled to 9
// x 9.
wxBitmap ButtonPicture(const wxString& path, bool plus)
{
    wxBitmap picture = CSkinItem::LoadPicture(path);
    if (!picture.IsOk())
        return DrawnSign(plus);
    if (picture.GetWidth() != kButtonSize || picture.GetHeight() != kButtonSize)
        picture = wxBitmap(picture.ConvertToImage().Scale(kButtonSize, kButtonSize, wxIMAGE_QUALITY_HIGH));
    return picture;
}

} // namespace

// The editors are children of the row window. Their command events rise through the parent windows
// to this control, where the table catches them.
wxBEGIN_EVENT_TABLE(CDRMListCtrl, fw::wxTreeListCtrl)
    EVT_SIZE(CDRMListCtrl::OnSize)
    EVT_COMBOBOX(kComboEditorId, CDRMListCtrl::OnChildComboxChange)
    EVT_TEXT(kTextEditorId, CDRMListCtrl::OnChildTextEnter)
wxEND_EVENT_TABLE()

CDRMListCtrl::CDRMListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style, const wxValidator& validator, const wxString& name)
    : fw::wxTreeListCtrl(parent, id, pos, size, style, validator, name), m_categoryColour(kCategoryBackground)
{
    // With the row window as parent, an editor can be placed directly with the coordinates of
    // GetValueCellRect.
    wxWindow* rows = GetMainWindow();
    m_pTextEditor = new wxTextCtrl(rows, kTextEditorId, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    m_pComboEditor = new wxComboBox(rows, kComboEditorId, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, 0, nullptr, wxCB_READONLY, wxDefaultValidator,
                                    "comboBox");
    HideEditors();
    LoadButtonImages(g_skinMgr.GetCurSkinPath());
    FitRowsToEditors();
    // The row window narrows when its scroll bar appears, which brings no size event: the
    // columns follow its width when the window is idle (nothing is done while they fit).
    rows->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // Skip leaves the event to the other idle handlers as well.
        event.Skip();
        FitColumns();
    });
}

CDRMListCtrl::~CDRMListCtrl() = default;

void CDRMListCtrl::LoadButtonImages(const wxString& folder)
{
    const wxBitmap minus = ButtonPicture(folder + "/minus.png", false);
    const wxBitmap plus = ButtonPicture(folder + "/plus.png", true);
    // The list is indexed by a row's state, so each of the two pictures goes in twice and the
    // order of the four Add calls matters.
    auto* images = new wxImageList(kButtonSize, kButtonSize, true, 4);
    images->Add(plus);    // collapsed
    images->Add(plus);    // collapsed, selected
    images->Add(minus);   // expanded
    images->Add(minus);   // expanded, selected
    // Assign, unlike Set, hands the list over to the control, so it is not deleted here.
    AssignButtonsImageList(images);
    Refresh();
}

void CDRMListCtrl::OnSize(wxSizeEvent& event)
{
    // The base class lays out the row window first; FitColumns then reads its new width.
    fw::wxTreeListCtrl::OnSize(event);
    FitColumns();
    Show();
    Refresh(true);
}

bool CDRMListCtrl::SetFont(const wxFont& font)
{
    // The line height depends on the font, so the spacing is worked out again after the change.
    const bool set = fw::wxTreeListCtrl::SetFont(font);
    FitRowsToEditors();
    return set;
}

void CDRMListCtrl::FitRowsToEditors()
{
    // The drop-down's height is what GTK needs for a one-line editor (a text field reports
    // less until it is on the screen). Rows take at least that, so an open editor covers its
    // own row and no other.
    const int needed = m_pComboEditor ? m_pComboEditor->GetBestSize().GetHeight() : 0;
    fw::wxTreeListMainWindow* rows = GetMainWindow();
    unsigned int spacing = 0;
    // Starting again from zero lets rows shrink too when the new font needs less extra spacing.
    // The second condition of the loop ends it even if the line height never reaches the target.
    SetLineSpacing(spacing);
    while (rows->GetLineHeight() < needed && spacing < static_cast<unsigned int>(needed))
        SetLineSpacing(++spacing);
}

void CDRMListCtrl::FitColumns()
{
    if (GetColumnCount() < 2)
        return;
    const int width = GetMainWindow()->GetClientSize().GetWidth() - kScrollMargin;
    if (width <= 0)
        return;
    // A row window 303 wide leaves 301: the title gets 301 * 110 / 200 = 165, and the value column
    // takes the remaining 136, so rounding loses no pixel.
    const int title = width * kTitleShare / (kTitleShare + kValueShare);
    // This runs at every idle event, so columns that already fit must not be set again.
    if (GetColumnWidth(0) == title && GetColumnWidth(1) == width - title)
        return;
    SetColumnWidth(0, title);
    SetColumnWidth(1, width - title);
}

void CDRMListCtrl::HideEditors()
{
    if (m_pTextEditor)
        m_pTextEditor->Hide();
    if (m_pComboEditor)
        m_pComboEditor->Hide();
}

wxDRMItemData* CDRMListCtrl::GetRecord(const wxTreeItemId& row) const
{
    // Null for an invalid row and for one without a record, such as the root; callers have to
    // check.
    return row.IsOk() ? dynamic_cast<wxDRMItemData*>(GetItemData(row)) : nullptr;
}

wxTreeItemId CDRMListCtrl::GetCategoryRow(fw::OptionCategory category) const
{
    const size_t index = static_cast<size_t>(category);
    // The id is also invalid for a category that Populate removed because it had no options.
    return index < m_categoryRows.size() ? m_categoryRows[index] : wxTreeItemId();
}

void CDRMListCtrl::ForgetRows()
{
    m_curRow = wxTreeItemId();
    m_categoryRows.fill(wxTreeItemId());
}

void CDRMListCtrl::CreateCategory()
{
    // The rows that the ids name are about to go.
    ForgetRows();
    // The root is added once and kept; later rebuilds only replace its children.
    wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        root = AddRoot(wxEmptyString);
    DeleteChildren(root);
    for (size_t i = 0; i < m_categoryRows.size(); ++i) {
        auto* record = new wxDRMItemData(g_language.GetString(kCategoryDescriptions[i]), wxEmptyString);
        // A category row has no editor and an empty option name. OnBeginEdit stops at the first,
        // OnRenameAccept at the second.
        record->SetCtrl(wxCTRL_NONE, wxEmptyString, wxEmptyString);
        // The position in m_categoryRows is the numeric value of the category, which
        // GetCategoryRow relies on.
        m_categoryRows[i] = AppendItem(root, g_language.GetString(kCategoryTitles[i]), -1, -1, record);
        SetItemBackgroundColour(m_categoryRows[i], GetCategoryColour());
    }
}

void CDRMListCtrl::SetCategoryColour(const wxColour& colour)
{
    // The colour is kept as well as applied, because CreateCategory paints the rows of the next
    // rebuild with it.
    m_categoryColour = colour.IsOk() ? colour : kCategoryBackground;
    for (const wxTreeItemId& row : m_categoryRows) {
        if (row.IsOk())
            SetItemBackgroundColour(row, m_categoryColour);
    }
}

void CDRMListCtrl::Populate()
{
    // An open editor belongs to a row that is about to be deleted.
    HideEditors();
    ++m_generation;
    if (!m_pCurProfile)
        return;
    CreateCategory();
    // The values shown come from the current profile alone, while the model also gets the whole
    // list.
    std::vector<fw::OptionGridRow> rows = m_model.BuildRows(m_profileList, *m_pCurProfile);
    for (fw::OptionGridRow& option : rows) {
        auto* record = new wxDRMItemData(option.description, option.name);
        record->SetEntries(std::move(option.entries));
        record->SetCtrl(option.kind, option.value, option.shown);
        const wxTreeItemId row = AppendItem(GetCategoryRow(option.category), option.title, -1, -1, record);
        SetItemText(row, 1, option.shown);
    }
    // Only now is it known which categories stayed empty. The loop takes the ids by reference so
    // that the stored id is cleared together with its row.
    for (wxTreeItemId& id : m_categoryRows) {
        if (id.IsOk() && GetChildrenCount(id, true) == 0) {
            Delete(id);
            id = wxTreeItemId();
        }
    }
    ExpandAll(GetRootItem());
}

void CDRMListCtrl::RefreshProfileList(ProfileList* list)
{
    m_profileList.clear();
    if (list && !list->empty()) {
        m_profileList = *list;
        // The first profile supplies the values on show, but an edit goes to the whole list.
        m_pCurProfile = m_profileList.front();
    } else if (m_pCurProfile) {
        m_profileList.push_back(m_pCurProfile);
    }
    if (m_pCurProfile)
        Populate();
}

void CDRMListCtrl::SetDummyProfile(CProfile* profile)
{
    // Populate reads the current profile and the list, so both are set before it is called.
    m_pCurProfile = profile;
    m_profileList.clear();
    if (profile) {
        m_profileList.push_back(profile);
        Populate();
        return;
    }
    // Nothing to show: rows of profiles that may be gone would only invite edits into them.
    HideEditors();
    // Makes a custom value dialog that is still open drop its answer.
    ++m_generation;
    ForgetRows();
    if (GetRootItem().IsOk())
        DeleteChildren(GetRootItem());
}

wxRect CDRMListCtrl::GetValueCellRect(const wxTreeItemId& row)
{
    // Column and width come from the value cell, top and height from the band of the whole row. If
    // the row has no band, the cell's own rectangle stands.
    wxRect cell = GetItemRect(row, 1);
    wxRect band;
    if (GetBoundingRect(row, band)) {
        cell.y = band.y;
        cell.height = band.height;
    }
    return cell;
}

void CDRMListCtrl::OnBeginEdit(const wxTreeItemId& row)
{
    if (!row.IsOk())
        return;
    const wxRect cell = GetValueCellRect(row);
    // Set before the checks for a record and the lock, so a row without an editor becomes current
    // too.
    m_curRow = row;
    HideEditors();
    const wxDRMItemData* record = GetRecord(row);
    if (!record || m_locked)
        return;
    switch (record->GetKind()) {
    case wxCTRL_EDIT:
        if (!m_pTextEditor)
            return;
        // ChangeValue: showing a value is no edit of it. The editor holds the words the cell
        // shows.
        m_pTextEditor->ChangeValue(record->GetLabel());
        m_pTextEditor->SetInsertionPointEnd();
        m_pTextEditor->SetSize(cell.x, cell.y, cell.width, cell.height);
        m_pTextEditor->Show();
        m_pTextEditor->SetFocus();
        return;
    case wxCTRL_COMBO:
    case wxCTRL_COMBO_CUSTOM: {
        const wxComboBoxData* entries = record->GetEntries();
        if (!m_pComboEditor || !entries || entries->GetCount() == 0)
            return;
        m_pComboEditor->Set(entries->GetNameArray());
        // The search respects case. It finds the entry because SetComboxDefault keeps the entry's
        // text as the label.
        const int index = m_pComboEditor->FindString(record->GetLabel(), true);
        if (index != wxNOT_FOUND)
            m_pComboEditor->SetSelection(index);
        else
            m_pComboEditor->ChangeValue(record->GetLabel());
        // The drop-down grows to the left only: a cell at 220 with width 180 gives x = 166 and
        // width 234, so the right edge stays at 400.
        const int x = static_cast<int>(cell.x - kComboOverhang * cell.width);
        const int width = static_cast<int>((1.0 + kComboOverhang) * cell.width);
        m_pComboEditor->SetSize(x, cell.y, std::max(1, width), cell.height);
        m_pComboEditor->Show();
        m_pComboEditor->SetFocus();
        return;
    }
    case wxCTRL_NONE:
        return;
    }
}

// Bound to the text event, so it runs at every change of the text and not just at the Enter key:
// each keystroke is written to the profiles.
void CDRMListCtrl::OnChildTextEnter(wxCommandEvent& event)
{
    if (!m_pTextEditor || !m_curRow.IsOk())
        return;
    // The words the user reads and types may differ from the value stored ("Full").
    const wxDRMItemData* record = GetRecord(m_curRow);
    const wxString value =
        record ? fw::OptionGridModel::StoredValue(record->GetOptionName(), event.GetString()) : event.GetString();
    OnRenameAccept(m_curRow, event.GetString(), value, 0);
}

void CDRMListCtrl::OnChildComboxChange(wxCommandEvent& event)
{
    if (!m_pComboEditor || !m_curRow.IsOk())
        return;
    wxString text = event.GetString();
    // For an ordinary entry the text is also the value; only AskCustomValue makes the two differ.
    wxString value = text;
    const int index = m_pComboEditor->GetSelection();
    const wxDRMItemData* record = GetRecord(m_curRow);
    const wxEditComboBoxItemData* entry =
        record && record->GetEntries() && index >= 0 ? record->GetEntries()->GetItem(index) : nullptr;
    // Only the custom entry of a custom drop-down opens the dialog. When that returns false,
    // nothing is written and the row keeps its old text.
    if (record && record->GetKind() == wxCTRL_COMBO_CUSTOM && entry && entry->IsCustom() &&
        !AskCustomValue(index, text, value))
        return;
    OnRenameAccept(m_curRow, text, value, index);
}

// Needs a current row whose record has an entry at index; the caller has checked this.
bool CDRMListCtrl::AskCustomValue(int index, wxString& text, wxString& value)
{
    const wxTreeItemId row = m_curRow;
    // Comparing row ids alone is not enough, since a new row may get the address of a deleted one.
    const unsigned generation = m_generation;
    wxDRMItemData* record = GetRecord(row);
    wxEditComboBoxItemData* entry = record->GetEntries()->GetItem(index);
    wxInputDialog dialog(this, GetItemText(row, 0), entry->GetValue(), record->GetDescription());
    const wxString option = record->GetOptionName();
    // The check holds its own copy of the option name, so it does not depend on the record while
    // the dialog is open.
    dialog.SetValueCheck([option](const wxString& typed) { return fw::OptionValueRule::Refusal(option, typed); });
    m_pComboEditor->Hide();
    const int answer = dialog.ShowModal();
    // The dialog ran an event loop: the rows may have been rebuilt and the record deleted.
    if (answer != wxID_OK || generation != m_generation || m_curRow != row)
        return false;
    value = dialog.GetValue();
    m_pComboEditor->Show();
    text = wxComboBoxData::CustomItemName(entry->GetName(), value);
    entry->SetName(text);
    entry->SetValue(value);
    record->SetLabel(text);
    // Refilling the list drops the selection, so the renamed entry is selected again.
    m_pComboEditor->Set(record->GetEntries()->GetNameArray());
    m_pComboEditor->SetSelection(index);
    return true;
}

void CDRMListCtrl::OnRenameAccept(const wxTreeItemId& row, const wxString& text, const wxString& value, int)
{
    if (!row.IsOk() || m_profileList.empty())
        return;
    // Rows without an option name, such as the categories, have nothing to write.
    const wxDRMItemData* record = GetRecord(row);
    if (!record || record->GetOptionName().empty())
        return;
    const wxString name = record->GetOptionName();
    CProfile::ListSetVal(&m_profileList, name, value);
    if (name == "ss" || name == "t")
        PostTrimNotice();
    switch (record->GetKind()) {
    case wxCTRL_EDIT:
        SetEditDefault(row, value);
        break;
    case wxCTRL_COMBO:
    case wxCTRL_COMBO_CUSTOM:
        SetComboxDefault(row, value, text);
        break;
    case wxCTRL_NONE:
        break;
    }
}

void CDRMListCtrl::PostTrimNotice()
{
    // The event is queued, so the sink handles it after this edit has also updated its row. The
    // queue takes over the event object; a sink that was destroyed reads as null here.
    if (wxEvtHandler* sink = m_trimSink.get())
        sink->QueueEvent(new wxCommandEvent(wxEVT_TRIM_STATE_CHANGED, 0));
}

void CDRMListCtrl::SetEditDefault(const wxTreeItemId& row, const wxString& value)
{
    wxDRMItemData* record = GetRecord(row);
    if (!record)
        return;
    // The opposite direction of StoredValue in OnChildTextEnter: the record keeps the stored
    // value, while cell and label get the words for it.
    const wxString shown = fw::OptionGridModel::ShownValue(record->GetOptionName(), value);
    record->SetValue(value);
    record->SetLabel(shown);
    SetItemText(row, 1, shown);
}

void CDRMListCtrl::SetComboxDefault(const wxTreeItemId& row, const wxString& value, const wxString& text)
{
    wxDRMItemData* record = GetRecord(row);
    if (!record)
        return;
    record->SetValue(value);
    // The label must stay the entry's text even where the cell shows the value, or the next
    // OnBeginEdit would not find the entry.
    record->SetLabel(text);
    SetItemText(row, 1, record->GetKind() == wxCTRL_COMBO_CUSTOM ? value : text);
}
