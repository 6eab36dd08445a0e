#pragma once
#include "controls/wxTreeListCtrl.h"

// The five-column conversion list: a flat tree list (every row a child of a hidden root) with
// the skin's row and expander pictures, a drop target for files, and rows whose profile copy
// goes with them.
class CMediaListCtrl : public fw::wxTreeListCtrl {
public:
    CMediaListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style, const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = "listCtrl");

    // Makes a CDndFile for `owner` the drop target of the rows.
    void SetDropOwner(wxWindow* owner);

    // Removes one row (painting frozen meanwhile).
    void DeleteItem(wxTreeItemId item);
    // Removes every row below the root.
    void DeleteAllItems();
    // Hands every row below `item` and then `item` itself to OnItemDeleteMediaList, then
    // deletes the row with its record.
    void RemoveItemRecursive(wxTreeItemId item);
    // Deletes the row's profile copy (the record goes with the row).
    void OnItemDeleteMediaList(wxTreeItemId item);
    // Detaches the row's record without deleting it.
    void ClearItemData(wxTreeItemId item);

private:
    void LoadImages();
    void OnSize(wxSizeEvent& event);

    wxDECLARE_EVENT_TABLE();
};
