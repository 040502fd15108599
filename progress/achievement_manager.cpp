/*
 * Keeps one static list of achievements in step with its file. Access through achievements() or
 * find() loads it on first use; loading ends in a save, except when a damaged file cannot be moved
 * aside. Callers change entries in place and then call SaveAchievements(), which writes the whole
 * list and runs the afterSave hook.
 */
#include "progress/achievement_manager.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace {
// Gives the full path for log messages, or the relative one if it cannot be resolved.
std::string absolute(const std::string& relative) {
    auto p = eng::files::resolve(relative);
    return p ? p->string() : relative;
}
}  // namespace

void AchievementManager::resetStatics() {
    loaded_ = protectFile_ = false;
    achievements_.clear();
    afterSave = nullptr;
}

void AchievementManager::ensureLoaded() {
    if (!loaded_) LoadAchievements();
}

std::vector<AchievementManager::Achievement>& AchievementManager::achievements() {
    ensureLoaded();
    return achievements_;
}

// The pointer goes into the shared vector, so do not keep it across a reload or an added entry.
AchievementManager::Achievement* AchievementManager::find(const std::string& name) {
    for (auto& a : achievements())
        if (a.name == name) return &a;
    return nullptr;
}

void AchievementManager::LoadAchievements() {
    // Set before any save, because the afterSave hook may ask for achievements() and would
    // otherwise start loading again.
    loaded_ = true;
    protectFile_ = false;
    const std::string path = absolute(filePath);
    if (!eng::files::exists(filePath)) {
        achievements_ = progress::defaultAchievements();
        SaveAchievements();
        return;
    }
    std::string why = "cannot be read";
    auto text = eng::files::readText(filePath, &why);
    auto parsed = text ? progress::parseAchievements(*text, &why) : std::nullopt;
    if (parsed) {
        achievements_ = std::move(*parsed);
        CheckAndAddMissingAchievements();
        return;
    }
    achievements_ = progress::defaultAchievements();
    // The defaults may be written only once the damaged file has been moved aside; otherwise
    // protectFile_ blocks writing.
    if (auto aside = eng::files::keepAside(filePath)) {
        eng::log::warn(
            fmt::format("Achievements file {0} is damaged ({1}); kept as {2}", path, why, *aside));
        SaveAchievements();
        return;
    }
    protectFile_ = true;
    eng::log::error(fmt::format(
        "Achievements file {0} is damaged ({1}) and cannot be moved aside; achievements of this "
        "run are not saved",
        path, why));
}

void AchievementManager::CheckAndAddMissingAchievements() {
    progress::addMissingAchievements(achievements_);
    SaveAchievements();
}

void AchievementManager::SaveAchievements() {
    // With no safe folder nothing is saved this run (the files layer said so once).
    if (!protectFile_ && !eng::files::dataDir().empty())
        eng::files::writeText(filePath, progress::writeAchievements(achievements_));
    // The hook runs even when nothing was written, so the screen still follows the list in memory.
    if (afterSave) afterSave();
}

LAWN_STATICS(AchievementManager)
