/*
 * Presents two stored preferences, overwriting and the number of parallel conversions, as a radio
 * box and a read-only combo box. The constructor creates the controls with the stored values
 * selected and then lays them out. Nothing here writes a preference: IsOverwrite and
 * GetProgressNumText turn the current selections back into values for the caller.
 */
#include "ui/CGeneralPanel.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "convert/jobs/ConversionScheduler.h"
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr unsigned int kOverwriteTitle = 167;
constexpr unsigned int kOverwriteYes = 168;
constexpr unsigned int kOverwriteNo = 169;
constexpr unsigned int kProgressNumLabel = 714;
constexpr int kOverwriteWidth = 440;

} // namespace

CGeneralPanel::CGeneralPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel")
{
    CreateChildren();
    PlaceChildren();
}

void CGeneralPanel::CreateChildren()
{
    const wxString entries[] = {g_language.GetString(kOverwriteYes),
                                g_language.GetString(kOverwriteNo)};
    m_pOverwrite = new wxRadioBox(this, ID_OVERWRITE, g_language.GetString(kOverwriteTitle),
                                  wxDefaultPosition, wxSize(kOverwriteWidth, -1), 2, entries, 1,
                                  wxRA_SPECIFY_COLS);
    // Yes is entry 0 and No is entry 1, the reverse of the stored number: a stored 1 selects entry
    // 0, while 0 or no stored value selects entry 1. IsOverwrite must keep to the same order.
    m_pOverwrite->SetSelection(g_pref.GetInt("Overwrite", "Preferences", 0) != 0 ? 0 : 1);

    m_pLabel = new wxStaticText(this, wxID_ANY, g_language.GetString(kProgressNumLabel));

    wxArrayString counts;
    for (int count = fw::ConversionScheduler::kMinJobs; count <= fw::ConversionScheduler::kMaxJobs; ++count)
        counts.Add(wxString::Format("%d", count));
    m_pProgressNum = new wxComboBox(this, ID_PROGRESS_NUM, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, counts, wxCB_READONLY);
    // The stored value as the scheduler reads it: a value outside 1 to 10 is brought into that
    // range and anything that is no number counts as the default 2, so the page shows the
    // number of conversions that really run.
    const int stored = fw::ConversionScheduler::ParseJobCount(
        g_pref.GetString("ProgressNum", "Preferences", "2"));
    // The entries start at kMinJobs, so the index is the count less that minimum: with a minimum
    // of 1, a stored 4 selects index 3. This relies on the parsed count lying within the limits
    // used to fill the list.
    m_pProgressNum->SetSelection(stored - fw::ConversionScheduler::kMinJobs);
}

void CGeneralPanel::PlaceChildren()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(20, 20);
    column->Add(m_pOverwrite);
    column->Add(10, 10);
    column->Add(m_pLabel);
    column->Add(5, 5);
    column->Add(m_pProgressNum);
    column->Add(20, 20);
    SetSizer(column);
    Layout();
}

bool CGeneralPanel::IsOverwrite() const
{
    return m_pOverwrite->GetSelection() == 0;
}

wxString CGeneralPanel::GetProgressNumText() const
{
    return m_pProgressNum->GetValue();
}
