// Audio: playback timing on real time and pitch, one-shots mixing, WAV decoding and
// loading from content, the mixdown arithmetic, and the SDL output's fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/ContentCheck.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixdown.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/audio/WavReader.h"
#include "platform/backends/SdlAudioMixer.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Little-endian WAV bytes with a fmt chunk of the given shape and the given data bytes.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data,
                              bool withFormat = true, bool withData = true) {
    std::vector<std::uint8_t> out;
    // Keeps the low 16 bits, low byte first: 22050 is 0x5622 and goes out as 0x22, 0x56.
    auto u16 = [&](int v) { out.push_back(static_cast<std::uint8_t>(v & 0xff)); out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff)); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff)); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(0);  // patched below
    tag("WAVE");
    tag("LIST");  // an unrelated chunk of odd length, padded, must be skipped
    // The declared size leaves out the pad byte, so a reader that skips just 3 bytes lands on the
    // zero and misreads the next tag.
    u32(3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    if (withFormat) {
        tag("fmt ");
        u32(16);
        u16(format);
        u16(channels);
        u32(static_cast<std::uint32_t>(rate));
        // Byte rate and frame size follow from the shape: 2 channels of 16 bits at 22050 Hz give
        // 88200 bytes per second and 4 bytes per frame.
        u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
        u16(channels * bits / 8);
        u16(bits);
    }
    if (withData) {
        tag("data");
        // This is the true byte count even when it is not a whole number of frames, which one of
        // the refusal cases needs.
        u32(static_cast<std::uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    // The RIFF size leaves out its own tag and size field, 8 bytes. With 4 data bytes and both
    // chunks the file is 60 bytes long and the field, at offsets 4 to 7, holds 52.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((riff >> (8 * i)) & 0xff);
    return out;
}

// Gives the audio tests a speaker object and the mixer of their world. The time scale is static,
// so the destructor sets it back to 1; otherwise a test that freezes time would freeze the ones
// after it.
class AudioTest : public test::TestWorld {
protected:
    ~AudioTest() override { Time::timeScale = 1.f; }
    // The source belongs to the new object, while the clip comes in as a plain pointer. Callers
    // keep the clip's owner in scope for as long as the source may use it.
    AudioSource* MakeSource(AudioClip* clip, bool playOnAwake = false) {
        GameObject* object = GameObject::Create("speaker");
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = playOnAwake;
        source->clip = clip;
        return source;
    }
    AudioMixer& mixer() { return AudioMixer::For(world); }
};

struct TimingCase {
    float pitch;
    float length;
    // The smallest number of frames whose time multiplied by pitch reaches the length. A 1.5 s
    // clip at pitch 2 lasts 0.75 s, which is 6 frames of 0.125 s.
    int framesToEnd;
    double frame = 0.125;  // seconds of real time
};

void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << "pitch " << c.pitch << ", " << c.length << " s clip, frames of " << c.frame << " s";
}

class AudioTimingTest : public AudioTest, public ::testing::WithParamInterface<TimingCase> {};

// Stops one frame short of the end, checks that the clip still sounds and where it stands, then
// takes the last frame. For pitch 2 and 1.5 s, five frames reach 1.25 s and the sixth ends the
// clip.
TEST_P(AudioTimingTest, ClipEndsOnRealTimeScaledByPitchEvenWithGameTimeFrozen) {
    const TimingCase c = GetParam();
    auto clip = AudioClip::CreateSilent("tone", c.length);
    AudioSource* source = MakeSource(clip.get());
    source->pitch = c.pitch;
    // With game time frozen, playback that followed scaled time would stay at 0 and the clip would
    // not end.
    Time::timeScale = 0.f;
    source->Play();
    Step(c.frame, c.framesToEnd - 1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(mixer().IsPlaying(clip.get()));
    EXPECT_FLOAT_EQ(source->time(), static_cast<float>(c.frame) * static_cast<float>(c.framesToEnd - 1) * c.pitch);
    Step(c.frame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(mixer().IsPlaying(clip.get()));
    // A clip that has ended reports position 0, not its length.
    EXPECT_EQ(source->time(), 0.f);
}

// In the last four cases a plain comparison would need one frame too many: 0.3f is about
// 0.300000012, while three frames of 0.1 add up to about 0.3. The mixer has to accept that small
// shortfall as the end.
INSTANTIATE_TEST_SUITE_P(Pitches, AudioTimingTest,
                         ::testing::Values(TimingCase{0.5f, 1.f, 16}, TimingCase{1.f, 1.f, 8}, TimingCase{2.f, 1.5f, 6},
                                           TimingCase{0.5f, 2.f, 32},
                                           // Lengths that float rounds up, against frame times that add up below them.
                                           TimingCase{1.f, 0.3f, 3, 0.1}, TimingCase{1.f, 0.6f, 6, 0.1},
                                           TimingCase{1.f, 0.1f, 5, 0.02}, TimingCase{1.f, 0.3f, 6, 0.05}));

// Each case acts on a fresh source and then asks the mixer at once, with no step in between unless
// the case takes one itself.
TEST_F(AudioTest, MixerIsQuiescentOnlyWhileNoPlaybackWouldMove) {
    auto clip = AudioClip::CreateSilent("shot", 0.25f);
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> act;
        bool quiescent;
    };
    const Case cases[] = {
        {"nothing played", [](AudioSource&) {}, true},
        {"a clip playing", [](AudioSource& s) { s.Play(); }, false},
        {"a clip paused", [](AudioSource& s) { s.Play(); s.Pause(); }, true},
        {"a one-shot sounding", [&](AudioSource& s) { s.PlayOneShot(clip.get()); }, false},
        {"a clip that has ended", [this](AudioSource& s) { s.Play(); Step(0.125, 2); }, true},
        {"a clip taken away while it plays", [](AudioSource& s) { s.Play(); s.clip.reset(); }, false},
        // A looping clip only goes round; idle frames move it on as frames do.
        {"a looping clip playing", [](AudioSource& s) { s.loop = true; s.Play(); }, true},
        {"a looping clip with a one-shot over it", [&](AudioSource& s) {
             s.loop = true;
             s.Play();
             s.PlayOneShot(clip.get());
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = MakeSource(clip.get());
        c.act(*source);
        EXPECT_EQ(mixer().Quiescent(), c.quiescent);
        // The cases share one mixer, so a voice left from one case would spoil the next: a clip
        // still playing would make the paused case look busy. The step gives the mixer a frame
        // without the source.
        Object::Destroy(source->gameObject());
        Step();
    }
}

TEST_F(AudioTest, LoopingClipWrapsAndPitchZeroHoldsTheSound) {
    auto clip = AudioClip::CreateSilent("loop", 1.f);
    AudioSource* source = MakeSource(clip.get());
    source->loop = true;
    source->Play();
    // Ten frames of 0.125 s make 1.25 s, so the 1 s clip has gone round once and stands at 0.25 s.
    Step(0.125, 10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    // Pitch 0 is not a pause: the position stands still for 12.5 s of frames, yet the source still
    // counts as playing.
    source->pitch = 0.f;
    Step(0.125, 100);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioTest, PauseHoldsThePositionAndPlayRestartsFromTheStart) {
    auto clip = AudioClip::CreateSilent("music", 10.f);
    AudioSource* source = MakeSource(clip.get());
    source->Play();
    Step(0.5, 2);
    // One second has played by now. The two seconds of frames that follow must not count, so
    // UnPause goes on from 1 s and half a second later the position is 1.5 s.
    source->Pause();
    Step(0.5, 4);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 1.f);
    source->UnPause();
    Step(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 1.5f);
    // Play on a source that is already playing starts the clip over, unlike UnPause, which keeps
    // the position.
    source->Play();
    EXPECT_EQ(source->time(), 0.f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsMixWithTheClipAndEndOnTheirOwn) {
    auto music = AudioClip::CreateSilent("music", 10.f);
    auto shot = AudioClip::CreateSilent("shot", 0.25f);
    auto shell = AudioClip::CreateSilent("shell", 0.75f);
    AudioSource* source = MakeSource(music.get());
    source->Play();
    source->PlayOneShot(shot.get());
    // Playing the same clip again adds a voice instead of cutting off the first, so the music, two
    // shots and the shell make four.
    source->PlayOneShot(shot.get(), 0.5f);
    source->PlayOneShot(shell.get());
    EXPECT_EQ(mixer().voiceCount(), 4);
    EXPECT_EQ(source->time(), 0.f) << "a one-shot leaves the clip where it is";
    // This is exactly the length of the shots, so both end here while the shell has 0.5 s left.
    Step(0.25);
    EXPECT_FALSE(mixer().IsPlaying(shot.get()));
    EXPECT_TRUE(mixer().IsPlaying(shell.get()));
    EXPECT_TRUE(mixer().IsPlaying(music.get()));
    // Stop ends the shell's one-shot too, not just the source's own clip, hence the count of zero.
    source->Stop();
    EXPECT_EQ(mixer().voiceCount(), 0);

    // One-shots alone keep a source playing; nothing loops.
    source->PlayOneShot(shell.get());
    EXPECT_TRUE(source->isPlaying());
    // Three frames of 0.25 s add up to the shell's 0.75 s exactly, so it must be over after the
    // third.
    Step(0.25, 3);
    EXPECT_FALSE(source->isPlaying());
    // A length that float rounds up does not hold a one-shot for a frame more.
    auto click = AudioClip::CreateSilent("click", 0.3f);
    source->PlayOneShot(click.get());
    Step(0.1, 3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, VoicesCarryVolumeMuteAndOneShotScale) {
    auto music = AudioClip::CreateSilent("music", 10.f);
    AudioSource* source = MakeSource(music.get());
    source->volume = 1.7f;  // clamped
    source->Play();
    // A one-shot's gain is the clamped volume times its own scale: 1 × 0.5 = 0.5. Without the
    // clamp it would be 0.85. The source's own clip comes first in the list of voices.
    source->PlayOneShot(music.get(), 0.5f);
    auto voices = source->Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].gain, 1.f);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.5f);
    EXPECT_TRUE(voices[1].oneShot);
    // Mute acts on the gain alone. The position keeps moving, so a sound that is unmuted later is
    // where it would have been anyway.
    source->mute = true;
    for (const auto& voice : source->Voices()) EXPECT_EQ(voice.gain, 0.f);
    Step(0.5);
    EXPECT_FLOAT_EQ(source->time(), 0.5f) << "a muted source still advances";
}

TEST_F(AudioTest, DisabledSourceRefusesToPlayAndDisablingStopsIt) {
    auto clip = AudioClip::CreateSilent("music", 10.f);
    AudioSource* source = MakeSource(clip.get());
    source->Play();
    // Deactivating the object stops the playback, and while it is inactive both Play and
    // PlayOneShot are refused with a log line instead of being kept for later.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot(clip.get());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Logged("Play ignored, the source is disabled"));
    // The source is still disabled here, yet the absent clip must be reported with its own
    // message.
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(Logged("PlayOneShot was given no clip"));
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
    auto clip = AudioClip::CreateSilent("ambient", 3.f);
    GameObject* object = GameObject::Create("ambient");
    // The object is made inactive first so that the clip can be assigned before the source is
    // enabled. playOnAwake is not set here, so the test also relies on its being on by default.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip.get();
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    // Destroying the object in the middle of its 3 s clip must take its voice out of the mixer as
    // well.
    Object::Destroy(object);
    Step();
    Step();
    EXPECT_EQ(mixer().voiceCount(), 0);
}

TEST(AudioMixdownTest, VoicesAddUpScaledAndClamp) {
    auto quarter = AudioClip::Create("quarter", std::vector<float>(100, 0.25f), 1, 100);
    auto stereo = AudioClip::Create("stereo", {0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f}, 2, 4);
    std::vector<float> out(20, 0.f);  // 10 frames
    // The output is interleaved stereo, and a mono clip goes to both sides. AddVoice adds to what
    // the buffer already holds, so the order of the calls does not matter to the sum.
    AudioMixdown::AddVoice({quarter.get(), 0.0, 2.f, false, false}, 0.1, 100, out);
    AudioMixdown::AddVoice({stereo.get(), 0.0, 1.f, true, false}, 0.1, 100, out);
    EXPECT_FLOAT_EQ(out[0], 1.f);   // 0.25 × 2 + 0.5
    EXPECT_FLOAT_EQ(out[1], 0.f);   // 0.25 × 2 − 0.5
    // Adds 0.25 × 4 = 1 to both sides, giving 2 on the left and 1 on the right. Only Clamp, as a
    // separate last step, brings the left back to 1.
    AudioMixdown::AddVoice({quarter.get(), 0.0, 4.f, false, false}, 0.1, 100, out);
    AudioMixdown::Clamp(out);
    EXPECT_FLOAT_EQ(out[0], 1.f);
    EXPECT_FLOAT_EQ(out[1], 1.f);
}

TEST(AudioMixdownTest, NonLoopingVoiceFallsSilentAtTheEndAndPitchSpeedsItUp) {
    // A 4-frame ramp at 4 Hz: one second of sound.
    auto ramp = AudioClip::Create("ramp", {0.f, 0.25f, 0.5f, 0.75f}, 1, 4);
    std::vector<float> slow(16, 0.f), fast(16, 0.f);  // 8 output frames at 8 Hz: one second
    // The same eight output frames cover one second of the clip here and two in the next call.
    // That is half a source sample per frame here, with values between samples interpolated, and a
    // whole sample per frame there.
    AudioMixdown::AddVoice({ramp.get(), 0.0, 1.f, false, false}, 1.0, 8, slow);
    AudioMixdown::AddVoice({ramp.get(), 0.0, 1.f, false, false}, 2.0, 8, fast);  // pitch 2
    EXPECT_FLOAT_EQ(slow[2 * 1], 0.125f);  // halfway between the first two samples
    // Frame 6 falls on source sample 3, the last one. The factor 2 in the index picks the left
    // side of the frame.
    EXPECT_FLOAT_EQ(slow[2 * 6], 0.75f);
    EXPECT_FLOAT_EQ(fast[2 * 1], 0.25f);
    EXPECT_EQ(fast[2 * 4], 0.f) << "the clip has ended after half the output";
}

TEST(WavReaderTest, DecodesEightAndSixteenBitMonoAndStereo) {
    std::string error;
    // Eight-bit samples are unsigned with silence at 128, so 0 becomes -1 and 64 becomes (64 −
    // 128) / 128 = -0.5.
    auto mono8 = WavReader::Decode(Wav(1, 1, 8000, 8, {0, 128, 255, 64}), error);
    ASSERT_TRUE(mono8) << error;
    EXPECT_EQ(mono8->channels, 1);
    EXPECT_EQ(mono8->frequency, 8000);
    ASSERT_EQ(mono8->samples.size(), 4u);
    EXPECT_FLOAT_EQ(mono8->samples[0], -1.f);
    EXPECT_FLOAT_EQ(mono8->samples[1], 0.f);
    EXPECT_FLOAT_EQ(mono8->samples[3], -0.5f);

    // Sixteen-bit samples are signed, low byte first: 0x8000 is -1, 0x4000 is 0.5 and 0xc000 is
    // -0.5. The largest, 0x7fff, gives 32767 / 32768, just under 1, hence the tolerance below.
    auto stereo16 = WavReader::Decode(Wav(1, 2, 22050, 16, {0x00, 0x80, 0xff, 0x7f, 0x00, 0x40, 0x00, 0xc0}), error);
    ASSERT_TRUE(stereo16) << error;
    EXPECT_EQ(stereo16->frames(), 2u);
    EXPECT_FLOAT_EQ(stereo16->samples[0], -1.f);
    EXPECT_NEAR(stereo16->samples[1], 1.f, 1e-4);
    EXPECT_FLOAT_EQ(stereo16->samples[2], 0.5f);
    EXPECT_FLOAT_EQ(stereo16->samples[3], -0.5f);
    // Length counts frames, not samples: four samples in stereo are two frames.
    EXPECT_NEAR(stereo16->length(), 2.f / 22050.f, 1e-9);
}

TEST(WavReaderTest, RefusesDamagedAndUnsupportedFilesWithAReason) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    auto truncated = Wav(1, 1, 8000, 16, {1, 2, 3, 4});
    // Cuts two data bytes off the end while the chunk header still claims four.
    truncated.resize(truncated.size() - 2);
    std::vector<Case> cases = {
        {{'R', 'I', 'F', 'F'}, "too short"},
        {Wav(1, 1, 8000, 8, {1}), ""},  // placeholder replaced below
        {Wav(3, 1, 8000, 32, {0, 0, 0, 0}), "format code 3"},
        {Wav(1, 1, 8000, 24, {0, 0, 0}), "24-bit"},
        {Wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), "3 channels"},
        {Wav(1, 2, 8000, 16, {0, 0, 0}), "not a whole number"},
        {Wav(1, 1, 0, 16, {0, 0}), "out of range"},
        {Wav(1, 1, 8000, 16, {0, 0}, false, true), "no fmt chunk"},
        {Wav(1, 1, 8000, 16, {0, 0}, true, false), "no data chunk"},
        {truncated, "claims 4 bytes but only 2 remain"},
    };
    // Offset 8 is the first letter of the form name, after the RIFF tag and size. The placeholder
    // is found by its index, so it must stay second when cases are added.
    cases[1].bytes[8] = 'X';  // WAVE becomes XAVE
    cases[1].reason = "not a RIFF WAVE file";
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavReader::Decode(c.bytes, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

// Points the world at a content folder of its own under the temp directory. The process id keeps
// test processes running side by side apart, and the destructor removes the folder so that the
// next test in this process starts empty.
class AudioContentTest : public AudioTest {
protected:
    AudioContentTest() {
        root = std::filesystem::temp_directory_path() / ("deadeye-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "audio");
        world.content().SetRoot(root);
    }
    ~AudioContentTest() override { std::filesystem::remove_all(root); }
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file is complete before anything reads it.
        std::ofstream(root / path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Byte callers name the vector type because a bare list of characters could also form a string
    // and leave the overload unclear.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    std::filesystem::path root;
};

TEST_F(AudioContentTest, ClipAssetsReadTheirWavAndReportBadFilesAtLoad) {
    Write("audio/click.wav", Wav(1, 1, 4, 16, std::vector<std::uint8_t>(16, 0)));  // 8 frames at 4 Hz
    Write("audio/click.json", R"({"type": "AudioClip", "fields": {"file": "audio/click.wav"}})");
    Write("audio/silent.json", R"({"type": "AudioClip", "fields": {"length": 2.5}})");
    Write("audio/broken.wav", std::vector<std::uint8_t>{'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0});
    Write("audio/broken.json", R"({"type": "AudioClip", "fields": {"file": "audio/broken.wav"}})");
    // No such file is written, so the expected message about the path shows that the refusal comes
    // from where the path leads and not from a failed read.
    Write("audio/outside.json", R"({"type": "AudioClip", "fields": {"file": "../secret.wav"}})");

    auto* click = world.content().Asset<AudioClip>("audio/click.json");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "click");
    EXPECT_FLOAT_EQ(click->length(), 2.f);
    EXPECT_EQ(click->samples(), 8u);
    auto* silent = world.content().Asset<AudioClip>("audio/silent.json");
    ASSERT_NE(silent, nullptr);
    EXPECT_FLOAT_EQ(silent->length(), 2.5f);
    EXPECT_EQ(silent->samples(), 0u);

    std::vector<std::string> errors;
    EXPECT_EQ(world.content().Asset("audio/broken.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The error leads from the asset to the cause: asset file, place in its JSON, WAV file, then
    // the decoder's reason.
    EXPECT_EQ(errors[0], "audio/broken.json: /fields/file: audio/broken.wav: not a RIFF WAVE file");
    errors.clear();
    EXPECT_EQ(world.content().Asset("audio/outside.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a path inside the content folder"), std::string::npos) << errors[0];
}

// Loading reads only the header; the samples come from the file as it is when first played,
// so what happens to the file in between shows when the decoding is done.
TEST_F(AudioContentTest, ClipDecodesItsWavOnFirstPlayAndSaysWhenItNoLongerDecodes) {
    struct Case {
        std::string name;
        // What replaces the WAV between loading the asset and first asking for its samples.
        std::optional<std::vector<std::uint8_t>> fileAtFirstPlay;  // nullopt: removed
        std::size_t frames;
        std::string logged;  // empty: nothing
    };
    const std::vector<Case> cases = {
        {"unchanged", Wav(1, 1, 4, 16, std::vector<std::uint8_t>(16, 0)), 8, ""},
        {"longer", Wav(1, 1, 4, 16, std::vector<std::uint8_t>(24, 0)), 12, ""},
        {"removed", std::nullopt, 0, "cannot be read"},
        {"damaged", std::vector<std::uint8_t>{'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0}, 0, "not a RIFF WAVE file"},
        {"restereoed", Wav(1, 2, 4, 16, std::vector<std::uint8_t>(16, 0)), 0, "format changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has file names of its own, so none can be handed a clip that another case
        // loaded.
        const std::string wav = "audio/" + c.name + ".wav";
        const std::string json = "audio/" + c.name + ".json";
        Write(wav, Wav(1, 1, 4, 16, std::vector<std::uint8_t>(16, 0)));  // 8 frames at 4 Hz
        Write(json, R"({"type": "AudioClip", "fields": {"file": ")" + wav + R"("}})");
        auto* clip = world.content().Asset<AudioClip>(json);
        ASSERT_NE(clip, nullptr);
        if (c.fileAtFirstPlay) Write(wav, *c.fileAtFirstPlay);
        else std::filesystem::remove(root / wav);

        // The length stays at 2 s even for the longer file, whose 24 bytes decode to 12 frames, or
        // 3 s.
        EXPECT_FLOAT_EQ(clip->length(), 2.f);  // from the header read at load
        // Capture starts after loading, so the lines counted below come from decoding alone.
        Log::BeginCapture();
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_EQ(clip->data().size(), c.frames);
        const std::vector<std::string> lines = Log::EndCapture();
        if (c.logged.empty()) {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);  // said once, however often the clip is asked
            EXPECT_NE(lines[0].find(c.name + ".wav"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        }
    }
}

TEST_F(AudioContentTest, ContentCheckReportsABadWavFile) {
    // The project lists no scenes, so the check has to find the clip asset by itself and not
    // through a scene that uses it.
    Write("project.json", R"({"scenes": []})");
    Write("audio/broken.wav", Wav(1, 1, 8000, 24, {0, 0, 0}));
    std::filesystem::create_directories(root / "data");
    Write("data/broken.json", R"({"type": "AudioClip", "fields": {"file": "audio/broken.wav"}})");
    std::ostringstream out;
    EXPECT_EQ(CheckContent(root.string(), out), 1) << out.str();
    EXPECT_NE(out.str().find("data/broken.json: /fields/file: audio/broken.wav: 24-bit samples are not supported"),
              std::string::npos)
        << out.str();
}

TEST_F(AudioContentTest, LoadWavNamesTheFileInItsError) {
    Write("audio/empty.wav", std::vector<std::uint8_t>{});
    std::string error;
    // An empty file can be opened but holds no header, so its reason must differ from that of the
    // missing file below.
    EXPECT_EQ(AudioClip::LoadWav(root / "audio/empty.wav", error), nullptr);
    EXPECT_NE(error.find("empty.wav: too short"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::LoadWav(root / "audio/missing.wav", error), nullptr);
    EXPECT_NE(error.find("missing.wav: cannot be read"), std::string::npos) << error;
}

// Built on AudioTest and not on AudioContentTest, so the content root is the world's own and not
// the temporary folder.
TEST_F(AudioTest, ShippedClipsLoadWithSound) {
    const auto folder = world.content().root() / "audio";
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = "audio/" + entry.path().filename().string();
        std::vector<std::string> errors;
        // The cast gives null both when loading fails and when the asset is of another type; an
        // empty error list tells the second from the first.
        auto* clip = dynamic_cast<AudioClip*>(world.content().Asset(path, errors));
        ASSERT_NE(clip, nullptr) << path << ": " << (errors.empty() ? "not a clip" : errors.front());
        // Asking for samples makes the clip decode its whole file, so this catches damage that
        // reading the header at load would miss.
        EXPECT_GT(clip->samples(), 0u) << path;
        EXPECT_GT(clip->length(), 0.f) << path;
        ++clips;
    }
    // Without this, a folder with no clip assets would pass because the loop had nothing to check.
    EXPECT_GT(clips, 0) << "no clips under " << folder;
}

// Sets an environment variable for the length of a scope and then puts the earlier value back. The
// name is kept as a pointer, so it must outlive the object, as a string literal does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid after the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty()) ::unsetenv(name_);
        else ::setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

TEST_F(AudioTest, SdlOutputWithoutADeviceFallsBackToSilenceAndSaysSo) {
    // Must come before AddTo, since SDL looks up the driver name when its audio is started.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioMixer& chosen = SdlAudioMixer::AddTo(world);
    EXPECT_NE(dynamic_cast<NullAudioMixer*>(&chosen), nullptr);
    EXPECT_TRUE(Logged("playing silently"));
    // The fallback is also registered as the world's mixer, so sources reach the same object that
    // AddTo returned.
    EXPECT_EQ(&AudioMixer::For(world), &chosen);
}

TEST_F(AudioTest, SdlOutputQueuesTheMixOnADevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioMixer& chosen = SdlAudioMixer::AddTo(world);
    auto* sdl = dynamic_cast<SdlAudioMixer*>(&chosen);
    // Without the dummy driver AddTo returns the silent fallback, which has no queue to measure.
    if (sdl == nullptr) GTEST_SKIP() << "this SDL build has no dummy audio driver";
    // One second of sound, so the source is still playing after the 0.2 s step.
    auto tone = AudioClip::Create("tone", std::vector<float>(48000, 0.5f), 1, 48000);
    AudioSource* source = MakeSource(tone.get());
    source->Play();
    const std::uint32_t before = sdl->queuedBytes();
    Step(0.2);
    // The dummy device drains in real time; what this step mixed cannot have gone in it.
    EXPECT_GT(sdl->queuedBytes(), before);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, SdlOutputAfterALongFrameStillPlaysTheNextFramesSounds) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto* sdl = dynamic_cast<SdlAudioMixer*>(&SdlAudioMixer::AddTo(world));
    if (sdl == nullptr) GTEST_SKIP() << "this SDL build has no dummy audio driver";
    // Ten seconds of sound, so the clip outlasts the 3 s stall and still has something to mix in
    // the frame after it.
    auto tone = AudioClip::Create("tone", std::vector<float>(480000, 0.5f), 1, 48000);
    MakeSource(tone.get())->Play();
    // The device takes stereo floats, 8 bytes per frame; at 48000 Hz that is 384000 bytes per
    // second. The extra 8 in the limit below allows for one frame of rounding.
    const auto bytesPerSecond = static_cast<std::uint32_t>(sdl->frequency()) * 2 * sizeof(float);
    Step(3.0);  // a stall
    EXPECT_LE(sdl->queuedBytes(), static_cast<std::uint32_t>(SdlAudioMixer::kMaxMixedSeconds * bytesPerSecond) + 8)
        << "one frame mixes no more than its cap";
    // A shot in the frame after is queued, not dropped behind the stall.
    const std::uint32_t before = sdl->queuedBytes();
    Step(0.1);
    EXPECT_GT(sdl->queuedBytes(), before);
}

}  // namespace
}  // namespace deadeye
