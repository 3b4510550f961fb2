// What Windows reads of Korvanix.exe itself, read from the real program
// beside this one through Windows' own calls: the version resource made
// from VERSION, the program's icon (the first icon group, which a file
// manager shows) with an image at each size it asks for and the About
// box's 16-colour one, and the manifest as Windows parses it, declaring
// the program DPI-aware.
#include "korvanix_version.h"
#include "tests/wine/game_process.h"

// ---- The version ----

// "1.95" as the four numbers of a version resource: 1, 95, 0, 0.
static void VersionNumbers(const char* text, WORD numbers[4]) {
  // atoi stops at the dot, so each pass takes one part and then steps past the dot. Once no dot is
  // left, text becomes "0", which has none either, so the remaining numbers come out 0. "1.95"
  // gives 1, then 95, then 0 and 0.
  for (int i = 0; i < 4; i++) {
    numbers[i] = (WORD)atoi(text);
    const char* dot = strchr(text, '.');
    text = dot ? dot + 1 : "0";
  }
}

// Looks in the string block for US English (0409) in Unicode (04B0); strings stored under another
// language or code page are not found. The text is copied out of info, and a failed query gives
// "(none)", which CheckVersion relies on to tell it from a real value.
static std::string VersionString(const std::vector<char>& info, const char* name) {
  std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
  char* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
      !value)
    return "(none)";
  return value;
}

static void CheckVersion() {
  std::string path = GamePath();
  DWORD handle = 0, size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  // At least one byte, so that data() has storage behind it even without a version resource.
  std::vector<char> info(size ? size : 1);
  CHECK(size && GetFileVersionInfoA(path.c_str(), 0, size, info.data()),
        "Korvanix.exe has a version resource");
  // fixed will point into info, not to a copy, so info has to outlive its use.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!size || !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
      !fixed) {
    CHECK(0, "its fixed part reads");
    return;
  }
  WORD n[4];
  VersionNumbers(KORVANIX_VERSION, n);
  char what[160];
  snprintf(what, sizeof what, "file and product version %u.%u.%u.%u, as VERSION says (%s)", n[0],
           n[1], n[2], n[3], KORVANIX_VERSION);
  // MAKELONG takes the low word first, hence the swapped order: 1.95 makes high 0x0001005F and low
  // 0.
  DWORD high = MAKELONG(n[1], n[0]), low = MAKELONG(n[3], n[2]);
  CHECK(fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low &&
            fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low,
        what);
  CHECK(fixed->dwFileType == VFT_APP, "it is an application");
  struct Text {
    const char* name;
    std::string wanted;  // empty: any text but none
  };
  const Text texts[] = {
      {"ProductName", "Korvanix"},       {"ProductVersion", KORVANIX_VERSION},
      {"FileVersion", KORVANIX_VERSION}, {"OriginalFilename", "Korvanix.exe"},
      {"InternalName", "Korvanix"},      {"FileDescription", ""},
  };
  for (const Text& t : texts) {
    std::string shown = VersionString(info, t.name);
    snprintf(what, sizeof what, "its %s is \"%s\"", t.name, shown.c_str());
    CHECK(t.wanted.empty() ? shown != "(none)" && !shown.empty() : shown == t.wanted, what);
  }
}

// ---- The icons ----

#pragma pack(push, 2)
struct GroupEntry {
  // The packing keeps an entry at the 14 bytes it has in the resource. With default alignment it
  // would grow to 16, and every entry after the first would be read from the wrong place.
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
struct GroupHeader {
  WORD reserved, type, count;
};
#pragma pack(pop)

// Returns a copy, which stays usable after the module is freed, and an empty vector when the
// resource is not found or cannot be loaded.
static std::vector<BYTE> ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const BYTE* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!bytes) return {};
  return std::vector<BYTE>(bytes, bytes + SizeofResource(module, found));
}

static std::vector<GroupEntry> GroupEntries(const std::vector<BYTE>& group) {
  std::vector<GroupEntry> entries;
  if (group.size() < sizeof(GroupHeader)) return entries;
  const GroupHeader* header = reinterpret_cast<const GroupHeader*>(group.data());
  // The count comes from the resource itself, so it is checked against the bytes present before
  // any entry is read: four images need 6 + 4 * 14 = 62 bytes.
  if (group.size() < sizeof *header + header->count * sizeof(GroupEntry)) return entries;
  const GroupEntry* first = reinterpret_cast<const GroupEntry*>(group.data() + sizeof *header);
  entries.assign(first, first + header->count);
  return entries;
}

// The result points into entries and is good only while that vector lives unchanged.
static const GroupEntry* FindImage(const std::vector<GroupEntry>& entries, int size, int bits) {
  for (const GroupEntry& e : entries)
    if (e.width == size && e.height == size && e.bits == bits) return &e;
  return nullptr;
}

// A resource known by number arrives with that number in place of the pointer, so name is stored
// as an integer and not read as a text.
static BOOL CALLBACK FirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  *reinterpret_cast<ULONG_PTR*>(found) = reinterpret_cast<ULONG_PTR>(name);
  // Stops the enumeration, so that a later group cannot overwrite the first.
  return FALSE;
}

static void CheckIcons(HMODULE module) {
  ULONG_PTR first = 0;
  EnumResourceNamesA(module, RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&first));
  CHECK(first == 1, "the first icon group, the one a file manager shows, is the program's (1)");
  std::vector<BYTE> group = ResourceBytes(module, MAKEINTRESOURCEA(1), RT_GROUP_ICON);
  std::vector<GroupEntry> entries = GroupEntries(group);
  struct Image {
    int size, bits;
  };
  const Image images[] = {{16, 32}, {32, 32}, {48, 32}, {32, 4}};
  char what[160];
  for (const Image& image : images) {
    snprintf(what, sizeof what, "the program's icon has a %d x %d image of %d bits a pixel",
             image.size, image.size, image.bits);
    CHECK(FindImage(entries, image.size, image.bits) != nullptr, what);
  }
  for (int size : {16, 32, 48}) {
    // Id 0 stands for no group; ResourceBytes then finds nothing and the size check below fails.
    int id = group.empty()
                 ? 0
                 : LookupIconIdFromDirectoryEx(group.data(), TRUE, size, size, LR_DEFAULTCOLOR);
    std::vector<BYTE> chosen = ResourceBytes(module, MAKEINTRESOURCEA(id), RT_ICON);
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(chosen.data());
    snprintf(what, sizeof what, "Windows chooses an image of its own size for %d pixels", size);
    // The size is tested before the header is read. An icon's height counts the colour image and
    // the mask below it, so a 16-pixel image says 32.
    CHECK(chosen.size() >= sizeof *header && header->biWidth == size &&
              header->biHeight == 2 * size,
          what);
  }
  // The About box's and boss mode's icons keep their one 16-colour image,
  // and the program's icon holds the About box's very image.
  std::vector<BYTE> aboutImage;
  for (int number : {10, 20}) {
    std::vector<GroupEntry> own =
        GroupEntries(ResourceBytes(module, MAKEINTRESOURCEA(number), RT_GROUP_ICON));
    snprintf(what, sizeof what, "icon %d keeps its one 32 x 32 image of 16 colours", number);
    CHECK(own.size() == 1 && FindImage(own, 32, 4), what);
    if (number == 10 && own.size() == 1)
      aboutImage = ResourceBytes(module, MAKEINTRESOURCEA(own[0].id), RT_ICON);
  }
  const GroupEntry* old = FindImage(entries, 32, 4);
  // The emptiness test keeps two failed reads from passing as equal images.
  CHECK(old && !aboutImage.empty() &&
            ResourceBytes(module, MAKEINTRESOURCEA(old->id), RT_ICON) == aboutImage,
        "the program's 16-colour image is the About box's emblem, unchanged");
}

// ---- The manifest ----

static void CheckManifest(HMODULE module) {
  // Type 24 is RT_MANIFEST.
  std::vector<BYTE> manifest = ResourceBytes(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  CHECK(!manifest.empty(), "Korvanix.exe carries an application manifest");
  std::string text(manifest.begin(), manifest.end());
  CHECK(text.find("requestedExecutionLevel") == std::string::npos,
        "it asks for no execution level (Windows keeps a user's HKEY_LOCAL_MACHINE writes)");
  // Kept in a variable because context holds only a pointer to its characters until CreateActCtxA
  // has run.
  std::string path = GamePath();
  ACTCTXA context = {};
  context.cbSize = sizeof context;
  context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.lpSource = path.c_str();
  context.lpResourceName = MAKEINTRESOURCEA(1);
  HANDLE made = CreateActCtxA(&context);
  CHECK(made != INVALID_HANDLE_VALUE, "Windows makes an activation context of it");
  if (made == INVALID_HANDLE_VALUE) return;
  WCHAR value[32] = L"";
  SIZE_T written = 0;
  // The buffer size is in characters, not bytes.
  BOOL read = QueryActCtxSettingsW(0, made, nullptr, L"dpiAware", value, 32, &written);
  CHECK(read && lstrcmpiW(value, L"true") == 0, "its dpiAware setting is \"true\"");
  ReleaseActCtx(made);
}

int main() {
  CheckVersion();
  // As a data file the program is mapped for its resources without its code being run.
  HMODULE module = LoadLibraryExA(GamePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  CHECK(module != nullptr, "Korvanix.exe loads as a data file");
  if (module) {
    CheckIcons(module);
    CheckManifest(module);
    FreeLibrary(module);
  }
  return FinishChecks();
}
