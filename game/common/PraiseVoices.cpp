/*
 * Picks a file name from one of two fixed tables by the remainder of the caller's number, keeping
 * no state.
 */
#include "game/common/PraiseVoices.h"

namespace game {

namespace {

const char* const kPraiseVoices[] = {"awesome.mp3",   "good job.mp3",        "perfect.mp3", "welldone.mp3",
                                     "excellent.mp3", "you doing great.mp3", "great.mp3"};
const char* const kCorrectionVoices[] = {"incorrect.mp3",   "no no.mp3",
                                         "oops.mp3",        "oh you newed to try again.mp3",
                                         "thats wrong.mp3", "uh uyh not that one.mp3"};

} // namespace

const char* praiseVoice(uint32_t r) {
    // 7 is the table's length and must change with it: r = 9 gives entry 2, "perfect.mp3".
    return kPraiseVoices[r % 7];
}

const char* correctionVoice(uint32_t r) {
    return kCorrectionVoices[r % 6];
}

} // namespace game
