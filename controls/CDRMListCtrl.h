#pragma once
#include "controls/OptionGridModel.h"
#include "controls/wxTreeListCtrl.h"
#include "convert/profile/ProfileList.h"

#include <wx/weakref.h>

#include <array>

class CProfile;
class wxComboBox;
class wxDRMItemData;
class wxTextCtrl;

// The option grid: a two-column tree list (title, value) of the converter options of the
// profiles in hand, grouped under the category rows general, video, audio and metadata. A value
// is edited in place by one shared text editor or one shared read-only drop-down laid over the
// value cell; a drop-down whose option also takes free values ends with a custom entry that asks
// for the value in the value-entry dialog. The two columns share the width; rows are as tall as
// an editor, and an open editor covers exactly its row's value cell (a drop-down also reaches
// 30 % of the cell's width into the title column).
//
// Every edit is written at once into every profile of the grid's list (the grid owns none of
// them); an edit of the start or duration queues wxEVT_TRIM_STATE_CHANGED to the event sink the
// grid was given. Opening an editor writes nothing. Every rebuild of the rows forgets the
// current row and the category rows first, so nothing refers to a deleted row. While locked no
// editor opens. Main thread only.
class CDRMListCtrl : public fw::wxTreeListCtrl {
public:
    CDRMListCtrl(wxWindow* parent, wxWindowID id = 1066, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0xAF25,
                 const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = "listCtrl");
    ~CDRMListCtrl() override;

    // Opens the row's editor over its value cell (nothing for category rows, read-only options
    // or while locked); the row becomes the current row in any case.
    void OnBeginEdit(const wxTreeItemId& row);
    // Shows and edits the given profiles (the first one's values); with none given, the current
    // profile alone. Rebuilds the rows while there is a current profile.
    void RefreshProfileList(ProfileList* list);
    // Shows and edits this one profile; null forgets every profile and empties the grid.
    void SetDummyProfile(CProfile* profile);
    // Rebuilds all rows from the option table and the current profile; nothing without one.
    void Populate();
    // Removes all rows and appends the four category rows.
    void CreateCategory();
    // A row after an edit: a text row shows the value; a drop-down row shows the value
    // (custom kind) or the chosen entry's text.
    void SetEditDefault(const wxTreeItemId& row, const wxString& value);
    void SetComboxDefault(const wxTreeItemId& row, const wxString& value, const wxString& text);
    // Writes an edit into every profile of the list (stopping at the first that lacks the
    // option), tells the sink about start and duration edits and updates the row.
    void OnRenameAccept(const wxTreeItemId& row, const wxString& text, const wxString& value, int index);

    // The expander pictures "plus.png" and "minus.png" of a skin folder (drawn signs when
    // missing).
    void LoadButtonImages(const wxString& folder);
    // The tint of the category rows; a colour that is not valid gives back the grid's own.
    void SetCategoryColour(const wxColour& colour);
    const wxColour& GetCategoryColour() const { return m_categoryColour; }
    // The rows' font; the rows stay as tall as the editors.
    bool SetFont(const wxFont& font) override;

    // Who hears of start and duration edits; not owned, and forgotten when it is destroyed.
    void SetTrimEventSink(wxEvtHandler* sink) { m_trimSink = sink; }
    wxEvtHandler* GetTrimEventSink() const { return m_trimSink.get(); }
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }
    // The option table the rows come from (the converter's own by default); it must outlive
    // the grid.
    void SetOptionTable(const _ArgOptionDef* table) { m_model.SetTable(table); }

    CProfile* GetCurProfile() const { return m_pCurProfile; }
    const ProfileList& GetProfileList() const { return m_profileList; }
    wxTreeItemId GetCurrentRow() const { return m_curRow; }
    // Where a row's editor goes: the value column's width and the row's whole height as the
    // rows are painted, in the row window's coordinates.
    wxRect GetValueCellRect(const wxTreeItemId& row);
    wxTreeItemId GetCategoryRow(fw::OptionCategory category) const;
    wxDRMItemData* GetRecord(const wxTreeItemId& row) const;
    wxTextCtrl* GetTextEditor() const { return m_pTextEditor; }
    wxComboBox* GetComboEditor() const { return m_pComboEditor; }

    // Handlers, public so that tests can drive them.
    void OnChildComboxChange(wxCommandEvent& event);
    void OnChildTextEnter(wxCommandEvent& event);

private:
    void OnSize(wxSizeEvent& event);
    // Rows at least as tall as an editor needs, editors as tall as a row.
    void FitRowsToEditors();
    // The title and value columns share the rows' width (in the proportion 110 : 90).
    void FitColumns();
    void HideEditors();
    // Forgets the current row and the category rows (before the rows go).
    void ForgetRows();
    void PostTrimNotice();
    // Asks for a custom value and renames the custom entry; false when the user cancelled or
    // the rows were rebuilt meanwhile. On true, text and value hold the new entry's name and
    // the typed value.
    bool AskCustomValue(int index, wxString& text, wxString& value);

    ProfileList m_profileList;            // owns nothing
    bool m_locked = false;
    wxTextCtrl* m_pTextEditor = nullptr;
    wxComboBox* m_pComboEditor = nullptr;
    wxTreeItemId m_curRow;
    CProfile* m_pCurProfile = nullptr;
    std::array<wxTreeItemId, 4> m_categoryRows;   // general, video, audio, metadata
    wxColour m_categoryColour;
    wxWeakRef<wxEvtHandler> m_trimSink;
    fw::OptionGridModel m_model;
    unsigned m_generation = 0;            // counts rebuilds of the rows

    wxDECLARE_EVENT_TABLE();
};
