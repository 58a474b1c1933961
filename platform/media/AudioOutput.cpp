#include "platform/media/AudioOutput.h"

#include <mutex>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/media/MediaError.h"

namespace media {

namespace {

std::mutex gAudioSystemMutex;
bool gAudioSystemUp = false;
bool gAudioDummy = false;

// Brings SDL's audio up once, on the driver SDL picks, else its dummy driver.
bool startAudioSystemLocked() {
    if (gAudioSystemUp) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        gAudioSystemUp = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        gAudioDummy = driver && std::string_view(driver) == "dummy";
        return true;
    }
    spdlog::info("audio: no sound driver ({}), using the silent one", SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 || SDL_AudioInit("dummy") == 0) {
        gAudioSystemUp = true;
        gAudioDummy = true;
        return true;
    }
    return false;
}

SDL_AudioDeviceID openDeviceLocked(SDL_AudioSpec& wanted, SDL_AudioSpec& got) {
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device != 0 || gAudioDummy) return device;
    // A driver without a usable device: the dummy one keeps time all the same.
    spdlog::info("audio: no sound device ({}), using the silent one", SDL_GetError());
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") != 0) return 0;
    gAudioDummy = true;
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
}

}  // namespace

base::Result<std::unique_ptr<AudioOutput>> AudioOutput::open(int rate, int channels, Pull pull) {
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    output->pull_ = std::move(pull);
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::callback;
    wanted.userdata = output.get();
    SDL_AudioSpec got{};
    {
        std::lock_guard lock(gAudioSystemMutex);
        if (!startAudioSystemLocked())
            return mediaError(MediaErrorCode::OpenFailed, std::string("no audio system: ") + SDL_GetError());
        output->device_ = openDeviceLocked(wanted, got);
        if (output->device_ == 0)
            return mediaError(MediaErrorCode::OpenFailed, std::string("no audio device: ") + SDL_GetError());
        output->format_ = {got.freq, got.channels, got.samples, gAudioDummy};
    }
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

AudioOutput::~AudioOutput() {
    close();
}

void AudioOutput::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void AudioOutput::callback(void* userdata, std::uint8_t* stream, int length) {
    auto* self = static_cast<AudioOutput*>(userdata);
    self->pull_(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

} // namespace media
