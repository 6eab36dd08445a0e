#pragma once
#include <wx/bitmap.h>
#include <wx/string.h>
#include <memory>

// Anything that takes its picture from a skin folder and reloads it when the skin changes.
// Skinned panels derive from it and register with the skin manager (CSkinMgr).
class CSkinItem {
public:
    CSkinItem();
    virtual ~CSkinItem();

    // Loads folder + "/" + the bitmap name as the item's picture, replacing the previous one.
    // A missing, empty or unreadable file gives a blank 100 x 100 picture instead (filled with
    // the system's face colour); nothing is reported and no toolkit message appears.
    // Always returns true.
    virtual bool LoadSkin(const wxString& folder);

    const wxString& GetBitmapName() const { return m_bitmapName; }
    void SetBitmapName(const wxString& name) { m_bitmapName = name; }

    // The picture last loaded; null before the first LoadSkin.
    const wxBitmap* GetBitmap() const { return m_pBitmap.get(); }
    // Whether the last LoadSkin found a real picture (not the blank substitute).
    bool IsBitmapLoaded() const { return m_bitmapLoaded; }

    // Loads one picture file quietly: an invalid bitmap when the file is missing or unreadable.
    static wxBitmap LoadPicture(const wxString& path);
    // The blank substitute picture of the given size.
    static wxBitmap MakeBlankPicture(int width = 100, int height = 100);

protected:
    wxString m_bitmapName;
    std::unique_ptr<wxBitmap> m_pBitmap;
    bool m_bitmapLoaded = false;
};
