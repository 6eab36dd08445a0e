#pragma once
// A profile built from options given in code, for tests that need no .pf file.
#include "convert/profile/CProfile.h"

#include <vector>
#include <utility>

class TestProfile : public CProfile {
public:
    TestProfile() = default;
    explicit TestProfile(const fw::ArgOptionSourceList& raw) { Build(raw); }

    // name=value pairs, every other field left to the option table.
    static TestProfile* FromValues(const std::vector<std::pair<const char*, const char*>>& values)
    {
        fw::ArgOptionSourceList raw;
        for (const auto& [name, value] : values) {
            fw::ArgOptionSource option;
            option.name = name;
            option.value = wxString::FromUTF8(value);
            raw.push_back(option);
        }
        return new TestProfile(raw);
    }

    void Build(const fw::ArgOptionSourceList& raw)
    {
        m_raw = raw;
        InitVals(CompleteOptions(raw));
    }

    wxString GetProfileName(bool) const override { return "Test"; }
    wxString GetFormatString() const override { return "mp4"; }
    wxString GetDefExt() const override { return "mp4"; }
    CProfile* Clone() const override { return new TestProfile(m_raw); }

private:
    fw::ArgOptionSourceList m_raw;
};
