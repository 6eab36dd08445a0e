#pragma once
// The record of one conversion-list row: the source, the probe result, the row's own profile
// copy, the runner of its current or last conversion, its duration, trim offset, progress and
// state. The tree list attaches it to a row and deletes it with the row.

#include "convert/probe/MediaItemState.h"
#include "convert/probe/ZunFileInfo.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <memory>

class CProfile;
class ZunRedir;

// Ownership: the record owns its profile copy and deletes it when it goes. Code that wants the
// copy gone earlier (the list control when a row is deleted) calls DeleteProfile, which leaves
// the pointer null, so the copy is deleted exactly once. The record never releases its runner:
// the runner's process object and threads refer to it until its engine has ended, and a row
// that is started again gets a further runner while the old one lives on; runners are kept
// until the program ends.
// Threads: only the main thread reads and writes the fields. The runner's own fields that the
// list polls are the runner's business.
class MediaItemData : public wxTreeItemData {
public:
    MediaItemData() = default;
    ~MediaItemData() override;
    MediaItemData(const MediaItemData&) = delete;
    MediaItemData& operator=(const MediaItemData&) = delete;

    // Deletes the profile copy (if any) and leaves the pointer null.
    void DeleteProfile();
    // Makes `profile` the row's copy (the record takes it over), deleting the previous one.
    void SetProfile(CProfile* profile);
    void SetProfile(std::unique_ptr<CProfile> profile);

    wxString m_strSrcPath;       // the file as added to the list
    wxString m_strTargetPath;    // output file of the row's last started conversion
    _ZunFileInfo m_fileInfo;     // probe result of the source
    ZunRedir* m_pRedir = nullptr;     // runner of the current or last conversion; not owned
    CProfile* m_pProfile = nullptr;   // the row's own profile copy; owned
    int m_nDuration = 0;         // whole seconds of the probe result
    int m_nStartTime = 0;        // trim offset in whole seconds, added to the profile's start time
    int m_nPercent = 0;          // last progress shown, 0 to 100
    int m_nState = MEDIA_IDLE;   // a MediaItemState
};
