/*
 * Copies at most 40 bytes and adds dots only if text remains, so exactly 40 get none.
 */
#include "host/PrintableText.h"

std::string PrintableText(const char* text)
{
    std::string shown;
    for (; *text && shown.size() < 40; ++text)
        shown += (static_cast<unsigned char>(*text) < 0x20 || *text == 0x7F) ? '?' : *text;
    return *text ? shown + "..." : shown;
}
