// The system's loader of plug-in libraries: dlopen on POSIX systems, LoadLibraryW on Windows.
// Paths are UTF-8 text.
#pragma once
#include <string>

namespace hostsim {

// Opens the library; nullptr with the system's reason when it can't.
void* openPluginLibrary(const std::string& path, std::string& reason);
// The address of an exported symbol, or nullptr.
void* pluginLibrarySymbol(void* library, const char* name);
void closePluginLibrary(void* library);
// The file the system loaded the library from, as the library itself would learn it.
std::string pluginLibraryFile(void* library, const std::string& openedPath);

} // namespace hostsim
