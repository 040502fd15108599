// The update check's version page: cutting it, comparing its version with ours, and the text the
// panel shows, which must be one of the panel's own results and valid UTF-8.
#include <string>

#include "fuzz/entries/checks.h"
#include "platform/ui.h"
#include "progress/update_page.h"

namespace fuzz {
namespace {
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

// Takes the page two ways, through evaluateVersionPage() and through the parser and comparison
// called directly, and checks that the shown text agrees with the direct result.
Outcome updatePage(std::string_view input) {
    namespace t = progress::update_text;
    Outcome out;
    std::string shown;
    // An exception leaving the evaluation is itself a problem, so it becomes a message here
    // instead of ending the run.
    try {
        shown = progress::evaluateVersionPage(input, "1.2.9", true);
    } catch (const std::exception& e) {
        out.problem = std::string("evaluating the page threw: ") + e.what();
        return out;
    }
    // Valid text is what sanitize() leaves unchanged.
    if (eng::utf8::sanitize(shown) != shown) out.problem = "the shown text is not valid UTF-8";
    // Three results must match whole; the other three are only prefixes, with more text allowed
    // after them.
    const bool known = shown == t::kTimedOut || shown == t::kBadFormat || shown == t::kOurNewer ||
                       startsWith(shown, t::kNewer) || startsWith(shown, t::kLatest) ||
                       startsWith(shown, t::kParseFailed);
    if (!known) out.problem = "not one of the panel's results: " + shown;
    // Works in both directions: an empty page must give the timed-out text, and no other page may
    // give it.
    if (input.empty() != (shown == t::kTimedOut)) out.problem = "an empty page is a failed request";

    const std::string text = eng::utf8::sanitize(input);
    auto page = progress::parseVersionPage(text);
    if (!page) {
        // The empty page was already judged above, so it is left out here.
        if (!input.empty() && shown != t::kBadFormat) out.problem = "a page without its pieces";
        return out;
    }
    out.accepted = true;
    if (page->version.find('$') != std::string::npos ||
        page->announcement.find('$') != std::string::npos)
        out.problem = "a piece still holds a $";
    try {
        const int c = progress::CompareVersions(page->version, "1.2.9");
        // Swapping the arguments must negate the result exactly: 1 against -1, or 0 against 0.
        if (progress::CompareVersions("1.2.9", page->version) != -c)
            out.problem = "comparing both ways disagrees";
        if (progress::CompareVersions(page->version, page->version) != 0)
            out.problem = "a version differs from itself";
        if (c > 0 && shown != t::kNewer + page->version) out.problem = "a newer version not told";
    } catch (const progress::VersionError&) {
        // A version that cannot be compared is an allowed outcome, provided the panel's text says
        // so.
        if (!startsWith(shown, t::kParseFailed)) out.problem = "a bad version not told as such";
    }
    return out;
}

}  // namespace fuzz
