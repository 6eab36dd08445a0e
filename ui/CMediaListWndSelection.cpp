// The conversion list panel: trim, profile change and the selection handling.
//
// Placeholder for the row-level handling, which lands separately: for now the current profile
// only becomes the template of new rows, a selection change only stops a preview of another
// row, and Trim stays disabled until the trim dialog exists.
#include "ui/CMediaListWnd.h"
#include "convert/MediaItemData.h"
#include "preview/CPlayerWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include <wx/treebase.h>

void CMediaListWnd::OnUpdateFileTrim(wxUpdateUIEvent& event)
{
    event.Enable(false);
}

void CMediaListWnd::OnBnClickedTrim(wxCommandEvent&) {}

void CMediaListWnd::OnTrimStateChanged(wxCommandEvent&) {}

void CMediaListWnd::SetProfile(CProfile* profile)
{
    m_pCurProfile = profile;
}

void CMediaListWnd::GetProfileList(ProfileList& list) const
{
    wxArrayTreeItemIds selected;
    m_pListCtrl->GetSelections(selected);
    for (wxTreeItemId row : selected) {
        MediaItemData* data = GetMediaItemData(row);
        if (data && data->m_pProfile)
            list.push_back(data->m_pProfile);
    }
}

void CMediaListWnd::OnItemSelectedMediaList(wxTreeEvent& event)
{
    MediaListItemChangedHandler(event.GetItem());
}

void CMediaListWnd::MediaListItemChangedHandler(wxTreeItemId)
{
    StopPreview();
}
