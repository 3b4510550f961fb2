// Test support for the enemy ships and prizes: a started game with a live,
// unshielded ship parked in a corner, a frame surface, and helpers that put
// shots on the field, hold pool records back and replay random draws.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "hosts/headless/headless.h"
#include "player/ship.h"
#include "player/shots.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "game/frame.h"
#include "world/play.h"

class OpponentTest : public ::testing::Test {
 protected:
  Surface* surface = nullptr;
  ObjectList held = {nullptr, nullptr};  // records kept out of the pool

  void SetUp() override {
    StartGameHeadless(1);
    held = {nullptr, nullptr};
    ship->life = 3;
    ship->color = 3;
    ParkShip();
    shieldTime = 0;
    level = 1;
    enemyCount = 1;  // as if an asteroid were still on the field
    surface = BeginDraw(HeadlessWindow());
  }
  void TearDown() override { CloseSurface(HeadlessWindow(), surface); }
  // A fresh start inside a test, for tables of cases.
  void Restart() {
    TearDown();
    SetUp();
  }

  // Far from every test object and from the bottom entry edge.
  static void ParkShip() {
    ship->x = 9000;
    ship->y = 9000;
    ship->vx = ship->vy = 0;
  }
  static void PlaceShip(int32_t x, int32_t y) {
    ship->x = x;
    ship->y = y;
  }

  // A player's shot standing at (x, y); shotBox is widened to hold it as
  // the shots' update would leave it.
  static GameObject* AddShot(int32_t x, int32_t y) {
    GameObject* shot = PopFront(&freeList);
    *shot = GameObject{};
    shot->x = x;
    shot->y = y;
    shot->life = 10;
    shot->color = 13;
    shot->pointCount = 2;
    PushFront(&shotList, shot);
    shotBox = {x, y, x, y};
    for (GameObject* s = shotList.head; s; s = s->next) {
      if (s->x < shotBox.minX) shotBox.minX = s->x;
      if (s->x > shotBox.maxX) shotBox.maxX = s->x;
      if (s->y < shotBox.minY) shotBox.minY = s->y;
      if (s->y > shotBox.maxY) shotBox.maxY = s->y;
    }
    return shot;
  }

  // Leaves exactly `count` records on freeList.
  void LeaveFree(int count) {
    while (ListLength(freeList) > count) PushFront(&held, PopFront(&freeList));
  }

  // Moves an object of a list to a fixed place, at rest and not turning.
  static void Pin(GameObject* object, int32_t x, int32_t y) {
    object->x = x;
    object->y = y;
    object->vx = object->vy = 0;
    object->spin = 0;
  }

  // Debris records that are fragments (two points) rather than sparks.
  static std::vector<GameObject*> Fragments() {
    std::vector<GameObject*> made;
    for (GameObject* o = debrisList.head; o; o = o->next)
      if (o->pointCount == 2) made.push_back(o);
    return made;
  }
  static int Sparks() {
    int n = 0;
    for (GameObject* o = debrisList.head; o; o = o->next) n += o->pointCount == 1;
    return n;
  }
};
