// Every text the window and the reports ask for is in the string tables: each named id in
// the program's own table, each added text in all eight tables, translated where the
// table's language is not English, with its placeholders and edge blanks kept; and no
// window or report source asks for an id by bare number, so the named list is complete.
// Every sentence the program fills holds, in every table, exactly the words its fill
// supplies, and no text with a placeholder is reached other than through the fill.
#include "TableFiles.h"
#include "app/resources/Sentences.h"
#include "app/resources/StringIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace tovu::satellite::test;
using tovu::resources::kFirstAddedStringId;
using tovu::resources::kNamedSentences;
using tovu::resources::kNamedStringIds;

namespace {

const std::set<std::string> kEnglishTables = {"809", "409", "40b"};
const std::set<std::string> kTranslatedTables = {"407", "40c", "40a", "419"};

// Added texts that are the same word in the table's language as in English.
const std::set<std::pair<std::string, int>> kSameAsEnglish = {
    {"407", 6281}, {"40c", 6281},  // "Version "
    {"407", 6292}, {"40c", 6292},  // "OK"
    {"40a", 6295},                 // "No"
    {"407", 6122}, {"40a", 6122},  // "Panel"
    {"407", 6123}, {"40a", 6123}, {"40c", 6123}, {"419", 6123},  // "ALog", the instruments' word
    {"407", 6170}, {"40c", 6170},  // "Bitmap"
    {"40a", 6442},                 // "ERROR"
};

// What a translation must keep of the English text: the placeholders in order, the line
// breaks, and the blanks at either end (the texts are joined to others).
struct Shape {
    std::vector<std::string> placeholders;
    int lineBreaks = 0;
    bool leadingBlank = false;
    bool trailingBlank = false;
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(const std::string& text)
{
    Shape s;
    static const std::regex placeholder("%[0-9]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        s.placeholders.push_back(it->str());
    for (char c : text)
        s.lineBreaks += c == '\n';
    s.leadingBlank = !text.empty() && text.front() == ' ';
    s.trailingBlank = !text.empty() && text.back() == ' ';
    return s;
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(StringIds, NamesAndIdsAreEachListedOnce)
{
    std::set<std::string> names;
    std::set<int> ids;
    for (const auto& named : kNamedStringIds) {
        EXPECT_TRUE(names.insert(named.name).second) << named.name;
        EXPECT_TRUE(ids.insert(named.id).second) << named.name << " " << named.id;
    }
    for (const auto& sentence : kNamedSentences) {
        EXPECT_TRUE(names.insert(sentence.name).second) << sentence.name;
        EXPECT_TRUE(ids.insert(sentence.id).second) << sentence.name << " " << sentence.id;
    }
}

namespace {

// The placeholder numbers a text holds (%1 -> 1), each once.
std::set<int> placeholdersOf(const std::string& text)
{
    std::set<int> out;
    static const std::regex placeholder("%([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        out.insert(std::stoi((*it)[1].str()));
    return out;
}

} // namespace

// A sentence's fill supplies exactly its words (the compiler holds every fill to the count
// of Sentences.h): in every table its text must hold %1 to %n, each of them, and no other,
// or a word goes missing, lands in the wrong place ("Panel 0" for "Panel"), or a "%2" is
// shown as it stands.
TEST(StringIds, EverySentenceHoldsExactlyTheWordsItsFillSuppliesInEveryTable)
{
    for (const auto& [name, info] : tableFiles()) {
        const auto table = loadTable(name);
        for (const auto& sentence : kNamedSentences) {
            const auto entry = table.find(sentence.id);
            if (entry == table.end()) {
                ADD_FAILURE() << name << " lacks " << sentence.name << " " << sentence.id;
                continue;
            }
            std::set<int> words;
            for (int w = 1; w <= sentence.words; ++w)
                words.insert(w);
            EXPECT_EQ(placeholdersOf(entry->second), words)
                << name << " " << sentence.id << " (" << sentence.name << ", filled with " << sentence.words
                << " words): \"" << entry->second << "\"";
        }
    }
}

// A text with a placeholder that is no sentence would be shown with its "%1", or filled
// where no count holds the fill to it.
TEST(StringIds, EveryTextWithAPlaceholderIsASentence)
{
    std::set<int> sentences;
    for (const auto& sentence : kNamedSentences)
        sentences.insert(sentence.id);
    const auto own = loadTable("own");
    int found = 0;
    for (const auto& [id, text] : own)
        if (!placeholdersOf(text).empty()) {
            ++found;
            EXPECT_TRUE(sentences.count(id)) << id << " holds a placeholder but is no sentence: \"" << text << "\"";
        }
    EXPECT_EQ(found, static_cast<int>(kNamedSentences.size()));
}

// A sentence's text is reached through the fill only: no source fills a text it looked up
// itself, nor names a sentence by its number (which would bypass the count).
TEST(StringIds, NoSourceFillsALookedUpTextOrNamesASentenceByNumber)
{
    const std::regex filledLookup(R"(GetResString\s*\((?:[^()]|\([^()]*\))*\)\s*\.\s*arg\s*\()");
    std::set<std::string> numbers;
    for (const auto& sentence : kNamedSentences)
        numbers.insert(std::to_string(sentence.id));
    const std::regex number(R"((^|[^0-9A-Za-z_.])([0-9]{4})(?![0-9]))");
    const std::filesystem::path app = std::filesystem::path(TOVU_SOURCE_DIR) / "Source_Code" / "app";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app)) {
        const auto ext = entry.path().extension();
        // The sentences' own list, and the fill, the one place their texts are filled.
        if ((ext != ".cpp" && ext != ".h") || entry.path().filename() == "Sentences.h"
            || entry.path().filename() == "StringSource.h")
            continue;
        ++files;
        const std::string text = fileText(entry.path());
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, filledLookup)) << entry.path() << ": " << m.str();
        std::istringstream lines(text);
        std::string line;
        int at = 0;
        while (std::getline(lines, line)) {
            ++at;
            const std::string code = line.substr(0, line.find("//"));
            for (auto it = std::sregex_iterator(code.begin(), code.end(), number); it != std::sregex_iterator(); ++it)
                EXPECT_FALSE(numbers.count((*it)[2].str())) << entry.path() << ":" << at << ": " << line;
        }
    }
    EXPECT_GT(files, 100) << "no sources under " << app;
}

TEST(StringIds, EveryNamedIdHasATextInTheProgramsOwnTable)
{
    const auto own = loadTable("own");
    for (const auto& named : kNamedStringIds) {
        const auto entry = own.find(named.id);
        ASSERT_NE(entry, own.end()) << named.name << " " << named.id;
        EXPECT_FALSE(entry->second.empty()) << named.name << " " << named.id;
    }
}

TEST(StringIds, EveryAddedTextIsInEveryTableTranslatedAndOfTheSameShape)
{
    const auto own = loadTable("own");
    std::set<int> added;
    for (const auto& [id, text] : own)
        if (id >= kFirstAddedStringId)
            added.insert(id);
    for (const auto& named : kNamedStringIds)
        if (named.id >= kFirstAddedStringId) {
            EXPECT_TRUE(added.count(named.id)) << named.name;
        }

    for (const auto& [name, info] : tableFiles()) {
        if (name == "own")
            continue;
        const auto table = loadTable(name);
        for (const auto& [id, text] : table)
            if (id >= kFirstAddedStringId) {
                EXPECT_TRUE(added.count(id)) << name << " holds " << id << ", which the program's own table lacks";
            }
        for (int id : added) {
            const auto entry = table.find(id);
            if (entry == table.end()) {
                ADD_FAILURE() << name << " lacks " << id << " (\"" << own.at(id) << "\")";
                continue;
            }
            const std::string& english = own.at(id);
            const std::string& text = entry->second;
            EXPECT_FALSE(text.empty()) << name << " " << id;
            EXPECT_EQ(shapeOf(text), shapeOf(english)) << name << " " << id << ": \"" << text << "\"";
            if (kEnglishTables.count(name)) {
                EXPECT_EQ(text, english) << name << " " << id;
            } else if (kTranslatedTables.count(name) && !kSameAsEnglish.count({name, id})) {
                EXPECT_NE(text, english) << name << " " << id << " is an English copy";
            }
        }
    }
}

TEST(StringIds, TheWindowAndTheReportsAskForNoIdByBareNumber)
{
    // A bare number would bypass the named list above, and with it the table checks.
    const std::regex bare(R"(GetResString\s*\(\s*[0-9])");
    const std::filesystem::path app = std::filesystem::path(TOVU_SOURCE_DIR) / "Source_Code" / "app";
    int files = 0;
    for (const char* folder : {"mainwindow", "reports"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(app / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            ++files;
            const std::string text = fileText(entry.path());
            std::smatch m;
            EXPECT_FALSE(std::regex_search(text, m, bare)) << entry.path() << ": " << m.str();
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << app;
}

TEST(StringIds, TheTransferStatusLineHoldsNoWordsOfItsOwn)
{
    // Every word of the transfer dialog's status line comes from the string tables: the
    // engines pass it no literal text (a blank before the table's text is layout).
    const std::regex literal(R"(setStatusText\s*\(\s*(QStringLiteral|QLatin1String|u?")\(?"?[^"]*[A-Za-z])");
    const std::filesystem::path link = std::filesystem::path(TOVU_SOURCE_DIR) / "Source_Code" / "app" / "link";
    int calls = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(link)) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string text = fileText(entry.path());
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, literal)) << entry.path() << ": " << m.str();
        for (auto at = text.find("setStatusText("); at != std::string::npos; at = text.find("setStatusText(", at + 1))
            ++calls;
    }
    EXPECT_GE(calls, 5) << "no status line calls under " << link;
}
