#include "AccessWords.h"

#include "KestrixSettings.h"

namespace {

// Fills the buffer letter by letter and gives a new text of it.
std::string spell(char (&buffer)[11], const char (&letters)[11]) {
    for (int i = 0; i < 10; ++i)
        buffer[i] = letters[i];
    buffer[10] = '\0';
    return std::string(buffer);
}

} // namespace

std::string readAccessWord() {
    static char buffer[11];
    return spell(buffer, kestrix_settings::readAccessLetters);
}

std::string writeAccessWord() {
    static char buffer[11];
    return spell(buffer, kestrix_settings::writeAccessLetters);
}
