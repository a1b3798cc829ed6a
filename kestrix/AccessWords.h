// The two access words that guard the package reader and the script entry writer. The guarded
// side and the calling side each build their word; a guarded operation refuses any other text.
#pragma once
#include <string>

std::string readAccessWord();
std::string writeAccessWord();
std::string callerReadAccessWord();
std::string callerWriteAccessWord();
