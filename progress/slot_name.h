#pragma once
// Save-slot names are used as one folder name under "Archive"; these checks decide whether a
// name may touch the file system at all.
#include <string>
#include <string_view>

namespace progress {

inline constexpr size_t kMaxSlotNameUnits = 10;  // UTF-16 units, as the create screen counts

// Leading and trailing white space removed (ASCII and the ideographic space).
std::string trimName(std::string_view s);

// One plain folder name: valid UTF-8, no separators, no control characters, not "." or "..",
// not starting with "." nor ending with a space or ".", no drive prefix, short enough for a
// file name. Says nothing about length in characters or whether the slot exists.
bool isSafeSlotName(std::string_view name);

}  // namespace progress
