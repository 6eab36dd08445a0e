#pragma once
#include <wx/dnd.h>

class CMediaListWnd;

// The drop target of the conversion list: hands dropped paths to the list panel.
class CDndFile : public wxFileDropTarget {
public:
    explicit CDndFile(CMediaListWnd* owner) : m_pOwner(owner) {}

    // False without an owner; otherwise the owner's AddFiles takes the paths.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    CMediaListWnd* m_pOwner;   // not owned
};
