/*
 * Lists the skins the skin manager finds and applies one as soon as its row is selected, so it can
 * be tried before it is confirmed. The constructor records the skin in use and the stored setting,
 * fills the list and makes a first selection while m_pPreview is still null. Later selections run
 * through OnSelected, which swaps the picture, lays the dialog out again and calls ApplySkin. OK
 * merely closes the dialog, while Cancel puts the recorded values back first.
 */
#include "ui/CChooseDlg.h"
#include "app/CAppPref.h"
#include "app/skin/DialogPlacement.h"
#include "app/skin/CSkinInfo.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <algorithm>

namespace {

// The chooser speaks the user's language, as the menu item that opens it does; the English
// words stand in where a language file lacks an entry.
constexpr unsigned int kTitleText = 0x413;     // "Choose Skin"
constexpr unsigned int kPreviewText = 0x414;   // "Preview"
constexpr unsigned int kOkText = 0x2D7;        // "OK"
constexpr unsigned int kCancelText = 0x2D8;    // "Cancel"
const wxSize kCreateSize(500, 500);
const wxSize kDialogSize(480, 280);
constexpr int kListSide = 180;
constexpr int kBoxWidth = 240;
constexpr int kBoxHeight = 180;
constexpr int kButtonOffset = 65;

// Folders compared as the chooser compares them: ignoring case and a trailing '/'.
wxString FolderKey(wxString folder)
{
    // The length test keeps a lone "/" from becoming empty. For example, "/Skins/Blue//" ends up
    // as "/skins/blue".
    while (folder.length() > 1 && folder.EndsWith("/"))
        folder.RemoveLast();
    return folder.Lower();
}

} // namespace

wxBEGIN_EVENT_TABLE(CChooseDlg, wxDialog)
    EVT_LIST_ITEM_SELECTED(CChooseDlg::ID_SKIN_LIST, CChooseDlg::OnSelected)
    EVT_BUTTON(wxID_CANCEL, CChooseDlg::OnCancel)
    EVT_BUTTON(wxID_OK, CChooseDlg::OnOK)
wxEND_EVENT_TABLE()

CChooseDlg::CChooseDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, g_language.GetStringOr(kTitleText, "Choose Skin"), wxDefaultPosition, kCreateSize,
               wxDEFAULT_DIALOG_STYLE, "dialog")
{
    SetSize(kDialogSize);
    CreateChildren();
    PlaceChildren();
    fw::CentreOverOwner(this);
}

CChooseDlg::~CChooseDlg()
{
    // The manager is shared and outlives the dialog, so the list loaded for the chooser is cleared
    // here. The rows' CSkinInfo objects belong to m_skins and go with it.
    g_skinMgr.Clear();
}

wxBitmap CChooseDlg::LoadPreview(const wxString& folder)
{
    wxLogNull quiet;   // a skin without a preview shows an empty frame
    wxBitmap picture;
    // When loading fails the returned bitmap is not IsOk, which OnSelected and PlaceChildren test
    // for.
    picture.LoadFile(folder + "/preview.gif", wxBITMAP_TYPE_GIF);
    return picture;
}

void CChooseDlg::CreateChildren()
{
    m_pList = new wxListCtrl(this, ID_SKIN_LIST, wxPoint(0, 0), wxDefaultSize,
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pList->DeleteAllItems();
    m_pCancel = new wxButton(this, wxID_CANCEL, g_language.GetStringOr(kCancelText, "Cancel"), wxPoint(0, 0));
    m_pOK = new wxButton(this, wxID_OK, g_language.GetStringOr(kOkText, "OK"), wxPoint(0, 0));
    m_pPreviewBox = new wxStaticBox(this, wxID_ANY, g_language.GetStringOr(kPreviewText, "Preview"), wxPoint(0, 0));

    // The list is filled afresh: what an earlier reading left would be listed twice.
    g_skinMgr.Clear();
    const int count = g_skinMgr.LoadSkinList();
    // Both values are recorded before a skin can be applied, since RestoreOriginalSkin needs the
    // state from before the first try. They are kept apart because the setting may be empty while
    // a skin is in use.
    m_origSkin = g_skinMgr.GetCurSkinPath();
    m_origSetting = g_pref.GetString("last_skin", "Preferences", wxEmptyString);

    m_pList->InsertColumn(0, GetTitle(), wxLIST_FORMAT_LEFT);
    for (int index = 0; index < count; ++index) {
        auto info = std::make_unique<CSkinInfo>();
        info->SetLanguage(&g_language);
        if (!info->Load(g_skinMgr.GetSkinPath(index)) || !info->IsValid())
            continue;
        const long row = m_pList->InsertItem(m_pList->GetItemCount(), info->GetName());
        // Skipped skins make the manager's index differ from the row, so the item data points into
        // m_skins instead. If the second of three skins is invalid, the third gets row 1 and item
        // data 1.
        m_pList->SetItemData(row, static_cast<long>(m_skins.size()));
        m_skins.push_back(std::move(info));
    }
    // With no rows m_pPreview stays null, which is why PlaceChildren checks it before use.
    if (m_pList->GetItemCount() == 0)
        return;

    // The first row stands in when no listed folder matches the skin in use.
    long selected = 0;
    for (long row = 0; row < m_pList->GetItemCount(); ++row) {
        if (FolderKey(GetRowFolder(row)) == FolderKey(m_origSkin)) {
            selected = row;
            break;
        }
    }
    // No preview exists yet, so this selection applies nothing.
    SelectRow(selected);
    m_pPreview = new wxStaticBitmap(this, wxID_ANY, LoadPreview(GetRowFolder(selected)),
                                    wxPoint(0, 0));
}

void CChooseDlg::PlaceChildren()
{
    const int cw = GetClientSize().GetWidth();
    const int mx = m_marginX, my = m_marginY;
    m_pList->SetSize(2 * mx, my, kListSide, kListSide);
    m_pList->SetColumnWidth(0, kListSide - 1);

    // With a client width of 480 and margins of 10 the box starts at 220, and the list spans 20 to
    // 200.
    const int bx = cw - 2 * mx - kBoxWidth;
    m_pPreviewBox->SetSize(bx, my, kBoxWidth, kBoxHeight);

    wxSize picture(0, 0);
    if (m_pPreview && m_pPreview->GetBitmap().IsOk())
        picture = m_pPreview->GetBitmap().GetSize();
    const int px = bx + (kBoxWidth - picture.GetWidth()) / 2;
    if (m_pPreview)
        m_pPreview->SetSize(px, my + (kBoxHeight - picture.GetHeight()) / 2 + 5, picture.GetWidth(),
                            picture.GetHeight());

    const int buttonsY = 2 * my + kBoxHeight;
    // px plus half the picture's width is the middle of the box to within a pixel, whatever the
    // picture's size, so the buttons hold their place. A picture 200 wide gives bx + 20 + 100 = bx
    // + 120, and OK then starts at bx + 45.
    const int ox = px + picture.GetWidth() / 2 - mx - kButtonOffset;
    m_pOK->Move(ox, buttonsY);
    m_pCancel->Move(ox + m_pOK->GetSize().GetWidth() + mx, buttonsY);
}

wxString CChooseDlg::GetRowFolder(long row) const
{
    if (row < 0 || row >= m_pList->GetItemCount())
        return wxEmptyString;
    const size_t index = static_cast<size_t>(m_pList->GetItemData(row));
    return index < m_skins.size() ? m_skins[index]->GetFolder() : wxString();
}

long CChooseDlg::GetSelectedRow() const
{
    // Gives -1 when no row is selected, which ApplySkin takes as nothing to do.
    return m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CChooseDlg::SelectRow(long row)
{
    // Changing the state sends the selection event, so OnSelected runs just as after a click.
    m_pList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CChooseDlg::OnSelected(wxListEvent& event)
{
    const wxString folder = GetRowFolder(event.GetIndex());
    if (folder.empty())
        return;
    const wxBitmap picture = LoadPreview(folder);
    if (!m_pPreview)
        return;
    // An invalid picture is replaced by an empty one, so the previous skin's preview doesn't stay
    // in the frame.
    m_pPreview->SetBitmap(picture.IsOk() ? picture : wxBitmap());
    // The new picture may differ in size, so it has to be centred again.
    PlaceChildren();
    ApplySkin();
}

bool CChooseDlg::ApplySkin()
{
    const long row = GetSelectedRow();
    if (row < 0)
        return true;
    const wxString folder = GetRowFolder(row);
    if (folder.empty())
        return false;
    g_pref.PutString("last_skin", folder, "Preferences");
    g_skinMgr.LoadSkin(folder);
    return true;
}

void CChooseDlg::RestoreOriginalSkin()
{
    // Loads only when another skin is in use, so cancelling without having tried one reloads
    // nothing.
    if (!m_origSkin.empty() && g_skinMgr.GetCurSkinPath() != m_origSkin)
        g_skinMgr.LoadSkin(m_origSkin);
    // The next start must find the skin that is in use again, not the last one tried.
    if (g_pref.GetString("last_skin", "Preferences", wxEmptyString) != m_origSetting)
        g_pref.PutString("last_skin", m_origSetting, "Preferences");
}

void CChooseDlg::OnCancel(wxCommandEvent&)
{
    RestoreOriginalSkin();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void CChooseDlg::OnOK(wxCommandEvent&)
{
    // Nothing is stored here, because ApplySkin already did that at the selection.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}
