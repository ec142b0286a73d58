/*
 * Reads BMFont text into a Font and answers glyph, kerning and text size queries on it.
 * parseBmFont hands the text to a Parser, whose run() cuts it into lines, splits each into a tag
 * and key=value views, and passes known tags to a reader that writes straight into the caller's
 * Font. The first error is kept in error_ and ends the loop. Readers may go on with zeros after a
 * bad number, so they must test error_ before they add a glyph or a kerning. A failed parse can
 * leave the Font partly filled.
 */
#include "engine/assets/font.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kMaxGlyphs = 65536;  // far beyond any bitmap font; bounds bad files
constexpr int kMaxMetric = 1 << 16;        // pixel metrics beyond this are corrupt

struct Attribute {
    std::string_view key, value;
};

// One line of the file: its tag and its key=value pairs (values may be "quoted").
struct Line {
    // Views into the parsed text, not copies: a Line is valid only while that text lives, which is
    // why readPage copies the file name it keeps.
    std::string_view tag;
    std::vector<Attribute> attributes;

    const std::string_view* find(std::string_view key) const {
        // With a repeated key the first pair wins. An empty value is still found; nullptr means
        // the key is absent.
        for (const auto& a : attributes)
            if (a.key == key) return &a.value;
        return nullptr;
    }
};

bool isSpace(char c) {
    // Counting '\r' as a space lets files with CRLF line ends parse; '\n' does not arrive here
    // because run() cuts the text there.
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line; false when a quoted value is not closed or a pair has no '='.
bool splitLine(std::string_view text, Line& line) {
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && isSpace(text[i])) ++i;
    };
    skipSpaces();
    std::size_t start = i;
    while (i < text.size() && !isSpace(text[i])) ++i;
    line.tag = text.substr(start, i - start);
    line.attributes.clear();
    for (;;) {
        skipSpaces();
        if (i >= text.size()) return true;
        start = i;
        while (i < text.size() && text[i] != '=' && !isSpace(text[i])) ++i;
        // The '=' must touch its key: "x=5" passes, while "x =5" stops at the space and rejects
        // the whole line.
        if (i >= text.size() || text[i] != '=') return false;
        std::string_view key = text.substr(start, i - start);
        ++i;
        std::string_view value;
        if (i < text.size() && text[i] == '"') {
            std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < text.size() && !isSpace(text[i])) ++i;
            value = text.substr(start, i - start);
        }
        line.attributes.push_back({key, value});
    }
}

class Parser {
  public:
    Parser(const std::string& file, Font& font) : file_(file), font_(font) {}

    FontParseResult run(std::string_view text) {
        bool haveCommon = false, havePage = false;
        std::size_t lineStart = 0;
        // The test is <= so that empty text still makes one pass, as a line with no tag. When the
        // last line has no '\n', end is text.size() and lineStart becomes size + 1, which ends the
        // loop.
        while (lineStart <= text.size() && error_.empty()) {
            std::size_t end = text.find('\n', lineStart);
            if (end == std::string_view::npos) end = text.size();
            ++lineNumber_;
            Line line;
            if (!splitLine(text.substr(lineStart, end - lineStart), line)) {
                fail("malformed attribute");
            } else if (line.tag == "common") {
                haveCommon = readCommon(line);
            } else if (line.tag == "page") {
                havePage = readPage(line);
            } else if (line.tag == "char") {
                readChar(line);
            } else if (line.tag == "kerning") {
                readKerning(line);
            } else if (line.tag == "info") {
                // The size may be negative and is stored as its magnitude, so size=-32 gives 32.
                // The find() comes first because number() treats an absent key as an error, and
                // size is optional.
                if (line.find("size")) font_.size = std::abs(number(line, "size", -kMaxMetric));
            }
            // "chars" and "kernings" only announce counts; unknown tags are skipped.
            lineStart = end + 1;
        }
        // These checks concern the whole file, so their messages carry no line number; an error
        // already found in a line is kept instead.
        if (error_.empty() && !haveCommon) error_ = file_ + ": no 'common' line";
        if (error_.empty() && !havePage) error_ = file_ + ": no 'page' line";
        if (error_.empty() && font_.glyphs.empty()) error_ = file_ + ": no characters";
        return {error_.empty(), error_};
    }

  private:
    void fail(const std::string& what) {
        if (error_.empty()) error_ = file_ + ":" + std::to_string(lineNumber_) + ": " + what;
    }

    int number(const Line& line, std::string_view key, int min) {
        const std::string_view* v = line.find(key);
        if (!v) {
            fail("missing '" + std::string(key) + "'");
            return 0;
        }
        int out = 0;
        auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
        // from_chars stops at the first character that is not part of a number, so ptr must reach
        // the end of the value: "12px" is refused. The upper limit also keeps sums such as x +
        // width, at most 65536 + 65536, well inside int.
        if (ec != std::errc() || ptr != v->data() + v->size() || out < min || out > kMaxMetric) {
            fail("bad value '" + std::string(*v) + "' for '" + std::string(key) + "'");
            return 0;
        }
        return out;
    }

    bool readCommon(const Line& line) {
        font_.lineHeight = number(line, "lineHeight", 1);
        font_.base = number(line, "base", 0);
        if (line.find("scaleW")) scaleW_ = number(line, "scaleW", 1);
        if (line.find("scaleH")) scaleH_ = number(line, "scaleH", 1);
        if (line.find("pages") && number(line, "pages", 0) > 1)
            fail("only single-page fonts are supported");
        return error_.empty();
    }

    bool readPage(const Line& line) {
        if (number(line, "id", 0) != 0) fail("only single-page fonts are supported");
        const std::string_view* file = line.find("file");
        if (!file || file->empty()) fail("page without a file");
        if (!error_.empty()) return false;
        font_.pageFile = std::string(*file);
        return true;
    }

    void readChar(const Line& line) {
        if (font_.glyphs.size() >= kMaxGlyphs) return fail("too many characters");
        const int id = number(line, "id", 0);
        Glyph g;
        g.rect = {number(line, "x", 0), number(line, "y", 0), number(line, "width", 0),
                  number(line, "height", 0)};
        g.xOffset = number(line, "xoffset", -kMaxMetric);
        g.yOffset = number(line, "yoffset", -kMaxMetric);
        g.xAdvance = number(line, "xadvance", -kMaxMetric);
        if (line.find("page") && number(line, "page", 0) != 0) fail("character on a second page");
        // A scale of 0 means no page size has been read, and that side is then not checked. With
        // scaleW 256, x 250 and width 6 end exactly at the edge and pass; width 7 fails.
        if ((scaleW_ && g.rect.x + g.rect.w > scaleW_) ||
            (scaleH_ && g.rect.y + g.rect.h > scaleH_))
            fail("character " + std::to_string(id) + " lies outside the page");
        // A failed number() returns 0, so without this test a broken line would store a glyph
        // under id 0. A repeated id replaces the earlier glyph.
        if (error_.empty()) font_.glyphs[static_cast<std::uint32_t>(id)] = g;
    }

    void readKerning(const Line& line) {
        const int first = number(line, "first", 0);
        const int second = number(line, "second", 0);
        const int amount = number(line, "amount", -kMaxMetric);
        if (error_.empty())
            font_
                .kernings[{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second)}] =
                amount;
    }

    // Both are references to the caller's objects, so a Parser must not outlive the call that
    // makes it.
    const std::string& file_;
    Font& font_;
    std::string error_;
    int lineNumber_ = 0;
    int scaleW_ = 0, scaleH_ = 0;
};

}  // namespace

const Glyph* Font::glyph(std::uint32_t code) const {
    if (auto it = glyphs.find(code); it != glyphs.end()) return &it->second;
    if (auto it = glyphs.find('?'); it != glyphs.end()) return &it->second;
    return nullptr;
}

int Font::kerning(std::uint32_t first, std::uint32_t second) const {
    if (kernings.empty()) return 0;
    // The order of the pair matters: the entry for 'A' then 'V' says nothing about 'V' then 'A'.
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

Vec2 Font::measure(std::string_view text) const {
    int widest = 0, pen = 0, lines = 1;
    std::uint32_t previous = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, pen);
            pen = 0;
            previous = 0;
            ++lines;
            continue;
        }
        const Glyph* g = glyph(c);
        if (!g) continue;
        // The width is the sum of advances, not of the drawn rectangles. If all glyphs advance 8
        // and there is no kerning, "AB\nC" reaches 16 on its first line and 8 on its second,
        // giving 16 wide and 2 * lineHeight high. A character without a glyph adds nothing and
        // leaves previous as it was.
        pen += kerning(previous, c) + g->xAdvance;
        previous = c;
    }
    widest = std::max(widest, pen);
    // Empty text has no height, but a trailing '\n' counts as starting another line: "A\n" is two
    // lines high.
    if (text.empty()) lines = 0;
    return {static_cast<float>(widest), static_cast<float>(lines * lineHeight)};
}

FontParseResult parseBmFont(std::string_view text, const std::string& fileForMessages, Font& font) {
    // Entries of an earlier parse must go first, since the readers only add to these maps or
    // overwrite single keys.
    font.glyphs.clear();
    font.kernings.clear();
    return Parser(fileForMessages, font).run(text);
}

}  // namespace engine
