// Banners across the field at the turning points of play, the count of live
// opponents, and the two sweeps over a whole list: the smartbomb's flash
// and the destruction of every opponent on a list.
#include "effects/banner.h"

#include <stdio.h>

#include "display/palette.h"
#include "effects/debris.h"
#include "effects/letters.h"
#include "effects/sounds.h"
#include "world/play.h"

int32_t bannerActive;
int32_t enemyCount;

typedef void (*TextLayout)(const char* text, int32_t x, int32_t y, int32_t vx, int32_t vy,
                           int color, int32_t size);

// How each kind of banner looks and how long it holds play. The size is
// a multiple of the field's scale in 1024ths, so a banner fills the same
// part of the window on every field size.
struct BannerStyle {
  const char* text;  // a format for the level and size banners
  TextLayout layout;
  int color;
  int32_t sizePerStep;
  int timerId;
  uint32_t period;  // milliseconds
  int sound;        // heard as it shows
};

// A new size starts a new game, so its banner sounds as a level's does.
static const BannerStyle bannerStyles[] = {
    /* GameOver    */ {"GAME OVER", WriteSpinningText, RED, 50, BANNER_TIMER, BANNER_PERIOD,
                       SOUND_BANNER_GAME_OVER},
    /* GetReady    */ {"GET READY", WriteText, BLUE, 38, BANNER_TIMER, BANNER_PERIOD,
                       SOUND_BANNER_GET_READY},
    /* LevelDone   */ {"LEVEL %u", WriteText, BLUE, 38, BANNER_TIMER, BANNER_PERIOD,
                       SOUND_BANNER_LEVEL},
    /* LevelChosen */ {"LEVEL %u", WriteText, BLUE, 38, SHORT_BANNER_TIMER, SHORT_BANNER_PERIOD,
                       SOUND_BANNER_LEVEL},
    /* SizeChanged */ {"SIZE %i", WriteText, GREY, 50, SHORT_BANNER_TIMER, SHORT_BANNER_PERIOD,
                       SOUND_BANNER_LEVEL},
};

// The banner's text: the level banners name the level about to begin, the
// size banner the size step with a minus sign when negative.
static void FormatBanner(int kind, char* text, size_t length) {
  const char* format = bannerStyles[kind].text;
  if (kind == SizeChanged)
    snprintf(text, length, format, (int)FieldSizeStep());
  else if (kind == LevelDone || kind == LevelChosen)
    snprintf(text, length, format, (unsigned)(level + 1));
  else
    snprintf(text, length, "%s", format);
}

void ShowBanner(int kind) {
  if (kind < GameOver || kind > SizeChanged) return;
  int32_t step = fieldScale / FIELD_SCALE_STEP;
  if (bannerActive == 1) return;  // the pending banner keeps its text and timer
  const BannerStyle& style = bannerStyles[kind];
  StartTimer(mainWindow, style.timerId, style.period);
  bannerActive = 1;
  QueueSound(style.sound);
  char text[24];
  FormatBanner(kind, text, sizeof text);
  style.layout(text, 0, 0, 0, 0, style.color, style.sizePerStep * step);
}

void ScatterAll(Surface* surface, ObjectList* list) {
  for (GameObject* object = list->head; object; object = object->next)
    if (object->life != 0) ScatterSparks(surface, object);
}

void DestroyAll(Surface* surface, ObjectList* list) {
  while (GameObject* object = list->head) {
    enemyCount--;
    if (enemyCount <= 0) ShowBanner(LevelDone);
    object->life = 0;
    ShatterObject(surface, object);
    Unlink(list, object);
    PushFront(&freeList, object);
  }
}
