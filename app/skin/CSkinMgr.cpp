#include "app/skin/CSkinMgr.h"
#include "app/skin/CSkinItem.h"
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <algorithm>

CSkinMgr g_skinMgr;

CSkinMgr::CSkinMgr() = default;
CSkinMgr::~CSkinMgr() = default;

void CSkinMgr::SetSkinLibPath(const wxString& path)
{
    m_skinLibPath = path;
    m_items.clear();
}

int CSkinMgr::LoadSkinList()
{
    // Skins are folders. A "*.*" pattern would miss folder names without a dot (such as
    // "default") on this platform, so the library's sub-folders are listed instead, sorted so
    // that the chooser shows them in a stable order.
    if (m_skinLibPath.empty() || !wxDirExists(m_skinLibPath))
        return GetSkinCount();
    wxLogNull quiet;
    wxDir dir(m_skinLibPath);
    if (!dir.IsOpened())
        return GetSkinCount();
    wxArrayString found;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name))
        found.Add(name);
    found.Sort();
    for (const wxString& folder : found)
        m_skinFolders.Add(m_skinLibPath + "/" + folder);
    return GetSkinCount();
}

wxString CSkinMgr::GetSkinPath(int index) const
{
    if (index < 0 || index >= GetSkinCount())
        return wxEmptyString;
    return m_skinFolders[index];
}

void CSkinMgr::Clear()
{
    m_skinFolders.Clear();
}

bool CSkinMgr::AddItem(CSkinItem* item)
{
    if (!item || FindItem(item) >= 0)
        return false;
    m_items.push_back(item);
    return true;
}

int CSkinMgr::FindItem(const CSkinItem* item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

bool CSkinMgr::RemoveItem(CSkinItem* item)
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return false;
    m_items.erase(found);
    return true;
}

bool CSkinMgr::LoadSkin(const wxString& folder)
{
    m_curSkinPath = folder;
    // A reload may destroy or create panels, which unregister or register themselves: walk a
    // snapshot and skip whatever is no longer registered when its turn comes.
    const SkinItemArray snapshot = m_items;
    for (CSkinItem* item : snapshot) {
        if (FindItem(item) < 0)
            continue;
        if (!item->LoadSkin(folder))
            return false;
    }
    return true;
}
