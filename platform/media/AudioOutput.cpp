#include "platform/media/AudioOutput.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/base/NoDestructor.h"
#include "platform/media/MediaError.h"

namespace media {

namespace {

struct AudioMixerSource {
    int id = 0;
    AudioOutput::Pull pull;
};

// The device and its sources. The device's callback holds the mutex while it
// pulls, so removing a source waits for a pull in progress.
struct AudioMixer {
    // Held while SDL opens the device, never by the device's thread: SDL's
    // own device lock must not be taken under `mutex`, which the callback holds.
    std::mutex startMutex;
    std::mutex mutex;
    bool started = false;
    SDL_AudioDeviceID device = 0;
    AudioOutput::Format format;
    std::vector<AudioMixerSource> sources;
    std::vector<std::int16_t> scratch;
    int nextId = 1;
};

AudioMixer& audioMixer() {
    // Never destroyed: the device's thread may still call in at exit.
    static base::NoDestructor<AudioMixer> mixer;
    return *mixer;
}

void audioMixerCallback(void*, std::uint8_t* stream, int length) {
    std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                static_cast<std::size_t>(length) / sizeof(std::int16_t));
    AudioMixer& mixer = audioMixer();
    std::lock_guard lock(mixer.mutex);
    std::fill(out.begin(), out.end(), std::int16_t{0});
    bool first = true;
    for (auto& source : mixer.sources) {
        if (first) {
            source.pull(out);
            first = false;
            continue;
        }
        mixer.scratch.assign(out.size(), 0);
        source.pull(mixer.scratch);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(int(out[i]) + int(mixer.scratch[i]), -32768, 32767));
    }
}

SDL_AudioDeviceID openAudioDevice(bool dummy, SDL_AudioSpec& got) {
    if (dummy) {
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0) return 0;
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &audioMixerCallback;
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
}

// Opens the device once: the driver SDL picks, else the dummy one. Under startMutex.
bool startAudioMixerLocked(AudioMixer& mixer) {
    if (mixer.started) return mixer.device != 0;
    mixer.started = true;
    SDL_AudioSpec got{};
    const char* forced = SDL_getenv("SDL_AUDIODRIVER");
    bool dummy = forced && std::string(forced) == "dummy";
    mixer.device = openAudioDevice(dummy, got);
    if (mixer.device == 0 && !dummy) {
        spdlog::info("audio: no sound device ({}), using the silent driver", SDL_GetError());
        dummy = true;
        mixer.device = openAudioDevice(true, got);
    }
    if (mixer.device == 0) {
        spdlog::warn("audio: no sound at all: {}", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    mixer.format = {got.freq, got.channels, got.samples, dummy || (driver && std::string(driver) == "dummy")};
    SDL_PauseAudioDevice(mixer.device, 0);
    return true;
}

}  // namespace

base::Result<std::unique_ptr<AudioOutput>> AudioOutput::open(Pull pull) {
    AudioMixer& mixer = audioMixer();
    auto output = std::make_unique<AudioOutput>();
    {
        std::lock_guard start(mixer.startMutex);
        if (!startAudioMixerLocked(mixer)) return mediaError(MediaErrorCode::OpenFailed, "no sound device");
        output->format_ = mixer.format;
    }
    std::lock_guard lock(mixer.mutex);
    output->id_ = mixer.nextId++;
    mixer.sources.push_back({output->id_, std::move(pull)});
    return output;
}

AudioOutput::~AudioOutput() {
    close();
}

void AudioOutput::close() {
    if (id_ == 0) return;
    AudioMixer& mixer = audioMixer();
    std::lock_guard lock(mixer.mutex);
    std::erase_if(mixer.sources, [this](const AudioMixerSource& source) { return source.id == id_; });
    id_ = 0;
}

} // namespace media
