#include "platform/json.h"

#include <cfloat>
#include <cmath>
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
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return fail(std::string("not valid JSON: ") + e.what());
    }

  private:
    struct Frame {
        Json* value;
        std::string key;  // the member being read, in an object
    };
    std::vector<Frame> stack_;
    bool done_ = false;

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
        return &((*f.value)[f.key] = std::move(v));
    }
    bool put(Json v) {
        slot(std::move(v));
        if (!stack_.empty()) stack_.back().key.clear();
        return true;
    }
    bool open(Json v) {
        if (stack_.size() >= kMaxJsonDepth)
            return fail(fmt::format("nested deeper than {0} levels", kMaxJsonDepth));
        stack_.push_back({slot(std::move(v)), {}});
        return true;
    }
    bool close() {
        stack_.pop_back();
        if (!stack_.empty()) stack_.back().key.clear();
        return true;
    }
    bool fail(const std::string& what) {
        // Outer containers hold the element being read as their last; the innermost has not
        // stored it yet.
        std::string path;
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

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
// Ends a token by itself, so no space is needed beside it.
bool delimits(char c) {
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"';
}

// The text without the whitespace between tokens: our data is indented, and the reader pays for
// every character. A space stays where two words or numbers would otherwise run together, so
// text that is not valid stays not valid.
std::string compacted(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (*p == '"') {
            // To the closing quote: the first one after an even run of backslashes.
            const char* q = p + 1;
            for (;;) {
                q = static_cast<const char*>(std::memchr(q, '"', size_t(end - q)));
                if (!q) {
                    q = end;
                    break;
                }
                const char* b = q;
                while (b > p + 1 && b[-1] == '\\') --b;
                ++q;
                if ((q - 1 - b) % 2 == 0) break;
            }
            out.append(p, size_t(q - p));
            p = q;
        } else if (isSpace(*p)) {
            while (p < end && isSpace(*p)) ++p;
            if (!out.empty() && p < end && !delimits(out.back()) && !delimits(*p)) out += ' ';
        } else {
            const char* q = p;
            while (q < end && *q != '"' && !isSpace(*q)) ++q;
            out.append(p, size_t(q - p));
            p = q;
        }
    }
    return out;
}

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

std::optional<Json> parseJson(std::string_view text, std::string_view source) {
    Builder b;
    bool ok = read(compacted(text), b);
    if (!ok) {
        // Read as written, so the message tells the line and column in the file.
        b = Builder();
        ok = read(text, b);
    }
    if (!ok) {
        log::error(fmt::format("{0}: {1}", source, b.error.empty() ? "not valid JSON" : b.error));
        return std::nullopt;
    }
    return std::move(b.root);
}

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
