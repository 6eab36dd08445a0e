#pragma once
// A throw-away application bundle for the preview panel's tests: the built language files,
// default skin and shutter sound, and a config.ini whose snapshot folder lies in the scratch
// folder. The working directory and the settings, language and skin globals point at it while
// it lives.

#include "preview/PreviewRows.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class MediaItemData;

namespace fwtest {

class PanelBundle {
public:
    explicit PanelBundle(const std::string& name);
    ~PanelBundle();

    const wxString& Root() const { return m_root; }
    wxString SnapshotFolder() const { return m_root + "/snaps"; }

private:
    wxString m_root;
    wxString m_previousCwd;
};

// A conversion list of records without a list control: row ids are the records' addresses.
class FakeRows : public fw::PreviewRows {
public:
    // A row for `path`; `withSound` gives its probe result a sound stream.
    MediaItemData* Add(const std::string& path, bool withSound = true);
    void Select(MediaItemData* row) { current = row; }

    wxTreeItemId GetCurSel() const override;
    MediaItemData* GetMediaItemData(const wxTreeItemId& item) const override;
    bool IsEncoding(bool includeQueued) const override;

    MediaItemData* current = nullptr;
    bool converting = false;   // some row converting (counts for both forms)
    bool queued = false;       // some row queued (counts only with includeQueued)

private:
    std::vector<std::unique_ptr<MediaItemData>> m_rows;
};

} // namespace fwtest
