#pragma once
// MainScreen: the title screen. An animated title, a play button, a sound switch and a voice switch,
// the heroine (who fidgets on her own and reacts when tapped) and the privacy link. It starts the
// background music and leads to the opening run.
//
// Timeline of a showing: the scene zooms out from 1.6 × (0.8 s … 1.3 s); at 1.0 s the music starts,
// the host is told the title is shown and the title enters; Play becomes live when its entrance ends
// (3.4 s); the back key counts from 2.0 s. A node whose tag is kBusyTag ignores taps: the title while
// it bounces, Play until its entrance ends, the switches while they bounce, the heroine while she
// walks in or plays a tap animation.
#include "game/common/GameLayer.h"
#include "game/effects/ParticleSetup.h"

#include "engine/audio/Audio.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <functional>

namespace game {

class MainScreen final : public GameLayer {
  public:
    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<MainScreen>(); }

    bool init() override;

    // Once, 1.0 s after init: tells the host that the title is shown again after the board, then
    // shows the host's more-apps button.
    void Start_Vocal();
    // Once, 1.0 s after init: the looping background music, silent when `music` is off.
    void Entry_Sound();
    // Once, 1.0 s after init: the entrance of the title, the buttons and the heroine.
    void titleEffect();
    // Every 3.0 s once the entrance has begun: the title's pulse, unless the title is busy.
    void titleIdleEffect();
    // Every 1.0 s: a random fidget of the heroine when she is at rest.
    void char_Random_Anim();

    // The elements, for those who look at the scene from outside.
    eng::Node* contentLayer() const { return contentLayer_.get(); }
    eng::Sprite* titlePart(int part) const; // 1 … 4
    eng::Sprite* playButton() const { return playButton_.get(); }
    eng::Sprite* soundSwitch() const { return soundSwitch_.get(); }
    eng::Sprite* voiceSwitch() const { return voiceSwitch_.get(); }
    eng::SkeletonNode* heroine() const { return heroine_.get(); }
    eng::Label* privacyLink() const { return privacyLink_.get(); }

    // The autoplay taps Play (taps during its entrance are ignored; the next look tries again).
    void autoplayMove(Hands& hands) override;

  protected:
    bool onTouchesBegan(const eng::Touch& touch) override;
    void onTouchesEnded(const eng::Touch& touch) override;
    void onKeyReleased(eng::KeyCode key) override;

  private:
    bool startParentsPress(); // guided play
    std::function<void()> heldPress_;
    void createParticleLayer();
    void createBackground();
    void createTree();
    void createWindmill();
    void createTitle();
    void createPlayButton();
    void createHeroine();
    void createSwitches();
    void createPrivacyLink();
    void scheduleTimeline();
    void zoomOut();

    void tapPlay();
    void openOpeningRun();
    void tapTitle();
    void tapSoundSwitch();
    void tapVoiceSwitch();
    void tapHeroine();
    void bounceSwitch(eng::Sprite* button);
    struct SwitchPictures {
        const char* off;
        const char* on;
    };
    // A sound switch's tap: its flag (music, effects) flips, and with it its picture and the volume
    // it sets (0 or 1).
    void flipSwitch(eng::Sprite* button, int& flag, SwitchPictures pictures,
                    void (eng::Audio::*setVolume)(float));

    // Whether the last touch lies inside the node's bounding box (in its parent's space).
    bool isTouched(const eng::Node* node) const;

    eng::Ptr<ParticleSetup> particleLayer_;
    eng::Ptr<eng::Layer> contentLayer_;
    eng::Ptr<eng::Sprite> titleParts_[4];
    eng::Ptr<eng::Sprite> playButton_;
    eng::Ptr<eng::SkeletonNode> heroine_;
    eng::Ptr<eng::Sprite> soundSwitch_;
    eng::Ptr<eng::Sprite> voiceSwitch_;
    eng::Ptr<eng::Label> privacyLink_;
};

} // namespace game
