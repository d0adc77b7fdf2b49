// The music and the effect manager of the game's audio template on a stepped clock: the fade-out in
// 0.2 s steps, stopping at once, switching on without restarting, disabled and missing effects, and
// finished effects tidied up while longer ones keep playing.
#include <gtest/gtest.h>

#include <set>

#include "TestWorld.h"
#include "audio/BgMusic.h"
#include "audio/GameAudio.h"
#include "audio/SoundEffectMgr.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace bg {
namespace {

// Runs the game's music and effect manager in a headless world whose clock moves only when a test
// steps it, so fades, loops and clean-up can be checked at chosen moments. The constructor builds
// the audio scene and steps one frame, so a test body begins with the music already playing. Tests
// then call the music or effect component directly, step the world and read the resulting state
// from the AudioSource or from the manager's list of sources. Both components are reached through
// their singletons, which the scene must have created first.
class AudioComponentsTest : public ::testing::Test {
protected:
    AudioComponentsTest() {
        GameAudio::CreateScene(true);
        world.StepFrames(1);  // the music starts with its first frame
    }
    BgMusic& music() { return *BgMusic::Instance(); }
    AudioSource& source() { return *BgMusic::Instance()->audio(); }
    SoundEffectMgr& effects() { return *SoundEffectMgr::Instance(); }
    // Searches the engine's objects instead of the manager's own list, so a test can tell an entry
    // dropped from the list from an object really gone from the scene.
    size_t ObjectsNamed(const std::string& name) {
        size_t n = 0;
        for (const AudioSource* s : world.engine().FindObjectsOfType<AudioSource>(true))
            n += s->gameObject().name() == name;
        return n;
    }

    // As a member it is constructed before the constructor body runs, so the engine exists by the
    // time the scene is created.
    test::TestWorld world;
};

TEST_F(AudioComponentsTest, TheTemplatesMusicLoopsAtTheScaledVolume) {
    ASSERT_NE(music().audio(), nullptr);
    ASSERT_NE(source().clip(), nullptr);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_TRUE(source().loop());
    EXPECT_FLOAT_EQ(source().volume(), 0.8f) << "SetVolume(1) times the template's scale";
    // Half a second past the clip's end, where a source that did not loop would have stopped.
    world.Step(source().clip()->length() + 0.5);
    EXPECT_TRUE(source().isPlaying()) << "a loop does not end with its clip";
}

TEST_F(AudioComponentsTest, FadeOutFallsInStepsThenStopsAndRestoresTheVolume) {
    const float full = source().volume();
    music().FadeOut(1);
    // A set keeps distinct values only, so its size tells how often the volume changed over the 30
    // frames. Steps at 0.2 s and 0.4 s give full, 0.8 and 0.6 of full: three levels, within the
    // limit of four.
    std::set<float> levels;
    for (int frame = 0; frame < 30; ++frame) {  // 0.5 s
        world.StepFrames(1);
        levels.insert(source().volume());
    }
    // The last step is at most 0.2 s old: about half, never below it.
    EXPECT_GE(source().volume(), 0.5f * full - 1e-4f);
    EXPECT_LE(source().volume(), 0.7f * full + 1e-4f);
    EXPECT_LE(levels.size(), 4u) << "the volume changes every 0.2 s, not every frame";
    EXPECT_TRUE(source().isPlaying());
    // 0.5 s + 0.55 s = 1.05 s, just past the end of the one-second fade.
    world.Step(0.55);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_FALSE(music().isFadingOut());
    EXPECT_FLOAT_EQ(source().volume(), full) << "the next Play starts at full volume";
    music().Play();
    EXPECT_TRUE(source().isPlaying());
}

TEST_F(AudioComponentsTest, FadeOutOfZeroStopsAtOnceAndPlayCancelsAFadeOut) {
    music().FadeOut(0);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_FALSE(music().isFadingOut());
    music().FadeOut(1);
    EXPECT_FALSE(music().isFadingOut()) << "nothing to fade while stopped";

    music().Play();
    music().FadeOut(1);
    world.Step(0.5);
    music().Play();
    EXPECT_FALSE(music().isFadingOut());
    // 1.5 s after the fade began, so a fade that was still running would have stopped the music by
    // now.
    world.Step(1);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_FLOAT_EQ(source().volume(), 0.8f);
}

TEST_F(AudioComponentsTest, EnablingWhileEnabledDoesNotRestartAndSwitchingOffStops) {
    world.Step(1);
    const double position = source().time();
    // Far enough from 0 that a restart would show in the comparison below, which is exact because
    // no frame is stepped in between.
    ASSERT_GT(position, 0.9);
    music().Enable(true, true);
    EXPECT_DOUBLE_EQ(source().time(), position);

    music().Enable(false, true);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_FALSE(source().enabled());
    music().Play();
    EXPECT_FALSE(source().isPlaying()) << "disabled music does not play";
    // The second argument decides whether switching on also starts the music; with false it stays
    // stopped.
    music().Enable(true, false);
    EXPECT_FALSE(source().isPlaying());
    // Switched off again so that the next call is a real change from off to on.
    music().Enable(false, false);
    music().Enable(true, true);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_DOUBLE_EQ(source().time(), 0);
}

TEST_F(AudioComponentsTest, EveryEffectTheGamePlaysIsThereAndShort) {
    for (std::string_view name : SoundName::All) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(effects().PlaySound(name));
        const auto clip = AudioClip::Load("SoundEffect/" + std::string(name));
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.01);
        EXPECT_LT(clip->length(), 2.0) << "a stinger at the longest";
    }
    // One source for each name: no frame is stepped inside the loop, so none has been tidied up
    // yet.
    EXPECT_EQ(effects().sources().size(), std::size(SoundName::All));
}

TEST_F(AudioComponentsTest, DisabledEffectsReportSuccessAndMakeNothingAMissingClipFails) {
    EXPECT_FALSE(effects().PlaySound("NoSuchSound"));
    EXPECT_TRUE(effects().sources().empty());
    effects().Enable(false);
    // Success is reported although nothing is created, so the return value alone cannot show that
    // a sound was made.
    EXPECT_TRUE(effects().PlaySound("Explode"));
    EXPECT_TRUE(effects().sources().empty());
    EXPECT_EQ(ObjectsNamed("Explode"), 0u);
    effects().Enable(true);
    ASSERT_TRUE(effects().PlaySound("Explode"));
    ASSERT_EQ(effects().sources().size(), 1u);
    // A plain pointer into an entry the manager's list owns; no frame is stepped while it is used,
    // so the tidying cannot remove it.
    const AudioSource* s = effects().sources()[0].get();
    EXPECT_EQ(s->gameObject().name(), "Explode");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->loop());
    EXPECT_EQ(&s->gameObject().transform().parent()->gameObject(), &effects().gameObject());
}

TEST_F(AudioComponentsTest, AFinishedEffectIsRemovedWithinAboutASecondALongerOneKeepsPlaying) {
    ASSERT_TRUE(effects().PlaySound("Click"));  // a few hundredths of a second
    ASSERT_TRUE(effects().PlaySound("Win"));    // over a second
    const double winLength = AudioClip::Load("SoundEffect/Win")->length();
    // Guards the test's premise: the clip must outlast the 1.1 s step, or its survival would prove
    // nothing.
    ASSERT_GT(winLength, 1.1);
    world.Step(1.1);
    EXPECT_EQ(ObjectsNamed("Click"), 0u);
    EXPECT_EQ(ObjectsNamed("Win"), 1u);
    ASSERT_EQ(effects().sources().size(), 1u);
    // The rest of the clip, up to one second until the next tidying, and a small margin. A 1.5 s
    // clip gives 0.4 + 1.05 = 1.45 s.
    world.Step(winLength - 1.1 + 1.0 + 0.05);
    EXPECT_EQ(ObjectsNamed("Win"), 0u);
    EXPECT_TRUE(effects().sources().empty());
}

TEST_F(AudioComponentsTest, ClosingTheMixerFreesTheChunksOfClipsStillHeldAndReopeningDecodesAgain) {
    // This shared pointer keeps the clip object alive across the close, so its chunk can still be
    // inspected afterwards.
    const std::shared_ptr<AudioClip> held = source().clip();
    ASSERT_NE(held->chunk(), nullptr);
    Audio::Close();
    EXPECT_EQ(held->chunk(), nullptr) << "a chunk left to a closed mixer can never be freed";
    // Loading is enough to open the mixer again; the test makes no separate call for it.
    const auto again = AudioClip::Load("SoundEffect/Click");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->chunk(), nullptr) << "the cache was emptied with the chunks";
    EXPECT_TRUE(Audio::IsOpen());
}

}  // namespace
}  // namespace bg
