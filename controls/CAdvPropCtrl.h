#pragma once
#include "convert/profile/ProfileList.h"

#include <wx/panel.h>

class CDRMListCtrl;
class CProfile;
class wxCommentCtrl;
class wxTreeEvent;

// The option panel of the side bar's advanced page: the option grid above the description box,
// split by a divider that the user drags by the box's header strip. Selecting a grid row opens
// its editor and shows its title and description in the box.
//
// The pictures come from the current skin (and follow a change of skin through LoadSkin).
// After every resize the box takes twelve header heights at the bottom, but never more than a
// third of the panel, so that the grid keeps most of the room; a drag never makes either pane
// two header heights high or less, and no size ever goes below one pixel. The panel does not
// capture the mouse: the toolkit's implicit grab keeps a drag's events with the box until the
// release. Main thread only.
class CAdvPropCtrl : public wxPanel {
public:
    explicit CAdvPropCtrl(wxWindow* parent);
    ~CAdvPropCtrl() override;

    virtual void CreateChildren();
    virtual void PlaceChildren();

    // The grid shows and edits this one profile (null: none).
    void SetProfile(CProfile* profile);
    // The grid shows and edits these profiles.
    void RefreshProfileList(ProfileList* list);
    // After a change of interface language: the grid's font and rows, an empty box.
    void RefreshLanguage();
    // After a change of skin: the box's and the grid's pictures from the skin folder, and the
    // layout for the new header height.
    void LoadSkin(const wxString& folder);
    // While conversions run no editor opens.
    void SetLocked(bool locked);
    bool IsLocked() const;
    // Who hears of start and duration edits (the conversion list); not owned.
    void SetTrimEventSink(wxEvtHandler* sink);

    CDRMListCtrl* GetListCtrl() const { return m_pListCtrl; }
    wxCommentCtrl* GetCommentCtrl() const { return m_pCommentCtrl; }
    bool IsDragging() const { return m_dragging; }
    int GetDragPosition() const { return m_dragPos; }

    // The grid's point size for a language code: 10 for "jpn", else 11.
    static int GridFontSize(const wxString& langCode);

    // Handlers, public so that tests can drive them.
    void OnMouse(wxMouseEvent& event);
    void OnTreeItemChanged(wxTreeEvent& event);

private:
    void InitListCtrl(CDRMListCtrl& grid);
    void ApplyGridFont();
    void OnSize(wxSizeEvent& event);
    // The event's position in this panel's coordinates.
    wxPoint PanelPosition(const wxMouseEvent& event) const;
    void ShowSizingCursor(bool sizing);

    CDRMListCtrl* m_pListCtrl = nullptr;
    wxCommentCtrl* m_pCommentCtrl = nullptr;
    bool m_dragging = false;
    int m_dragPos = 0;                // the divider's y while dragging, else 0
    bool m_sizingCursor = false;

    wxDECLARE_EVENT_TABLE();
};
