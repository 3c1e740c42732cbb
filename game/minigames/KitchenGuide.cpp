/*
 * Plays the spoken instruction of the current kitchen step and moves the pointing hand: at the
 * step's start, at a touch and when the idle reminder fires. A step whose number has no line gets
 * neither the sound nor the reminder, and the hand is shown in step 6 alone. The step number is
 * read from the kitchen on each call, so no state is kept here.
 */
#include "game/minigames/KitchenGuide.h"

#include "game/common/IdleReminder.h"
#include "game/minigames/KitchenCandy.h"
#include "game/minigames/Phase8.h"

namespace game {

namespace {

constexpr double kLineDelay = 1.0;

void pointAtTheFirstCategory(Phase8& kitchen) {
    auto* decoration = dynamic_cast<KitchenDecoration*>(kitchen.step());
    HintAnimation* hint = kitchen.hintLayer();
    if (!decoration || !hint || kitchen.kitchenStep() != 6)
        return;
    eng::Sprite* button = decoration->categoryButton(1);
    eng::Vec2 at =
        kitchen.convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition()));
    hint->BlinkHint(at + eng::Vec2(30, -30), HintAnimation::kHintForever);
}

} // namespace

const char* kitchenGuideLine(int step) {
    switch (step) {
    case 3:
        return "Put the sticks on the tray.mp3";
    case 5:
        return "Paint the candy.mp3";
    case 6:
        return "Give the candy a face.mp3";
    default:
        return nullptr;
    }
}

void startKitchenGuide(Phase8& kitchen) {
    const char* line = kitchenGuideLine(kitchen.kitchenStep());
    if (!line)
        return;
    // The lambda keeps just the pointer, which is still good after the delay because the lines are
    // string literals.
    kitchen.runAction(eng::seq({eng::delay(kLineDelay), eng::call([line] { Phase8::playEffect(line); })}));
    kitchen.startIdleReminder(IdleReminder::kDelayAfterTouch);
    pointAtTheFirstCategory(kitchen);
}

void kitchenGuideTouched(Phase8& kitchen) {
    if (kitchen.kitchenStep() == 6 && kitchen.hintLayer())
        kitchen.hintLayer()->HideHint();
}

void remindInTheKitchen(Phase8& kitchen) {
    if (const char* line = kitchenGuideLine(kitchen.kitchenStep()))
        Phase8::playEffect(line);
    pointAtTheFirstCategory(kitchen);
}

} // namespace game
