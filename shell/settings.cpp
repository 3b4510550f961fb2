// Settings: the parse rules of the stored texts and the start-up read of
// the frame period, the field size and the key bindings.
#include "shell/settings.h"

#include "player/ship.h"
#include "world/frame.h"

static int IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t ParseLong(const char* text) {
  while (IsBlank(*text)) text++;
  int negative = 0;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint32_t value = 0;
  for (; *text >= '0' && *text <= '9'; text++) value = value * 10u + (uint32_t)(*text - '0');
  return (int32_t)(negative ? 0u - value : value);
}

int32_t FieldScaleFromSetting(int readOk, const char* text) {
  if (!readOk || !text[0]) return DEFAULT_FIELD_SCALE;
  int64_t scale = (12 - (int64_t)ParseLong(text)) * FIELD_SCALE_STEP;
  if (scale < MIN_FIELD_SCALE) scale = MIN_FIELD_SCALE;
  if (scale > MAX_FIELD_SCALE) scale = MAX_FIELD_SCALE;
  return (int32_t)scale;
}

int32_t FrameDelayFromSetting(int readOk, const char* text) {
  if (!readOk || !text[0]) return DEFAULT_FRAME_DELAY;
  return ParseLong(text);
}

int32_t KeyFromSetting(int readOk, const char* text, int32_t defaultKey, int zeroMeansDefault) {
  if (!readOk) return defaultKey;
  if (zeroMeansDefault ? text[0] == '0' : text[0] == 0) return defaultKey;
  return ParseLong(text);
}

struct KeySetting {
  const char* name;
  int32_t* binding;
  int32_t defaultKey;
  int zeroMeansDefault;
};

void LoadSettings() {
  char text[SETTING_TEXT_SIZE];
  SettingsKey* key = OpenSettingsKey("");
  // A value that holds no data at all leaves the preset "0".
  text[0] = '0';
  int ok = ReadSettingText(key, "DrawDelay", text);
  frameDelay = FrameDelayFromSetting(ok, text);
  text[0] = 0;
  ok = ReadSettingText(key, "FieldSize", text);
  SetFieldScale(FieldScaleFromSetting(ok, text));
  CloseSettingsKey(key);

  const KeySetting keys[] = {
      {"Shield", &keyShield, 9, 0},         {"Clockwise", &keyClockwise, 37, 1},
      {"CtrClockwise", &keyCtrClockwise, 39, 0}, {"Thrust", &keyThrust, 40, 1},
      {"RevThrust", &keyRevThrust, 38, 0},  {"Fire", &keyFire, 32, 0},
      {"Bomb", &keyBomb, 83, 0},
  };
  key = OpenSettingsKey("Keys");
  for (const KeySetting& k : keys) {
    text[0] = 0;
    ok = ReadSettingText(key, k.name, text);
    *k.binding = KeyFromSetting(ok, text, k.defaultKey, k.zeroMeansDefault);
  }
  CloseSettingsKey(key);
}
