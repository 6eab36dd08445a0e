#include "ui/CAbout.h"
#include "app/CAppPref.h"
#include "app/skin/DialogPlacement.h"
#include "controls/CStaticLink.h"
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

const wxSize kCreateSize(500, 500);
const wxSize kFirstSize(440, 245);   // also the height the box is centred with
const wxSize kPictureSize(440, 285);

} // namespace

wxBEGIN_EVENT_TABLE(CAbout, wxDialog)
    EVT_PAINT(CAbout::OnPaint)
    EVT_CHAR_HOOK(CAbout::OnCharHook)
wxEND_EVENT_TABLE()

CAbout::CAbout(wxWindow* parent)
{
    // The picture is drawn in the paint handler over the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, kCreateSize, wxDEFAULT_DIALOG_STYLE,
           "dialog");
    SetSize(kFirstSize);
    CreateChildren();
    PlaceChildren();
    fw::CentreOverOwner(this);
}

wxString CAbout::ProductLine()
{
    return g_pref.GetDisplayName() + " " + g_pref.GetAppInfo().product_version;
}

void CAbout::CreateChildren()
{
    {
        wxLogNull quiet;   // a missing picture leaves the box plain
        m_bgBitmap.LoadFile(g_pref.GetAppBuddleDir() + "/bg_about.png", wxBITMAP_TYPE_PNG);
    }
    const _AppInfo& info = g_pref.GetAppInfo();
    m_productText = new wxStaticText(this, wxID_ANY, ProductLine());
    m_copyrightText = new wxStaticText(this, wxID_ANY, info.copyright);
    m_companyLink = new CStaticLink(this, wxID_ANY, info.company_name, info.company_url, false,
                                    wxDefaultPosition);
    // The whole picture shows: the client area is the picture's size whatever the window
    // manager's frame takes.
    SetClientSize(kPictureSize);
}

void CAbout::PlaceChildren()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(150, 150);
    column->Add(m_productText);
    column->Add(5, 5);
    column->Add(m_copyrightText);
    column->Add(5, 5);
    column->Add(m_companyLink);
    column->Add(5, 5);
    column->Add(20, 20);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(20, 20);
    row->Add(column);
    row->Add(20, 20);
    SetSizer(row, true);
    Layout();
    MatchLinkBackground();
}

// The link is a window of its own (the native label gets no clicks), so it paints its own
// background: it takes the picture's colour under it to look like the labels beside it.
void CAbout::MatchLinkBackground()
{
    if (!m_bgBitmap.IsOk() || !m_companyLink)
        return;
    const wxPoint at = m_companyLink->GetPosition();
    const wxImage picture = m_bgBitmap.ConvertToImage();
    if (at.x < 0 || at.y < 0 || at.x >= picture.GetWidth() || at.y >= picture.GetHeight())
        return;
    m_companyLink->SetBackgroundColour(
        wxColour(picture.GetRed(at.x, at.y), picture.GetGreen(at.x, at.y), picture.GetBlue(at.x, at.y)));
}

void CAbout::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_bgBitmap.IsOk())
        dc.DrawBitmap(m_bgBitmap, 0, 0, false);
}

void CAbout::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && IsModal()) {
        EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}
