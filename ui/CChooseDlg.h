#pragma once
#include <wx/dialog.h>

#include <memory>
#include <vector>

class CSkinInfo;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticBitmap;
class wxStaticBox;

// The modal skin chooser: the skins of the skin library by name beside a preview picture of
// the selected one ("preview.gif" in its folder). Selecting a skin applies it at once to every
// skinned panel and stores it as "Preferences"/"last_skin"; OK keeps it; Cancel (also the close
// box and Escape) brings back the skin that was in use when the chooser opened, and its stored
// setting. Opening the chooser changes nothing.
class CChooseDlg : public wxDialog {
public:
    enum { ID_SKIN_LIST = 1063 };

    explicit CChooseDlg(wxWindow* parent);
    ~CChooseDlg() override;

    virtual void CreateChildren();
    void PlaceChildren();
    // Applies the selected skin (stores it and reloads every skinned panel); false when the
    // selected row has no folder. True with nothing selected.
    bool ApplySkin();

    // The skin folder of list row `row`; empty when there is no such row.
    wxString GetRowFolder(long row) const;
    long GetSelectedRow() const;
    // Selects list row `row` as a click does.
    void SelectRow(long row);

    wxListCtrl* GetList() const { return m_pList; }
    wxStaticBitmap* GetPreview() const { return m_pPreview; }
    wxStaticBox* GetPreviewBox() const { return m_pPreviewBox; }
    wxButton* GetOKButton() const { return m_pOK; }
    wxButton* GetCancelButton() const { return m_pCancel; }

    void OnSelected(wxListEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

private:
    static wxBitmap LoadPreview(const wxString& folder);
    void RestoreOriginalSkin();

    wxListCtrl* m_pList = nullptr;
    wxString m_origSkin;      // the skin folder in use when the chooser opened
    wxString m_origSetting;   // "last_skin" as stored then (may be empty)
    int m_marginX = 10;
    int m_marginY = 10;
    wxButton* m_pCancel = nullptr;
    wxButton* m_pOK = nullptr;
    wxStaticBitmap* m_pPreview = nullptr;
    wxStaticBox* m_pPreviewBox = nullptr;
    // One description per list row (the row's item data is its index here).
    std::vector<std::unique_ptr<CSkinInfo>> m_skins;

    wxDECLARE_EVENT_TABLE();
};
