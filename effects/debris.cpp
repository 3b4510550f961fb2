// Spark rings, shattering and the per-frame update of all debris.
#include "effects/debris.h"

#include "display/palette.h"
#include "world/motion.h"

enum { RING_SPARKS = 6, SPARK_COLOR = YELLOW, SPARK_SPEED = 50, FRAGMENT_SPEED = 60,
       FADE_TO_RED = 7, FADE_TO_DARK_RED = 3 };


// Adds a burst of the given speed along the debris object's own heading.
static void Burst(GameObject* debris, int32_t speed) {
  debris->vx += AlongX(debris->angle, speed);
  debris->vy += AlongY(debris->angle, speed);
}

static void CopyMotion(GameObject* debris, const GameObject* source) {
  debris->x = source->x;
  debris->y = source->y;
  debris->vx = source->vx;
  debris->vy = source->vy;
}

void ScatterSparks(Surface*, GameObject* object) {
  for (int k = 0; k < RING_SPARKS; k++) {
    GameObject* spark = PopFront(&freeList);
    if (!spark) return;  // the ring keeps the sparks made so far
    CopyMotion(spark, object);
    spark->angle = TurnAngle(object->angle, (256 * k) / RING_SPARKS);
    spark->spin = 0;
    spark->life = (int32_t)RandomBelow(8) + 10;
    spark->color = SPARK_COLOR;
    spark->pointCount = 1;
    spark->shape[0] = PolarPoint{0, 0};
    Burst(spark, SPARK_SPEED - spark->life);  // a longer life flies slower
    PushFront(&debrisList, spark);
  }
}

void ShatterObject(Surface* surface, GameObject* object) {
  int n = object->pointCount > MAX_POINTS ? (int)MAX_POINTS : (int)object->pointCount;
  StepObject(surface, object);  // life <= 0: the last drawing is only erased
  for (int i = 0; i < n; i++) {
    if (RandomBelow(2) != 0) continue;  // about half the edges fly
    GameObject* fragment = PopFront(&freeList);
    if (!fragment) return;  // an empty pool ends the shattering, ring and all
    CopyMotion(fragment, object);
    int32_t offset = (int32_t)RandomBelow(32);
    fragment->angle = TurnAngle(object->angle, offset + (256 * i) / n);
    fragment->spin = (int32_t)RandomBelow(31) - 15;
    fragment->life = (int32_t)RandomBelow(16) + 25;
    fragment->color = object->color;
    fragment->pointCount = 2;
    // The last edge closes the outline from its last point to its first.
    fragment->shape[0] = object->shape[i];
    fragment->shape[1] = object->shape[i + 1 < n ? i + 1 : 0];
    Burst(fragment, FRAGMENT_SPEED - fragment->life);
    PushFront(&debrisList, fragment);
  }
  ScatterSparks(surface, object);
}

// The colour of debris with the life it has now: it fades to red and then
// to dark red near its end.
static uint8_t FadedColor(int32_t life, uint8_t color) {
  if (life == FADE_TO_RED) return RED;
  if (life == FADE_TO_DARK_RED) return DK_RED;
  return color;
}

void UpdateDebris(Surface* surface) {
  GameObject* next;
  for (GameObject* debris = debrisList.head; debris; debris = next) {
    next = debris->next;
    int32_t life = --debris->life;
    if (life == 0) {
      Unlink(&debrisList, debris);
      PushFront(&freeList, debris);
    }
    // Written every frame, so that no jump is taken on most.
    debris->color = FadedColor(life, debris->color);
    StepObject(surface, debris);  // with life 0 this only erases
  }
}
