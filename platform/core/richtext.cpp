/*
 * Turns tagged text into styled runs, and runs into positioned pieces of lines. parse walks the
 * text once, keeping stacks of open colours and sizes and counts of open bold and italic tags, and
 * cuts a run where a tag applies. layout cuts the runs into units that should stay whole, fills
 * lines with them, then sets positions. Between those passes the text carries an index into the
 * caller's runs, which leads back to its size and colour. Text stays UTF-8 and is decoded just to
 * find character bounds and breaking rules.
 */
#include "platform/core/richtext.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace eng::richtext {
namespace {

// Colours are packed with red in the top byte and alpha in the lowest, the order fromRgba unpacks:
// 0xffa500ff gives red 1, green 165/255, blue 0, alpha 1.
struct NamedColor {
    const char* name;
    uint32_t rgba;
};
// The names Unity's rich text knows.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color fromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
            (v & 0xff) / 255.f};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view unquote(std::string_view v) {
    // The length check keeps a lone quote from being taken as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool parseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    // strtof needs a terminated string, which a view does not promise, hence the copy. The whole
    // text must be used up, so "12px" fails; out may be written even then.
    std::string tmp(s);
    char* end = nullptr;
    out = std::strtof(tmp.c_str(), &end);
    return end == tmp.c_str() + tmp.size();
}

// Decodes one UTF-8 character at s[i]; malformed bytes count as one character each.
char32_t decode(std::string_view s, size_t i, size_t& len) {
    unsigned char c = s[i];
    // The top bits of the first byte give the length: 0 is one byte, 110 two, 1110 three, 11110
    // four. A continuation byte in first place gives 0.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        len = 1;
        return 0xfffd;
    }
    // The mask drops the length bits. For E4 B8 AD, n is 3 and the mask 0x0f, leaving 4; the loop
    // then adds six bits a time, giving 0x138 and 0x4e2d.
    char32_t cp = n == 1 ? c : c & (0x7f >> n);
    for (int k = 1; k < n; ++k) {
        unsigned char cc = s[i + k];
        if ((cc >> 6) != 2) {
            // Length 1 even when several bytes were expected, so decoding resumes at the very next
            // byte and a valid character there is not swallowed.
            len = 1;
            return 0xfffd;
        }
        cp = (cp << 6) | (cc & 0x3f);
    }
    len = n;
    return cp;
}

// No line may start with these (closing marks) or end with these (opening marks).
bool closingMark(char32_t c) {
    switch (c) {
        case U'，':
        case U'。':
        case U'、':
        case U'！':
        case U'？':
        case U'；':
        case U'：':
        case U'）':
        case U'》':
        case U'」':
        case U'』':
        case U'”':
        case U'’':
        case U'…':
        case U'—':
        case U'】':
        case U'〉':
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U')':
        case U';':
        case U':':
            return true;
        default:
            return false;
    }
}
bool openingMark(char32_t c) {
    switch (c) {
        case U'（':
        case U'《':
        case U'「':
        case U'『':
        case U'“':
        case U'‘':
        case U'【':
        case U'〈':
            return true;
        default:
            return false;
    }
}

struct Seg {
    int run;
    std::string text;
};
// The spaces after a word are kept apart from it, so that a word still fits when just its trailing
// spaces would pass the edge.
struct Unit {
    std::vector<Seg> body, trail;
    bool newline = false;     // a forced break, no text
    bool breakAfter = false;  // ended by a CJK character: the next character starts a new unit
    bool glueNext = false;    // ended by an opening mark: keep with what follows
    float bodyW = 0, trailW = 0;
};

// Neighbouring text of the same run grows the last segment, so a word in one style is measured as
// a whole rather than letter by letter.
void append(std::vector<Seg>& segs, int run, std::string_view text) {
    if (!segs.empty() && segs.back().run == run)
        segs.back().text += text;
    else
        segs.push_back({run, std::string(text)});
}

}  // namespace

bool breaksAnywhere(char32_t c) {
    // The ranges are inclusive. Curly quotes, the dash and the ellipsis lie below 0x2e80, so for
    // them just the closing and opening mark lists apply.
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) ||
           (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f);
}

bool parseColor(std::string_view s, Color& out) {
    s = unquote(s);
    if (s.empty()) return false;
    if (s[0] == '#') {
        auto hex = s.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        for (char c : hex)
            if (hexDigit(c) < 0) return false;
        uint32_t v = 0;
        if (hex.size() <= 4) {  // #rgb(a): each digit doubled
            // Multiplying by 17 doubles a digit: 8 becomes 0x88. "#f80" thus gives 0xff8800, and
            // the next line adds full alpha.
            for (char c : hex) v = (v << 8) | (hexDigit(c) * 17);
            if (hex.size() == 3) v = (v << 8) | 0xff;
        } else {
            for (char c : hex) v = (v << 4) | hexDigit(c);
            if (hex.size() == 6) v = (v << 8) | 0xff;
        }
        out = fromRgba(v);
        return true;
    }
    std::string lower(s);
    // Names match in any letter case. The cast matters because tolower is undefined for negative
    // char values.
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (auto& n : kNamedColors)
        if (lower == n.name) {
            out = fromRgba(n.rgba);
            return true;
        }
    return false;
}

std::vector<Run> parse(std::string_view s, const TextStyle& style) {
    Run base;
    base.color = style.color;
    base.sizePx = style.sizePx;
    base.bold = style.bold;
    std::vector<Run> out;
    if (!style.rich) {
        if (!s.empty()) {
            base.text = std::string(s);
            out.push_back(base);
        }
        return out;
    }
    // Each kind of tag has its own stack or count, so tags may close in crossed order, as in
    // "<b><color=red>x</b></color>".
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    Run cur = base;
    auto styleNow = [&] {
        // Built afresh from the base style, so closing the last open tag of a kind brings back the
        // caller's value. Text that is bold by style stays bold whatever the tags do.
        Run r = base;
        if (!colors.empty()) r.color = colors.back();
        if (!sizes.empty()) r.sizePx = sizes.back();
        r.bold = base.bold || bold > 0;
        r.italic = italic > 0;
        return r;
    };
    auto flush = [&] {
        if (cur.text.empty()) return;
        // A run equal in style to the last one joins it: "a<b></b>b" comes out as the single run
        // "ab".
        if (!out.empty() && out.back().color == cur.color && out.back().sizePx == cur.sizePx &&
            out.back().bold == cur.bold && out.back().italic == cur.italic)
            out.back().text += cur.text;
        else
            out.push_back(cur);
        cur.text.clear();
    };
    // Applies a tag; false leaves it as literal text.
    auto apply = [&](std::string_view tag) -> bool {
        bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.remove_prefix(1);
        auto eq = tag.find('=');
        std::string_view name = tag.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? "" : unquote(tag.substr(eq + 1));
        if (closing) {
            // A closing tag takes no value, and below it also needs an open tag of its kind;
            // otherwise it stays as text.
            if (eq != std::string_view::npos) return false;
            if (name == "color" && !colors.empty()) return colors.pop_back(), true;
            if (name == "size" && !sizes.empty()) return sizes.pop_back(), true;
            if (name == "b" && bold > 0) return --bold, true;
            if (name == "i" && italic > 0) return --italic, true;
            return false;
        }
        if (name == "b" && eq == std::string_view::npos) return ++bold, true;
        if (name == "i" && eq == std::string_view::npos) return ++italic, true;
        if (name == "color") {
            Color c;
            if (!parseColor(value, c)) return false;
            colors.push_back(c);
            return true;
        }
        if (name == "size") {
            float v;
            // A percentage is relative to the enclosing size: with a base of 20, 50% gives 10, and
            // 200% nested inside that gives 20 again.
            float current = sizes.empty() ? base.sizePx : sizes.back();
            if (!value.empty() && value.back() == '%') {
                if (!parseNumber(value.substr(0, value.size() - 1), v) || v <= 0) return false;
                sizes.push_back(current * v / 100.f);
            } else {
                if (!parseNumber(value, v) || v <= 0) return false;
                // Plain sizes are in the caller's units: with a tagSizeScale of 0.5, <size=40>
                // gives 20 pixels.
                sizes.push_back(v * style.tagSizeScale);
            }
            return true;
        }
        return false;
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            // Stopping at another '<' or a newline keeps a stray '<' from swallowing a later tag:
            // in "1 < 2 <b>" the first stays as text and the second is parsed.
            auto close = s.find_first_of("<>\n", i + 1);
            // apply() only touches the tag stacks, so `cur` still holds the text before the tag.
            if (close != std::string_view::npos && s[close] == '>' &&
                apply(s.substr(i + 1, close - i - 1))) {
                flush();
                cur = styleNow();
                i = close + 1;
                continue;
            }
        }
        // Copying single bytes is fine, since no byte of a multi-byte UTF-8 character equals '<'.
        cur.text += s[i];
        ++i;
    }
    flush();
    return out;
}

Layout layout(const std::vector<Run>& runs, float wrapWidth, float alignWidth,
              TextStyle::Align align, float lineSpacing, Metrics& m) {
    // 1. Units: the pieces between which a line may break.
    std::vector<Unit> units;
    // One unit is kept open at all times, so back() is valid and text after a newline has
    // somewhere to go.
    units.emplace_back();
    for (int r = 0; r < int(runs.size()); ++r) {
        std::string_view t = runs[r].text;
        for (size_t i = 0; i < t.size();) {
            size_t len;
            char32_t c = decode(t, i, len);
            std::string_view ch = t.substr(i, len);
            i += len;
            Unit* u = &units.back();
            if (c == '\n') {
                Unit nl;
                nl.newline = true;
                // The empty segment just records the run, whose size gives the height if the line
                // turns out blank.
                nl.body.push_back({r, ""});
                units.push_back(std::move(nl));
                units.emplace_back();
                continue;
            }
            if (c == ' ' || c == '\t') {
                // A tab is stored as four spaces, so trimming line ends later has just one
                // character to look for.
                append(u->trail, r, c == '\t' ? "    " : " ");
                continue;
            }
            bool cjk = breaksAnywhere(c);
            // A unit starts after spaces, or next to a CJK character unless a closing mark
            // follows. "你好，a" gives 你, then 好， together, then a.
            bool startNew = !u->body.empty() && !u->glueNext &&
                            (!u->trail.empty() || ((cjk || u->breakAfter) && !closingMark(c)));
            if (!u->trail.empty() && u->body.empty()) startNew = true;  // leading spaces
            if (startNew) {
                units.emplace_back();
                u = &units.back();
            }
            append(u->body, r, ch);
            // A closing mark passes on the chance to break: after "好." a new unit can still begin,
            // though '.' is not CJK itself.
            u->breakAfter = cjk || (u->breakAfter && closingMark(c));
            u->glueNext = openingMark(c);
        }
    }

    auto measure = [&](const std::vector<Seg>& segs) {
        float w = 0;
        for (auto& s : segs) w += m.width(s.text, runs[s.run].sizePx, runs[s.run].bold);
        return w;
    };
    for (auto& u : units) {
        u.bodyW = measure(u.body);
        u.trailW = measure(u.trail);
    }

    // 2. Lines of segments.
    struct Line {
        std::vector<Seg> segs;
        float width = 0;   // without trailing spaces
        int sizeRun = -1;  // a run giving the height of an empty line
    };
    std::vector<Line> lines(1);
    float x = 0;
    auto newLine = [&] {
        lines.emplace_back();
        x = 0;
    };
    auto place = [&](const std::vector<Seg>& body, float bodyW, const std::vector<Seg>& trail,
                     float trailW) {
        auto& L = lines.back();
        for (auto& s : body) append(L.segs, s.run, s.text);
        // The unit's spaces count in x as well, so the next unit is fitted after them.
        x += bodyW;
        L.width = x;
        for (auto& s : trail) append(L.segs, s.run, s.text);
        x += trailW;
    };
    bool wrap = wrapWidth > 0;
    for (auto& u : units) {
        if (u.newline) {
            // A line with text has its own height; a blank one needs a run to take it from.
            if (lines.back().segs.empty()) lines.back().sizeRun = u.body[0].run;
            newLine();
            continue;
        }
        if (u.body.empty() && u.trail.empty()) continue;
        // Filling the width exactly is allowed: with wrapWidth 100 and x at 70, a body of 30 stays
        // and one of 40 moves down. At x 0 there is no new line, as it would leave a blank one.
        if (wrap && x > 0 && x + u.bodyW > wrapWidth) newLine();
        if (wrap && x == 0 && u.bodyW > wrapWidth) {
            // A word longer than the line: break it between characters.
            for (auto& s : u.body) {
                for (size_t i = 0; i < s.text.size();) {
                    size_t len;
                    decode(s.text, i, len);
                    std::vector<Seg> one{{s.run, s.text.substr(i, len)}};
                    i += len;
                    float w = measure(one);
                    // The x > 0 test puts at least one character on each line, even where the
                    // width is smaller than a character.
                    if (x > 0 && x + w > wrapWidth) newLine();
                    place(one, w, {}, 0);
                }
            }
            place({}, 0, u.trail, u.trailW);
            continue;
        }
        place(u.body, u.bodyW, u.trail, u.trailW);
    }
    // Nothing was placed and no newline was met, so the result has zero lines. A lone '\n' sets
    // sizeRun and goes on to give two.
    if (lines.size() == 1 && lines[0].segs.empty() && lines[0].sizeRun < 0) return {};

    // 3. Placement: trailing spaces dropped, runs merged, baselines shared.
    Layout out;
    float y = 0;
    // Used for a blank line with no recorded run, such as the one after a final '\n'.
    float baseSize = runs.empty() ? 24.f : runs[0].sizePx;
    for (auto& L : lines) {
        // The spaces at a line end may span several runs, so emptied segments are removed until
        // one with text is left.
        while (!L.segs.empty()) {  // trailing spaces take no room at a line end
            auto& t = L.segs.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            L.segs.pop_back();
        }
        float ascent = 0, height = 0;
        if (L.segs.empty()) {
            float sz = L.sizeRun >= 0 ? runs[L.sizeRun].sizePx : baseSize;
            height = m.lineHeight(sz);
        }
        for (auto& s : L.segs) {
            // The largest ascent sets the shared baseline. With ascents of 20 and 12, the smaller
            // run's top is placed 8 below the line's top.
            ascent = std::max(ascent, m.ascent(runs[s.run].sizePx));
            height = std::max(height, m.lineHeight(runs[s.run].sizePx));
        }
        float lineW = 0;
        std::vector<PlacedRun> placed;
        for (auto& s : L.segs) {
            const Run& r = runs[s.run];
            PlacedRun p{
                s.text,  {lineW, y + ascent - m.ascent(r.sizePx)}, 0, r.sizePx, r.color, r.bold,
                r.italic};
            // Measured again because trimming and merging changed the segments; the sum is the
            // width that alignment uses.
            p.width = m.width(s.text, r.sizePx, r.bold);
            lineW += p.width;
            placed.push_back(std::move(p));
        }
        float shift = 0;
        // With alignWidth 200 and a line of 120, centring shifts by 40 and right alignment by 80.
        // A line wider than alignWidth gets a negative shift and starts left of the box.
        if (alignWidth > 0 && align != TextStyle::Align::Left)
            shift = (alignWidth - lineW) * (align == TextStyle::Align::Center ? 0.5f : 1.f);
        for (auto& p : placed) {
            p.pos.x += shift;
            out.runs.push_back(std::move(p));
        }
        out.size.x = std::max(out.size.x, lineW);
        // Spacing applies to the last line too: two lines of height 20 at spacing 1.5 start at 0
        // and 30 and give a block height of 60.
        y += height * lineSpacing;
        ++out.lines;
    }
    out.size.y = y;
    return out;
}

}  // namespace eng::richtext
