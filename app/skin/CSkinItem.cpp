#include "app/skin/CSkinItem.h"
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

CSkinItem::CSkinItem() = default;
CSkinItem::~CSkinItem() = default;

wxBitmap CSkinItem::LoadPicture(const wxString& path)
{
    // A skin may lack any picture; neither a missing nor a damaged file is worth a message box,
    // and the toolkit would log (or assert on) both when asked to load them blindly.
    if (path.empty() || !wxFileExists(path))
        return wxBitmap();
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return wxBitmap();
    return wxBitmap(image);
}

wxBitmap CSkinItem::MakeBlankPicture(int width, int height)
{
    wxBitmap blank(wxMax(width, 1), wxMax(height, 1), wxBITMAP_SCREEN_DEPTH);
    // Defined pixels: an unset bitmap shows whatever the server's memory held.
    wxMemoryDC dc(blank);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return blank;
}

bool CSkinItem::LoadSkin(const wxString& folder)
{
    wxBitmap picture;
    if (!m_bitmapName.empty())
        picture = LoadPicture(folder + "/" + m_bitmapName);
    m_bitmapLoaded = picture.IsOk();
    if (!m_bitmapLoaded)
        picture = MakeBlankPicture();
    m_pBitmap = std::make_unique<wxBitmap>(picture);
    return true;
}
