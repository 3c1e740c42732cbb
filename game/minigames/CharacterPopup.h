#pragma once
// CharacterPopup: the task introduction over a mini-game on its first showing.
//
// The screen dims, a blue card slides in, the heroine jumps in and speaks the task of the station
// Which_Level names (one or two lines, with her poses), then plays "End" while the card slides out,
// hands over to the mini-game (its Entry_Sound) and removes itself. The skip button, shown 1.0 s
// into the introduction, cuts the lines short and hands over at once; the popup still plays its
// closing animation before it goes. Is_Char_Popup is true for the popup's whole life, closing
// included, so the game's touches stay ignored until it is gone. Its touch listener does not swallow.
#include "game/common/GameLayer.h"

#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <string>
#include <vector>

namespace game {

class MiniGameFrame;

class CharacterPopup : public GameLayer {
  public:
    // What the heroine says for one station.
    struct TaskLines {
        std::vector<std::string> poses; // queued on track 1 with the first line
        std::string firstLine;
        float firstLineSeconds = 0;
        std::string secondLine; // empty: one line only
        float secondLineSeconds = 0;
    };
    // The lines of station 1 … 7; null for any other index.
    static const TaskLines* linesForLevel(int whichLevel);

    static constexpr int kCharacterTrack = 1;
    static constexpr float kEndExtraSeconds = 0.4f;

    bool init() override;
    // Starts the introduction (the mini-game's Start_Vocal calls it).
    void speakVocal();

    eng::Sprite* backdrop() const { return backdrop_.get(); }
    eng::Sprite* card() const { return card_.get(); }
    eng::Sprite* skipButton() const { return skipButton_.get(); }
    eng::SkeletonNode* character() const { return character_.get(); }
    // How long the closing lasts: the "End" animation and 0.4 s.
    float closingSeconds() const;

  protected:
    bool onTouchesBegan(const eng::Touch& touch) override;

  private:
    void posesAndFirstLine(const TaskLines& lines);
    void endStep();
    void closeStep();
    void callParentEntrySound();
    void removePopup();
    static void playLine(const std::string& file);

    eng::Ptr<eng::Sprite> backdrop_;
    eng::Ptr<eng::Sprite> card_;
    eng::Ptr<eng::Sprite> skipButton_;
    eng::Ptr<eng::SkeletonNode> character_;
};

} // namespace game
