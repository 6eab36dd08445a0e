#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>
#include <vector>

class CSkinItem;

// Registered skin items, in registration order; the manager does not own them.
typedef std::vector<CSkinItem*> SkinItemArray;

// The skin library (the bundle's "skin" folder), the list of skin folders found in it, the
// current skin folder and the skin items that reload when a skin is made current.
// Main thread only.
class CSkinMgr {
public:
    CSkinMgr();
    virtual ~CSkinMgr();

    // Sets the library folder and forgets every registered item.
    void SetSkinLibPath(const wxString& path);
    wxString GetSkinLibPath() const { return m_skinLibPath; }

    // Appends the full path of every sub-folder of the library (sorted by name; plain files are
    // never skins) without emptying the list first; returns the number of entries now listed.
    int LoadSkinList();
    // The listed entry at `index` (0 .. count - 1); empty when out of range.
    wxString GetSkinPath(int index) const;
    int GetSkinCount() const { return static_cast<int>(m_skinFolders.size()); }
    // Empties the list of skin folders.
    void Clear();

    // Sets the current folder without reloading anything.
    void SetSkinPath(const wxString& folder) { m_curSkinPath = folder; }
    // The skin folder in use; pictures are loaded from here.
    wxString GetCurSkinPath() const { return m_curSkinPath; }

    // Registers an item at the end unless it is registered already; returns whether it was added.
    bool AddItem(CSkinItem* item);
    // The item's index in the registration list, or -1.
    int FindItem(const CSkinItem* item) const;
    // Removes the item; returns whether it was registered.
    bool RemoveItem(CSkinItem* item);
    size_t GetItemCount() const { return m_items.size(); }

    // Makes `folder` current and calls LoadSkin(folder) on each registered item in registration
    // order, stopping at the first failure. Items that a reload unregisters are skipped; items
    // registered during the reload are not called this time. True when every item succeeded.
    bool LoadSkin(const wxString& folder);

private:
    wxArrayString m_skinFolders;
    wxString m_skinLibPath;
    wxString m_curSkinPath;
    SkinItemArray m_items;
};

extern CSkinMgr g_skinMgr;
