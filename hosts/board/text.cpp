// The board's texts: JSON answers and the HTML page.
#include "hosts/board/text.h"

#include <stdio.h>

// Checks names and turns stored runs into JSON answers and an HTML page, each built as a string
// with no state kept between calls. On the JSON side errors, names and days pass through
// JsonString, and RunsJson joins the objects that RunJson makes. On the HTML side BoardPage calls
// RunTable once for each of its two lists, and RunTable passes names through HtmlEscape. The order
// of the runs is the caller's and is kept.
int ValidName(const std::string& name) {
  if (name.empty() || name.size() > 16 || name.front() == ' ' || name.back() == ' ') return 0;
  for (unsigned char c : name) {
    int ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
             c == ' ' || c == '-' || c == '_' || c == '.';
    if (!ok) return 0;
  }
  return 1;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c < 0x20 || c >= 0x7F) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += (char)c;
    }
  }
  return out + "\"";
}

std::string JsonError(const std::string& message) { return "{\"error\": " + JsonString(message) + "}"; }

std::string RunJson(const StoredRun& r) {
  // The id is quoted because it is 64 bits wide and a JavaScript reader would round integers
  // beyond 2^53. A run without a day gets a bare null, not an empty string.
  return "{\"id\": \"" + std::to_string(r.id) + "\", \"name\": " + JsonString(r.name) +
         ", \"score\": " + std::to_string(r.score) + ", \"level\": " + std::to_string(r.level) +
         ", \"frames\": " + std::to_string(r.frames) + ", \"field_size\": " +
         std::to_string(r.fieldSize) + ", \"seed\": " + std::to_string(r.seed) + ", \"daily\": " +
         (r.daily.empty() ? "null" : JsonString(r.daily)) + "}";
}

std::string RunsJson(const std::vector<StoredRun>& runs) {
  std::string out = "{\"runs\": [";
  for (size_t i = 0; i < runs.size(); i++) out += (i ? ", " : "") + RunJson(runs[i]);
  return out + "]}";
}

// Goes through the source once, character by character, so the ampersands it writes are not
// escaped again.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// A const at namespace scope is private to its file by default; the extern declaration in the
// header gives this one external linkage.
const char cannotKnow[] =
    "A recording proves that its score follows from its inputs, not that a person played "
    "them in real time: recordings made by a tool, bots and slowed-down play look the same. "
    "The daily seed stops anyone choosing an easy seed, not practising today's within the day.";

static std::string RunTable(const std::vector<StoredRun>& runs) {
  if (runs.empty()) return "<p>No runs yet.</p>\n";
  std::string out = "<table>\n<tr><th>#</th><th>name</th><th>score</th><th>level</th>"
                    "<th>frames</th><th></th></tr>\n";
  // The rank is the place in the list, so the first run shows 1 and runs of equal score still get
  // different ranks.
  for (size_t i = 0; i < runs.size(); i++) {
    const StoredRun& r = runs[i];
    std::string id = std::to_string(r.id);
    out += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + HtmlEscape(r.name) + "</td><td>" +
           std::to_string(r.score) + "</td><td>" + std::to_string(r.level) + "</td><td>" +
           std::to_string(r.frames) + "</td><td><a href=\"/play/?replay=/api/runs/" + id +
           "/recording\">watch</a> <a href=\"/api/runs/" + id + "/recording\">recording</a></td></tr>\n";
  }
  return out + "</table>\n";
}

std::string BoardPage(const std::string& today, const std::vector<StoredRun>& daily,
                      const std::vector<StoredRun>& field) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Korvanix score board</title>\n</head>\n<body>\n<h1>Korvanix score board</h1>\n"
         "<p>Every score here is the replay of its recording by the game's own code. "
         "<a href=\"/play/\">Play the game</a>.</p>\n"
         "<h2>Today's game, " + today + "</h2>\n" + RunTable(daily) +
         "<h2>Field size 0</h2>\n" + RunTable(field) +
         "<h2>Submit a game</h2>\n"
         "<form method=\"post\" action=\"/api/runs\" enctype=\"multipart/form-data\">\n"
         "<label>Recording <input type=\"file\" name=\"recording\" required></label>\n"
         "<label>Name <input type=\"text\" name=\"name\" maxlength=\"16\" required></label>\n"
         "<button type=\"submit\">Submit</button>\n</form>\n"
         "<h2>What the board cannot know</h2>\n<p>" + std::string(cannotKnow) + "</p>\n"
         "</body>\n</html>\n";
}
