#pragma once
// The version page of the update check: somewhere in it "π", any text, "$", the version, "$",
// the announcement, and optionally "$" or "π" and more. Versions are numbers joined by ".".
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace progress {

struct VersionPage {
    std::string version;
    std::string announcement;
};

// Nothing when the page lacks the π piece or its three "$" pieces.
std::optional<VersionPage> parseVersionPage(std::string_view text);

// A version part that is not a 32-bit decimal integer; what() is shown to the player.
class VersionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// 1 when a is newer, -1 when b is newer, 0 when equal; missing parts count as 0, so "1.2"
// equals "1.2.0". Throws VersionError for any part that is not a number or does not fit 32 bits,
// even one after the part that decides.
int CompareVersions(std::string_view a, std::string_view b);

namespace update_text {
inline constexpr const char* kNoNetwork = "无网络连接，请检查网络设置。";
inline constexpr const char* kTimedOut = "连接超时，请重试。";
inline constexpr const char* kBadFormat = "服务器返回的数据格式不正确。";
inline constexpr const char* kNewer = "发现新版本: ";
inline constexpr const char* kLatest = "当前已是最新版本: ";
inline constexpr const char* kAnnouncement = "\n公告: ";
inline constexpr const char* kOurNewer = "您的版本比服务器版本更新。";
inline constexpr const char* kParseFailed = "解析版本信息失败: ";
}  // namespace update_text

// The text the update panel shows for a downloaded page (empty when the request failed).
std::string evaluateVersionPage(std::string_view content, std::string_view ourVersion,
                                bool networkReachable);

}  // namespace progress
