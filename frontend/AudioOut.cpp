#include "frontend/AudioOut.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/AudioSynth.h"
#include "platform/AudioSource.h"
#include "platform/Runtime.h"

namespace busrun {

namespace {

// About 10 ms a buffer at 48 kHz: short enough that a horn press is heard at once.
constexpr Uint16 kBufferFrames = 512;
// Room for every source the game has at once, so the audio thread and the
// frame never allocate for a new voice in the common case.
constexpr std::size_t kExpectedVoices = 16;
// The master gain glides like a voice's, so pause and volume changes never click.
constexpr float kMasterStepPerSample = static_cast<float>(1.0 / (kReleaseSeconds * kSynthSampleRate));

// A voice and the source it belongs to, so update() can find it again.
struct OwnedVoice {
    std::uint64_t id = 0;
    Voice voice;
};

// What update() remembers of each source between frames.
struct SourceTrack {
    long long playCount = 0;
    std::string clip;
    std::uint64_t voiceId = 0;  // 0: no voice
    bool seen = false;          // met during the current update
};

// While the output is opened the sound library's own messages go nowhere:
// without a device it writes many lines of its configuration's failures,
// and the player needs one line of ours.
struct QuietStandardError {
    int saved = -1;
    QuietStandardError() {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY);
        if (sink >= 0) {
            ::dup2(sink, STDERR_FILENO);
            ::close(sink);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved < 0) return;
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;
};

// One write, so that it never mixes with a line the main thread writes.
void sayNoSound(const std::string& why) {
    std::cerr << "busrun: no sound device; playing without sound (" + why + ")\n" << std::flush;
}

}  // namespace

struct AudioOut::Impl {
    // Set once by the opening thread; 0 until then, and without a device.
    std::atomic<SDL_AudioDeviceID> device = 0;
    // An SDL thread, so that what SDL keeps for the thread (its error text)
    // goes with it.
    SDL_Thread* opener = nullptr;
    std::mutex probeMutex;
    std::condition_variable probeDone;
    bool probed = false;  // guarded by probeMutex

    // Shared with the audio thread; guarded by SDL_LockAudioDevice.
    std::vector<OwnedVoice> voices;
    float masterTarget = 0;
    float master = 0;

    // Main thread only.
    std::unordered_map<const AudioSource*, SourceTrack> tracks;
    std::uint64_t nextVoiceId = 1;

    // The opening thread: mono float output at the synthesiser's rate,
    // playing from the start. Without a device it says why and lets the
    // sound library go again, which can take a tenth of a second (its device
    // watch ends at its next look) - time the window does not wait for.
    void open() {
        SDL_AudioDeviceID opened = 0;
        bool initialised = false;
        {
            const QuietStandardError quiet;
            initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (initialised) {
                SDL_AudioSpec want{};
                want.freq = kSynthSampleRate;
                want.format = AUDIO_F32SYS;
                want.channels = 1;
                want.samples = kBufferFrames;
                want.callback = &Impl::callback;
                want.userdata = this;
                // No changes allowed: SDL converts our format to the device's.
                opened = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            }
        }
        const std::string why = opened == 0 ? SDL_GetError() : "";
        if (opened != 0) SDL_PauseAudioDevice(opened, 0);
        device = opened;
        {
            const std::lock_guard lock(probeMutex);
            probed = true;
        }
        probeDone.notify_all();
        if (opened != 0) return;
        sayNoSound(why);
        if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void callback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->render(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(sizeof(float)));
    }

    void render(float* out, int samples) {
        for (int i = 0; i < samples; ++i) {
            float sum = 0;
            for (OwnedVoice& v : voices) sum += nextSample(v.voice);
            master += std::clamp(masterTarget - master, -kMasterStepPerSample, kMasterStepPerSample);
            out[i] = softLimit(sum * master);
        }
        std::erase_if(voices, [](const OwnedVoice& v) { return finished(v.voice); });
    }

    Voice* voice(std::uint64_t id) {
        if (id == 0) return nullptr;
        auto it = std::find_if(voices.begin(), voices.end(), [id](const OwnedVoice& v) { return v.id == id; });
        return it == voices.end() ? nullptr : &it->voice;
    }

    void release(SourceTrack& track) {
        if (Voice* v = voice(track.voiceId)) v->released = true;
        track.voiceId = 0;
    }

    void start(SourceTrack& track, const AudioSource& source) {
        release(track);
        const Clip clip = clipNamed(source.clip);
        if (clip == Clip::Silent) return;
        track.voiceId = nextVoiceId++;
        voices.push_back({track.voiceId, startVoice(clip, source.loop, gainOf(source), source.pitch)});
    }

    static float gainOf(const AudioSource& source) { return std::clamp(source.volume, 0.0f, 1.0f); }

    // A loop keeps one voice while it plays; a one-shot gets a fresh voice
    // each time play() is called, and is left to finish on its own.
    void follow(SourceTrack& track, const AudioSource& source) {
        const bool clipChanged = source.clip != track.clip;
        const bool playedAgain = source.playCount() != track.playCount;
        track.playCount = source.playCount();
        track.clip = source.clip;
        if (!source.isPlaying()) return release(track);

        Voice* current = voice(track.voiceId);
        const bool needsVoice = source.loop ? current == nullptr || clipChanged : playedAgain || clipChanged;
        if (needsVoice) return start(track, source);
        if (!current) return;
        current->targetGain = gainOf(source);
        current->targetPitch = source.pitch;
        current->loop = source.loop;
    }

    void followSources(const Runtime& runtime) {
        for (auto& entry : tracks) entry.second.seen = false;
        for (Component* c : runtime.componentsOfClass(AudioSource::kClassName)) {
            const auto* source = dynamic_cast<const AudioSource*>(c);
            if (!source) continue;
            auto [it, isNew] = tracks.try_emplace(source);
            // A source met for the first time while playing starts now, even
            // if its play() came before this output existed.
            if (isNew) it->second.playCount = -1;
            it->second.seen = true;
            follow(it->second, *source);
        }
        // Sources that went (their object destroyed or their scene unloaded)
        // fade out.
        for (auto it = tracks.begin(); it != tracks.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            release(it->second);
            it = tracks.erase(it);
        }
    }

    void followListener(const AudioListener& listener) {
        masterTarget = listener.paused ? 0.0f : std::clamp(listener.volume, 0.0f, 1.0f);
    }
};

AudioOut::AudioOut() : impl_(std::make_unique<Impl>()) {
    impl_->voices.reserve(kExpectedVoices);
    impl_->opener = SDL_CreateThread(
        [](void* impl) {
            static_cast<Impl*>(impl)->open();
            return 0;
        },
        "busrun-sound-open", impl_.get());
    // Without a thread to open it on, it is opened here.
    if (!impl_->opener) impl_->open();
}

AudioOut::~AudioOut() {
    SDL_WaitThread(impl_->opener, nullptr);
    if (impl_->device == 0) return;
    SDL_CloseAudioDevice(impl_->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::waitForProbe() {
    std::unique_lock lock(impl_->probeMutex);
    impl_->probeDone.wait(lock, [this] { return impl_->probed; });
}

bool AudioOut::available() const { return impl_->device != 0; }

void AudioOut::update(const Runtime& runtime) {
    if (!available()) return;
    SDL_LockAudioDevice(impl_->device);
    impl_->followListener(runtime.audio());
    impl_->followSources(runtime);
    SDL_UnlockAudioDevice(impl_->device);
}

}  // namespace busrun
