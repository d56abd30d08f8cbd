#pragma once

#include <string>

// text as it may stand in a one-line message: control characters as '?',
// cut after 40 characters.
std::string PrintableText(const char* text);
