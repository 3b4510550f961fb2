// The consistency of the world, checked after every frame of the soak and
// scenario runs: lists, pool, counts, colours, banner state and shot box.
#pragma once

#include <string>

// An empty text when the world is consistent, else what is wrong.
std::string CheckWorld();
