// The game's sounds: each event queued in the frame where it happens (a
// table of scripted situations on a cleared field), thrust every frame it
// is held, the smartbomb when it detonates, key handlers' events with the
// next tick; silent hand-overs in boss mode, with "Sound" 0 and while
// minimised; "m" from the next hand-over, the setting read and written
// back; and a recording watched by its watcher's own setting and key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/virtual_keys.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/sim_run.h"
#include "opponents/asteroids.h"
#include "opponents/chasers.h"
#include "opponents/entry.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "shell/settings.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "tests/support/game_state.h"
#include "world/play.h"

namespace {

// The events of a hand-over by name, in their order.
std::string Names(const uint8_t* events, int count) {
  // The space is put in only once something has been written, so an empty hand-over gives "" and
  // events 1 and 2 of a pair come out as "first second", the form the expected texts use.
  std::string names;
  for (int i = 0; i < count; i++) names += std::string(names.empty() ? "" : " ") + soundNames[events[i]];
  return names;
}

// Reads what the headless host kept of the latest hand-over and takes nothing away: without a
// hand-over in between, a second call gives the same names again.
std::string LastHandOver() {
  int count;
  const uint8_t* events = HeadlessLastSounds(&count);
  return Names(events, count);
}

// A started game whose field holds nothing but the live, unshielded ship
// in the middle, one opponent counted as if still flying somewhere.
void StartOnEmptyField(const char* sound = nullptr) {
  ResetGameState();
  SimOptions options;
  options.hasSeed = 1;
  options.seed = 11;
  // A null pointer leaves the option unset, which stands for no stored setting; "" is passed on as
  // a stored, empty text. The two are separate cases in the settings test.
  if (sound) {
    options.hasSound = 1;
    options.sound = sound;
  }
  // ASSERT_TRUE needs a function returning void, and its failure leaves this helper, not the test
  // that called it.
  ASSERT_TRUE(SimStartUp(options));
  // The records go back to the free list rather than being dropped, since shots and the opponents
  // spawned later need free ones.
  for (ObjectList* list : opponentLists)
    while (GameObject* o = PopFront(list)) PushFront(&freeList, o);
  // With the count at 0, destroying a case's one opponent would end the level and add
  // "banner-level" to its events. The extra one stands for an opponent that is never met.
  enemyCount = 1;
  shieldTime = 0;
  ship->life = 3;
  ship->color = (uint8_t)LivesColor(3);
  // Start-up may leave sounds behind; clearing them last makes the counts and the first hand-over
  // belong to the test alone.
  ClearHeadlessSounds();
}

// One tick of the frame timer, as a host has it.
std::string Tick() {
  OnTimer(mainWindow, FRAME_TIMER);
  return LastHandOver();
}

// Takes the head of the list, so it must be called right after the spawn, before another object of
// that kind is put in front. Without speed or spin the object is still at (x, y) when the tick
// tests for collisions. The list must not be empty.
GameObject* Pinned(ObjectList* list, int32_t x, int32_t y) {
  GameObject* o = list->head;
  o->x = x;
  o->y = y;
  o->vx = o->vy = 0;
  o->spin = 0;
  return o;
}

// A player's shot standing at (x, y).
void AddShot(int32_t x, int32_t y) {
  // The record may come from an opponent cleared earlier, so it is reset before the few fields a
  // shot needs are set. There must be a free record left, as the pointer is used unchecked.
  GameObject* shot = PopFront(&freeList);
  *shot = GameObject{};
  shot->x = x;
  shot->y = y;
  shot->life = 10;
  shot->pointCount = 2;
  PushFront(&shotList, shot);
}

// The shot stands on the asteroid, so the next tick makes the hit, far enough from the ship in the
// middle to leave it out. The table's labels count one point more than size: AsteroidShot(9) is
// the asteroid of 10 points.
void AsteroidShot(int32_t size) {
  SpawnAsteroid(0, 6000, 0, 0, size, 10, 0, 0, 0);
  Pinned(&asteroidList, 0, 6000);
  AddShot(0, 6000);
}

// A prize keeps its kind in life: 1 is points, 2 shield, 3 bomb and 4 a life. It lies at the
// ship's own place, so the next tick collects it.
void PrizeAtShip(int32_t kind) {
  SpawnPrize();
  GameObject* prize = Pinned(&prizeList, 0, 0);
  prize->life = kind;
  prize->timer = 1000;
}

GameObject* Gunship(int32_t x, int32_t life) {
  SpawnGunship();
  GameObject* g = Pinned(&gunshipList, x, 6000);
  g->life = life;
  // A timer of 50 keeps the gunship from firing in the tick under test; the case that wants its
  // shot sets the timer to 1 instead.
  g->timer = 50;
  return g;
}

GameObject* Chaser(int32_t x, int32_t life) {
  SpawnChaser();
  GameObject* c = Pinned(&chaserList, x, 6000);
  c->life = life;
  return c;
}

// A gunship is needed only to fire the shot. It is retired once the shot lies on the ship, and
// what the firing queued is dropped, so that the tick reports the loss of the ship without an
// "enemy-shot" before it.
void EnemyShotAtShip() {
  FireEnemyShot(Gunship(-6000, 3));
  Pinned(&enemyShotList, 0, 0);
  Retire(&gunshipList, gunshipList.head);
  ClearQueuedSounds();
}

// The set-ups are plain function pointers, so their lambdas can capture nothing and work on the
// game's globals alone. An empty heard means a hand-over without events, not a missing one.
struct Case {
  const char* what;
  void (*setup)();
  const char* heard;  // the frame's events, in order
};

const Case cases[] = {
    {"the ship fires", [] { SetKeyDown(KEY_SPACE, 1); }, "shot"},
    {"no record for a shot: none heard",
     [] {
       // Emptying the free list leaves the shot no record. The popped records are not put back
       // here; the next case starts the game anew.
       while (PopFront(&freeList)) {
       }
       SetKeyDown(KEY_SPACE, 1);
     },
     ""},
    {"an asteroid of 10 points breaks", [] { AsteroidShot(9); }, "asteroid-large"},
    {"one of 9 points", [] { AsteroidShot(8); }, "asteroid-large"},
    {"one of 8 points", [] { AsteroidShot(7); }, "asteroid-medium"},
    {"one of 7 points", [] { AsteroidShot(6); }, "asteroid-medium"},
    {"one of 6 points", [] { AsteroidShot(5); }, "asteroid-small"},
    {"one of 4 points shatters", [] { AsteroidShot(3); }, "asteroid-shatter"},
    {"a points prize", [] { PrizeAtShip(1); }, "prize-points"},
    {"a shield prize", [] { PrizeAtShip(2); }, "prize-shield"},
    {"a bomb prize", [] { PrizeAtShip(3); }, "prize-bomb"},
    {"a life prize, and its life", [] { PrizeAtShip(4); }, "prize-life extra-life"},
    {"a prize shot: nothing",
     [] {
       PrizeAtShip(4);
       // The ship is moved off the prize first; otherwise it would collect it and "prize-life
       // extra-life" would be heard.
       ship->x = 9000;
       AddShot(0, 0);
     },
     ""},
    {"the shield raised", [] { SetKeyDown(KEY_TAB, 1); }, "shield"},
    {"no charge left: none", [] { shields = 0; SetKeyDown(KEY_TAB, 1); }, ""},
    {"an extra life for points", [] { score = lastLifeScore + 100001; }, "extra-life"},
    {"a life lost", [] { EnemyShotAtShip(); }, "ship-lost"},
    {"the last life lost",
     [] {
       ship->life = 1;
       EnemyShotAtShip();
     },
     "ship-lost banner-game-over"},
    {"crashed into an asteroid: get ready",
     [] {
       enemyCount = 2;
       SpawnAsteroid(0, 0, 0, 0, 3, 10, 0, 0, 0);
       Pinned(&asteroidList, 0, 0);
     },
     "ship-lost asteroid-shatter banner-get-ready"},
    {"the last opponent gone: the next level",
     [] {
       // Takes away the opponent StartOnEmptyField counts, so the asteroid is really the last one
       // and its end brings the next level.
       enemyCount = 0;
       AsteroidShot(3);
     },
     "asteroid-shatter banner-level"},
    {"a gunship hit", [] { AddShot(0, 6000); Gunship(0, 2); }, "gunship-hit"},
    {"a gunship destroyed", [] { AddShot(0, 6000); Gunship(0, 1); }, "gunship-destroyed"},
    {"a gunship rammed", [] { Gunship(0, 3)->y = 0; }, "ship-lost gunship-hit"},
    {"a gunship fires", [] { Gunship(0, 2)->timer = 1; }, "enemy-shot"},
    {"a chaser hit", [] { AddShot(0, 6000); Chaser(0, 2); }, "chaser-hit"},
    {"a chaser destroyed", [] { AddShot(0, 6000); Chaser(0, 1); }, "chaser-destroyed"},
    {"a chaser rammed to its end", [] { Chaser(0, 1)->y = 0; }, "ship-lost chaser-destroyed"},
    {"a splitter shot",
     [] {
       AddShot(0, 6000);
       SpawnSplitter(0, 6000, 0, 10);
       Pinned(&splitterList, 0, 6000);
     },
     "splitter-destroyed"},
    {"a splitter dividing: nothing",
     [] {
       SpawnSplitter(0, 6000, 0, 10);
       // With the timer at 1 the splitter divides in this very tick.
       Pinned(&splitterList, 0, 6000)->timer = 1;
     },
     ""},
};

TEST(Sounds, EachEventIsHeardInTheFrameItHappens) {
  for (const Case& c : cases) {
    StartOnEmptyField();
    c.setup();
    EXPECT_EQ(Tick(), c.heard) << c.what;
    EXPECT_EQ(HeadlessLastAudible(), 1) << c.what;
    // Keys still held would fire or raise the shield again, and an opponent left at the middle
    // would ram the ship again, so both are undone before the second tick shows that the event is
    // not repeated.
    ReleaseAllKeys();
    ship->x = ship->y = 9000;  // away from what rams it
    EXPECT_EQ(Tick(), "") << c.what << ": once";
  }
}

TEST(Sounds, ThrustEveryFrameItIsHeldForwardsOrBackwards) {
  StartOnEmptyField();
  // Both keys together still give one "thrust", not two. Five of the six frames hold a key, which
  // is the count checked at the end.
  const std::vector<int> held[] = {{KEY_DOWN}, {KEY_DOWN}, {KEY_UP}, {KEY_DOWN, KEY_UP}, {}, {KEY_DOWN}};
  const char* heard[] = {"thrust", "thrust", "thrust", "thrust", "", "thrust"};
  for (int i = 0; i < 6; i++) {
    ReleaseAllKeys();
    for (int key : held[i]) SetKeyDown(key, 1);
    EXPECT_EQ(Tick(), heard[i]) << "frame " << i;
  }
  EXPECT_EQ(HeadlessSoundCount(SOUND_THRUST), 5);
}

TEST(Sounds, TheSmartbombWhenItDetonates) {
  StartOnEmptyField();
  SpawnChaser();
  Pinned(&chaserList, 0, 6000);
  SetKeyDown(KEY_S, 1);
  std::vector<std::string> frames;
  // The key stays down for all seven ticks, yet one bomb goes off: the first tick sets it off,
  // ticks 2 to 5 flash, and the sixth, index 5, detonates.
  for (int i = 0; i < 7; i++) frames.push_back(Tick());
  // Set off in the first frame, four frames of flashing, then the end.
  const std::vector<std::string> expected = {"", "", "", "", "", "smartbomb", ""};
  EXPECT_EQ(frames, expected);
  // The chaser is gone although no "chaser-destroyed" was heard: the bomb's sound stands for what
  // it destroys.
  EXPECT_EQ(chaserList.head, nullptr);
}

TEST(Sounds, KeysBetweenTicksAreHeardWithTheNextTick) {
  struct KeyCase {
    void (*press)();
    const char* heard;
  };
  const KeyCase keys[] = {
      {[] { OnKeyDown(mainWindow, KEY_F1 + 2); }, "banner-level"},
      {[] { OnChar(mainWindow, '+'); }, "banner-level"},
      {[] { OnChar(mainWindow, 'n'); }, "banner-level"},
      {[] { OnSystemCommand(mainWindow, CMD_NEW_GAME); }, "banner-game-over"},
      {[] { OnChar(mainWindow, 'm'); }, ""},
  };
  for (const KeyCase& k : keys) {
    StartOnEmptyField();
    int before = HeadlessHandOvers();
    k.press();
    EXPECT_EQ(HeadlessHandOvers(), before) << "nothing handed over by the key itself";
    EXPECT_EQ(Tick(), k.heard);
  }
}

TEST(Sounds, SilentWithSoundZeroWhileMinimisedAndInBossMode) {
  struct SettingCase {
    const char* text;  // nullptr: none stored
    int heard;
  };
  // Only the exact text "0" silences. A leading space, a second zero, an empty text or a word
  // leaves the sound on.
  for (SettingCase c : {SettingCase{nullptr, 1}, {"0", 0}, {"1", 1}, {"", 1}, {" 0", 1}, {"00", 1}, {"off", 1}}) {
    StartOnEmptyField(c.text);
    SetKeyDown(KEY_SPACE, 1);
    EXPECT_EQ(Tick(), "shot") << "the events are handed over all the same";
    EXPECT_EQ(HeadlessLastAudible(), c.heard) << (c.text ? c.text : "none");
  }

  StartOnEmptyField();
  SetHeadlessMinimized(1);
  SetKeyDown(KEY_SPACE, 1);
  EXPECT_EQ(Tick(), "shot");
  EXPECT_EQ(HeadlessLastAudible(), 0) << "minimised";
  SetHeadlessMinimized(0);
  // HeadlessLastAudible tells of the latest hand-over, so showing the window again is seen only
  // after another tick.
  Tick();
  EXPECT_EQ(HeadlessLastAudible(), 1) << "shown again";

  // Boss mode hands over once, empty and silent, at once; its ticks run no
  // frame, and a banner that ends meanwhile is silent too.
  StartOnEmptyField();
  OnKeyDown(mainWindow, KEY_F1);  // a level banner, queued for the next tick
  int before = HeadlessHandOvers();
  OnChar(mainWindow, KEY_ESCAPE);
  ASSERT_EQ(bossMode, 1);
  EXPECT_EQ(HeadlessHandOvers(), before + 1);
  // The queued banner is not part of this hand-over; it stays in the queue until the banner
  // timer's one below.
  EXPECT_EQ(LastHandOver(), "");
  EXPECT_EQ(HeadlessLastAudible(), 0);
  OnTimer(mainWindow, SHORT_BANNER_TIMER);
  EXPECT_EQ(LastHandOver(), "banner-level") << "what was queued goes with the next hand-over";
  EXPECT_EQ(HeadlessLastAudible(), 0);
  OnChar(mainWindow, KEY_ESCAPE);
  SetKeyDown(KEY_SPACE, 1);
  EXPECT_EQ(Tick(), "shot");
  EXPECT_EQ(HeadlessLastAudible(), 1);
}

TEST(Sounds, MSwitchesFromTheNextHandOverAndIsWrittenBack) {
  StartOnEmptyField();
  const int expected[] = {1, 0, 1, 0};
  for (int i = 0; i < 4; i++) {
    Tick();
    EXPECT_EQ(HeadlessLastAudible(), expected[i]) << i;
    // Capital and small letter alternate, so both are shown to switch. The four presses leave the
    // sound on again.
    EXPECT_EQ(OnChar(mainWindow, i % 2 ? 'm' : 'M'), 1) << "consumed";
    EXPECT_EQ(HeadlessLastAudible(), expected[i]) << "until the next hand-over";
  }
  EXPECT_EQ(bannerActive, 0) << "no restart";
  // Starting with 0, the opposite of the present state, each pass has to write a new text to
  // succeed.
  for (int on : {0, 1}) {
    soundOn = on;
    const ClosingWindow closing = {WINDOW_MINIMIZED, 0, 0, 0, 0};
    SaveSettings(&closing);
    char text[SETTING_TEXT_SIZE] = "";
    ASSERT_TRUE(ReadOwnSetting("Sound", text));
    EXPECT_STREQ(text, on ? "1" : "0");
  }
}

// A host showing a recording: its sounds follow the watcher's stored
// setting and live key, never the recording's setting or its "m" lines,
// and the watcher's setting is not written.
TEST(Sounds, AWatcherHearsByTheirOwnSettingAndKey) {
  // Key 32, the space bar, is held from tick 1 and fires; character 109 is "m" at tick 3. The
  // recording ends at tick 8, so the six ticks below stay inside it.
  static const char text[] =
      "korvanix-recording 1\nseed 3\nsetting Sound 1\nhigh 0\n"
      "1 hold 32\n3 char 109\n6 hold\nend 8\n";
  static Recording recording;
  char error[200];
  ASSERT_TRUE(ParseRecording(text, sizeof text - 1, &recording, error, sizeof error)) << error;
  ResetGameState();
  SetHeadlessSettingText("", "Sound", "0");  // the watcher's
  StartPlayback(&recording);
  ASSERT_TRUE(StartUpInWindow(HeadlessWindow()));
  EXPECT_EQ(soundOn, 1) << "the game has the recording's";
  std::vector<int> audible;
  std::string heard;
  for (int tick = 1; tick <= 6; tick++) {
    // The recording's "m" at tick 3 leaves the third hand-over silent; the watcher's own key,
    // pressed before tick 4, makes ticks 4 to 6 audible.
    if (tick == 4) {
      EXPECT_EQ(OnChar(mainWindow, 'M'), 1);  // the watcher's key
    }
    OnTimer(mainWindow, FRAME_TIMER);
    audible.push_back(HeadlessLastAudible());
    heard += LastHandOver() + ",";
  }
  EXPECT_EQ(audible, (std::vector<int>{0, 0, 0, 1, 1, 1}));
  // Had the watcher's "M" reached the game as well, it would have switched soundOn back to 1.
  EXPECT_EQ(soundOn, 0) << "the recording's own m goes on inside the game";
  // "shot" and its comma, then the comma of a silent second tick, make up the six characters
  // compared.
  EXPECT_EQ(heard.substr(0, 6), "shot,,");
  const ClosingWindow closing = {WINDOW_MINIMIZED, 0, 0, 0, 0};
  SaveSettings(&closing);
  char stored[SETTING_TEXT_SIZE] = "";
  ASSERT_TRUE(ReadOwnSetting("Sound", stored));
  EXPECT_STREQ(stored, "0") << "nothing written while a recording plays";
  StopPlayback();
}

TEST(Sounds, NamesAndTheQueuesRoom) {
  // The way from number to name and back works only while no two kinds share a name.
  for (int i = SOUND_NONE + 1; i < SOUND_KIND_COUNT; i++) EXPECT_EQ(SoundByName(soundNames[i]), i);
  EXPECT_EQ(SoundByName(""), SOUND_NONE);
  EXPECT_EQ(SoundByName("shot "), SOUND_NONE);
  ClearQueuedSounds();
  // The five events beyond the room are dropped, and the count stays at FRAME_SOUND_ROOM.
  for (int i = 0; i < FRAME_SOUND_ROOM + 5; i++) QueueSound(SOUND_SHOT);
  QueueSound(SOUND_KIND_COUNT);
  int count;
  QueuedSounds(&count);
  EXPECT_EQ(count, FRAME_SOUND_ROOM);
  ClearQueuedSounds();
}

}  // namespace
