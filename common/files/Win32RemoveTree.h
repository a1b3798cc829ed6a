// Removing a folder tree on Windows without ever entering a link or junction.
#pragma once
#include "FileSystem.h"

#include <string>
#include <vector>

namespace files::win32 {

// FileSystem::removeTreeBelow.
RemoveOutcome removeTreeBelow(const std::string& root, const std::vector<std::string>& parts);

} // namespace files::win32
