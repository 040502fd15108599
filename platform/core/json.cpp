/*
 * Parses JSON text in two stages and names the kinds of its values. parseJson() first tries
 * QuickReader, which builds the document directly and simply gives up on trouble. The text is then
 * read again from the start by the nlohmann parser, which drives Builder through its callbacks,
 * and only this second pass produces an error message. Both stages must agree on the depth cap,
 * the float range and the handling of repeated keys, or a result would depend on which of them
 * read the text.
 */
#include "platform/json.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/log.h"

namespace eng {
namespace {

// Builds the document itself, so that every problem can name the JSON path it was found at,
// nesting stays within what the recursive readers of loaded data can walk, and every number
// fits the game's float fields.
class Builder {
  public:
    using string_t = Json::string_t;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using binary_t = Json::binary_t;

    Json root;
    std::string error;  // "<json path>: <what>", empty on success

    bool null() { return put(Json()); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t& text) {
        // Written as a negation so that NaN, which fails every comparison, is refused as well.
        if (!(std::fabs(v) <= FLT_MAX))
            return fail(
                fmt::format("number {0} is out of range (at most {1} either way)", text, FLT_MAX));
        return put(Json(v));
    }
    bool string(string_t& v) { return put(Json(std::move(v))); }
    bool binary(binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(string_t& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    // Returning false, here or from any other callback, makes the parser stop.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return fail(std::string("not valid JSON: ") + e.what());
    }

  private:
    struct Frame {
        Json* value;
        std::string key;  // the member being read, in an object
    };
    // The containers still open, outermost first. Each `value` points into the tree under `root`.
    // An array grows only while it is the innermost frame, so no growth can move an element that a
    // deeper frame points to.
    std::vector<Frame> stack_;
    bool done_ = false;

    // Stores a value in the innermost open container, or as the root when none is open, and
    // returns where it now lives so that open() can keep a pointer to it.
    Json* slot(Json v) {
        if (stack_.empty()) {
            root = std::move(v);
            done_ = true;
            return &root;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            f.value->push_back(std::move(v));
            return &f.value->back();
        }
        // Assigning through the key lets a repeated key overwrite its earlier value.
        return &((*f.value)[f.key] = std::move(v));
    }
    bool put(Json v) {
        slot(std::move(v));
        // The member is complete, so its key is forgotten; a fault found before the next key is
        // then blamed on the object and not on this member.
        if (!stack_.empty()) stack_.back().key.clear();
        return true;
    }
    bool open(Json v) {
        // Checked before the value is stored, because fail() counts on the innermost container not
        // holding the offending element yet.
        if (stack_.size() >= kMaxJsonDepth)
            return fail(fmt::format("nested deeper than {0} levels", kMaxJsonDepth));
        stack_.push_back({slot(std::move(v)), {}});
        return true;
    }
    bool close() {
        stack_.pop_back();
        // The container just closed was itself a member's value, so the parent's key is done with
        // too.
        if (!stack_.empty()) stack_.back().key.clear();
        return true;
    }
    bool fail(const std::string& what) {
        // Outer containers hold the element being read as their last; the innermost has not
        // stored it yet.
        std::string path;
        // For {"a":[1,[2,1e39]]} the object gives "/a", the outer array holds 2 elements and gives
        // "/1", and the inner one holds only the 2 and gives "/1": the number is reported at
        // "/a/1/1".
        for (size_t i = 0; i < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            if (f.value->is_array())
                path += "/" + std::to_string(f.value->size() - (i + 1 < stack_.size() ? 1 : 0));
            else if (!f.key.empty())
                path += "/" + f.key;
        }
        error = fmt::format("{0}: {1}", path.empty() ? "/" : path, what);
        return false;
    }
};

// A reader for the data as we write it, several times quicker than the general one. It gives up
// on anything out of the ordinary (a \u escape, a number past the float range, nesting past the
// cap, any fault), and the general reader then reads the text and names what is wrong.
class QuickReader {
  public:
    // Keeps bare pointers into `text`, which must outlive the reader.
    explicit QuickReader(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}

    std::optional<Json> read() {
        // Skips a UTF-8 byte order mark.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        Json root;
        skip();
        if (!value(root, 0)) return std::nullopt;
        skip();
        // Anything but white space after the document refuses the whole text.
        if (p_ != end_) return std::nullopt;
        return root;
    }

  private:
    const char* p_;
    const char* const end_;

    static bool space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    void skip() {
        while (p_ < end_ && space(*p_)) ++p_;
    }
    bool take(char c) {
        skip();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // Does not look at what follows the word: in "truex" the word matches, and the caller then
    // stumbles over the "x".
    bool word(std::string_view w) {
        if (size_t(end_ - p_) < w.size() || std::memcmp(p_, w.data(), w.size()) != 0) return false;
        p_ += w.size();
        return true;
    }

    // Expects white space to be skipped already, with p_ on the value's first character. `out` may
    // be left half filled on failure, which does no harm because read() then drops the whole
    // document.
    bool value(Json& out, size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                out = true;
                return word("true");
            case 'f':
                out = false;
                return word("false");
            case 'n':
                out = nullptr;
                return word("null");
            default:
                return number(out);
        }
    }

    bool object(Json& out, size_t depth) {
        // The outermost container has depth 1, so exactly kMaxJsonDepth levels pass, the same as
        // in Builder::open().
        if (depth > kMaxJsonDepth) return false;
        ++p_;
        out = Json::object();
        skip();
        if (p_ < end_ && *p_ == '}') return ++p_, true;
        std::string key;
        for (;;) {
            skip();
            // A key is required after every comma, so {"a":1,} is refused here.
            if (p_ == end_ || *p_ != '"' || !string(key) || !take(':')) return false;
            skip();
            // A repeated key keeps its last value, as the general reader does.
            if (!value(out[key], depth)) return false;
            skip();
            if (p_ == end_) return false;
            if (*p_ == '}') return ++p_, true;
            if (*p_++ != ',') return false;
        }
    }

    bool array(Json& out, size_t depth) {
        if (depth > kMaxJsonDepth) return false;
        ++p_;
        out = Json::array();
        // Elements are built in place in the array's own storage. The nested call works inside the
        // last element only, so the array does not grow while that reference is in use.
        auto& items = out.get_ref<Json::array_t&>();
        skip();
        if (p_ < end_ && *p_ == ']') return ++p_, true;
        for (;;) {
            skip();
            items.emplace_back();
            // After a trailing comma, as in [1,], this meets the bracket, which number() refuses.
            if (!value(items.back(), depth)) return false;
            skip();
            if (p_ == end_) return false;
            if (*p_ == ']') return ++p_, true;
            if (*p_++ != ',') return false;
        }
    }

    // One UTF-8 sequence in the ranges the general reader accepts; false for anything else.
    bool utf8(std::string& out) {
        const auto b = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const auto in = [](unsigned char c, unsigned lo, unsigned hi) {
            return c >= lo && c <= hi;
        };
        // Each length test comes before the bytes it covers are looked at, so a sequence cut off
        // by the end of the text is refused without reading past it.
        const ptrdiff_t left = end_ - p_;
        const unsigned char c = b(0);
        int n = 0;
        // The second byte's range varies with the first to shut out overlong forms (after E0 and
        // F0), surrogates (after ED) and values past U+10FFFF (after F4). For example, C3 A9 is
        // taken as two bytes, while ED A0 80 leaves n at 0.
        if (in(c, 0xC2, 0xDF))
            n = left >= 2 && in(b(1), 0x80, 0xBF) ? 2 : 0;
        else if (c == 0xE0)
            n = left >= 3 && in(b(1), 0xA0, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF))
            n = left >= 3 && in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xED)
            n = left >= 3 && in(b(1), 0x80, 0x9F) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xF0)
            n = left >= 4 && in(b(1), 0x90, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF)
                    ? 4
                    : 0;
        else if (in(c, 0xF1, 0xF3))
            n = left >= 4 && in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF)
                    ? 4
                    : 0;
        else if (c == 0xF4)
            n = left >= 4 && in(b(1), 0x80, 0x8F) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF)
                    ? 4
                    : 0;
        if (n == 0) return false;
        out.append(p_, size_t(n));
        p_ += n;
        return true;
    }

    // Called with p_ on the opening quote and leaves it after the closing one. `out` is emptied
    // first, so object() can reuse one string for all its keys.
    bool string(std::string& out) {
        ++p_;  // the opening quote
        out.clear();
        for (;;) {
            // Plain ASCII is copied a run at a time; a run ends at a quote, a backslash, a control
            // character or a byte of 0x80 and above.
            const char* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' &&
                   static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, size_t(p_ - run));
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') return ++p_, true;
            // JSON allows no raw control characters inside a string.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!utf8(out)) return false;
                continue;
            }
            // A backslash as the very last character has nothing to escape.
            if (end_ - p_ < 2) return false;
            const char e = p_[1];
            p_ += 2;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;  // \u and the rest: the general reader's
            }
        }
    }

    // Walks over the token by JSON's grammar first and converts it afterwards, so spellings that
    // only the conversion routines would accept do not get through.
    bool number(Json& out) {
        const char* start = p_;
        const auto digits = [&] {
            const char* from = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ > from;
        };
        const bool negative = p_ < end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        // Nothing but a fraction or an exponent may follow a leading zero: for 012 the token ends
        // after the 0, and the caller then refuses the 1.
        if (*p_ == '0')
            ++p_;
        else if (!digits())
            return false;
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return false;
            integral = false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
            integral = false;
        }
        if (integral) {
            // The sign picks the stored type: -5 becomes a signed integer and 5 an unsigned one.
            // 18446744073709551615 still fits 64 bits; one more does not and falls through to the
            // floating conversion.
            if (negative) {
                int64_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_)
                    return out = v, true;
            } else {
                uint64_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_)
                    return out = v, true;
            }
            // Past 64 bits: a floating number, as the general reader makes it.
        }
        double v = 0;
#if defined(__cpp_lib_to_chars)
        auto r = std::from_chars(start, p_, v);
        // A value such as 1e39 is refused here so that Builder::number_float() can report it with
        // its path.
        if (r.ec != std::errc() || r.ptr != p_ || !(std::fabs(v) <= FLT_MAX)) return false;
#else
        // The browser build's standard library reads no floating numbers with from_chars; its
        // strtod has only the C locale.
        const std::string text(start, p_);
        char* stop = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old value has
        // to be wiped first.
        errno = 0;
        v = std::strtod(text.c_str(), &stop);
        if (errno == ERANGE || stop != text.c_str() + text.size() || !(std::fabs(v) <= FLT_MAX))
            return false;
#endif
        out = v;
        return true;
    }
};

// False means the text was refused; the reason is in b.error, which may be empty.
bool read(std::string_view text, Builder& b) {
    try {
        return Json::sax_parse(text.begin(), text.end(), &b);
    } catch (const Json::exception& e) {
        // Not expected from the reader, but a JSON error of any kind is the file's fault.
        b.error = fmt::format("/: not valid JSON: {0}", e.what());
        return false;
    }
}

}  // namespace

// `source` serves only to label the logged error. Faulty text is read twice, once by each reader,
// but logged once.
std::optional<Json> parseJson(std::string_view text, std::string_view source) {
    if (auto quick = QuickReader(text).read()) return quick;
    Builder b;
    if (!read(text, b)) {
        log::error(fmt::format("{0}: {1}", source, b.error.empty() ? "not valid JSON" : b.error));
        return std::nullopt;
    }
    return std::move(b.root);
}

// Signed and unsigned numbers are both "integer", while a number written with a fraction or
// exponent is "number": 1 and 1.0 differ. The returned text is a literal and need not be freed.
const char* jsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        case Json::value_t::number_float:
            return "number";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "object";
        default:
            return "something else";
    }
}

}  // namespace eng
