// Keyboard, menu and timer commands shared by the window procedure and the
// simulator.
#include "shell/commands.h"

#include "world/banner.h"
#include "world/frame.h"
#include "world/progress.h"

GameWindow* mainWindow;
int32_t bossMode;
const char bossTitle[] = "Windows Help";

enum { VK_TAB_CODE = 9, VK_ESC_CODE = 27, VK_SPACE_CODE = 32, VK_F1_CODE = 112,
       VK_F12_CODE = 123 };

void OnCreate(GameWindow* window) {
  StartPlay();
  StartTimer(window, FRAME_TIMER, (uint32_t)frameDelay);
}

int OnKeyDown(GameWindow* window, uint32_t virtualKey) {
  // Every key-down is consumed while a banner is pending.
  if (bannerActive == 1) return 1;
  if (virtualKey < VK_F1_CODE || virtualKey > VK_F12_CODE) return 0;
  level = (int32_t)(virtualKey - VK_F1_CODE);
  ClearAndRestart(window, LevelChosen);
  return 1;
}

int OnChar(GameWindow* window, uint32_t character) {
  int32_t scale = fieldScale;
  switch (character) {
    case VK_ESC_CODE:
      SetBossMode(1);
      return 1;
    case '+':
      scale -= FIELD_SCALE_STEP;
      if (scale < MIN_FIELD_SCALE) scale = MIN_FIELD_SCALE;
      break;
    case '-':
      scale += FIELD_SCALE_STEP;
      if (scale > MAX_FIELD_SCALE) scale = MAX_FIELD_SCALE;
      break;
    case 'n':
    case 'N':
      scale = DEFAULT_FIELD_SCALE;
      break;
    default:
      return 0;
  }
  // The new scale, a black client and a restart, even at a limit.
  SetFieldScale(scale);
  ClearClientToBlack(window);
  ClearAndRestart(window, SizeChanged);
  return 1;
}

int OnSystemKey(GameWindow*, int isKeyDown, uint32_t code, int withAlt) {
  if (withAlt) return 0;
  if (code == VK_TAB_CODE || code == VK_SPACE_CODE) return 1;
  if (code != VK_ESC_CODE) return 0;
  if (isKeyDown) SetBossMode(1);
  return 1;
}

int OnSystemCommand(GameWindow* window, uint32_t id) {
  if (id == CMD_NEW_GAME) {
    ClearAndRestart(window, GameOver);
    return 1;
  }
  if (id == CMD_ABOUT) {
    ShowAbout(window);
    return 1;
  }
  return 0;
}

void OnTimer(GameWindow* window, uint32_t id) {
  if (id == FRAME_TIMER) {
    DrawStatusLine(window);
    RunFrame(window);
  } else if (id == BANNER_TIMER || id == SHORT_BANNER_TIMER) {
    ExpireBanner(window, (int)id);
  }
}

void SetBossMode(int on) {
  if (on && !bossMode) {
    bossMode = 1;
    StopTimer(mainWindow, FRAME_TIMER);
    SetWindowTitle(mainWindow, bossTitle);
    ShowMinimizedNoActivate(mainWindow);
    InvalidateClient(mainWindow);
    return;
  }
  if (!bossMode) return;
  bossMode = 0;
  SetWindowTitle(mainWindow, appName);
  if (on) RestoreWindow(mainWindow);
  StartTimer(mainWindow, FRAME_TIMER, (uint32_t)frameDelay);
}
