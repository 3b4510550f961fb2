// The board's texts: the names rule, runs as JSON, and the board's page in
// HTML with every name escaped.
#pragma once

#include <string>
#include <vector>

#include "hosts/board/store.h"

// 1 to 16 of A-Z a-z 0-9 space - _ . , not beginning or ending with a space.
int ValidName(const std::string& name);

// A JSON string with its quotes.
std::string JsonString(const std::string& text);
std::string JsonError(const std::string& message);
std::string RunJson(const StoredRun& run);
std::string RunsJson(const std::vector<StoredRun>& runs);

// Text made safe in HTML, between tags and in a quoted attribute.
std::string HtmlEscape(const std::string& text);

// The board's page: today's daily board and field size 0's.
std::string BoardPage(const std::string& today, const std::vector<StoredRun>& daily,
                      const std::vector<StoredRun>& field);

// What the board cannot know, one paragraph for its page and its README.
extern const char cannotKnow[];
