// The Linux program's sound: SDL's audio device fed by the shared mixer
// (hosts/sound/mixer.h) from SDL's own audio thread, and each frame's
// events handed to the mixer under the device's lock. The device plays the
// mixer's own format (MIXER_RATE, 16-bit, mono; SDL converts for the
// hardware) in blocks of SOUND_BLOCK samples: what has been mixed and not
// yet heard is about one block, so a silent hand-over (boss mode, the
// window minimised, the "Sound" setting off) is heard within a block and
// the fade after it. A device that cannot be opened leaves the game silent,
// said once on standard error.
#include <stdio.h>

#include "hosts/sdl/host.h"
#include "hosts/sound/mixer.h"

// 1024 samples: 43 ms at 24000 a second; a smaller block wakes the audio
// thread more often for no gain a player hears (each wake-up costs more
// than the mixing).
enum { SOUND_BLOCK = 1024 };

static SDL_AudioDeviceID device;  // 0: no sound

// On SDL's audio thread, with the device's lock held.
static void FillBlock(void*, Uint8* stream, int bytes) {
  MixSamples((int16_t*)(void*)stream, bytes / (int)sizeof(int16_t));
}

static void TellNoSound(const char* why) {
  fprintf(stderr, "korvanix: no sound (%s): playing on silent\n", why);
}

void OpenSound() {
  if (device) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    TellNoSound(SDL_GetError());
    return;
  }
  MakeSoundEffects();
  SDL_AudioSpec want = {};
  want.freq = MIXER_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = SOUND_BLOCK;
  want.callback = FillBlock;
  SDL_AudioSpec got;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);  // SDL converts what differs
  if (!device) {
    TellNoSound(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device, 0);
}

void CloseSound() {
  if (!device) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The lock is held only while the audio thread mixes a block, well under a
// millisecond; the events start from the next block.
void PlayFrameSounds(GameWindow*, const uint8_t* events, int count, int audible) {
  if (!device) return;
  SDL_LockAudioDevice(device);
  MixFrameSounds(events, count, audible);
  SDL_UnlockAudioDevice(device);
}
