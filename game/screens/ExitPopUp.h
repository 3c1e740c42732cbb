#pragma once
// ExitPopUp: the pause popup of the mini-games, the only way from a mini-game back to the board.
//
// A mini-game opens it from its level button, after the button's bounce:
//
//     ExitPopUp::openOn(this);   // creates it, adds it to `this` at z 20000 and calls PauseMethod()
//
// which is the same as
//
//     eng::Ptr<ExitPopUp> popup = GameLayer::createLayer<ExitPopUp>();
//     addChild(popup, ExitPopUp::kZOrder);
//     popup->PauseMethod();
//
// While it is open the whole scene behind it is frozen (timers, actions, skeletons, touches) and the
// sound effects are paused; only the popup itself runs. It dims the scene and asks
// "Are You Sure You Want To Exit?":
// - "Yes" lets the frozen scene go, and 0.1 s later replaces it by a new board scene (fade 0.1 s),
//   which goes on with the game from the shared game state;
// - "No" brings back every timer, animation, touch and sound of the scene where it stopped, and
//   removes the popup.
// With guided play on, the popup also says its question. A tap on either button is taken once: the popup's
// touch listener is off until the button's call-back 0.4 s later. The back key does nothing while the popup
// is open.
#include "game/common/GameLayer.h"

#include "engine/core/Node.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace game {

class ExitPopUp : public GameLayer {
  public:
    static constexpr int kZOrder = 20000;

    // Creates the popup, adds it to `owner` (a mini-game's layer) at kZOrder and pauses the scene
    // behind it. Returns the popup (owned by `owner`), or null when it could not be made.
    static ExitPopUp* openOn(eng::Node* owner);

    bool init() override;

    // Called by the opener right after adding the popup: freezes the scene (the parent's parent, if
    // any) and the parent, lets the popup alone run, and pauses all sound effects.
    void PauseMethod();
    // Lets the scene (or, without one, the parent) and the parent run again where they stopped.
    void ResumeMethod();

    // The parts, for the scenes' tests.
    eng::Sprite* dimmer() const { return dimmer_.get(); }
    eng::Node* boxLayer() const { return boxLayer_.get(); }
    eng::Sprite* card() const { return box_.get(); }
    eng::Sprite* yesButton() const { return yesButton_.get(); }
    eng::Sprite* noButton() const { return noButton_.get(); }
    eng::Label* question() const { return question_.get(); }

  protected:
    bool onTouchesBegan(const eng::Touch& touch) override;
    void onTouchesEnded(const eng::Touch& touch) override;

  private:
    void createDimmer();
    void createBox();
    eng::Ptr<eng::Sprite> createButton(const std::string& caption, const char* picture, eng::Vec2 position);
    void createQuestion();
    bool tapButton(eng::Sprite* button, eng::Vec2 touchInBox, void (ExitPopUp::*callBack)());
    void yesCallBack();
    void noCallBack();
    void leaveForBoard();
    void stopQuestionVoice();

    eng::Ptr<eng::Sprite> dimmer_;
    eng::Ptr<eng::Layer> boxLayer_;
    eng::Ptr<eng::Sprite> box_;
    eng::Ptr<eng::Sprite> yesButton_;
    eng::Ptr<eng::Sprite> noButton_;
    eng::Ptr<eng::Label> question_;
    bool leaving_ = false;
    int questionVoice_ = 0; // guided play: the spoken question
};

} // namespace game
