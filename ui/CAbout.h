#pragma once
#include <wx/bitmap.h>
#include <wx/dialog.h>

class CStaticLink;
class wxStaticText;

// The modal about box: over the bundle's "bg_about.png" it shows the display name with the
// product version, the copyright line and the company's name as a link to its web address,
// all from the product information (none of them from the language file). It has no buttons;
// the close box or Escape ends it.
class CAbout : public wxDialog {
public:
    explicit CAbout(wxWindow* parent);

    void CreateChildren();
    void PlaceChildren();

    // The display name, one blank and the product version.
    static wxString ProductLine();

    wxStaticText* GetProductText() const { return m_productText; }
    wxStaticText* GetCopyrightText() const { return m_copyrightText; }
    CStaticLink* GetCompanyLink() const { return m_companyLink; }
    const wxBitmap& GetBackgroundBitmap() const { return m_bgBitmap; }

private:
    void MatchLinkBackground();
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxStaticText* m_productText = nullptr;
    wxStaticText* m_copyrightText = nullptr;
    CStaticLink* m_companyLink = nullptr;
    wxBitmap m_bgBitmap;

    wxDECLARE_EVENT_TABLE();
};
