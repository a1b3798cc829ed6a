// The two access words that gate the operations that give the package's content out in the clear:
// `readAccessWord` reading the package file into memory, `writeAccessWord` writing a deciphered
// script entry to a file. A caller passes the operation's word, and the operation refuses any
// other text with a detail saying it has no access. The words are build settings compiled into
// the same plug-in as their checks, so the gate is no protection from code in the process: it
// makes every place that takes deciphered content out name that operation's word, so that none
// does so by accident.
#pragma once
#include <string>

std::string readAccessWord();
std::string writeAccessWord();
