// Vector lettering: the stroke font and the text written on the field.
#pragma once

#include "display/platform.h"

void UpdateLetters(Surface* surface);
