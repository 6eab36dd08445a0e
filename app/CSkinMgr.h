#pragma once
#include <wx/string.h>

// Placeholder until the skin manager lands: start-up only needs the skin library path.
class CSkinMgr {
public:
    void SetSkinLibPath(const wxString& path) { m_skinLibPath = path; }
    wxString GetSkinLibPath() const { return m_skinLibPath; }
private:
    wxString m_skinLibPath;
};

extern CSkinMgr g_skinMgr;
