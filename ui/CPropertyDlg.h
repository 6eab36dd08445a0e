#pragma once
#include <wx/dialog.h>

class AButton;
class CAdvancePanel;
class CGeneralPanel;
class CSnapPanel;
class wxStaticBitmap;
class wxStaticLine;

// The modal preferences dialog: three pages (General, Snapshot, Advanced) switched by three
// skinned page buttons across the top. There is no OK or Cancel: every setting is stored the
// moment the user changes it, and the dialog is left through its close box (or Escape). While
// the Advanced page would leave the side bar without any profile, the dialog refuses to
// leave that page or to close.
//
// Openers run it once (ShowModal answers wxID_OK) and then read IsOverwrite,
// GetMaxProgressNum and IsProfileChanged.
class CPropertyDlg : public wxDialog {
public:
    enum Page { PAGE_GENERAL = 0, PAGE_SNAPSHOT = 1, PAGE_ADVANCED = 2 };
    enum {
        ID_PAGE_GENERAL = 1071,
        ID_PAGE_SNAPSHOT = 1072,
        ID_PAGE_ADVANCED = 1073,
    };

    // `page` is the first page shown; any value other than 1 and 2 gives General.
    CPropertyDlg(wxWindow* parent, int page);
    ~CPropertyDlg() override;

    // The General page's overwrite choice is "overwrite".
    bool IsOverwrite() const;
    // The General page's number of simultaneous conversions: always 1 to 10 (a text that is no
    // number gives the default 2).
    int GetMaxProgressNum() const;
    // The offered profiles were changed during this run.
    bool IsProfileChanged() const;

    // Shows `page` as its page button does; false (nothing changes) when the Advanced page
    // refuses to be left.
    bool SwitchToPage(int page);
    int GetCurrentPage() const { return m_curPage; }
    // The close request: false (the dialog stays) while the Advanced page refuses.
    bool RequestClose();
    // Checks `folder` and makes it the snapshot folder, or shows why it cannot be one and
    // changes nothing. True when it was taken.
    bool ApplySnapFolder(const wxString& folder);

    // The pieces, for the tests.
    CGeneralPanel* GetGeneralPage() const { return m_pGeneral; }
    CSnapPanel* GetSnapPage() const { return m_pSnap; }
    CAdvancePanel* GetAdvancePage() const { return m_pAdvance; }
    AButton* GetPageButton(int page) const;
    // The dialog's size for a page once it has been switched to.
    static wxSize PageSize(int page);

private:
    void CreateChildren();
    void PlaceChildren(int page);
    void LoadPageButtons(int page);
    void ShowPageSize(const wxSize& size);

    void OnPaint(wxPaintEvent& event);
    void OnPageButton(wxCommandEvent& event);
    void OnChooseSnapFolder(wxCommandEvent& event);
    void OnOpenSnapFolder(wxCommandEvent& event);
    void OnOverwrite(wxCommandEvent& event);
    void OnProgressNum(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    int m_firstPage = PAGE_GENERAL;
    int m_curPage = PAGE_GENERAL;
    CGeneralPanel* m_pGeneral = nullptr;
    CSnapPanel* m_pSnap = nullptr;
    CAdvancePanel* m_pAdvance = nullptr;
    wxStaticLine* m_pSeparator = nullptr;
    wxStaticBitmap* m_pBackground = nullptr;
    AButton* m_pBtnGeneral = nullptr;
    AButton* m_pBtnSnapshot = nullptr;
    AButton* m_pBtnAdvanced = nullptr;

    wxDECLARE_EVENT_TABLE();
};
