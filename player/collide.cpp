// What happens when something runs into the ship: the two bodies move on
// together in a momentum exchange and the ship loses a life. Also the
// colour that shows the lives, and the extra lives for prizes and points.
#include "player/collide.h"

#include "display/muldiv.h"
#include "display/palette.h"
#include "effects/debris.h"
#include "effects/letters.h"
#include "player/ship.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "world/play.h"

enum { WRECK_COLOR = WHITE, POINTS_PER_LIFE = 100000 };

// Both bodies end with the mass-weighted mean of their velocities, and with
// equal and opposite spins.
static void ExchangeMomentum(GameObject* object) {
  int32_t shipMass = ship->mass;
  int32_t objectMass = object->mass;
  int32_t total = shipMass + objectMass;
  int32_t spin = ship->spin + object->spin;
  object->spin -= MulDiv(spin, shipMass, total);
  ship->spin -= MulDiv(spin, objectMass, total);
  int32_t dx = ship->vx - object->vx;
  int32_t dy = ship->vy - object->vy;
  object->vx += MulDiv(dx, shipMass, total);
  object->vy += MulDiv(dy, shipMass, total);
  ship->vx -= MulDiv(dx, objectMass, total);
  ship->vy -= MulDiv(dy, objectMass, total);
}

int HitShip(Surface* surface, GameObject* object) {
  if (shieldTime != 0) return 0;
  if (ship->life <= 0) return 0;  // crashed or out of lives
  ExchangeMomentum(object);
  ship->life--;
  QueueSound(SOUND_SHIP_LOST);
  if (ship->life == 0) {
    ship->color = WRECK_COLOR;  // the fragments fly white
    ShatterObject(surface, ship);
    ShowBanner(GameOver);
    return 0;
  }
  ship->color = (uint8_t)LivesColor(ship->life);
  ScatterSparks(surface, ship);
  return 1;
}

// A ship with no lives left has lost its game: "GAME OVER" is showing and
// the next game starts with three lives. A life now would turn that game
// back on after the player was told it is over, or overrule a New Game
// asked for just now, so nothing is given; the points still count for the
// high score.
void AwardExtraLife() {
  if (ship->life == 0) return;
  QueueSound(SOUND_EXTRA_LIFE);
  ShowShipNote("EXTRA LIFE");
  if (ship->life > 0) {
    ship->life++;
    ship->color = (uint8_t)LivesColor(ship->life);
  } else {
    ship->life--;  // a crashed ship comes back with one more life
    ship->color = WRECK_COLOR;
  }
}

// The mark moves to the score at which the life was given, so the next life
// needs another 100,001 points from there. One life at most per frame.
void TestExtraLife() {
  if (ship->life == 0) return;  // the game is over; the new one resets the mark
  if (score - lastLifeScore <= POINTS_PER_LIFE) return;
  AwardExtraLife();
  lastLifeScore = score;
}
