/*
 * Shows the one end screen a battle gets. gameOver and win both go through showEnding, whose flag
 * lets only the first request pass, and then hand the spawned screen the object that plays the
 * music. A win also dresses the trophy with the plant just earned. winNow goes the other way
 * round, through GameManagement, which calls back into win.
 */
#include "battle/end_menu.h"

#include "battle/game_management.h"
#include "battle/trophies_win.h"
#include "battle/zombie_win.h"
#include "plants/plant_struct.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/managed_audio_source.h"

void stopBattleMusic(eng::GameObject* audio) {
    if (!audio) return;
    if (auto* source = audio->getComponent<ManagedAudioSource>()) source->Stop();
}

eng::GameObject* EndMenu::showEnding(const std::string& key) {
    if (已经产生结局提示) return nullptr;
    auto* screen = world().spawn(key, eng::Vec2{0, 0}, 0);
    // Set before the null check, so a missing template also uses up the battle's ending and later
    // requests return null.
    已经产生结局提示 = true;
    if (!screen) {
        eng::log::warn("Missing end screen: " + key);
        return nullptr;
    }
    ending_ = screen;
    return screen;
}

void EndMenu::gameOver() {
    auto* screen = showEnding(zombieWin);
    if (!screen) return;
    if (auto* z = screen->getComponent<ZombieWin>()) z->backgroundAudio = backgroundAudio;
}

void EndMenu::win(bool 初次通关, int level) {
    auto* trophy = showEnding(Trophies);
    if (!trophy) return;
    if (auto* t = trophy->getComponent<TrophiesWin>()) t->backgroundAudio = backgroundAudio;

    std::string plantSprite, plantTitle;
    if (初次通关) {
        const PlantStruct unlocked = PlantStructManager::GetPlantStructByGetLevel(level);
        const std::string key = "Sprites/Plants/" + unlocked.plantName;
        if (!unlocked.plantName.empty() && eng::resources::exists(key, ".svg")) {
            eng::log::info("存在");
            plantSprite = key;
            plantTitle = unlocked.ChineseName;
        }
    }
    // An empty plantSprite stands for no card: a replayed level, or a plant without a name or
    // picture, gets entry 0 and a hidden card.
    const size_t entry = plantSprite.empty() ? 0 : 1;
    auto* look = trophy->getComponent<eng::SpriteRenderer>();
    if (look && entry < 背景.size()) look->sprite = 背景[entry];
    if (auto* card = trophy->findDescendant("Card")) {
        card->setActive(!plantSprite.empty());
        if (auto* picture = card->getComponent<eng::SpriteRenderer>())
            picture->sprite = plantSprite;
        // The name slot under the picture says which plant was won.
        if (auto* name = card->findDescendant("Name"))
            if (auto* text = name->getComponent<eng::TextRenderer>()) text->text = plantTitle;
    }
}

// Going through GameManagement also stops the battle and records the level as completed, which
// calling win here directly would skip.
void EndMenu::winNow() {
    if (auto* gm = GameManagement::instance.get()) gm->win();
}

LAWN_COMPONENT(EndMenu)
