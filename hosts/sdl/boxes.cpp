// The notices, the About box and the help texts of the Linux program, drawn
// by the program itself (SDL2_ttf and the DejaVu fonts) in windows of their
// own, above the game window: the words wrapped at word boundaries so that
// every box fits the screen's work area, the help texts in a font of one
// width so that their dotted columns line up, the About box laid out as the
// Windows program's dialog (its lines centred, the game's icon at its
// left). Each box takes the keys while it is open (Enter and Space press
// the button in focus, Esc the first, Tab and the arrows move the focus,
// H is Help) and the mouse; the loop runs on behind it, so the game does.
#include "resources/resource_ids.h"
#include "hosts/sdl/boxes.h"

#include <SDL_ttf.h>
#include <stdio.h>
#include <string.h>

#include "hosts/pictures/pictures.h"
#include "hosts/sdl/host.h"
#include "shell/help.h"
#include "world/play.h"

enum {
  BOX_DEPTH = 3,         // the About box, a help text above it, and room to spare
  BOX_LINES = 160,       // lines of a box; more are cut
  BOX_BUTTONS = 2,
  TEXT_PIXELS = 13,      // the font's size, made smaller while a box does not fit
  SMALLEST_PIXELS = 8,
  WORDS_COLUMNS = 64,    // the widest a notice's lines grow, in average characters
  FIXED_COLUMNS = 80,    // and a help text's
  BUTTON_WIDTH = 75,     // the smallest button, as Windows makes one
  NO_ANSWER = 0, ANSWER_OK = 1, ANSWER_HELP = 2,
};

enum : uint32_t {
  FACE = 0xc0c0c0, LIGHT = 0xffffff, SHADOW = 0x808080, DARK = 0x000000, INK = 0x000000,
};

// Where the fonts are: Debian's place (fonts-dejavu-core) first, then
// those of other systems.
static const char* const fontFiles[2][3] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
     "/usr/share/fonts/dejavu/DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
     "/usr/share/fonts/TTF/DejaVuSansMono.ttf", "/usr/share/fonts/dejavu/DejaVuSansMono.ttf"},
};

// The About box as the Windows program's dialog has it, in dialog units
// (a quarter of the average character's width, an eighth of the font's
// height): 150 by 140, its lines centred across the box, the high-score
// line across the first 135 units, the icon at (10, 10), the two buttons.
enum { ABOUT_WIDTH = 150, ABOUT_HEIGHT = 140, ABOUT_PLACE = 30, SCORE_WIDTH = 135, ICON_AT = 10,
       HOST_LINE_STEP = 10 };
static const int aboutLineY[ABOUT_LINE_COUNT + 1] = {10, 20, 30, 40, 50, 60, 75, 85, 100};
struct DialogButton {
  int x, y, width, height;
  const char* label;
  int mnemonic;  // the index of the underlined letter, or -1
  int answer;
};
static const DialogButton aboutButtons[BOX_BUTTONS] = {
    {18, 117, 50, 15, "Ok!", -1, ANSWER_OK}, {82, 117, 50, 15, "Help", 0, ANSWER_HELP}};

struct BoxLine {
  int x, y;
  const char* text;
  int length;
};

struct BoxButton {
  SDL_Rect rect;
  const char* label;
  int mnemonic, answer;
};

struct Box {
  SDL_Window* window;
  int width, height;
  TTF_Font* font;          // its lines'
  TTF_Font* labels;        // its buttons'
  BoxLine lines[BOX_LINES];
  int lineCount;
  int icon;                // the game's icon at iconAt
  SDL_Point iconAt;
  BoxButton buttons[BOX_BUTTONS];
  int buttonCount, focus, answer, done;
};

static Box boxes[BOX_DEPTH];
static int openBoxes;
static int fontsReady;

// ---- Fonts and measuring

_TTF_Font* OpenBoxFont(int fixedWidth, int pixels) {
  if (!fontsReady) fontsReady = TTF_Init() == 0 ? 1 : -1;
  if (fontsReady < 0) return nullptr;
  for (const char* file : fontFiles[fixedWidth ? 1 : 0]) {
    TTF_Font* font = TTF_OpenFont(file, pixels);
    if (font) return font;
  }
  return nullptr;
}

// The width of length bytes of text in font.
static int TextWidth(TTF_Font* font, const char* text, int length) {
  static char piece[4096];
  if (length > (int)sizeof piece - 1) length = (int)sizeof piece - 1;
  memcpy(piece, text, (size_t)length);
  piece[length] = 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, piece, &w, &h);
  return w;
}

// The longest start of a paragraph's text that fits width: up to a space
// when one fits, else as many whole characters as fit (at least one).
static int LineThatFits(TTF_Font* font, const char* text, int length, int width) {
  if (TextWidth(font, text, length) <= width) return length;
  int best = 0;
  for (int i = 1; i < length; i++) {
    if (text[i] != ' ' || text[i - 1] == ' ') continue;
    if (TextWidth(font, text, i) > width) break;  // longer starts are wider still
    best = i;
  }
  if (best) return best;
  int n = 1;
  while (n < length) {
    int next = n + 1;
    while (next < length && ((unsigned char)text[next] & 0xc0) == 0x80) next++;
    if (TextWidth(font, text, next) > width) break;
    n = next;
  }
  while (n < length && ((unsigned char)text[n] & 0xc0) == 0x80) n++;
  return n;
}

int WrapText(_TTF_Font* font, const char* text, int width, int room, int* starts, int* lengths) {
  int count = 0;
  const char* p = text;
  while (count < room) {
    const char* end = strchr(p, '\n');
    int paragraph = end ? (int)(end - p) : (int)strlen(p);
    if (paragraph > 0 && p[paragraph - 1] == '\r') paragraph--;
    int at = 0;
    do {  // an empty paragraph is an empty line
      int n = LineThatFits(font, p + at, paragraph - at, width);
      starts[count] = (int)(p - text) + at;
      lengths[count] = n;
      while (lengths[count] > 0 && p[at + lengths[count] - 1] == ' ') lengths[count]--;
      count++;
      at += n;
      while (at < paragraph && p[at] == ' ') at++;
    } while (at < paragraph && count < room);
    if (!end) break;
    p = end + 1;
  }
  return count;
}

// ---- Laying the boxes out

// The room a box has: the work area of the game window's screen, less
// the frame the window manager gives a window.
static SDL_Rect WorkArea(SDL_Rect* frame) {
  SDL_Rect area = {0, 0, 800, 600};
  SDL_Window* game = SdlWindow();
  int display = game ? SDL_GetWindowDisplayIndex(game) : 0;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) != 0)
    SDL_GetDisplayBounds(0, &area);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (game) SDL_GetWindowBordersSize(game, &top, &left, &bottom, &right);
  *frame = SDL_Rect{left, top, left + right, top + bottom};
  return area;
}

static int AverageWidth(TTF_Font* font) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  return (TextWidth(font, letters, 52) + 26) / 52;
}

static int Margin(TTF_Font* font) { return TTF_FontHeight(font) * 3 / 4 + 2; }
static int ButtonHeight(TTF_Font* font) { return TTF_FontHeight(font) + 9; }

// A notice or a help text: its lines at the top left, one button in the
// middle below them.
static int LayOutMessage(Box* box, const char* text, int widest) {
  static int starts[BOX_LINES], lengths[BOX_LINES];
  TTF_Font* font = box->font;
  int margin = Margin(font), skip = TTF_FontLineSkip(font);
  box->lineCount = WrapText(font, text, widest, BOX_LINES, starts, lengths);
  int textWidth = 0;
  for (int i = 0; i < box->lineCount; i++) {
    BoxLine& line = box->lines[i];
    line = {margin, margin + i * skip, text + starts[i], lengths[i]};
    int w = TextWidth(font, line.text, line.length);
    if (w > textWidth) textWidth = w;
  }
  BoxButton& ok = box->buttons[0];
  int buttonWidth = TextWidth(box->labels, "OK", 2) + 2 * margin;
  if (buttonWidth < BUTTON_WIDTH) buttonWidth = BUTTON_WIDTH;
  box->width = (textWidth > buttonWidth ? textWidth : buttonWidth) + 2 * margin;
  int buttonTop = margin + box->lineCount * skip + margin;
  ok = {{(box->width - buttonWidth) / 2, buttonTop, buttonWidth, ButtonHeight(font)}, "OK", -1,
        ANSWER_OK};
  box->buttonCount = 1;
  box->height = buttonTop + ok.rect.h + margin;
  return box->lineCount < BOX_LINES;
}

// A centred line across the first across dialog units, at y units.
static void CentredLine(Box* box, int y, int across, const char* text, int baseX, int baseY) {
  if (box->lineCount == BOX_LINES) return;
  int length = (int)strlen(text), w = TextWidth(box->font, text, length);
  box->lines[box->lineCount++] = {(across * baseX / 4 - w) / 2, y * baseY / 8, text, length};
}

static void LayOutAbout(Box* box) {
  static char highScoreLine[40];
  int baseX = AverageWidth(box->font), baseY = TTF_FontHeight(box->font);
  box->lineCount = 0;
  for (int i = 0; i < ABOUT_LINE_COUNT; i++)
    CentredLine(box, aboutLineY[i], ABOUT_WIDTH, aboutLines[i], baseX, baseY);
  int y = aboutLineY[ABOUT_LINE_COUNT];
  if (highScore != 0) {
    snprintf(highScoreLine, sizeof highScoreLine, "High Score: %7.7lu",
             (unsigned long)(uint32_t)highScore);
    CentredLine(box, y, SCORE_WIDTH, highScoreLine, baseX, baseY);
  }
  for (const char* line : shortcutLines)  // the system menu's, below the high score
    CentredLine(box, y += HOST_LINE_STEP, ABOUT_WIDTH, line, baseX, baseY);
  int below = SHORTCUT_LINE_COUNT * HOST_LINE_STEP;  // the buttons move down by the host's lines
  for (int i = 0; i < BOX_BUTTONS; i++) {
    const DialogButton& b = aboutButtons[i];
    box->buttons[i] = {{b.x * baseX / 4, (b.y + below) * baseY / 8, b.width * baseX / 4,
                        b.height * baseY / 8},
                       b.label, b.mnemonic, b.answer};
  }
  box->buttonCount = BOX_BUTTONS;
  box->icon = 1;
  box->iconAt = {ICON_AT * baseX / 4, ICON_AT * baseY / 8};
  box->width = ABOUT_WIDTH * baseX / 4;
  box->height = (ABOUT_HEIGHT + below) * baseY / 8;
}

static void CloseFonts(Box* box) {
  if (box->font) TTF_CloseFont(box->font);
  if (box->labels) TTF_CloseFont(box->labels);
  box->font = box->labels = nullptr;
}

// Lays the box out at the largest size of its fonts at which it fits
// room. 0 when there is no font.
static int LayOutToFit(Box* box, const char* text, int fixedWidth, SDL_Rect room) {
  for (int pixels = TEXT_PIXELS; pixels >= SMALLEST_PIXELS; pixels--) {
    CloseFonts(box);
    box->font = OpenBoxFont(fixedWidth, pixels);
    box->labels = OpenBoxFont(0, pixels);
    if (!box->font || !box->labels) break;
    if (!text) {
      LayOutAbout(box);
    } else {
      int margin = Margin(box->font);
      int widest = AverageWidth(box->font) * (fixedWidth ? FIXED_COLUMNS : WORDS_COLUMNS);
      if (widest > room.w - 2 * margin) widest = room.w - 2 * margin;
      LayOutMessage(box, text, widest);
    }
    if (box->width <= room.w && box->height <= room.h) return 1;
  }
  if (!box->font || !box->labels) {
    CloseFonts(box);
    return 0;
  }
  return 1;  // the smallest size: what does not fit is cut
}

// ---- Drawing

static Uint32 Color(SDL_Surface* s, uint32_t rgb) {
  return SDL_MapRGB(s->format, (Uint8)(rgb >> 16), (Uint8)(rgb >> 8), (Uint8)rgb);
}

static void Fill(SDL_Surface* s, int x, int y, int w, int h, uint32_t rgb) {
  SDL_Rect r = {x, y, w, h};
  SDL_FillRect(s, &r, Color(s, rgb));
}

static void Frame(SDL_Surface* s, SDL_Rect r, uint32_t topLeft, uint32_t bottomRight) {
  Fill(s, r.x, r.y, r.w, 1, topLeft);
  Fill(s, r.x, r.y, 1, r.h, topLeft);
  Fill(s, r.x, r.y + r.h - 1, r.w, 1, bottomRight);
  Fill(s, r.x + r.w - 1, r.y, 1, r.h, bottomRight);
}

static void Write(SDL_Surface* s, TTF_Font* font, const char* text, int length, int x, int y) {
  static char piece[4096];
  if (length <= 0) return;
  if (length > (int)sizeof piece - 1) length = (int)sizeof piece - 1;
  memcpy(piece, text, (size_t)length);
  piece[length] = 0;
  SDL_Color ink = {(Uint8)(INK >> 16), (Uint8)(INK >> 8), (Uint8)INK, 255};
  SDL_Surface* words = TTF_RenderUTF8_Blended(font, piece, ink);
  if (!words) return;
  SDL_Rect at = {x, y, words->w, words->h};
  SDL_BlitSurface(words, nullptr, s, &at);
  SDL_FreeSurface(words);
}

// A push button as Windows draws one: raised, the one in focus framed in
// black with a dotted rectangle inside.
static void DrawButton(SDL_Surface* s, TTF_Font* font, const BoxButton& b, int focused) {
  SDL_Rect r = b.rect;
  Fill(s, r.x, r.y, r.w, r.h, FACE);
  if (focused) {
    Frame(s, r, DARK, DARK);
    r = {r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  }
  Frame(s, r, LIGHT, DARK);
  Frame(s, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, FACE, SHADOW);
  int length = (int)strlen(b.label), w = TextWidth(font, b.label, length);
  int x = b.rect.x + (b.rect.w - w) / 2, y = b.rect.y + (b.rect.h - TTF_FontHeight(font)) / 2;
  Write(s, font, b.label, length, x, y);
  if (b.mnemonic >= 0) {
    int from = TextWidth(font, b.label, b.mnemonic);
    int to = TextWidth(font, b.label, b.mnemonic + 1);
    Fill(s, x + from, y + TTF_FontAscent(font) + 1, to - from, 1, INK);
  }
  if (focused)
    for (int i = 3; i < b.rect.w - 3; i += 2) {
      Fill(s, b.rect.x + i, b.rect.y + 3, 1, 1, DARK);
      Fill(s, b.rect.x + i, b.rect.y + b.rect.h - 4, 1, 1, DARK);
    }
}

static void DrawIcon(SDL_Surface* s, SDL_Point at) {
  static Picture icon;
  if (!icon.width && !DecodeIcon(APP_ICON, &icon)) return;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.pixels, icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return;
  SDL_Rect r = {at.x, at.y, icon.width, icon.height};
  SDL_BlitSurface(picture, nullptr, s, &r);
  SDL_FreeSurface(picture);
}

static void DrawBox(Box* box) {
  SDL_Surface* s = SDL_GetWindowSurface(box->window);
  if (!s) return;
  Fill(s, 0, 0, s->w, s->h, FACE);
  for (int i = 0; i < box->lineCount; i++) {
    const BoxLine& line = box->lines[i];
    Write(s, box->font, line.text, line.length, line.x, line.y);
  }
  if (box->icon) DrawIcon(s, box->iconAt);
  for (int i = 0; i < box->buttonCount; i++)
    DrawButton(s, box->labels, box->buttons[i], i == box->focus);
  SDL_UpdateWindowSurface(box->window);
}

// ---- Opening, answering and closing

// Where the box goes: the About box 30 dialog units in from the game's
// top left, as on Windows, a notice in the middle of the game window;
// either moved into the work area whole, frame and all.
static SDL_Point PlaceBox(const Box& box, int about, SDL_Rect area, SDL_Rect frame) {
  int gx = area.x, gy = area.y, gw = area.w, gh = area.h;
  if (SdlWindow()) {
    SDL_GetWindowPosition(SdlWindow(), &gx, &gy);
    SDL_GetWindowSize(SdlWindow(), &gw, &gh);
  }
  int baseX = AverageWidth(box.labels), baseY = TTF_FontHeight(box.labels);
  SDL_Point at = about ? SDL_Point{gx + ABOUT_PLACE * baseX / 4, gy + ABOUT_PLACE * baseY / 8}
                       : SDL_Point{gx + (gw - box.width) / 2, gy + (gh - box.height) / 2};
  int right = area.x + area.w - (frame.w - frame.x), bottom = area.y + area.h - (frame.h - frame.y);
  if (at.x + box.width > right) at.x = right - box.width;
  if (at.y + box.height > bottom) at.y = bottom - box.height;
  if (at.x < area.x + frame.x) at.x = area.x + frame.x;
  if (at.y < area.y + frame.y) at.y = area.y + frame.y;
  return at;
}

static Box* OpenBox(const char* title, const char* text, int fixedWidth) {
  if (openBoxes == BOX_DEPTH) return nullptr;
  Box* box = &boxes[openBoxes];
  *box = Box{};
  SDL_Rect frame, area = WorkArea(&frame);
  SDL_Rect room = {0, 0, area.w - frame.w, area.h - frame.h};
  if (!LayOutToFit(box, text, fixedWidth, room)) {
    fprintf(stderr, "korvanix: no DejaVu font to write the box \"%s\" in: %s\n", title,
            text ? text : "(the About box)");
    return nullptr;
  }
  SDL_Point at = PlaceBox(*box, !text, area, frame);
  box->window = SDL_CreateWindow(title, at.x, at.y, box->width, box->height,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
  if (!box->window) {
    fprintf(stderr, "korvanix: the box \"%s\" cannot be shown: %s\n", title, SDL_GetError());
    CloseFonts(box);
    return nullptr;
  }
  SDL_Window* owner = openBoxes ? boxes[openBoxes - 1].window : SdlWindow();
  if (owner) SDL_SetWindowModalFor(box->window, owner);
  openBoxes++;
  SDL_ShowWindow(box->window);
  SDL_RaiseWindow(box->window);
  SDL_SetWindowInputFocus(box->window);
  DrawBox(box);
  return box;
}

static void CloseBox(Box* box) {
  SDL_DestroyWindow(box->window);
  CloseFonts(box);
  box->window = nullptr;
  openBoxes--;
  if (openBoxes) {
    SDL_RaiseWindow(boxes[openBoxes - 1].window);
    SDL_SetWindowInputFocus(boxes[openBoxes - 1].window);
  } else if (SdlWindow()) {
    SDL_RaiseWindow(SdlWindow());
    SDL_SetWindowInputFocus(SdlWindow());
  }
}

// Shows a box until it is answered (or the game closes: no answer); the
// loop runs meanwhile. The answer.
static int RunBox(const char* title, const char* text, int fixedWidth) {
  Box* box = OpenBox(title, text, fixedWidth);
  if (!box) return ANSWER_OK;
  RunLoop(&box->done);
  int answer = box->answer;
  CloseBox(box);
  return answer;
}

static void Answer(Box* box, int answer) {
  box->answer = answer;
  box->done = 1;
}

static void MoveFocus(Box* box, int by) {
  if (box->buttonCount < 2) return;
  box->focus = (box->focus + by + box->buttonCount) % box->buttonCount;
  DrawBox(box);
}

static void OnBoxKey(Box* box, const SDL_KeyboardEvent& key) {
  switch (key.keysym.sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE:
      Answer(box, box->buttons[box->focus].answer);
      break;
    case SDLK_ESCAPE: Answer(box, box->buttons[0].answer); break;
    case SDLK_TAB: MoveFocus(box, key.keysym.mod & KMOD_SHIFT ? -1 : 1); break;
    case SDLK_LEFT: case SDLK_UP: MoveFocus(box, -1); break;
    case SDLK_RIGHT: case SDLK_DOWN: MoveFocus(box, 1); break;
    case SDLK_h:
      for (int i = 0; i < box->buttonCount; i++)
        if (box->buttons[i].answer == ANSWER_HELP) Answer(box, ANSWER_HELP);
      break;
    default: break;
  }
}

static void OnBoxClick(Box* box, int x, int y) {
  SDL_Point p = {x, y};
  for (int i = 0; i < box->buttonCount; i++)
    if (SDL_PointInRect(&p, &box->buttons[i].rect)) Answer(box, box->buttons[i].answer);
}

static Uint32 EventWindow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN: case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

static int IsInput(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT ||
         e.type == SDL_TEXTEDITING || e.type == SDL_MOUSEBUTTONDOWN ||
         e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
}

static void OnTopBoxEvent(Box* box, const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN) OnBoxKey(box, e.key);
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
    OnBoxClick(box, e.button.x, e.button.y);
  if (e.type != SDL_WINDOWEVENT) return;
  if (e.window.event == SDL_WINDOWEVENT_CLOSE) Answer(box, box->buttons[0].answer);
  if (e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(box->window);
}

int BoxTakesEvent(const SDL_Event& e) {
  if (!openBoxes) return 0;
  Box* top = &boxes[openBoxes - 1];
  Uint32 id = EventWindow(e);
  // The keys are the top box's whichever of the program's windows SDL
  // counts them to: it gives a window the focus a moment after X does.
  int keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
  if (keys || (id && id == SDL_GetWindowID(top->window))) {
    OnTopBoxEvent(top, e);
    return 1;
  }
  // The windows below the top box take no input, and bring it up when
  // one of them is chosen.
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    SDL_RaiseWindow(top->window);
    SDL_SetWindowInputFocus(top->window);
  }
  for (int i = 0; i < openBoxes - 1; i++)
    if (id && id == SDL_GetWindowID(boxes[i].window)) {
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
        SDL_UpdateWindowSurface(boxes[i].window);
      return 1;
    }
  return IsInput(e);
}

// ---- What the game calls

void ShowNotice(GameWindow*, const char* title, const char* text) { RunBox(title, text, 0); }

// The About box stays open behind the help texts, and closes after the
// second, as on Windows.
void ShowAbout(GameWindow*) {
  Box* about = OpenBox("About", nullptr, 0);
  if (!about) return;
  RunLoop(&about->done);
  if (about->answer == ANSWER_HELP)
    for (const HelpText& help : helpTexts)
      if (RunBox(help.title, help.text, 1) == NO_ANSWER) break;
  CloseBox(about);
}
