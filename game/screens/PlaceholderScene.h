#pragma once
// PlaceholderScene: a plain labelled scene that stands in for a scene the game does not have yet, so
// the game can be played from end to end at every stage of its making.
//
// - A mini-game's stand-in ("Phase2" … "Phase8") shows its name and the level button in the top left
//   corner; the button opens the pause popup, whose "Yes" leads back to the board, as in a real
//   mini-game.
// - Any other stand-in (the title screen's) shows its name and leads on to the board on a tap.
#include "game/common/GameLayer.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include <string>

namespace game {

class PlaceholderScene : public GameLayer {
  public:
    static eng::Ptr<eng::Scene> createScene(const std::string& name);

    explicit PlaceholderScene(std::string name) : name_(std::move(name)) {}
    bool init() override;

    const std::string& getSceneName() const { return name_; }
    bool isMiniGameStandIn() const;
    // The level button of a mini-game's stand-in; null for other stand-ins.
    eng::Sprite* levelButton() const { return levelButton_.get(); }

  protected:
    bool onTouchesBegan(const eng::Touch& touch) override;

  private:
    void createLevelButton();

    std::string name_;
    eng::Ptr<eng::Label> nameLabel_;
    eng::Ptr<eng::Sprite> levelButton_;
    bool leaving_ = false;
};

} // namespace game
