/*
 * Walks a source tree once, noting the folders with a build file, the rule each one states and the
 * source files, and then follows each ruled file's includes breadth first through the project's
 * headers. An include outside the rule of the starting file's folder becomes a violation,
 * whichever header brought it in. The same walks record which folder reaches which, so the search
 * for circles has to come after the last file is checked. Include lists are cached by path in the
 * tree object, because many files lead to the same headers.
 */
#include "architecture/IncludeRules.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace fwtest {

namespace {

// Matched from the first column and in this exact spelling: an indented line or another wording
// states no rule.
const char* const kRuleStart = "# May use:";
// Holds a space, so ReadIncludeRule has to lift it out of the line before splitting the rest into
// words.
const char* const kWindowCode = "<window code>";

// compare clamps the length to what `text` has, so a text shorter than `start` compares unequal
// rather than throwing.
bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Decides only which files answer for their includes. A header with another extension is still
// read when an include leads to it, since Resolve asks only for a regular file.
bool IsSourceFile(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".cpp" || extension == ".h";
}

bool IsLibraryName(const std::string& name)
{
    // These must stay the very names LibraryOf returns, because Lists compares a token with that
    // result. A library added to one place only would never be matched.
    static const std::set<std::string> names = {"wx", kWindowCode, "FFmpeg", "SDL", "dvdread"};
    return names.count(name) > 0;
}

// The C and C++ libraries and the system's own interfaces (POSIX, Linux): every file may use them.
bool IsSystemHeader(const std::string& included)
{
    // The C++ library's headers have neither an extension nor a folder ("vector", "cstdio").
    if (included.find_first_of("/.") == std::string::npos)
        return true;
    // Compared whole, so "string.h" is found here but "wx/string.h" is not.
    static const std::set<std::string> headers = {
        "assert.h", "complex.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "iso646.h",
        "limits.h", "locale.h", "math.h", "setjmp.h", "signal.h", "stdalign.h", "stdarg.h", "stdatomic.h",
        "stdbool.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "string.h", "tgmath.h", "threads.h",
        "time.h", "uchar.h", "wchar.h", "wctype.h", "aio.h", "dirent.h", "dlfcn.h", "fcntl.h", "fnmatch.h",
        "glob.h", "grp.h", "iconv.h", "langinfo.h", "libgen.h", "netdb.h", "poll.h", "pthread.h", "pwd.h",
        "regex.h", "sched.h", "semaphore.h", "spawn.h", "strings.h", "syslog.h", "termios.h", "unistd.h",
        "utime.h", "wordexp.h",
    };
    // The closing slash keeps a folder from covering its longer namesakes: "net/" does not match
    // "netinet/in.h", which is why both are listed.
    static const std::vector<std::string> folders = {"sys/", "arpa/", "net/", "netinet/"};
    const auto inFolder = [&](const std::string& folder) { return StartsWith(included, folder); };
    return headers.count(included) > 0 || std::any_of(folders.begin(), folders.end(), inFolder);
}

// An entry ending in '/' covers all below it, so "wx/generic/" takes in "wx/generic/grid.h". Other
// entries must match whole: "wx/dc.h" does not cover "wx/dcsvg.h". Entries must not be empty, as
// back() is called on each.
bool IsWindowCode(const std::string& included)
{
    const std::vector<std::string>& headers = WindowCodeHeaders();
    return std::any_of(headers.begin(), headers.end(), [&](const std::string& header) {
        return header.back() == '/' ? StartsWith(included, header) : included == header;
    });
}

struct Include {
    int line = 0;
    std::string path;   // as written
    // Lets Resolve look beside the including file as well, as the compiler does for the quoted
    // form.
    bool quoted = false;
};

// What the walk over the tree learns once: the folders with a build file, their rules, the
// source files and what each file includes.
class Tree {
public:
    Tree(const fs::path& root, const std::vector<std::string>& skipped) : m_root(root)
    {
        // Files that come and go while the tree is walked (build outputs, editors' files) are
        // skipped rather than ending the walk.
        std::error_code error;
        // With the error code overloads a root that cannot be opened gives the end iterator, and
        // so an empty tree, instead of an exception.
        for (auto entry = fs::recursive_directory_iterator(root, error); entry != fs::recursive_directory_iterator();
             entry.increment(error)) {
            if (entry->is_directory(error) && IsSkipped(entry->path(), skipped)) {
                // Skipping the entry alone would not do: the iterator would still go down into the
                // folder and the files right below it would be taken as sources.
                entry.disable_recursion_pending();
                continue;
            }
            if (!entry->is_regular_file(error))
                continue;
            // The root's own build file is left out. Folders are looked up by relative names that
            // end before the root, so a source with no build file between it and the root belongs
            // to no folder.
            if (entry->path().filename() == "CMakeLists.txt" && entry->path().parent_path() != root) {
                const std::string folder = Relative(entry->path().parent_path());
                // Entered even when the build file states no rule. FolderOf then stops here
                // instead of going on to a parent, so a new "convert/x" with a silent build file
                // is unruled rather than covered by the rule of "convert".
                m_folders.insert(folder);
                if (std::optional<IncludeRule> rule = ReadIncludeRule(entry->path()))
                    m_rules.emplace(folder, std::move(*rule));
            } else if (IsSourceFile(entry->path())) {
                m_sources.push_back(entry->path());
            }
        }
        // Directory order is unspecified. Sorting fixes the order of the reports and also which
        // way is the first one kept for a pair of folders.
        std::sort(m_sources.begin(), m_sources.end());
    }

    const fs::path& Root() const { return m_root; }
    const std::vector<fs::path>& Sources() const { return m_sources; }
    const std::map<std::string, IncludeRule>& Rules() const { return m_rules; }

    // Works on the text of the paths alone, and gives forward slashes so that the result compares
    // with include paths and rule names.
    std::string Relative(const fs::path& path) const { return path.lexically_relative(m_root).generic_string(); }

    // The folder (with a build file of its own) that a path relative to the root lies in: the
    // nearest above it.
    std::optional<std::string> FolderOf(const std::string& relative) const
    {
        // For "app/threads/Caller.h" this tries "app/threads" and then "app". If only "app" has a
        // build file, the answer is "app".
        for (fs::path folder = fs::path(relative).parent_path(); !folder.empty(); folder = folder.parent_path()) {
            if (m_folders.count(folder.generic_string()))
                return folder.generic_string();
        }
        return std::nullopt;
    }

    // Null when the folder has a build file but no rule. The pointer stays good as long as the
    // tree, since m_rules is filled in the constructor only.
    const IncludeRule* RuleOf(const std::string& folder) const
    {
        const auto found = m_rules.find(folder);
        return found == m_rules.end() ? nullptr : &found->second;
    }

    // The project file an include names: from the root, or (written in quotes) beside the file.
    std::optional<fs::path> Resolve(const fs::path& from, const Include& include) const
    {
        std::error_code error;
        // The root is tried first, so a file there wins over one of the same name beside the
        // includer. Normalizing gives "app/skin/../Paths.h" the one spelling "app/Paths.h",
        // without which a header could be visited twice or put in the wrong folder.
        if (fs::is_regular_file(m_root / include.path, error))
            return (m_root / include.path).lexically_normal();
        if (include.quoted && fs::is_regular_file(from.parent_path() / include.path, error))
            return (from.parent_path() / include.path).lexically_normal();
        return std::nullopt;
    }

    // The reference outlives later calls, because inserting into a std::map does not move its
    // other elements. A file that cannot be opened gets an empty list, which is cached too.
    const std::vector<Include>& IncludesOf(const fs::path& file)
    {
        const auto cached = m_includes.find(file);
        if (cached != m_includes.end())
            return cached->second;
        // Spaces are allowed before and after the '#'. The match is per line and knows nothing of
        // the preprocessor, so an include counts whatever #if surrounds it, while one behind "//"
        // does not match.
        static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
        std::vector<Include>& includes = m_includes[file];
        std::ifstream in(file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (std::regex_search(text, match, pattern))
                includes.push_back({line, match[2], match[1] == "\""});
        }
        return includes;
    }

private:
    // Compares whole path parts: "build" skips "build" and "build/x", but not "builder".
    bool IsSkipped(const fs::path& path, const std::vector<std::string>& skipped) const
    {
        const std::string relative = Relative(path);
        return std::any_of(skipped.begin(), skipped.end(), [&](const std::string& folder) {
            return relative == folder || StartsWith(relative, folder + "/");
        });
    }

    fs::path m_root;
    std::set<std::string> m_folders;
    std::map<std::string, IncludeRule> m_rules;
    std::vector<fs::path> m_sources;
    // Filled on demand by IncludesOf, which is why that method is not const and CheckFile takes
    // the tree by plain reference.
    std::map<fs::path, std::vector<Include>> m_includes;
};

// Which folder reaches which, with the first way found for each pair.
using FolderReach = std::map<std::string, std::map<std::string, std::string>>;

// With an empty `through` this gives "a/A.cpp -> b/B.h"; otherwise the headers stand between the
// two in the order they were passed.
std::string Chain(const std::string& start, const std::vector<std::string>& through, const std::string& last)
{
    std::string text = start;
    for (const std::string& step : through)
        text += " -> " + step;
    return text + " -> " + last;
}

// Everything `file` reaches, held to the rule of its folder.
void CheckFile(Tree& tree, const fs::path& file, const std::string& folder, const IncludeRule& rule,
               IncludeCheck& check, FolderReach& reach)
{
    struct Step {
        fs::path file;
        std::vector<std::string> through;   // the headers that led here
        int line;                           // of the include in `file` that started the way
    };
    // A queue makes the search breadth first, so the first header found of a library is one of
    // those with the fewest steps to it. The starting file has an empty way, which marks its
    // includes as direct.
    std::deque<Step> steps{{file, {}, 0}};
    // Ends the walk when headers include each other, and keeps a header reached by several ways
    // from being followed again. The file itself is in from the start.
    std::set<fs::path> visited{file};
    // Each of the file's own includes is told; of what it reaches through headers, the first
    // (nearest) header of each library or folder, not the dozen more behind it.
    std::set<std::string> reported;
    const std::string name = tree.Relative(file);
    while (!steps.empty()) {
        const Step step = std::move(steps.front());
        steps.pop_front();
        for (const Include& include : tree.IncludesOf(step.file)) {
            // Reports point into the starting file, so whatever lies behind a header carries the
            // line of the direct include that led there.
            const int line = step.through.empty() ? include.line : step.line;
            const std::optional<fs::path> resolved = tree.Resolve(step.file, include);
            // A header found beside its includer gets its full name here: "Parts.h" in dvd/Set.cpp
            // becomes "dvd/Parts.h", and only so can it be matched to a folder. An unresolved
            // include is judged as written.
            const std::string path = resolved ? tree.Relative(*resolved) : include.path;
            // Exempts the include from the rule only. If the same name resolves to a project file,
            // that file is still followed below.
            if (!IsSystemHeader(include.path)) {
                const std::string library = LibraryOf(include.path);
                // A known library is never looked up as a folder. A missing project header still
                // gets its folder, since FolderOf needs only the path.
                const std::optional<std::string> target = library.empty() ? tree.FolderOf(path) : std::nullopt;
                // Recorded before the rule is asked, because a circle counts even when every step
                // is allowed. emplace keeps the first way and drops later ones.
                if (target && *target != folder)
                    reach[folder].emplace(*target, Chain(name, step.through, path));
                const bool own = target && *target == folder;
                if (!own && !rule.Lists(library.empty() ? path : include.path)) {
                    std::string uses = library;
                    // Without a folder in the tree the first path part is named: "gtk/gtk.h" gives
                    // "gtk/". With no slash, find returns npos, npos + 1 wraps to 0 and the result
                    // is empty, so "glib.h" falls through to its whole name.
                    if (uses.empty())
                        uses = target ? *target + "/" : path.substr(0, path.find('/') + 1);
                    if (uses.empty())
                        uses = path;   // a header of no folder: an unknown library's
                    const bool direct = step.through.empty();
                    // The set holds two kinds of key, told apart by their first word. The "uses"
                    // key is entered for direct includes too, so naming a library directly
                    // silences the same library further down. Direct includes are told once per
                    // path, indirect ones once per library or folder.
                    const bool told = !reported.insert("uses " + uses).second;
                    if (direct ? reported.insert("include " + path).second : !told)
                        check.violations.push_back({file, line, include.path, uses, step.through});
                }
            }
            // Followed whether or not the include was allowed, so what lies behind a forbidden
            // header is reported as well.
            if (resolved && visited.insert(*resolved).second) {
                std::vector<std::string> through = step.through;
                through.push_back(path);
                steps.push_back({*resolved, std::move(through), line});
            }
        }
    }
}

// The folders that reach each other: every strongly connected group of more than one, as one
// circle through it.
std::vector<FolderCycle> FindCycles(const FolderReach& reach)
{
    std::set<std::string> folders;
    for (const auto& [from, targets] : reach) {
        folders.insert(from);
        for (const auto& target : targets)
            folders.insert(target.first);
    }
    // A folder that is only reached, and reaches nothing itself, has no entry and gets an empty
    // list. The map's order keeps the search repeatable.
    const auto successors = [&](const std::string& folder) {
        std::vector<std::string> next;
        const auto found = reach.find(folder);
        if (found != reach.end()) {
            for (const auto& target : found->second)
                next.push_back(target.first);
        }
        return next;
    };

    // Tarjan's strongly connected components.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::set<std::string>> groups;
    int counter = 0;
    // A std::function rather than auto, because the lambda has to call itself by name. For a -> b
    // -> c -> a the indexes are 0, 1 and 2; c sees a on the stack and takes low 0, which passes
    // back to b. Only a ends with low equal to index, and it takes all three off the stack as one
    // group.
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        index[folder] = low[folder] = counter++;
        stack.push_back(folder);
        onStack.insert(folder);
        for (const std::string& next : successors(folder)) {
            if (!index.count(next)) {
                visit(next);
                low[folder] = std::min(low[folder], low[next]);
            } else if (onStack.count(next)) {
                low[folder] = std::min(low[folder], index[next]);
            }
        }
        if (low[folder] != index[folder])
            return;
        std::set<std::string> group;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            group.insert(member);
        } while (member != folder);
        // A folder alone is no circle, as CheckFile records no folder reaching itself.
        if (group.size() > 1)
            groups.push_back(std::move(group));
    };
    for (const std::string& folder : folders) {
        if (!index.count(folder))
            visit(folder);
    }

    std::vector<FolderCycle> cycles;
    for (const std::set<std::string>& group : groups) {
        // The shortest way round from the group's first folder back to it.
        const std::string& start = *group.begin();
        // Remembers for each folder the one it was first reached from. `start` is never entered,
        // so walking back ends there.
        std::map<std::string, std::string> cameFrom;
        std::deque<std::string> queue{start};
        std::string last;
        while (!queue.empty() && last.empty()) {
            const std::string folder = queue.front();
            queue.pop_front();
            for (const std::string& next : successors(folder)) {
                // A way round cannot leave its group, so other folders are passed over. Within the
                // group every folder reaches every other, so the search does come back to `start`
                // and sets `last`.
                if (!group.count(next))
                    continue;
                if (next == start) {
                    last = folder;
                    break;
                }
                if (cameFrom.emplace(next, folder).second)
                    queue.push_back(next);
            }
        }
        // Built backwards from the folder that closes the circle, then turned round. With last
        // "dvd" and start "app" this is {dvd, app}, reversed to {app, dvd}.
        std::vector<std::string> way{last};
        while (way.back() != start)
            way.push_back(cameFrom.at(way.back()));
        std::reverse(way.begin(), way.end());
        FolderCycle cycle;
        for (size_t i = 0; i < way.size(); ++i) {
            // The remainder wraps the last folder to the first, so there are as many pieces of
            // evidence as folders. Both at() calls find their entry, since each step came from
            // `reach`.
            const std::string& to = way[(i + 1) % way.size()];
            cycle.folders.push_back(way[i] + "/");
            cycle.evidence.push_back(reach.at(way[i]).at(to));
        }
        cycles.push_back(std::move(cycle));
    }
    return cycles;
}

// The names on the rule lines that are neither a library nor a folder or file of the tree.
std::vector<std::string> UnknownNames(const Tree& tree)
{
    std::vector<std::string> unknown;
    std::error_code error;
    for (const auto& [folder, rule] : tree.Rules()) {
        for (const std::string& token : rule.tokens) {
            const fs::path path = tree.Root() / token;
            // Library names go first because they are no paths. A folder must be written with its
            // slash: "app" alone is looked for as a file and reported if there is none.
            const bool known = IsLibraryName(token)
                || (token.back() == '/' ? fs::is_directory(path, error) : fs::is_regular_file(path, error));
            if (!known)
                unknown.push_back(folder + "/CMakeLists.txt: " + token);
        }
    }
    return unknown;
}

} // namespace

bool IncludeRule::Lists(const std::string& included) const
{
    // A library header is covered by its library's name alone, never by a path token. "wx/panel.h"
    // belongs to "<window code>", so a rule listing just "wx" refuses it, while "app/" covers
    // "app/skin/CSkinPanel.h" as a plain prefix.
    const std::string library = LibraryOf(included);
    return std::any_of(tokens.begin(), tokens.end(), [&](const std::string& token) {
        if (IsLibraryName(token))
            return token == library;
        return library.empty() && StartsWith(included, token);
    });
}

const std::vector<std::string>& WindowCodeHeaders()
{
    // A toolkit header missing from this list counts as plain "wx" and is open to folders that may
    // not use windows. A folder entry needs its closing slash to be matched as one.
    static const std::vector<std::string> headers = {
        "wx/wx.h", "wx/window.h", "wx/toplevel.h", "wx/frame.h", "wx/dialog.h", "wx/panel.h",
        "wx/control.h", "wx/ctrlsub.h", "wx/button.h", "wx/bmpbuttn.h", "wx/tglbtn.h", "wx/textctrl.h",
        "wx/stattext.h", "wx/statbmp.h", "wx/statbox.h", "wx/statline.h", "wx/combobox.h",
        "wx/choice.h", "wx/listbox.h", "wx/checkbox.h", "wx/radiobox.h", "wx/radiobut.h",
        "wx/gauge.h", "wx/slider.h", "wx/spinctrl.h", "wx/scrolbar.h", "wx/scrolwin.h",
        "wx/notebook.h", "wx/listctrl.h", "wx/treectrl.h", "wx/grid.h", "wx/splitter.h",
        "wx/popupwin.h", "wx/tipwin.h", "wx/menu.h", "wx/menuitem.h", "wx/statusbr.h",
        "wx/toolbar.h", "wx/msgdlg.h", "wx/filedlg.h", "wx/dirdlg.h", "wx/textdlg.h",
        "wx/choicdlg.h", "wx/colordlg.h", "wx/fontdlg.h", "wx/progdlg.h", "wx/sizer.h",
        "wx/dc.h", "wx/dcclient.h", "wx/dcmemory.h", "wx/dcbuffer.h", "wx/dcscreen.h",
        "wx/dcgraph.h", "wx/graphics.h", "wx/renderer.h", "wx/bitmap.h", "wx/image.h",
        "wx/icon.h", "wx/imaglist.h", "wx/font.h", "wx/colour.h", "wx/brush.h", "wx/pen.h",
        "wx/cursor.h", "wx/caret.h", "wx/settings.h", "wx/display.h", "wx/timer.h", "wx/dnd.h",
        "wx/clipbrd.h", "wx/artprov.h", "wx/sound.h", "wx/generic/", "wx/gtk/", "wx/aui/",
        "wx/html/", "wx/propgrid/", "wx/richtext/",
    };
    return headers;
}

std::string LibraryOf(const std::string& included)
{
    if (StartsWith(included, "wx/"))
        return IsWindowCode(included) ? kWindowCode : "wx";
    // Prefixes, not whole names: "SDL_" takes in every header that begins so. The first match
    // wins.
    static const std::vector<std::pair<std::string, std::string>> starts = {
        {"libavcodec/", "FFmpeg"}, {"libavdevice/", "FFmpeg"}, {"libavfilter/", "FFmpeg"},
        {"libavformat/", "FFmpeg"}, {"libavutil/", "FFmpeg"}, {"libpostproc/", "FFmpeg"},
        {"libswresample/", "FFmpeg"}, {"libswscale/", "FFmpeg"},
        {"SDL2/", "SDL"}, {"SDL.h", "SDL"}, {"SDL_", "SDL"},
        {"dvdread/", "dvdread"},
    };
    for (const auto& [start, library] : starts) {
        if (StartsWith(included, start))
            return library;
    }
    return "";
}

std::optional<IncludeRule> ReadIncludeRule(const fs::path& cmakeLists)
{
    std::ifstream in(cmakeLists);
    std::string line;
    while (std::getline(in, line)) {
        // The first rule line decides; any later one is not read.
        if (!StartsWith(line, kRuleStart))
            continue;
        IncludeRule rule;
        rule.folder = cmakeLists.parent_path();
        std::string rest = line.substr(std::string(kRuleStart).size());
        // Left in place, it would split into "<window" and "code>". Once taken out it goes first,
        // so "wx <window code> app/" gives the tokens "<window code>", "wx", "app/".
        const size_t windowCode = rest.find(kWindowCode);
        if (windowCode != std::string::npos) {
            rest.erase(windowCode, std::string(kWindowCode).size());
            rule.tokens.push_back(kWindowCode);
        }
        std::istringstream words(rest);
        // A rule line with no names still gives a rule, one that allows only the folder's own
        // files and the system headers. That differs from no rule at all, which makes the files
        // unruled.
        for (std::string token; words >> token;)
            rule.tokens.push_back(token);
        return rule;
    }
    return std::nullopt;
}

IncludeCheck CheckIncludeRules(const fs::path& root, const std::vector<std::string>& skipped)
{
    Tree tree(root, skipped);
    IncludeCheck check;
    FolderReach reach;
    for (const fs::path& file : tree.Sources()) {
        const std::optional<std::string> folder = tree.FolderOf(tree.Relative(file));
        const IncludeRule* rule = folder ? tree.RuleOf(*folder) : nullptr;
        // A file without a rule is only listed. Its includes are not followed, so it adds nothing
        // to the circles either.
        if (rule)
            CheckFile(tree, file, *folder, *rule, check, reach);
        else
            check.unruled.push_back(file);
    }
    // Needs `reach` complete, as a circle may be closed by the very last file.
    check.cycles = FindCycles(reach);
    check.unknownNames = UnknownNames(tree);
    return check;
}

std::string Describe(const IncludeViolation& violation)
{
    std::string text = violation.file.string() + ":" + std::to_string(violation.line);
    if (violation.through.empty()) {
        text += " includes " + violation.included;
    } else {
        text += " reaches " + violation.included + " through ";
        // The arrow goes before every header but the first.
        for (size_t i = 0; i < violation.through.size(); ++i)
            text += (i ? " -> " : "") + violation.through[i];
    }
    return text + " (" + violation.uses + ", not on its folder's \"May use\" line)";
}

std::string Describe(const FolderCycle& cycle)
{
    std::string text;
    for (const std::string& folder : cycle.folders)
        text += folder + " -> ";
    // Repeats the first folder to close the circle, as in "app/ -> dvd/ -> app/:". Needs at least
    // one folder.
    text += cycle.folders.front() + ":";
    for (const std::string& way : cycle.evidence)
        text += "\n    " + way;
    return text;
}

} // namespace fwtest
