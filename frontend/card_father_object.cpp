/*
 * Fills the almanac page with the cards of one environment group and marks that group's tab. start
 * reads the plant or walker choice from 关卡返回代码, and ChangeGroup then does the work: it maps the
 * group number to an environment and titles, removes the old cards, spawns one card per catalogue
 * entry and hands each its id and display spot. nowGroup is the state shared with markActiveTab,
 * so it has to be set before the tabs are marked.
 */
#include "frontend/card_father_object.h"

#include "frontend/almanac_buttons.h"
#include "frontend/level_catalogue.h"
#include "lawn/collider2d_button.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/set_achievement.h"
#include "zombies/zombie_struct.h"

// The position in the table is the group number, so reordering rows changes which group a tab
// opens. For example 3 gives Steel, while 8 or -1 gives the Day row.
const CardFatherObject::Group& CardFatherObject::groupFor(int group) {
    static const Group kGroups[] = {
        {EnvironmentType::Day, "植物卡组——基础", "僵尸卡组——基础"},
        {EnvironmentType::Forest, "植物卡组——森林", "僵尸卡组——森林"},
        {EnvironmentType::SnowIce, "植物卡组——雪地", "僵尸卡组——雪地"},
        {EnvironmentType::Steel, "植物卡组——钢铁", "僵尸卡组——钢铁"},
        {EnvironmentType::Other, "植物卡组——其它", "僵尸卡组——其它"},
        {EnvironmentType::Special, "植物卡组——稀有", "此卡组将在后续版本出现"},
        {EnvironmentType::Phonograph, "植物卡组——留声机", "此卡组将在后续版本出现"},
        {EnvironmentType::Collaboration, "植物卡组——联动", "僵尸卡组——联动"},
    };
    return group >= 1 && group <= 7 ? kGroups[group] : kGroups[0];
}

void CardFatherObject::setTitle(const std::string& title) {
    if (!GroupText) return;
    if (auto* l = GroupText->getComponent<eng::Label>()) l->text = title;
    if (auto* t = GroupText->getComponent<eng::TextRenderer>()) t->text = title;
}

void CardFatherObject::start() {
    isZombie = 关卡返回代码::图鉴模式 == ::图鉴模式::僵尸图鉴;
    // Set here as well as in ChangeGroup, so that the page has a title even when no card template
    // is configured.
    setTitle(isZombie ? "僵尸卡组——基础" : "植物卡组——基础");
    nowGroup = 0;
    // Opens on the basic group's cards rather than an empty page.
    if (!(isZombie ? ZombieInroduceCard : PlantInroduceCard).empty()) ChangeGroup(0);
}

std::vector<int> CardFatherObject::entriesOf(EnvironmentType env) const {
    std::vector<int> ids;
    if (isZombie) {
        for (const auto& z : ZombieStructManager::GetZombieStructByEnvironment(env))
            ids.push_back(z.id);
    } else {
        for (const auto& p : PlantStructManager::GetPlantStructByEnvironment(env))
            ids.push_back(p.id);
    }
    return ids;
}

void CardFatherObject::ChangeGroup(int Group) {
    nowGroup = Group;
    const auto& g = groupFor(Group);
    if (!isZombie) SetAchievement::SetAchievementCompleted(kAchievement);
    if (CardGroup)
        for (size_t i = 0; i < CardGroup->childCount(); ++i) world().destroy(CardGroup->child(i));

    const std::string& key = isZombie ? ZombieInroduceCard : PlantInroduceCard;
    const std::vector<int> ids = entriesOf(g.env);
    for (size_t k = 0; k < ids.size() && !key.empty(); ++k) {
        auto* card = world().spawn(key, CardGroup.get());
        if (!card) break;  // the template is missing: logged by the spawn
        // The template's own position is the first cell and the others are offset from it. Entry k
        // = 8 lands in column 2, row 1, which moves it by 1.3 across and 0.9 down.
        const eng::Vec2 from = card->localPosition();
        const int col = static_cast<int>(k) % kColumns;
        const int row = static_cast<int>(k) / kColumns;
        card->setLocalPosition(from + eng::Vec2{kColumnStep * col, kRowStep * row});
        if (auto* entry = card->getComponent<AlmanacCard>())
            entry->setEntry(ids[k], CreateShowPlantPositon.get());
    }
    setTitle(isZombie ? g.zombieTitle : g.plantTitle);
    markActiveTab();
}

void CardFatherObject::markActiveTab() {
    if (activeTabSprite.empty()) return;
    for (const auto& tab : GroupButtons) {
        auto* group = tab ? tab->getComponent<GroupBotton>() : nullptr;
        auto* button = tab ? tab->getComponent<Collider2DButton>() : nullptr;
        if (!group || !button) continue;
        // The button's resting picture is what it shows again when the pointer leaves, so the
        // shown group's tab stays marked through hovers.
        auto* look = tab->getComponent<eng::SpriteRenderer>();
        if (!look) continue;
        // A tab belongs to the shown group when its groupCount equals nowGroup, so both must use
        // the numbering of groupFor.
        const bool active = group->groupCount == nowGroup;
        if (active && button->normalSprite != activeTabSprite) {
            // Saved only while the tab is not yet marked; choosing the same group again would
            // otherwise store the active picture as the tab's own.
            ownTabLooks_[tab.get()] = button->normalSprite;
            button->normalSprite = activeTabSprite;
        } else if (!active && button->normalSprite == activeTabSprite) {
            button->normalSprite = ownTabLooks_[tab.get()];
        }
        // A tab under the pointer keeps its present picture for now, and takes the new resting one
        // when the pointer leaves.
        if (!button->isPointerOver) look->sprite = button->normalSprite;
    }
}

LAWN_COMPONENT(CardFatherObject)
