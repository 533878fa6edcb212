/*
 * Turns the JSON page descriptions into static HTML files, one per page and language.
 * WriteWebPages walks the descriptions in name order and hands each to WritePage, which checks it,
 * has Blocks turn its content into Block values and passes these through BlocksHtml and Page to
 * Write. Language is an index, 0 or 1, all the way from the description's text pairs to the file
 * name. Errors travel back as false with a message, and the first one ends the run; pages written
 * before it stay on disk.
 */
#include "tools/sample-data/game/WebPages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/sample-data/game/GameDescriptions.h"

namespace SampleData {
namespace {

// In the order of the description's [japanese, english] pairs, since the same index picks both the
// text and the code. A further language also means changing Texts, Blocks, the close link in Page
// and the loops that count to 2.
constexpr const char* kLanguages[] = {"ja", "en"};
constexpr const char* kPaper = "#f7f4ec";
constexpr const char* kInk = "#1f2937";

// Works in one pass over the input, so the ampersands it writes itself aren't escaped a second
// time. Bytes of multi-byte UTF-8 characters go through the default case unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// [japanese, english] at key; language 0 or 1.
bool Texts(const Description& d, const rapidjson::Value& value, const char* what, std::string (&out)[2],
           std::string& error) {
    // Exactly two strings are accepted. On failure out keeps what it held, and error names the
    // member through what.
    if (!value.IsArray() || value.Size() != 2 || !value[0].IsString() || !value[1].IsString()) {
        error = d.path + ": " + what + " is [japanese, english]";
        return false;
    }
    out[0] = value[0].GetString();
    out[1] = value[1].GetString();
    return true;
}

struct Block {
    std::string kind;
    std::string text[2];
};

// An empty "blocks" list is accepted and gives a page with no more than its fixed parts. When an
// entry is rejected, out still holds the blocks before it, so callers use out only after true.
bool Blocks(const Description& d, const rapidjson::Value& object, std::vector<Block>& out, std::string& error) {
    out.clear();
    if (!object.HasMember("blocks") || !object["blocks"].IsArray()) {
        error = d.path + ": a page has \"blocks\"";
        return false;
    }
    for (const rapidjson::Value& entry : object["blocks"].GetArray()) {
        if (!entry.IsArray() || entry.Size() != 3 || !entry[0].IsString() || !entry[1].IsString() ||
            !entry[2].IsString()) {
            error = d.path + ": a block is [kind, japanese, english]";
            return false;
        }
        Block block{entry[0].GetString(), {entry[1].GetString(), entry[2].GetString()}};
        // BlocksHtml writes the kind unescaped as the tag name, so nothing but these three may get
        // past here.
        if (block.kind != "h2" && block.kind != "p" && block.kind != "li") {
            error = d.path + ": a block's kind is h2, p or li, not " + block.kind;
            return false;
        }
        out.push_back(std::move(block));
    }
    return true;
}

// Neighbouring "li" blocks share one list. For p, li, li, h2 the list opens before the first li
// and closes before the h2.
std::string BlocksHtml(const std::vector<Block>& blocks, int language) {
    std::string html;
    bool inList = false;
    for (const Block& block : blocks) {
        if (block.kind == "li" && !inList) html += "<ul>\n";
        if (block.kind != "li" && inList) html += "</ul>\n";
        inList = block.kind == "li";
        html += "<" + block.kind + ">" + Escaped(block.text[language]) + "</" + block.kind + ">\n";
    }
    // A list that runs to the last block has no following block to close it.
    if (inList) html += "</ul>\n";
    return html;
}

// The title is escaped here but body goes in as it is, so callers pass finished HTML with its text
// already escaped. language indexes kLanguages and must be 0 or 1.
std::string Page(const std::string& title, const std::string& body, int language) {
    const char* close = language == 0 ? "閉じる" : "Close";
    return std::string("<!DOCTYPE html>\n<html lang=\"") + kLanguages[language] +
           "\"><head><meta charset=\"utf-8\"><title>" + Escaped(title) + "</title></head>\n<body bgcolor=\"" + kPaper +
           "\" text=\"" + kInk + "\">\n<h1>" + Escaped(title) + "</h1>\n" + body +
           "<p><a href=\"#\" onclick=\"window.morva.send('command=close');return false;\">" + close +
           "</a></p>\n<script>window.onMorvaReady=function(){window.morva.send('command=loaded');};</script>"
           "</body></html>\n";
}

bool Write(const std::string& path, const std::string& text, std::string& error) {
    std::error_code code;
    // The error code isn't looked at: if the folder can't be made, opening the file fails and the
    // stream check below reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), code);
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

// The path becomes part of a file name under pages/, so dots are refused along with other
// punctuation. "page/terms" passes; "terms", "page/", "/terms" and "a/b/c" don't.
bool IsPagePath(const std::string& path) {
    // The road serves "<family>/<name>": letters, digits and "_" only.
    const size_t slash = path.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) return false;
    return std::all_of(path.begin(), path.end(),
                       [](char c) {
                           return c == '/' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9');
                       }) &&
           std::count(path.begin(), path.end(), '/') == 1;
}

bool WritePage(const Description& d, const std::string& server, std::string& error) {
    const rapidjson::Value& root = d.Root();
    if (!root.HasMember("path") || !root["path"].IsString() || !IsPagePath(root["path"].GetString())) {
        error = d.path + ": \"path\" is a page's path such as page/terms";
        return false;
    }
    const std::string path = root["path"].GetString();
    std::string title[2];
    if (!root.HasMember("title") || !Texts(d, root["title"], "\"title\"", title, error)) {
        // Texts sets its own message, so an empty error here means the member is absent. This
        // relies on the caller passing error in empty.
        if (error.empty()) error = d.path + ": a page has a \"title\"";
        return false;
    }
    const std::string folder = server + "/pages/";
    // The presence of "notices" decides the kind of page; "blocks" at the top level is read only
    // without it.
    if (!root.HasMember("notices")) {
        std::vector<Block> blocks;
        if (!Blocks(d, root, blocks, error)) return false;
        for (int language = 0; language < 2; ++language)
            if (!Write(folder + path + "." + kLanguages[language] + ".html",
                       Page(title[language], BlocksHtml(blocks, language), language), error))
                return false;
        return true;
    }
    const rapidjson::Value& notices = root["notices"];
    if (!notices.IsArray()) {
        error = d.path + ": \"notices\" is a list";
        return false;
    }
    // "news/index" gives "news", so notice 12 is written to news/view-12.ja.html and
    // news/view-12.en.html. IsPagePath allows no hyphen, so an ordinary page's path can't take a
    // view's name. Ids must differ within a family, as a repeated one overwrites the earlier view.
    const std::string family = path.substr(0, path.find('/'));
    std::string index[2];
    for (const rapidjson::Value& notice : notices.GetArray()) {
        if (!notice.IsObject() || !notice.HasMember("id") || !notice["id"].IsInt() || notice["id"].GetInt() <= 0 ||
            !notice.HasMember("date") || !notice["date"].IsString() || !notice.HasMember("title")) {
            error = d.path + ": a notice has a positive \"id\", a \"date\" and a \"title\"";
            return false;
        }
        const std::string id = std::to_string(notice["id"].GetInt());
        const std::string date = notice["date"].GetString();
        std::string noticeTitle[2];
        std::vector<Block> blocks;
        if (!Texts(d, notice["title"], "a notice's \"title\"", noticeTitle, error) || !Blocks(d, notice, blocks, error))
            return false;
        for (int language = 0; language < 2; ++language) {
            // Entries keep the order of the description; the date is shown as text and not used
            // for sorting. The link is relative, so from news/index it leads to news/view with the
            // id as its query.
            index[language] += "<p>" + Escaped(date) + "<br><a href=\"view?id=" + id + "\">" +
                               Escaped(noticeTitle[language]) + "</a></p>\n";
            const std::string body = "<p>" + Escaped(date) + "</p>\n" + BlocksHtml(blocks, language);
            if (!Write(folder + family + "/view-" + id + "." + kLanguages[language] + ".html",
                       Page(noticeTitle[language], body, language), error))
                return false;
        }
    }
    // The index comes after the views it links to. An empty "notices" list still gives an index,
    // with no entries.
    for (int language = 0; language < 2; ++language)
        if (!Write(folder + path + "." + kLanguages[language] + ".html",
                   Page(title[language], index[language], language), error))
            return false;
    return true;
}

}  // namespace

bool WriteWebPages(const std::string& descriptions, const std::string& server, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(descriptions) / "pages";
    // A description set without a pages folder is valid and writes nothing.
    if (!std::filesystem::is_directory(folder)) return true;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no set order; sorting makes the write order, and which error is
    // reported first, the same on each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        Description d;
        if (!ReadDescriptionFile(file.string(), "pages", d, error)) return false;
        if (!WritePage(d, server, error)) return false;
    }
    return true;
}

}  // namespace SampleData
