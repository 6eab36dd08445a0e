// The property-list reader, the product information record, the display name and the choice
// of the interface language at start-up.
#include "FoundationTestSupport.h"
#include "app/AppInfo.h"
#include "app/AppStartup.h"
#include "app/CAppPref.h"
#include "app/PlistReader.h"
#include "app/ZunLanguage.h"

using namespace fwtest;

namespace {

std::string Plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// Makes one element for the "ProductInfo" array. The keys are pasted in as raw XML after the
// package key, so they must already be well-formed pairs; with an empty string the entry holds its
// package name and nothing else.
std::string ProductEntry(const std::string& package, const std::string& keys)
{
    return "<dict><key>CurrentUsedPackage</key><string>" + package + "</string>" + keys + "</dict>";
}

TEST(PlistReaderTest, ReadsStringsDictionariesAndArrays)
{
    fw::PlistReader plist;
    // A failed parse must stop the test here, because the checks below dereference the looked-up
    // nodes without testing them.
    ASSERT_TRUE(plist.Parse(Plist(
        "<!-- a comment -->\n"
        "<key>Name</key><string>Tom &amp; Jerry &lt;&gt; &quot;&apos; &#233;&#x65E5;</string>\n"
        "<key>Empty</key><string/>\n"
        "<key>Raw</key><string><![CDATA[<b>&amp;</b>]]></string>\n"
        "<key>Utf8</key><string>Grüße 日本</string>\n"
        "<key>List</key><array><string>a</string><integer>2</integer><true/><dict/><array/></array>\n"
        "<key>Nested</key><dict><key>Inner</key><dict><key>Deep</key><string>yes</string></dict></dict>\n"
        "<key>Number</key><real>1.5</real>\n"))) << plist.GetError();

    ASSERT_TRUE(plist.GetRoot().IsDict());
    // Covers the five predefined entities and both numeric forms: decimal 233 is é, and
    // hexadecimal 65E5 is 日.
    EXPECT_EQ(plist.GetValueForKey("Name")->text, wxString::FromUTF8("Tom & Jerry <> \"' é日"));
    // A self-closed string is a real string node with empty text. That differs from an absent key,
    // which gives nullptr as checked at the end.
    EXPECT_TRUE(plist.GetValueForKey("Empty")->IsString());
    EXPECT_EQ(plist.GetValueForKey("Empty")->text, "");
    // Inside CDATA nothing is decoded: the tags stay text and "&amp;" keeps all its five
    // characters.
    EXPECT_EQ(plist.GetValueForKey("Raw")->text, "<b>&amp;</b>");
    EXPECT_EQ(plist.GetValueForKey("Utf8")->text, wxString::FromUTF8("Grüße 日本"));
    const fw::PlistReader::Node* list = plist.GetValueForKey("List");
    ASSERT_TRUE(list && list->IsArray());
    ASSERT_EQ(list->items.size(), 5u);
    EXPECT_EQ(list->items[0].text, "a");
    // A number keeps its literal text but does not count as a string, so code that wants a string
    // must check the kind and not just look for text.
    EXPECT_FALSE(list->items[1].IsString());
    EXPECT_EQ(list->items[1].text, "2");
    // The element has no content of its own; the node's text is the element's name.
    EXPECT_EQ(list->items[2].text, "true");
    EXPECT_TRUE(list->items[3].IsDict());
    EXPECT_TRUE(list->items[4].IsArray());
    // Find looks in one dictionary only, so each level of nesting takes its own call.
    EXPECT_EQ(plist.GetValueForKey("Nested")->Find("Inner")->Find("Deep")->text, "yes");
    EXPECT_FALSE(plist.GetValueForKey("Number")->IsString());
    EXPECT_EQ(plist.GetValueForKey("Missing"), nullptr);
}

TEST(PlistReaderTest, RejectsBrokenFiles)
{
    // Besides the marked ones, the entries cover empty input, text that is no XML, a value where a
    // key is due, a string closed by the wrong tag, an unknown element, an unknown entity and text
    // after the root element.
    const char* broken[] = {
        "",
        "not xml at all",
        "<plist><dict><key>A</key></dict></plist>",                    // key without a value
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>A</key><string>open</dict></plist>",
        "<plist><dict><key>A</key><string>x</string></plist>",          // dict not closed
        "<plist><array><string>x</string></array>",                      // plist not closed
        "<plist><dict><key>A</key><bogus/></dict></plist>",
        "<plist><dict><key>A</key><string>&bogus;</string></dict></plist>",
        "<plist><dict/></plist>trailing",
    };
    for (const char* text : broken) {
        // A new reader for each text, so that an error or a root left by an earlier input cannot
        // satisfy the checks.
        fw::PlistReader plist;
        EXPECT_FALSE(plist.Parse(text)) << text;
        EXPECT_FALSE(plist.GetError().empty()) << text;
        // A failed parse leaves no partial tree. In the case of the unclosed dictionary the pair A
        // and x has already been read when the error appears, and the root must still be Empty.
        EXPECT_EQ(plist.GetRoot().kind, fw::PlistReader::Node::Kind::Empty);
    }
    // Deep nesting is refused rather than overflowing the stack.
    std::string deep = "<plist>";
    // None of the arrays is closed, so a parser that recursed without a limit would go 5000 levels
    // down before it noticed the end of the text.
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    fw::PlistReader plist;
    EXPECT_FALSE(plist.Parse(deep));
    EXPECT_FALSE(plist.LoadFile("/nonexistent/Info.plist"));
}

TEST(ProductInfoTest, UserLanguageMapping)
{
    // Regional codes such as "de_AT" map like their language, but case counts ("JA" is not
    // Japanese) and a lone "j" is too short. Whatever is not recognised becomes English. German
    // codes give "Germany", not "German", which matters when the name is matched against language
    // files further down.
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "Japanese"}, {"jp", "Japanese"}, {"ja_JP", "Japanese"}, {"zh_CN", "Chinese"}, {"zh", "Chinese"},
        {"fr", "French"},   {"de", "Germany"},  {"de_AT", "Germany"},  {"es", "English"},    {"en", "English"},
        {"j", "English"},   {"", "English"},    {"JA", "English"},
    };
    for (const auto& [code, language] : cases) {
        EXPECT_EQ(MapUserLanguage(code), language) << code;

        fw::PlistReader plist;
        ASSERT_TRUE(plist.Parse(Plist(std::string("<key>UserLanguage</key><string>") + code + "</string>")));
        _AppInfo info;
        // The result only tells whether a selected product entry was found. The language is filled
        // in even when it is false, so callers must not discard the record on false.
        EXPECT_FALSE(GetProductInfo(info, plist)) << "no product entries";
        EXPECT_EQ(info.user_language, language) << code;
    }
    fw::PlistReader noLanguage;
    ASSERT_TRUE(noLanguage.Parse(Plist("")));
    _AppInfo info;
    // An absent key and an empty value differ: the empty code in the table above maps to English,
    // while here nothing is mapped and the field stays empty, leaving the choice to later sources.
    GetProductInfo(info, noLanguage);
    EXPECT_EQ(info.user_language, "") << "without the key the interface language stays empty";
}

// One content of the "ProductInfo" array with the expected result. The entries are raw XML, and
// selected is the return value expected from GetProductInfo; the last three fields are the texts
// expected in the record, empty where nothing may be taken over.
struct ProductCase {
    const char* name;
    std::string entries;
    bool selected;
    const char* company;
    const char* copyright;
    const char* version;
};

TEST(ProductInfoTest, SelectedProductEntries)
{
    const std::string full = "<key>CompanyUrl</key><string>https://a.example.org/</string>"
                             "<key>Copyright</key><string>(C) A</string>"
                             "<key>FeedBack</key><string>mailto:a@example.org</string>"
                             "<key>LongCompanyName</key><string>A Ltd</string>"
                             "<key>ProductVersion</key><string>2.0</string>";
    const ProductCase cases[] = {
        {"selected entry", ProductEntry("selected", full), true, "A Ltd", "(C) A", "2.0"},
        {"capital S is not selected", ProductEntry("Selected", full), false, "", "", ""},
        {"selected with a suffix", ProductEntry("selected ", full), false, "", "", ""},
        {"second entry selected",
         ProductEntry("other", "<key>LongCompanyName</key><string>Other</string>") + ProductEntry("selected", full),
         true, "A Ltd", "(C) A", "2.0"},
        {"two selected: the last wins for its keys",
         ProductEntry("selected", full) + ProductEntry("selected", "<key>ProductVersion</key><string>3.0</string>"),
         true, "A Ltd", "(C) A", "3.0"},
        {"non-ASCII copyright stays empty",
         ProductEntry("selected", "<key>Copyright</key><string>© B</string><key>LongCompanyName</key><string>B</string>"),
         true, "B", "", ""},
        {"entry that is no dictionary", "<string>selected</string>", false, "", "", ""},
        {"entry without a package key", "<dict><key>LongCompanyName</key><string>C</string></dict>", false, "", "", ""},
    };
    for (const ProductCase& c : cases) {
        fw::PlistReader plist;
        ASSERT_TRUE(plist.Parse(Plist("<key>ProductInfo</key><array>" + c.entries + "</array>"))) << c.name;
        // A new record for each case, so that texts of an earlier case cannot show up where empty
        // ones are expected.
        _AppInfo info;
        ::testing::internal::CaptureStdout();
        // Output is captured around this call because a selected entry that lacks certain keys
        // prints a line for each, as the next test shows.
        EXPECT_EQ(GetProductInfo(info, plist), c.selected) << c.name;
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(info.company_name, c.company) << c.name;
        EXPECT_EQ(info.copyright, c.copyright) << c.name;
        EXPECT_EQ(info.product_version, c.version) << c.name;
    }
}

TEST(ProductInfoTest, MissingKeysOfASelectedEntryPrintDiagnostics)
{
    fw::PlistReader plist;
    ASSERT_TRUE(plist.Parse(Plist("<key>ProductInfo</key><array>" + ProductEntry("selected", "") + "</array>")));
    _AppInfo info;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(GetProductInfo(info, plist));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "\ntheInfo.feedback lose\ntheInfo.company_name lose\ntheInfo.product_version  lose");
}

// Gives each test a scratch bundle, makes its parent the working directory and clears the product
// records, so that InitAppInfo and g_pref work on files of this test alone.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder name, which keeps the tests of this fixture out of
        // each other's files.
        m_root = ScratchDir("startup-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        m_resources = MakeEmptyBundle(m_root);
        // Settings paths are built from the working directory and the application name, so both
        // must be set before a test reads or writes through g_pref.
        m_cwd = std::make_unique<ScopedWorkingDirectory>(m_root);
        g_pref.SetAppName("Framewell");
        appinfo = _AppInfo();
        g_pref.SetAppInfo(appinfo);
    }
    // Clears the copy held by g_pref, so later tests in the same process do not find this test's
    // product texts there.
    void TearDown() override { g_pref.SetAppInfo(_AppInfo()); }

    std::string m_root;
    std::string m_resources;
    // Held by pointer because it can only be made once SetUp knows m_root.
    std::unique_ptr<ScopedWorkingDirectory> m_cwd;
};

TEST_F(StartupTest, ProductInformationFromInfoPlistElseFromConfig)
{
    WriteTextFile(m_resources + "/config.ini",
                  "[Quellspan]\nFeedBack=mailto:f@example.org\nCopyRight=(C) Fallback\n"
                  "CompanyLongName=Fallback Co\nCompanyUrl=https://fallback.example.org/\nProductVersion=0.9\n");

    // No Info.plist: every product text comes from the fallback section.
    InitAppInfo();
    EXPECT_EQ(appinfo.feedback, "mailto:f@example.org");
    EXPECT_EQ(appinfo.copyright, "(C) Fallback");
    EXPECT_EQ(appinfo.company_name, "Fallback Co");
    EXPECT_EQ(appinfo.company_url, "https://fallback.example.org/");
    EXPECT_EQ(appinfo.product_version, "0.9");
    // InitAppInfo must also pass the finished record to g_pref, not just fill the global appinfo.
    EXPECT_EQ(g_pref.GetAppInfo().company_name, "Fallback Co");

    // An Info.plist without a selected entry: still the fallback, but its language counts.
    appinfo = _AppInfo();
    // The capital S keeps this entry from being selected, so "Plist Co" must not appear.
    WriteTextFile(m_resources + "/Info.plist",
                  Plist("<key>UserLanguage</key><string>ja</string><key>ProductInfo</key><array>" +
                        ProductEntry("Selected", "<key>LongCompanyName</key><string>Plist Co</string>") + "</array>"));
    InitAppInfo();
    EXPECT_EQ(appinfo.company_name, "Fallback Co");
    EXPECT_EQ(appinfo.user_language, "Japanese");

    // A selected entry: the plist's texts; its missing keys are not taken from config.ini.
    appinfo = _AppInfo();
    WriteTextFile(m_resources + "/Info.plist",
                  Plist("<key>ProductInfo</key><array>" +
                        ProductEntry("selected", "<key>LongCompanyName</key><string>Plist Co</string>"
                                                 "<key>FeedBack</key><string>mailto:p@example.org</string>"
                                                 "<key>ProductVersion</key><string>1.0</string>") + "</array>"));
    InitAppInfo();
    EXPECT_EQ(appinfo.company_name, "Plist Co");
    EXPECT_EQ(appinfo.feedback, "mailto:p@example.org");
    // The fallback works for the whole record, not key by key: config.ini still holds "(C)
    // Fallback", yet one selected entry is enough to keep it out.
    EXPECT_EQ(appinfo.copyright, "");
    // This list names no language, and the record was reset first, so "Japanese" from the previous
    // start cannot be carried over.
    EXPECT_EQ(appinfo.user_language, "");
    EXPECT_EQ(g_pref.GetAppInfo().company_name, "Plist Co");
}

TEST_F(StartupTest, ShippedInfoPlistSelectsTheProductEntry)
{
    // Reads the list from the source tree, not from the scratch bundle, so the test follows the
    // file that is really shipped.
    const std::string shipped = SourceDir() + "/resources/Info.plist";
    fw::PlistReader plist;
    ASSERT_TRUE(plist.LoadFile(shipped)) << plist.GetError();
    _AppInfo info;
    EXPECT_TRUE(GetProductInfo(info, plist));
    // Company and version are compared literally: changing either in the shipped list means
    // changing it here too. The other texts only have to be present.
    EXPECT_EQ(info.company_name, "Framewell Project");
    EXPECT_EQ(info.product_version, "1.0");
    EXPECT_FALSE(info.feedback.empty());
    EXPECT_FALSE(info.company_url.empty());
    EXPECT_FALSE(info.copyright.empty());
}

TEST_F(StartupTest, DisplayName)
{
    fw::PlistReader withName;
    ASSERT_TRUE(withName.Parse(Plist("<key>BundleDisplayName</key><string>フレームウェル</string>")));
    fw::PlistReader emptyName;
    ASSERT_TRUE(emptyName.Parse(Plist("<key>BundleDisplayName</key><string/>")));
    fw::PlistReader noName;
    ASSERT_TRUE(noName.Parse(Plist("")));
    const wxString japanese = wxString::FromUTF8("フレームウェル");

    // The bundle's name is used for Japanese alone, whatever the case of the language name.
    // Another language, an absent key or an empty name gives the third argument instead, so a
    // window title never ends up empty here.
    EXPECT_EQ(GetDisplayName("Japanese", withName, "Framewell"), japanese);
    EXPECT_EQ(GetDisplayName("JAPANESE", withName, "Framewell"), japanese);
    EXPECT_EQ(GetDisplayName("English", withName, "Framewell"), "Framewell");
    EXPECT_EQ(GetDisplayName("Japanese", noName, "Framewell"), "Framewell");
    EXPECT_EQ(GetDisplayName("Japanese", emptyName, "Framewell"), "Framewell");
}

TEST_F(StartupTest, BundleLocationFromTheExecutablePath)
{
    fw::BundleLocation location;
    ASSERT_TRUE(fw::LocateBundle("/opt/apps/Framewell.app/Contents/MacOS/Framewell", location));
    EXPECT_EQ(location.appName, "Framewell");
    EXPECT_EQ(location.parentFolder, "/opt/apps");
    ASSERT_TRUE(fw::LocateBundle("/Framewell.app/Contents/MacOS/Framewell", location));
    // For a bundle directly below the root the parent is "/" and not an empty string.
    EXPECT_EQ(location.parentFolder, "/");
    // Refused in turn: a path with no bundle around it, a folder without the ".app" ending, a
    // relative path and an empty one.
    EXPECT_FALSE(fw::LocateBundle("/usr/bin/Framewell", location));
    EXPECT_FALSE(fw::LocateBundle("/opt/Framewell/Contents/MacOS/Framewell", location));
    EXPECT_FALSE(fw::LocateBundle("Framewell.app/Contents/MacOS/Framewell", location));
    EXPECT_FALSE(fw::LocateBundle("", location));
}

// One start of the application: the three places a language can come from, whether language files
// exist, and the name that must be in use afterwards.
struct LanguageStartCase {
    const char* name;
    const char* configured;      // "Preferences"/"language" in config.ini, nullptr: no key
    const char* userLanguage;    // Info.plist "UserLanguage", nullptr: no Info.plist
    const char* systemLanguage;
    bool withFiles;              // English, German and Japanese language files present
    const char* chosen;
};

TEST_F(StartupTest, InterfaceLanguageChoiceIsWrittenBack)
{
    // The first non-empty source wins, in the order configured, product, system, and only then is
    // it matched against the files. So "Klingon" ends in English without a look at "ja", and "es",
    // already mapped to English, hides the German system. A region in brackets is ignored, but
    // "Germany" does not match the German file. With no files at all the result is the lower-case
    // "english".
    const LanguageStartCase cases[] = {
        {"configured", "German", "ja", "English", true, "German"},
        {"configured with a region", "German (Austria)", nullptr, "English", true, "German"},
        {"configured but unknown", "Klingon", "ja", "German", true, "English"},
        {"empty value falls through", "", "ja", "German", true, "Japanese"},
        {"product language", nullptr, "ja", "German", true, "Japanese"},
        {"product language Germany matches no file", nullptr, "de", "German", true, "English"},
        {"product language of an unknown code", nullptr, "es", "German", true, "English"},
        {"system language", nullptr, nullptr, "German", true, "German"},
        {"system language with a region", nullptr, nullptr, "Chinese (Simplified)", true, "English"},
        {"nothing known", nullptr, nullptr, "", true, "English"},
        {"no language files", nullptr, nullptr, "German", false, "english"},
    };
    for (const LanguageStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each start writes its choice to config.ini. Without emptying the folder, the next case
        // would find that choice as a configured language and never reach its own sources.
        std::filesystem::remove_all(m_resources);
        MakeEmptyBundle(m_root);
        if (c.withFiles) {
            // Entry 01 is the string that GetString(1) asks for below.
            WriteLanguageFile(m_resources, "English", "#01#\"Hello\"\n");
            WriteLanguageFile(m_resources, "German", "#01#\"Hallo\"\n", "deu");
            WriteLanguageFile(m_resources, "Japanese", "#01#\"Konnichiwa\"\n", "jpn");
        }
        // An empty string still writes "language=" with no value, while nullptr writes no file;
        // the table treats these as separate cases.
        if (c.configured)
            WriteTextFile(m_resources + "/config.ini", std::string("[Preferences]\nlanguage=") + c.configured + "\n");
        if (c.userLanguage)
            WriteTextFile(m_resources + "/Info.plist",
                          Plist(std::string("<key>UserLanguage</key><string>") + c.userLanguage + "</string>"));
        appinfo = _AppInfo();
        // Must run before the language is chosen: it puts the product language into appinfo, and
        // the next call is given only the system language.
        InitAppInfo();
        fw::InitInterfaceLanguage(c.systemLanguage);

        EXPECT_EQ(g_language.GetLanguage(), c.chosen);
        // The default "none" would show that nothing was written. For "German (Austria)" the
        // stored value must now be the plain "German" that was matched.
        EXPECT_EQ(g_pref.GetString("language", "Preferences", "none"), c.chosen);
        if (c.withFiles) {
            EXPECT_FALSE(g_language.GetString(1).empty());
        }
    }
    // The same order of precedence, checked without files or globals: the first argument that is
    // not empty is returned unchanged.
    EXPECT_EQ(fw::ChooseWantedLanguage("A", "B", "C"), "A");
    EXPECT_EQ(fw::ChooseWantedLanguage("", "B", "C"), "B");
    EXPECT_EQ(fw::ChooseWantedLanguage("", "", "C"), "C");
}

} // namespace
