// Any bytes as a stored setting: read back through the store as the game
// reads it, then through every parse rule of the settings and colours.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>

#include "display/palette.h"
#include "hosts/headless/headless.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearHeadlessSettings();
  SetHeadlessSettingBytes("", "Value", data, (uint32_t)(size > 64 ? 64 : size));
  SettingsKey* key = OpenSettingsKey("");
  char text[SETTING_TEXT_SIZE];
  for (char preset : {'\0', '0'}) {
    text[0] = preset;
    int ok = ReadSettingText(key, "Value", text);
    if (ok && !memchr(text, 0, sizeof text)) __builtin_trap();  // must be terminated
    FieldScaleFromSetting(ok, text);
    FrameDelayFromSetting(ok, text);
    KeyFromSetting(ok, text, 37, 0);
    KeyFromSetting(ok, text, 37, 1);
    if (ok) {
      ParseLong(text);
      ParsePaletteValue(text);
      ChoosePaletteColor(3, ok, text, 1);
    }
  }
  uint32_t number = 0;
  ReadSettingNumber(key, "Value", &number);
  return 0;
}
