#pragma once
// What the preview panel needs from the conversion list: the row to play and whether
// conversions are active. The main window hands its conversion list to the panel as this.

#include <wx/treebase.h>

class MediaItemData;

namespace fw {

class PreviewRows {
public:
    // The list's current row; a null id when there is none.
    virtual wxTreeItemId GetCurSel() const = 0;
    // The row's record; null for a null id or a row without one.
    virtual MediaItemData* GetMediaItemData(const wxTreeItemId& item) const = 0;
    // true: some row converting, resume requested or queued; false: some row converting,
    // resume requested or paused.
    virtual bool IsEncoding(bool includeQueued) const = 0;

protected:
    ~PreviewRows() = default;
};

} // namespace fw
