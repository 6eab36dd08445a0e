// The language tables' window code: relabelling menus and windows after a change of language.
#include "app/ZunLanguage.h"

#include <wx/menu.h>
#include <wx/window.h>

#include <algorithm>

void ZunLanguage::SetMenuBar(wxMenuBar* menuBar)
{
    if (!menuBar)
        return;
    // The smaller count bounds both the menu bar and the label table: menus beyond the table keep
    // their titles and contents untouched.
    const size_t count = std::min(menuBar->GetMenuCount(), WXSIZEOF(kMenuTitleLabels));
    for (size_t position = 0; position < count; ++position) {
        menuBar->SetMenuLabel(position, GetSubMenuItem(kMenuTitleLabels[position]));
        SetLangMenu(menuBar->GetMenu(position));
    }
}

void ZunLanguage::SetLangMenu(wxMenu* menu, int, int)
{
    if (!menu)
        return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        const int id = item->GetId();
        // A negative id, as separators have, cannot be a text number; the skip also passes over
        // any submenu of such an item.
        if (id < 0)
            continue;
        const wxString label = GetSubMenuItem(static_cast<unsigned int>(id));
        // Items from kFirstLanguageLabel to kLastLanguageLabel, both included, keep their labels
        // even when a text exists.
        if (!label.empty() && (id < kFirstLanguageLabel || id > kLastLanguageLabel))
            item->SetItemLabel(label);
        if (item->GetSubMenu())
            SetLangMenu(item->GetSubMenu());
    }
}

void ZunLanguage::InitDialogStrings(wxWindow* window) const
{
    if (!window)
        return;
    // The window's id doubles as its text number; without a text the label stays, and the children
    // are visited either way.
    if (window->GetId() >= 0) {
        const wxString text = GetString(static_cast<unsigned int>(window->GetId()));
        if (!text.empty())
            window->SetLabel(text);
    }
    for (wxWindow* child : window->GetChildren())
        InitDialogStrings(child);
}
