#pragma once
#include <wx/string.h>

#include <string>
#include <vector>

namespace fw {

// The engine command line as one text, and its splitting into an argument vector.
//
// The executable is the text up to and including the first "/tezo" that ends a path, that is,
// one followed by white space or the end of the text, and that names an existing file; when
// none names an existing file, the first such "/tezo" still counts (the launch then fails with
// a clear reason). So a bundle path with blanks, or with a folder named "tezo" above the
// bundle, still finds the engine. A text without such a "/tezo" takes its first argument as
// the executable.
//
// The rest is split into arguments:
//  - white space (blank, tab, LF, VT, FF, CR) before an argument is skipped;
//  - an argument that begins with ' or " runs to the next same quote character (the quotes are
//    dropped, white space inside is kept); otherwise it runs to the next white space;
//  - a backslash makes the next character literal and is itself dropped, also inside quotes;
//    a backslash as the very last character ends the splitting and drops the argument it was
//    building;
//  - the one character that ended an argument (closing quote or white space) is skipped.
// So an argument is glued to nothing that follows its closing quote: `"a b"c` gives two
// arguments, `a b` and `c`.
class CommandLineText {
public:
    // The executable followed by the arguments; empty for an empty or all-blank command.
    static std::vector<wxString> Split(const wxString& command);

    // Only the argument splitting above, applied to the whole text.
    static std::vector<wxString> SplitArguments(const wxString& text);

    // `text` in double quotes, every backslash and double quote preceded by a backslash: the
    // splitting gives back exactly `text`, whatever characters it holds.
    static wxString Quote(const wxString& text);

    // The executable (argv[0], as it is) followed by the arguments as one text, each argument
    // quoted (see Quote) where the splitting would otherwise not give it back unchanged. The one
    // text form of a command made as a vector, for the log.
    static wxString Join(const std::vector<wxString>& argv);


private:
    static size_t FindExecutableEnd(const wxString& command);
};

} // namespace fw
