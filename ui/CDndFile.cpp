/*
 * Forwards dropped file paths to the owner, refusing them without one.
 */
#include "ui/CDndFile.h"
#include "ui/CMediaListWnd.h"

bool CDndFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths)
{
    if (!m_pOwner)
        return false;
    m_pOwner->AddFiles(paths);
    return true;
}
