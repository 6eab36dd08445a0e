#pragma once
// Reading option values as the 2005 command line wrote them. Numbers are read with the C
// locale's decimal point, which the engine never changes.

#include <string>
#include <vector>

namespace tezo {

class OptionValues {
public:
    static std::string Lower(std::string text);
    // The text without leading and trailing white space.
    static std::string Trim(const std::string& text);

    // Each returns false, leaving `result` unspecified, when the whole text is not of its kind.
    static bool Integer(const std::string& text, long long& result);
    static bool Real(const std::string& text, double& result);
    // A bit rate in kbit/s; a trailing k or m (as later tools wrote) is accepted too.
    static bool KiloBits(const std::string& text, double& kbits);
    // Seconds, as a plain number or as [HH:]MM:SS[.frac].
    static bool Seconds(const std::string& text, double& seconds);
    // 64 comma-separated numbers from 1 to 255.
    static bool Matrix(const std::string& text, std::vector<int>& matrix);

    // The rate-control expression's names were written in mixed case; the application
    // lower-cases option values, so the names get their case back.
    static std::string RestoreRateControlNames(const std::string& expression);
};

} // namespace tezo
