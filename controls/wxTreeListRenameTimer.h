#pragma once
// Timer kept for label editing, which the tree list does not offer: its expiry does nothing.
#include <wx/timer.h>

namespace fw {

class wxTreeListMainWindow;

class wxTreeListRenameTimer : public wxTimer {
public:
    explicit wxTreeListRenameTimer(wxTreeListMainWindow* owner) : m_owner(owner) {}
    void Notify() override {}

private:
    wxTreeListMainWindow* m_owner;
};

} // namespace fw
