// The game's sound on Windows: the shared mixer's samples (hosts/sound/
// mixer.h) through the multimedia wave output (winmm), PCM at the mixer's
// 24000 Hz, 16-bit, mono.
//
// The output is fed on the game's own thread, at each frame's hand-over:
// every buffer the device has played is mixed anew and queued again, which
// never waits (waveOutWrite only queues). A 50 ms tick against four buffers
// of 35 ms keeps 105 to 140 ms queued after each refill, so a tick may
// come 55 ms late before the output runs dry; a thread of its own fed by
// the device's callbacks would need the mixer under a lock for nothing
// more. An event is heard 105 to 140 ms after its frame (what is queued
// before it), plus what Wine or the driver adds.
//
// A silent hand-over (boss mode, the window minimised, "Sound" off) drops
// whatever is queued at once (waveOutReset), and nothing more is queued
// until a hand-over is to be heard again: silent within the tick. The
// buffers and their headers are made once, when the output opens.
#include "hosts/win32/sound.h"

#include <windows.h>

#include <mmsystem.h>
#include <stdio.h>

#include "display/platform.h"
#include "hosts/sound/mixer.h"

enum {
  BUFFERS = 4,
  BUFFER_MS = 35,
  BUFFER_SAMPLES = MIXER_RATE / 1000 * BUFFER_MS,  // 840
};

static HWAVEOUT output;
static WAVEHDR headers[BUFFERS];
static int16_t buffers[BUFFERS][BUFFER_SAMPLES];
static int nextBuffer;  // the next to be queued: buffers play in the order queued
static int queuing;     // buffers are queued (since the last silent hand-over)

static void SaySilent(MMRESULT result) {
  char text[160];
  snprintf(text, sizeof text,
           "Korvanix: the wave output cannot be opened (error %u); the game goes on silent\n",
           (unsigned)result);
  OutputDebugStringA(text);
}

static WAVEFORMATEX MixerFormat() {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = MIXER_RATE;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = MIXER_RATE * 2;
  return format;
}

// Prepares every header once; a header that cannot be prepared closes the
// output again.
static int PrepareHeaders() {
  for (int i = 0; i < BUFFERS; i++) {
    headers[i] = WAVEHDR{};
    headers[i].lpData = reinterpret_cast<LPSTR>(buffers[i]);
    headers[i].dwBufferLength = sizeof buffers[i];
    MMRESULT result = waveOutPrepareHeader(output, &headers[i], sizeof headers[i]);
    if (result != MMSYSERR_NOERROR) {
      for (int j = 0; j < i; j++) waveOutUnprepareHeader(output, &headers[j], sizeof headers[j]);
      waveOutClose(output);
      output = nullptr;
      SaySilent(result);
      return 0;
    }
  }
  return 1;
}

void OpenSoundOutput() {
  if (output) return;
  MakeSoundEffects();
  WAVEFORMATEX format = MixerFormat();
  MMRESULT result = waveOutOpen(&output, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
  if (result != MMSYSERR_NOERROR) {
    output = nullptr;
    SaySilent(result);
    return;
  }
  if (!PrepareHeaders()) return;
  nextBuffer = 0;
  queuing = 0;
}

// The device sets and clears a header's flags from a thread of its own.
static int IsQueued(const WAVEHDR& header) {
  return (*static_cast<const volatile DWORD*>(&header.dwFlags) & WHDR_INQUEUE) != 0;
}

// Mixes and queues every buffer the device is done with, in their order.
static void RefillPlayed() {
  for (int n = 0; n < BUFFERS && !IsQueued(headers[nextBuffer]); n++) {
    WAVEHDR* header = &headers[nextBuffer];
    MixSamples(buffers[nextBuffer], BUFFER_SAMPLES);
    header->dwFlags &= ~WHDR_DONE;
    if (waveOutWrite(output, header, sizeof *header) != MMSYSERR_NOERROR) return;
    queuing = 1;
    nextBuffer = (nextBuffer + 1) % BUFFERS;
  }
}

void PlayFrameSounds(GameWindow*, const uint8_t* events, int count, int audible) {
  if (!output) return;
  MixFrameSounds(events, count, audible);
  if (audible) {
    RefillPlayed();
  } else if (queuing) {
    waveOutReset(output);  // every queued buffer comes back unplayed
    queuing = 0;
    nextBuffer = 0;
  }
}

int SoundOutputIsOpen() { return output != nullptr; }

void CloseSoundOutput() {
  if (!output) return;
  waveOutReset(output);
  for (WAVEHDR& header : headers) waveOutUnprepareHeader(output, &header, sizeof header);
  waveOutClose(output);
  output = nullptr;
  queuing = 0;
}
