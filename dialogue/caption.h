#pragma once
// The battle's big words: ready, set, plant at the start and the wave warnings. Captions wait in
// a queue and are shown one after the other, each growing a little while on screen, each with
// the sound effect of the same name.
#include <deque>
#include <string>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/render.h"

struct CaptionNode {
    std::string caption;  // picture "Sprites/UI/Caption/" + key, and the sound effect's name
    float showTime = 0;   // seconds on screen
};

class Caption : public eng::Component {
  public:
    static inline eng::Ref<Caption> instance;

    // The banner: hidden for the first 0.5 s; carries the picture and, as children, the lettering.
    eng::Ref<eng::GameObject> banner;
    eng::Ref<eng::GameObject> lettering;        // TextRenderer with the caption's words
    eng::Ref<eng::GameObject> letteringShadow;  // TextRenderer drawn under it, offset
    eng::Vec2 minScale{180, 180};
    eng::Vec2 maxScale{190, 190};

    std::deque<CaptionNode> captionQueue;
    eng::SpriteRenderer* spriteRenderer = nullptr;
    float scaleTimer = 0;
    bool isShowing = false;
    CaptionNode nowNode;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void showGameStart();
    void showWave();
    void showFinalWave();
    void activate();

    // The words shown for a caption key ("" for an unknown key).
    static std::string wordsOf(const std::string& key);

    static void resetStatics() { instance.reset(); }

    template <class B>
    static void describe(B& b) {
        b.field("banner", &Caption::banner)
            .field("lettering", &Caption::lettering)
            .field("letteringShadow", &Caption::letteringShadow)
            .field("minScale", &Caption::minScale)
            .field("maxScale", &Caption::maxScale)
            .op("showGameStart", &Caption::showGameStart)
            .op("showWave", &Caption::showWave)
            .op("showFinalWave", &Caption::showFinalWave)
            .op("activate", &Caption::activate);
    }

  private:
    void startCaption();
    void advance(float dt);
    void setShown(bool on);
};
