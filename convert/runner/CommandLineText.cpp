/*
 * Turns a command text into an argument vector and back. Split lets the file system decide where
 * the executable ends, then hands the rest to SplitArguments, which knows only blanks, quotes and
 * backslashes. Quote and Join write the reverse form, so the escape rule and the set of blanks
 * must stay the same in both directions.
 */
#include "convert/runner/CommandLineText.h"
#include "media/FileStatus.h"
#include "app/FileSystemPath.h"

#include <wx/strconv.h>


namespace fw {

namespace {

const wxString kEngineSuffix = "/tezo";

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsExistingFile(const wxString& path) { return IsRegularFile(ToFileSystem(path)); }

} // namespace

size_t CommandLineText::FindExecutableEnd(const wxString& command)
{
    // Every "/tezo" that ends a path component, in order; the first that names a file wins.
    size_t firstCandidate = wxString::npos;
    for (size_t at = command.find(kEngineSuffix); at != wxString::npos;
         at = command.find(kEngineSuffix, at + 1)) {
        const size_t end = at + kEngineSuffix.length();
        // In "/opt/tezo/bin/tezo -i a" the match ending at 9 is followed by a slash and passed
        // over; the one ending at 18 counts.
        if (end < command.length() && !IsBlank(command[end]))
            continue;
        if (IsExistingFile(command.substr(0, end)))
            return end;
        if (firstCandidate == wxString::npos)
            firstCandidate = end;
    }
    return firstCandidate;
}

std::vector<wxString> CommandLineText::Split(const wxString& command)
{
    const size_t executableEnd = FindExecutableEnd(command);
    if (executableEnd == wxString::npos)
        return SplitArguments(command);

    size_t executableStart = 0;
    // Blanks are stripped only in front; those inside the path stay, so " /my apps/tezo -x" gives
    // "/my apps/tezo" and "-x".
    while (executableStart < executableEnd && IsBlank(command[executableStart]))
        ++executableStart;
    std::vector<wxString> argv{command.substr(executableStart, executableEnd - executableStart)};
    for (wxString& argument : SplitArguments(command.substr(executableEnd)))
        argv.push_back(std::move(argument));
    return argv;
}

std::vector<wxString> CommandLineText::SplitArguments(const wxString& text)
{
    std::vector<wxString> arguments;
    const size_t length = text.length();
    size_t at = 0;
    while (true) {
        while (at < length && IsBlank(text[at]))
            ++at;
        if (at >= length)
            break;

        // Zero means unquoted. A quote character counts only here at the start, so a"b keeps its
        // quote, while "" yields an empty argument.
        wxUniChar quote = 0;
        if (text[at] == '"' || text[at] == '\'')
            quote = text[at++];

        wxString argument;
        while (at < length) {
            const wxUniChar c = text[at];
            if (c == '\\') {
                if (at + 1 >= length)
                    return arguments;  // a trailing backslash drops the argument being built
                argument += text[at + 1];
                at += 2;
                continue;
            }
            if (quote != 0 ? c == quote : IsBlank(c)) {
                ++at;  // the closing quote or the white space that ended the argument
                break;
            }
            argument += c;
            ++at;
        }
        // An unterminated quote runs to the end of the text.
        arguments.push_back(argument);
    }
    return arguments;
}

wxString CommandLineText::Quote(const wxString& text)
{
    wxString quoted = "\"";
    for (const wxUniChar c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

wxString CommandLineText::Join(const std::vector<wxString>& argv)
{
    auto needsQuotes = [](const wxString& text) {
        // Unquoted, an empty argument would vanish among the blanks that the splitting skips.
        if (text.empty())
            return true;
        for (wxUniChar c : text) {
            if (IsBlank(c) || c == '"' || c == '\'' || c == '\\')
                return true;
        }
        return false;
    };
    wxString text;
    for (size_t index = 0; index < argv.size(); ++index) {
        const wxString& argument = argv[index];
        // argv[0] stays bare because FindExecutableEnd accepts "/tezo" only before a blank or the
        // end, and a closing quote would hide it.
        if (index == 0)
            text = argument;
        else
            text << ' ' << (needsQuotes(argument) ? Quote(argument) : argument);
    }
    return text;
}


} // namespace fw
