// Audio sources and the audio system, with the dummy sound device and with no device at all:
// the play state, channels and volumes must behave the same either way.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFullVolume = 128;  // the mixer's volume scale
constexpr double kBeepSeconds = 0.25;
// A time reached over several float frames need not come out exact. The slack is far below one
// frame, about 0.0167 s, so a source that is a single frame off still fails.
constexpr float kTimeTolerance = 1e-4f;

// Cuts the last path component from the assets folder and goes to its sibling: "/src/assets" gives
// "/src/tests/fixtures/audio". The folder must come without a trailing slash, or only that slash
// would be cut.
std::string fixtureRoot() {
    const std::string assets = FLAGRUNNER_SOURCE_ASSETS;
    return assets.substr(0, assets.find_last_of('/')) + "/tests/fixtures/audio";
}

int linesContaining(const Log& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.captured()) n += line.find(text) != std::string::npos;
    return n;
}

// The test is run twice: with the dummy device open (true) and with no device (false).
class AudioTest : public ::testing::TestWithParam<bool> {
  protected:
    AudioTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless, unless the caller chose a driver
        // The log is set up before the audio system is made, because the system may report a
        // missing device while it is being constructed, and a test counts that line.
        world.log().setPrintNothing();
        world.log().startCapture();
        audio = &world.setService(
            std::make_shared<AudioSystem>(world, AudioSettings{fixtureRoot(), GetParam()}));
    }

    // Each call makes an object of its own, so these sources never share one. The clip may be
    // null, as for a missing file, and nothing plays until the caller says so.
    AudioSource& makeSource(const std::string& clip, bool loop = false, float volume = 1) {
        auto& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.clip = audio->clip(clip);
        s.loop = loop;
        s.volume = volume;
        return s;
    }

    // Runs whole frames, rounded to the nearest: 0.1 s is 6 frames and 0.25 s would be 15.
    // Truncating could lose a frame when the float division lands just under a whole number.
    void advance(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world.runFrame(kFrame);
    }

    // Asks the audio system about the channel, where isPlaying() asks the source, so tests can
    // check that the two agree. A source without a channel passes on its -1.
    bool heard(const AudioSource& s) const { return audio->channelPlaying(audio->channelOf(s)); }
    int volumeOf(const AudioSource& s) const { return audio->channelVolume(audio->channelOf(s)); }

    World world;
    AudioSystem* audio = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Audio, AudioTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Device" : "NoDevice"; });

TEST_P(AudioTest, OpensTheDeviceOrSaysItRunsWithout) {
    EXPECT_EQ(audio->hasDevice(), GetParam());
    EXPECT_EQ(linesContaining(world.log(), "without a sound device"), GetParam() ? 0 : 1);
}

TEST_P(AudioTest, ClipsKnowTheirLengthAndAreLoadedOnce) {
    struct Case {
        const char* path;
        double seconds;
        int frequency, channels;
    };
    // The two files differ in rate and channel count, so a length worked out from bytes alone
    // would not fit both: 0.25 s at 8000 Hz is 2000 sample frames, 0.4 s at 11025 Hz is 4410.
    for (const Case& c :
         {Case{"Sounds/beep", kBeepSeconds, 8000, 1}, Case{"Sounds/hum", 0.4, 11025, 2}}) {
        AudioClip* clip = audio->clip(c.path);
        ASSERT_NE(clip, nullptr) << c.path;
        EXPECT_EQ(clip->chunk, nullptr) << "read on its first play, not when named";
        ASSERT_TRUE(audio->load(*clip)) << c.path;
        EXPECT_DOUBLE_EQ(clip->length, c.seconds) << c.path;
        EXPECT_EQ(clip->frequency, c.frequency);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->path, c.path);
        EXPECT_EQ(clip->file, fixtureRoot() + "/" + c.path + ".wav");
        EXPECT_EQ(clip->chunk != nullptr, GetParam()) << "decoded for the device only";
        EXPECT_EQ(audio->clip(c.path), clip);
    }
    EXPECT_EQ(linesContaining(world.log(), "cannot load"), 0);
}

// A missing file is found when the clip is named; a broken one when it is first played. Either
// way the error names the file, is reported once, and the source plays nothing on no channel.
TEST_P(AudioTest, MissingOrBrokenClipsAreSilentAndTheErrorNamesTheFile) {
    for (const char* path : {"Sounds/missing", "Sounds/broken", "Sounds/empty"}) {
        const std::string file = fixtureRoot() + "/" + path + ".wav";
        const bool missing = std::string(path) == "Sounds/missing";
        // Starts the count afresh for each path, so the one line expected below belongs to this
        // file alone.
        world.log().clearCaptured();
        AudioClip* clip = audio->clip(path);
        EXPECT_EQ(clip == nullptr, missing) << path;
        // The second round names the clip again and plays it from a new source. The log must still
        // hold one line, so the failure has to be remembered with the path or the clip, not with
        // the source.
        for (int play = 0; play < 2; ++play) {
            AudioSource& silent = makeSource(path);
            silent.play();
            EXPECT_FALSE(silent.isPlaying()) << path;
            EXPECT_EQ(audio->channelOf(silent), -1) << path;
        }
        ASSERT_EQ(world.log().captured().size(), 1u) << path << ": reported once";
        EXPECT_NE(world.log().captured()[0].find(file), std::string::npos)
            << world.log().captured()[0];
        EXPECT_EQ(world.lastError(), world.log().captured()[0]);
        EXPECT_EQ(audio->clip(path), clip);
        if (clip) {
            // Asking outright for a clip that already failed fails again, and the line count after
            // it shows that no second report is made.
            EXPECT_FALSE(audio->load(*clip));
        }
        EXPECT_EQ(world.log().captured().size(), 1u);
    }
}

TEST_P(AudioTest, PlayRunsUntilStopAndTimeCountsFromTheStart) {
    AudioSource& s = makeSource("Sounds/beep", true);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(heard(s));
    EXPECT_FLOAT_EQ(s.time(), 0);
    advance(0.1f);
    EXPECT_NEAR(s.time(), 0.1f, kTimeTolerance);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(heard(s));
    EXPECT_FLOAT_EQ(s.time(), 0);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    advance(0.1f);
    EXPECT_FALSE(s.isPlaying()) << "a stopped source stays silent";
}

TEST_P(AudioTest, PlayWhilePlayingStartsOverOnTheSameChannel) {
    AudioSource& s = makeSource("Sounds/beep", true);
    s.play();
    const int channel = audio->channelOf(s);
    ASSERT_GE(channel, 0);
    // Short of the beep's 0.25 s, so the time has not wrapped. Had the second play() not started
    // over, the last check would read 0.05 (0.3 less one pass of 0.25) and not 0.1.
    advance(0.2f);
    ASSERT_NEAR(s.time(), 0.2f, kTimeTolerance);
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(heard(s));
    EXPECT_EQ(audio->channelOf(s), channel);
    EXPECT_EQ(audio->usedChannels(), 1);
    advance(0.1f);
    EXPECT_NEAR(s.time(), 0.1f, kTimeTolerance);
}

TEST_P(AudioTest, AClipEndsAfterItsLengthUnlessItLoops) {
    AudioSource& once = makeSource("Sounds/beep");
    AudioSource& looping = makeSource("Sounds/beep", true);
    once.play();
    looping.play();
    advance(0.2f);
    EXPECT_TRUE(once.isPlaying());
    advance(0.1f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FLOAT_EQ(once.time(), 0);
    EXPECT_TRUE(looping.isPlaying());
    advance(0.3f);  // 0.6 s in all: the third pass, 0.1 s into it
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_TRUE(heard(looping));
    EXPECT_NEAR(looping.time(), 0.1f, kTimeTolerance);

    // A paused game (time scale 0) does not hold its sounds.
    world.setTimeScale(0);
    // The same source can be played again after its clip ran out. 18 frames of 1/60 s end it even
    // at time scale 0, so its clock runs on unscaled frame time.
    once.play();
    advance(0.3f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
}

TEST_P(AudioTest, EverySourceHasAChannelOfItsOwn) {
    AudioSource& a = makeSource("Sounds/beep", true);
    AudioSource& b = makeSource("Sounds/beep", true);
    a.play();
    b.play();
    EXPECT_NE(audio->channelOf(a), audio->channelOf(b));
    EXPECT_TRUE(heard(a));
    EXPECT_TRUE(heard(b));
    a.stop();
    EXPECT_FALSE(heard(a));
    EXPECT_TRUE(b.isPlaying());
    EXPECT_TRUE(heard(b));

    // More sources than the mixer starts with: it grows, and every one is heard.
    std::vector<AudioSource*> many;
    for (int i = 0; i < 20; ++i) many.push_back(&makeSource("Sounds/hum", true));
    for (AudioSource* s : many) s->play();
    // The source a was stopped above but still counts: a source keeps its channel after stop(), so
    // the total is 2 + 20 = 22 both in the set and in usedChannels().
    std::set<int> channels{audio->channelOf(a), audio->channelOf(b)};
    for (AudioSource* s : many) {
        channels.insert(audio->channelOf(*s));
        EXPECT_TRUE(heard(*s)) << "channel " << audio->channelOf(*s);
    }
    EXPECT_EQ(channels.size(), 22u);
    EXPECT_EQ(audio->usedChannels(), 22);
    EXPECT_GE(audio->channelCount(), 22);
}

TEST_P(AudioTest, ListenerVolumeScalesEveryChannelAndZeroStillPlays) {
    AudioSource& loud = makeSource("Sounds/beep", true);
    AudioSource& half = makeSource("Sounds/hum", true, 0.5f);
    loud.play();
    half.play();
    // Channel volume is source volume times listener volume times 128: a source at 1 gives 128 and
    // one at 0.5 gives 64.
    EXPECT_EQ(volumeOf(loud), kFullVolume);
    EXPECT_EQ(volumeOf(half), kFullVolume / 2);

    audio->setListenerVolume(0);
    EXPECT_EQ(audio->listenerVolume(), 0);
    EXPECT_EQ(volumeOf(loud), 0);
    EXPECT_EQ(volumeOf(half), 0);
    EXPECT_TRUE(loud.isPlaying());

    // Sound off: a new play still starts, silently, and runs on.
    AudioSource& late = makeSource("Sounds/beep", true);
    late.play();
    EXPECT_TRUE(late.isPlaying());
    EXPECT_TRUE(heard(late));
    EXPECT_EQ(volumeOf(late), 0);
    advance(0.1f);

    // Sound on: the rest of it is audible, each source at its own volume.
    audio->setListenerVolume(1);
    EXPECT_EQ(volumeOf(loud), kFullVolume);
    EXPECT_EQ(volumeOf(half), kFullVolume / 2);
    EXPECT_EQ(volumeOf(late), kFullVolume);
    EXPECT_NEAR(late.time(), 0.1f, kTimeTolerance);

    // A source's own volume reaches its channel on the next frame.
    late.volume = 0.25f;
    advance(kFrame);
    EXPECT_EQ(volumeOf(late), kFullVolume / 4);

    struct Case {
        float asked, kept;
    };
    // The volume is held to 0..1, so 2 becomes 1 and -1 becomes 0. NaN needs a case of its own, as
    // it compares false with everything and would slip through std::clamp; it has to end up as 0.
    // The source's own volume is 1, so its channel shows the listener volume alone: 0.5 gives 64.
    for (const Case c : {Case{0.5f, 0.5f}, Case{2, 1}, Case{-1, 0}, Case{NAN, 0}}) {
        audio->setListenerVolume(c.asked);
        EXPECT_EQ(audio->listenerVolume(), c.kept) << c.asked;
        EXPECT_EQ(volumeOf(loud), std::lround(c.kept * kFullVolume)) << c.asked;
    }
}

TEST_P(AudioTest, ADestroyedSourceFreesItsChannel) {
    AudioSource& keep = makeSource("Sounds/beep", true);
    AudioSource& gone = makeSource("Sounds/beep", true);
    keep.play();
    gone.play();
    // Noted now because the source cannot be asked once the frame has destroyed it.
    const int freed = audio->channelOf(gone);

    // Mid-frame the source reads as stopped at once; its channel goes when the object does.
    world.inputPhase = [&](World& w) {
        w.destroy(&gone.gameObject());
        EXPECT_FALSE(gone.isPlaying());
        w.inputPhase = nullptr;
    };
    world.runFrame(kFrame);
    EXPECT_EQ(audio->usedChannels(), 1);
    EXPECT_FALSE(audio->channelPlaying(freed));
    EXPECT_TRUE(heard(keep));

    AudioSource& next = makeSource("Sounds/hum", true);
    next.play();
    // The freed channel is taken again rather than a new one, so sources that come and go do not
    // make the mixer grow.
    EXPECT_EQ(audio->channelOf(next), freed);
    EXPECT_TRUE(heard(next));
}

TEST_P(AudioTest, PlayOnAwakeStartsASourceBuiltInATemplate) {
    // The fields are filled in after addComponent() returns, yet the source must start. So
    // playOnAwake has to be read once the builder is done, not when the component is added.
    world.registerTemplate("Prefabs/Music", [this](World& w) -> GameObject& {
        GameObject& o = w.createObject("Music");
        auto& s = o.addComponent<AudioSource>();
        s.clip = audio->clip("Sounds/hum");
        s.loop = true;
        s.playOnAwake = true;
        o.addComponent<AudioSource>().clip = audio->clip("Sounds/beep");  // not on awake
        return o;
    });
    GameObject* music = world.instantiate("Prefabs/Music");
    ASSERT_NE(music, nullptr);
    const auto& parts = music->components();
    EXPECT_TRUE(static_cast<AudioSource&>(*parts[0]).isPlaying());
    EXPECT_FALSE(static_cast<AudioSource&>(*parts[1]).isPlaying());
    EXPECT_EQ(audio->usedChannels(), 1);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

  private:
    const char* name_;
    // A copy, since the text getenv() points to may change with the next setenv().
    std::string old_;
};

TEST(AudioWithoutDevice, ADeviceThatCannotOpenLeavesAWorkingSilentSystem) {
    // Declared before the world, so it is destroyed after it: the variable holds until the audio
    // system is gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-sound-driver");
    World world;
    world.log().setPrintNothing();
    world.log().startCapture();
    auto& audio =
        world.setService(std::make_shared<AudioSystem>(world, AudioSettings{fixtureRoot(), true}));
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(linesContaining(world.log(), "audio: no sound device"), 1);

    auto& s = world.createObject("Speaker").addComponent<AudioSource>();
    s.clip = audio.clip("Sounds/beep");
    ASSERT_NE(s.clip, nullptr);
    s.play();
    EXPECT_EQ(s.clip->chunk, nullptr);
    // The channel runs with no device behind it and nothing decoded for it; its end has to come
    // from the frame time and the clip's length.
    EXPECT_TRUE(audio.channelPlaying(audio.channelOf(s)));
    audio.setListenerVolume(0);
    EXPECT_EQ(audio.channelVolume(audio.channelOf(s)), 0);
    world.runFrame(0.3f);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioWithoutDevice, ASecondSystemDoesNotShareTheFirstOnesDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    World first, second;
    first.log().setPrintNothing();
    second.log().setPrintNothing();
    second.log().startCapture();
    // The order decides who gets the device: the first system takes it, and the second, built
    // while the first still lives, has to do without.
    auto& a = first.setService(std::make_shared<AudioSystem>(first, AudioSettings{fixtureRoot()}));
    auto& b =
        second.setService(std::make_shared<AudioSystem>(second, AudioSettings{fixtureRoot()}));
    EXPECT_TRUE(a.hasDevice());
    EXPECT_FALSE(b.hasDevice());
    EXPECT_EQ(linesContaining(second.log(), "another audio system holds the device"), 1);
}

TEST(AudioWithoutDevice, ClipsComeFromTheAssetsServiceRootWhenThereIsOne) {
    World world;
    world.log().setPrintNothing();
    auto& audio = world.setService(
        std::make_shared<AudioSystem>(world, AudioSettings{fixtureRoot() + "/nowhere", false}));
    // The system's own root does not exist, so this finds nothing. Once the assets service is
    // added, the next clip comes from its root, so the root is looked up when a clip is named, not
    // at construction.
    EXPECT_EQ(audio.clip("Sounds/beep"), nullptr);
    world.setService(std::make_shared<Assets>(fixtureRoot(), &world.log()));
    AudioClip* clip = audio.clip("Sounds/hum");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->file, fixtureRoot() + "/Sounds/hum.wav");
}

TEST(AudioWithoutDevice, SourcesKeepTheirStateWithNoAudioSystem) {
    AudioClip clip;  // outlives the world that plays it
    World world;
    // No system loads the clip, so its length is set by hand; the source needs it to know its end.
    // Frames of 0.1 s and 0.2 s add up to 0.3 s, past 0.25 s.
    clip.length = kBeepSeconds;
    auto& s = world.createObject("Speaker").addComponent<AudioSource>();
    s.clip = &clip;
    s.play();
    world.runFrame(0.1f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1f, kTimeTolerance);
    world.runFrame(0.2f);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace

// A clip expected later (the browser fetches its music after the title is up): silent and no
// error until its file comes, then heard where a looping source was already playing it.
TEST_P(AudioTest, AnExpectedClipIsSilentUntilItsFileArrivesThenLoopsAreHeard) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("flagrunner-late-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Sounds");
    world.setService(std::make_shared<Assets>(root.string(), &world.log()));
    const fs::path file = root / "Sounds/later.wav";

    // Has to come before the clip is named: a missing file that is not expected gives a null clip
    // and an error line.
    audio->expectLater("Sounds/later");
    AudioClip* clip = audio->clip("Sounds/later");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(audio->waitingFor("Sounds/later"));
    EXPECT_EQ(clip->chunk, nullptr);
    AudioSource& music = makeSource("Sounds/later", true);
    AudioSource& jingle = makeSource("Sounds/later");
    music.play();
    jingle.play();
    advance(0.1f);
    EXPECT_TRUE(music.isPlaying()) << "a loop plays on, unheard, while it waits";
    EXPECT_FALSE(jingle.isPlaying()) << "a one-shot is not heard late";
    if (GetParam()) {
        EXPECT_FALSE(heard(music));
    }
    EXPECT_EQ(linesContaining(world.log(), "cannot load"), 0);

    // A file that cannot be read leaves the clip waiting, and says so.
    fs::copy_file(fixtureRoot() + "/Sounds/broken.wav", file);
    EXPECT_FALSE(audio->arrived("Sounds/later"));
    EXPECT_EQ(linesContaining(world.log(), file.string()), 1);
    EXPECT_TRUE(audio->waitingFor("Sounds/later"));

    // The broken copy is still there, and copy_file() would throw without leave to overwrite.
    fs::copy_file(fixtureRoot() + "/Sounds/beep.wav", file, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(audio->arrived("Sounds/later"));
    EXPECT_FALSE(audio->waitingFor("Sounds/later"));
    EXPECT_EQ(audio->clip("Sounds/later"), clip) << "the sources' clip is filled in";
    EXPECT_DOUBLE_EQ(clip->length, kBeepSeconds);
    EXPECT_EQ(clip->chunk != nullptr, GetParam());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(heard(music));
    // The arrival starts no one-shot whose play() came while the clip was awaited; it is heard
    // only when played again.
    EXPECT_FALSE(jingle.isPlaying());
    jingle.play();
    EXPECT_TRUE(heard(jingle));
    advance(0.3f);
    EXPECT_FALSE(jingle.isPlaying());
    EXPECT_TRUE(heard(music));
    fs::remove_all(root);
}
