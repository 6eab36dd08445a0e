/*
 * Puts the skin's pictures on the rows and expander buttons of the list, and removes rows together
 * with the profile copies held by their records. The pictures are loaded once, during
 * construction, into two image lists that rows and buttons refer to by index. Removing one row and
 * emptying the list both go through RemoveItemRecursive, which works from the children upwards and
 * calls OnItemDeleteMediaList while the record can still be reached from its row. ClearItemData
 * cuts that link, so a later removal finds no record to act on.
 */
#include "ui/CMediaListCtrl.h"
#include "app/skin/CSkinMgr.h"
#include "controls/wxTreeListMainWindow.h"
#include "convert/probe/MediaItemData.h"
#include "ui/CDndFile.h"
#include "ui/CMediaListWnd.h"
#include <wx/imaglist.h>
#include <wx/log.h>

namespace {

// A skin picture as a PNG icon; an empty picture of `fallback` size when it is missing, so
// the marker or button it stands for simply draws nothing.
wxBitmap LoadPng(const wxString& name, const wxSize& fallback)
{
    const wxString path = g_skinMgr.GetCurSkinPath() + "/" + name;
    wxImage image;
    {
        // Silences wxWidgets' own messages inside this block only, so a damaged picture leads
        // quietly to the fallback below.
        wxLogNull quiet;
        if (wxFileExists(path))
            image.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    if (!image.IsOk()) {
        image.Create(fallback.GetWidth(), fallback.GetHeight());
        // The alpha channel must exist before GetAlpha is written to. It has one byte per pixel,
        // 256 for a 16 by 16 picture, and zero means fully transparent.
        image.SetAlpha();
        memset(image.GetAlpha(), 0, static_cast<size_t>(fallback.GetWidth()) * fallback.GetHeight());
    }
    return wxBitmap(image);
}

// Proportions are not kept: a 32 by 16 picture fitted to 16 by 16 is squeezed to half its width.
wxBitmap FitTo(const wxBitmap& bitmap, const wxSize& size)
{
    if (bitmap.GetSize() == size)
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

} // namespace

wxBEGIN_EVENT_TABLE(CMediaListCtrl, fw::wxTreeListCtrl)
    EVT_SIZE(CMediaListCtrl::OnSize)
wxEND_EVENT_TABLE()

CMediaListCtrl::CMediaListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator,
                               const wxString& name)
    : fw::wxTreeListCtrl(parent, id, pos, size, style, validator, name)
{
    LoadImages();
}

void CMediaListCtrl::LoadImages()
{
    const wxSize rowFallback(16, 16);
    const wxBitmap checked = LoadPng("checked.png", rowFallback);
    const wxBitmap unchecked = LoadPng("unchecked.png", rowFallback);
    const wxBitmap uncheckedDisabled = LoadPng("unchecked_dis.png", rowFallback);
    const wxBitmap checkedDisabled = LoadPng("checked_dis.png", rowFallback);
    const wxBitmap minus = LoadPng("minus.png", wxSize(9, 9));
    const wxBitmap plus = LoadPng("plus.png", wxSize(9, 9));
    const wxBitmap trimmed = LoadPng("trimed.png", rowFallback);

    // An image list holds pictures of one size: the first picture's.
    const wxSize rowSize = unchecked.GetSize();
    auto* rowImages = new wxImageList(rowSize.GetWidth(), rowSize.GetHeight(), true, 6);
    // The order fixes the indices: unchecked 0, checked 1, their disabled forms 2 and 3, trimmed 4
    // and 5. Reordering would change the picture of rows that use these numbers.
    for (const wxBitmap* picture :
         {&unchecked, &checked, &uncheckedDisabled, &checkedDisabled, &trimmed, &trimmed})
        rowImages->Add(FitTo(*picture, rowSize));

    auto* buttonImages = new wxImageList(9, 9, true, 4);
    // Indices 0 and 1 are plus, 2 and 3 are minus.
    for (const wxBitmap* picture : {&plus, &plus, &minus, &minus})
        buttonImages->Add(FitTo(*picture, wxSize(9, 9)));

    AssignImageList(rowImages);
    AssignButtonsImageList(buttonImages);
}

void CMediaListCtrl::SetDropOwner(wxWindow* owner)
{
    auto* panel = dynamic_cast<CMediaListWnd*>(owner);
    // The target sits on the inner window that GetMainWindow returns, and wxWidgets makes that
    // window its owner, so it is not deleted here.
    GetMainWindow()->SetDropTarget(new CDndFile(panel));
}

void CMediaListCtrl::DeleteItem(wxTreeItemId item)
{
    Freeze();
    RemoveItemRecursive(item);
    Thaw();
}

void CMediaListCtrl::DeleteAllItems()
{
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return;
    long cookie = 0;
    // The root itself stays, so new rows can be added afterwards without another AddRoot.
    for (wxTreeItemId child = GetFirstChild(root, cookie); child.IsOk();
         child = GetFirstChild(root, cookie))
        RemoveItemRecursive(child);
}

void CMediaListCtrl::RemoveItemRecursive(wxTreeItemId item)
{
    if (!item.IsOk())
        return;
    // Each pass removes the first child, so the loop never walks a changing child list.
    long cookie = 0;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
         child = GetFirstChild(item, cookie))
        RemoveItemRecursive(child);
    OnItemDeleteMediaList(item);
    Delete(item);
}

void CMediaListCtrl::OnItemDeleteMediaList(wxTreeItemId item)
{
    // A row without a record, or with data of another class, gives null here and is passed over.
    auto* data = dynamic_cast<MediaItemData*>(GetItemData(item));
    if (data)
        data->DeleteProfile();
}

void CMediaListCtrl::ClearItemData(wxTreeItemId item)
{
    if (item.IsOk())
        SetItemData(item, nullptr);
}

void CMediaListCtrl::OnSize(wxSizeEvent& event)
{
    fw::wxTreeListCtrl::OnSize(event);
    // A resize may otherwise repaint just the newly exposed strip, so the whole control is
    // invalidated.
    Refresh();
}
