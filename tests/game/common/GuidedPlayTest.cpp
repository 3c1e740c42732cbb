// Guided play's one voice at a time, on a recording audio with a hand-driven clock.
#include "game/common/GuidedPlay.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using ::testing::ElementsAre;

// Puts OneVoiceAtATime in front of a recording audio and supplies its four hooks by hand: file
// lengths, the clock, the running scene and delayed calls. Time moves only through advanceTo(), so
// a test decides exactly when a waiting voice may start.
class OneVoiceAtATimeTest : public ::testing::Test {
  protected:
    OneVoiceAtATimeTest() {
        auto inner = std::make_unique<eng::RecordingAudio>();
        // Ownership moves into OneVoiceAtATime below, so this plain pointer is kept to read the
        // recording and is valid only while audio lives.
        recording = inner.get();
        recording->setClock([this] { return now; });
        OneVoiceAtATime::Hooks hooks;
        // A file missing from the table lasts 0 seconds, so it does not make the next voice wait.
        // The count check keeps the lookup from adding an entry to the map.
        hooks.seconds = [this](const std::string& file) { return lengths.count(file) ? lengths[file] : 0.0; };
        hooks.now = [this] { return now; };
        hooks.scene = [this] { return scene; };
        // Only notes the call together with its scene and due time; nothing runs before
        // advanceTo() finds it due.
        hooks.later = [this](eng::Node* on, double delay, std::function<void()> call) {
            due.push_back({on, now + delay, std::move(call)});
        };
        audio = std::make_unique<OneVoiceAtATime>(std::move(inner), hooks);
    }
    // Runs the clock on; waiting voices of the scene still running start when they are due.
    void advanceTo(double t) {
        // The clock jumps straight to t, so a late call sees t and not its own due time. Tests
        // therefore stop at the exact moments they check, or move in small steps and allow for
        // one.
        now = t;
        // Goes by index and reads the size anew each round, because a call may add another to the
        // list, which can move its elements; one added already due runs in the same pass. Calls
        // run in the order they were added, not by due time.
        for (size_t i = 0; i < due.size(); ++i)
            if (due[i].scene == scene && due[i].at <= now + 1e-9 && due[i].call) {
                auto call = std::move(due[i].call);
                // A moved-from function has no guaranteed state, so it is emptied explicitly; the
                // test for a call above then keeps it from running twice.
                due[i].call = nullptr;
                call();
            }
    }
    std::vector<std::pair<std::string, double>> played() const {
        std::vector<std::pair<std::string, double>> out;
        for (const eng::SoundEvent& e : recording->events())
            if (e.kind == eng::SoundEvent::Kind::PlayEffect)
                out.emplace_back(e.file, e.time);
        return out;
    }

    struct Due {
        eng::Node* scene;
        double at;
        std::function<void()> call;
    };
    double now = 0;
    // Two nodes that merely stand for scenes: the fixture compares their addresses, and pointing
    // scene at the other one is a scene change.
    eng::Node sceneA, sceneB;
    eng::Node* scene = &sceneA;
    // The names are lookup keys and must match the requests exactly, down to the two spaces in
    // "Its my  turn.mp3".
    std::map<std::string, double> lengths = {{"First of all tap on the dice.mp3", 9.7},
                                             {"Its zuzus turn, Tap on the dice.mp3", 2.5},
                                             {"great.mp3", 1.2},
                                             {"Its my  turn.mp3", 1.5}};
    std::vector<Due> due;
    eng::RecordingAudio* recording = nullptr;
    // Declared last, so it is destroyed first, while the members its hooks read still exist.
    std::unique_ptr<OneVoiceAtATime> audio;
};

TEST_F(OneVoiceAtATimeTest, AVoiceWaitsForTheOneThatPlaysWhileEffectsPassAtOnce) {
    audio->playEffect("great.mp3", false, 1, 0, 1);
    advanceTo(0.5);
    audio->playEffect("Its zuzus turn, Tap on the dice.mp3", false, 1, 0, 1);
    audio->playEffect("dice zoom new.mp3", false, 1, 0, 1);
    // Just before great.mp3 ends at 1.2: a prompt let through early would be recorded at 1.19 and
    // fail the list below.
    advanceTo(1.19);
    advanceTo(1.2);
    advanceTo(2.0);
    audio->playEffect("awesome.mp3", false, 1, 0, 1); // after the turn prompt, which ends at 3.7
    advanceTo(3.7);
    EXPECT_THAT(played(),
                ElementsAre(std::pair<std::string, double>{"great.mp3", 0},
                            std::pair<std::string, double>{"dice zoom new.mp3", 0.5},
                            std::pair<std::string, double>{"Its zuzus turn, Tap on the dice.mp3", 1.2},
                            std::pair<std::string, double>{"awesome.mp3", 3.7}));
}

TEST_F(OneVoiceAtATimeTest, PraiseAndRemindersThatWouldWaitOverThreeSecondsAreDropped) {
    audio->playEffect("First of all tap on the dice.mp3", false, 1, 0, 1);
    advanceTo(6.0);
    audio->playEffect("Its my  turn.mp3", false, 1, 0, 1); // 3.7 s to wait: dropped
    advanceTo(6.8);
    audio->playEffect("great.mp3", false, 1, 0, 1);                           // 2.9 s: waits
    audio->playEffect("Its zuzus turn, Tap on the dice.mp3", false, 1, 0, 1); // not praise: waits on
    // Steps of 0.1 mean a voice can start up to one step after it is due, which the 0.11 tolerance
    // below allows for.
    for (double t = 7; t <= 14; t += 0.1)
        advanceTo(t);
    ASSERT_EQ(played().size(), 3u);
    EXPECT_EQ(played()[1].first, "great.mp3");
    EXPECT_NEAR(played()[1].second, 9.7, 0.11);
    EXPECT_EQ(played()[2].first, "Its zuzus turn, Tap on the dice.mp3");
    // great.mp3 starts at 9.7 and lasts 1.2, so the prompt follows at 10.9.
    EXPECT_NEAR(played()[2].second, 10.9, 0.11);
}

TEST_F(OneVoiceAtATimeTest, StoppingFreesTheWayAndAGoneSceneHoldsNothing) {
    const int first = audio->playEffect("First of all tap on the dice.mp3", false, 1, 0, 1);
    const int waiting = audio->playEffect("great.mp3", false, 1, 0, 1);
    // The waiting voice goes first; were the playing one stopped before it, the praise could take
    // the free place.
    audio->stopEffect(waiting); // stopped while it waits: never plays
    audio->stopEffect(first);   // the playing voice stopped: the next one starts at once
    audio->playEffect("Its zuzus turn, Tap on the dice.mp3", false, 1, 0, 1);
    audio->playEffect("First of all tap on the dice.mp3", false, 1, 0, 1); // waits for scene A
    scene = &sceneB;
    // The prompt has ended at 2.5, when the long line would have started in scene A. Its call is
    // passed over because the running scene is now B.
    advanceTo(3.0);
    audio->playEffect("great.mp3", false, 1, 0, 1); // the voice left waiting in A holds nothing
    // Runs far past the long line's 9.7 seconds, so a late start of the abandoned voice would show
    // up in the list.
    for (double t = 3; t <= 20; t += 0.5)
        advanceTo(t);
    EXPECT_THAT(played(),
                ElementsAre(std::pair<std::string, double>{"First of all tap on the dice.mp3", 0},
                            std::pair<std::string, double>{"Its zuzus turn, Tap on the dice.mp3", 0},
                            std::pair<std::string, double>{"great.mp3", 3.0}));
}

// The music steps down under a voice and back up when no voice plays, whatever ended it; the volume the
// game sets (the music switch) is kept through the duck.
TEST_F(OneVoiceAtATimeTest, TheMusicStepsDownWhileAVoicePlaysAndBackAfter) {
    // Taken from the class, so the expectations follow if the ducking level is changed.
    const float down = OneVoiceAtATime::kMusicUnderVoice;
    audio->playEffect("dice zoom new.mp3", false, 1, 0, 1);
    EXPECT_FLOAT_EQ(recording->getBackgroundMusicVolume(), 1) << "an effect does not duck";
    audio->playEffect("great.mp3", false, 1, 0, 1); // 0 … 1.2
    EXPECT_FLOAT_EQ(recording->getBackgroundMusicVolume(), down);
    audio->playEffect("Its zuzus turn, Tap on the dice.mp3", false, 1, 0, 1); // waits: 1.2 … 3.7
    advanceTo(1.2);
    EXPECT_FLOAT_EQ(recording->getBackgroundMusicVolume(), down) << "the next voice keeps it down";
    advanceTo(2.0);
    audio->setBackgroundMusicVolume(0.5f); // the game changes the music's volume under a voice
    // Two volumes are in play: the recording holds the lowered one that is heard, while audio
    // reports the 0.5 the game asked for.
    EXPECT_FLOAT_EQ(recording->getBackgroundMusicVolume(), 0.5f * down);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    advanceTo(3.7);
    // The prompt started at 1.2 and lasts 2.5, so the duck ends at 3.7 and returns to the game's
    // 0.5, not to the earlier 1.
    EXPECT_FLOAT_EQ(recording->getBackgroundMusicVolume(), 0.5f);

    const int stopped = audio->playEffect("Its my  turn.mp3", false, 1, 0, 1);
    advanceTo(4.0);
    // The line would have lasted until 5.2; stopping it must restore the music without waiting for
    // that time.
    audio->stopEffect(stopped);
    EXPECT_FLOAT_EQ(recording->getBackgroundMusicVolume(), 0.5f) << "a stopped voice lifts the duck";

    audio->playEffect("First of all tap on the dice.mp3", false, 1, 0, 1); // 4 … 13.7
    scene = &sceneB; // its scene goes: the duck's own call-back never comes
    advanceTo(14.0);
    // An effect does not duck by itself, but playing one makes the queue notice that the voice's
    // time ran out at 13.7.
    audio->playEffect("dice zoom new.mp3", false, 1, 0, 1);
    EXPECT_FLOAT_EQ(recording->getBackgroundMusicVolume(), 0.5f) << "the next sound finds no voice";
}

TEST_F(OneVoiceAtATimeTest, TheTilePromptCutsShortTheDiePromptAndNothingElse) {
    // Needs a real length: at the table's default of 0 the praise below would not have to wait for
    // it.
    lengths["Tap the shining number.mp3"] = 1.6;
    audio->playEffect("Its zuzus turn, Tap on the dice.mp3", false, 1, 0, 1); // 0 … 2.5
    advanceTo(1.0);
    audio->playEffect("Tap the shining number.mp3", false, 1, 0, 1); // the die has landed
    // The first recorded event is the die prompt, so this shows it was stopped and not merely
    // overlapped.
    EXPECT_FALSE(recording->isEffectActive(recording->events().front().id));
    audio->playEffect("great.mp3", false, 1, 0, 1); // waits for the prompt
    // 1.0 + 1.6 = 2.6: the tile prompt ends here and the praise starts, so the reminder below
    // meets a playing praise. It waits out the 1.2 seconds and starts at 3.8.
    advanceTo(2.6);
    audio->playEffect("Tap the shining number.mp3", false, 1, 0, 1); // the reminder waits for praise
    advanceTo(3.8);
    EXPECT_THAT(played(),
                ElementsAre(std::pair<std::string, double>{"Its zuzus turn, Tap on the dice.mp3", 0},
                            std::pair<std::string, double>{"Tap the shining number.mp3", 1.0},
                            std::pair<std::string, double>{"great.mp3", 2.6},
                            std::pair<std::string, double>{"Tap the shining number.mp3", 3.8}));
}

TEST_F(OneVoiceAtATimeTest, NoPraiseLineComesTwiceInARow) {
    const char* asked[] = {"great.mp3",
                           "great.mp3",
                           "great.mp3",
                           "awesome.mp3",
                           "awesome.mp3",
                           "no no.mp3",
                           "Great!! Move ahead.mp3",
                           "Great!! Move ahead.mp3"};
    double t = 0;
    for (const char* file : asked) {
        audio->playEffect(file, false, 1, 0, 1);
        // Five seconds outlast each line asked for here, so none of them waits and only the repeat
        // rule changes what is heard.
        advanceTo(t += 5);
    }
    std::vector<std::string> heard;
    for (const auto& [file, at] : played())
        heard.push_back(file);
    // The rule compares with the line last heard, not last asked for. The second great.mp3 comes
    // out as another line, so the third may be great.mp3 again.
    EXPECT_THAT(heard, ElementsAre("great.mp3", "Great!! Move ahead.mp3", "great.mp3", "awesome.mp3",
                                   "good job.mp3", "no no.mp3", "Great!! Move ahead.mp3", "awesome.mp3"));

    // A praise left waiting by a scene that went was never said: the one before it still counts.
    audio->playEffect("Its zuzus turn, Tap on the dice.mp3", false, 1, 0, 1);
    // Waits 2.5 seconds for the prompt, under the three-second limit, so it is left behind by the
    // scene change and not dropped for its wait.
    audio->playEffect("good job.mp3", false, 1, 0, 1); // waits, and its scene goes
    scene = &sceneB;
    audio->playEffect("awesome.mp3", false, 1, 0, 1);
    for (double end = t + 4; t < end; t += 0.1)
        advanceTo(t);
    // The last praise heard was awesome.mp3, so asking for it again must give another line. Had
    // the unsaid good job.mp3 counted, awesome.mp3 would have passed.
    EXPECT_EQ(played().back().first, "good job.mp3") << "not a second awesome";
}

TEST(GuidedPlayVoices, TheSoundEffectsAreNoVoices) {
    EXPECT_FALSE(isCharacterVoice("dice zoom new.mp3"));
    EXPECT_FALSE(isCharacterVoice("object back to place.mp3"));
    EXPECT_TRUE(isCharacterVoice("Its zuzus turn, Tap on the dice.mp3"));
    EXPECT_TRUE(isCharacterVoice("k.mp3"));
    // Passing is a separate question from being a voice: the tile prompt makes praise wait for it
    // in a test above, yet it is not a passing voice.
    EXPECT_TRUE(isPassingVoice("you doing great.mp3"));
    EXPECT_FALSE(isPassingVoice("Tap the shining number.mp3"));
}

} // namespace
} // namespace game
