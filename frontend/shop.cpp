/*
 * Turns pointer events on the shop's objects into dialogue, purchases and page turns. A click on
 * goods goes to CommodityManager, which passes the text on to DialogManager and keeps the item as
 * the selection; chat clicks reach DialogManager directly. Both managers end their temporary state
 * through a delayed call to their own Restart, which is cancelled and set anew each time.
 * ShopAgent runs apart from this on its own random timer.
 */
#include "frontend/shop.h"

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "sun/money.h"

namespace {
// Writes to whichever of the two text components the object has, so scene objects may carry
// either.
void setTextOn(eng::GameObject* o, const std::string& s) {
    if (!o) return;
    if (auto* t = o->getComponent<eng::TextRenderer>()) t->text = s;
    if (auto* l = o->getComponent<eng::Label>()) l->text = s;
}

// Things to click grow a little under the pointer.
void lift(eng::GameObject& o, bool on) {
    const float k = on ? 1.08f : 1.0f;
    o.setLocalScale({k, k});
}

template <class T>
T* componentOf(const eng::Ref<eng::GameObject>& r) {
    auto* o = r.get();
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

void Commodity::start() { setTextOn(CostText.get(), std::to_string(Cost)); }

void Commodity::onPointerEnter() { lift(gameObject(), true); }
void Commodity::onPointerExit() { lift(gameObject(), false); }

void Commodity::onPointerDown() {
    AudioManager::PlaySoundEffect(Sfx::ButtonClick);
    if (auto* m = componentOf<CommodityManager>(commodityManager))
        m->AddStringToDialogManager(myString, this);
}

void CommodityManager::start() {
    nowCommodity.reset();
    nowPage = 0;
    showPage();
}

void CommodityManager::say(const std::string& s) {
    if (auto* d = componentOf<DialogManager>(dialogManager)) d->AddString(s);
}

void CommodityManager::AddStringToDialogManager(const std::string& myString, Commodity* commodity) {
    say(myString);
    eng::log::info("描述商品");
    // A click on the selected item buys it, a click on another moves the selection. The selection
    // survives a purchase and the timer below restarts, so a third click within 2 s buys again.
    // The null check keeps a null commodity from matching an empty selection.
    if (nowCommodity.get() == commodity && commodity)
        Buy();
    else
        nowCommodity = eng::Ref<Commodity>(commodity);
    ClearCommdity();
}

void CommodityManager::Buy() {
    auto* item = nowCommodity.get();
    if (!item) return;
    auto* money = componentOf<MoneyManager>(moneyManager);
    // A missing MoneyManager gets the same answer as too few coins. The price may use up the
    // balance: 50 coins pay for a Cost of 50.
    if (!money || money->Money < item->Cost) {
        say(kNoMoney);
        return;
    }
    say(kDeal);
    money->SubMoney(item->Cost);
    AudioManager::PlaySoundEffect(Sfx::SunCollect);
}

void CommodityManager::ClearCommdity() {
    // Without the cancel, the timer of an earlier click could drop the selection less than 2 s
    // after the latest one.
    cancelInvoke("Restart");
    invoke("Restart", kSelectionSeconds);
}

void CommodityManager::Restart() { nowCommodity.reset(); }

void CommodityManager::ChangePage(bool Type) {
    if (auto* a = componentOf<eng::Animator>(卡车动画)) a->play("CarDoor");
    const int n = static_cast<int>(Pages.size());
    if (n == 0) return;
    // Wraps at both ends. With 3 pages, going back from page 0 gives -1 % 3 = -1, then (-1 + 3) %
    // 3 = 2; adding n is needed because % keeps the sign. The return above prevents a division by
    // zero.
    nowPage = ((nowPage + (Type ? 1 : -1)) % n + n) % n;
    showPage();
}

void CommodityManager::showPage() {
    for (size_t i = 0; i < Pages.size(); ++i)
        if (auto* p = Pages[i].get()) p->setActive(static_cast<int>(i) == nowPage);
}

void CarButton::onPointerEnter() { lift(gameObject(), true); }
void CarButton::onPointerExit() { lift(gameObject(), false); }

void CarButton::onPointerDown() {
    AudioManager::PlaySoundEffect(Sfx::ButtonClick);
    if (auto* m = componentOf<CommodityManager>(commodityManager)) m->ChangePage(Type);
}

void DialogManager::start() {
    if (auto* b = DialogSpeech.get()) b->setActive(true);
    setText(greeting);
}

void DialogManager::AddString(const std::string& s) {
    eng::log::info("对话");
    if (auto* b = DialogSpeech.get()) b->setActive(true);
    setText(s);
    CloseSpeech();
}

void DialogManager::CloseSpeech() {
    // Each new line gets its full 5 s: one at 0 s followed by one at 4 s keeps the bubble up until
    // 9 s.
    cancelInvoke("Restart");
    invoke("Restart", kShowSeconds);
}

void DialogManager::Restart() {
    if (auto* b = DialogSpeech.get()) b->setActive(false);
    setText("");
}

void DialogManager::setText(const std::string& s) { setTextOn(DialongText.get(), s); }

std::string DialogManager::shownText() const {
    if (auto* t = componentOf<eng::TextRenderer>(DialongText)) return t->text;
    if (auto* l = componentOf<eng::Label>(DialongText)) return l->text;
    return {};
}

bool DialogManager::bubbleShown() const {
    auto* b = DialogSpeech.get();
    return b && b->activeInHierarchy();
}

const std::vector<std::string>& DialogButton::Lines() {
    // The last line stands here three times, so with 15 entries it is drawn one time in five.
    static const std::vector<std::string> lines = {
        "你嫌贵？不要乱说好吗，这么多年来都是这个价格",
        "做游戏可简单了：写一行代码，改十个bug，\n再写一行，再改十个",
        "做游戏最怕的不是动画难画或者是代码难写，\n最怕的是凉啊",
        "多多支持萤川，我什么都会做的（卑微）",
        "有些东西是免费的，因为我已经帮你付过钱了",
        "邻居今天不来了，他说僵尸在他梦里开派对，\n醒来就疯疯癫癫地去数豌豆了",
        "我的真实身份？白天卖货，晚上……\n还是卖货。别问了，再问加价",
        "这是待会要用到的神秘妙妙工具",
        "就凭你也想把我们的游戏玩闪退？",
        "打不过关卡？菜就多练，牢弟",
        "我们的项目会开源，助力热爱游戏的人们",
        "小店还在装修，暂不支持购买商品哦",
        "欢迎游玩萤川",
        "欢迎游玩萤川",
        "欢迎游玩萤川",
    };
    return lines;
}

void DialogButton::onPointerDown() {
    const auto& lines = Lines();
    myString = lines[static_cast<size_t>(eng::rng().range(0, static_cast<int>(lines.size())))];
    eng::log::info("聊天");
    if (auto* d = componentOf<DialogManager>(dialogManager)) d->AddString(myString);
}

void ShopAgent::start() { SetRandomDelay(); }

void ShopAgent::update() {
    if (world().clock().time() < nextActivationTime) return;
    if (auto* a = componentOf<eng::Animator>(animator)) a->setBool("Skill", true);
    SetRandomDelay();
}

void ShopAgent::SkillToFalse() {
    if (auto* a = componentOf<eng::Animator>(animator)) a->setBool("Skill", false);
}

// Plans the next activation 10 to 30 s ahead: at 50 s a draw of 12 gives 62. start() needs this
// call, since nextActivationTime begins at 0 and the first update would otherwise set Skill at
// once.
void ShopAgent::SetRandomDelay() {
    randomDelay = eng::rng().range(10.0f, 30.0f);
    nextActivationTime = static_cast<float>(world().clock().time()) + randomDelay;
}

LAWN_COMPONENT(Commodity)
LAWN_COMPONENT(CommodityManager)
LAWN_COMPONENT(CarButton)
LAWN_COMPONENT(DialogManager)
LAWN_COMPONENT(DialogButton)
LAWN_COMPONENT(ShopAgent)
