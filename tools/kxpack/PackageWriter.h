// Writes a script package that the Kestrix plug-in reads: every script entry scrambled and its
// first block enciphered, the archive written whole and then scrambled as one block.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Turns one script into the stored bytes of its entry; false for scripts under 16 bytes.
bool encodeScriptEntry(std::vector<unsigned char>& bytes);

// Writes the package from (entry name, script bytes) pairs.
bool writePackage(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& scripts,
                  const std::string& outputPath, std::string& detail);

// True for a script file name: one ending in ".mel", in any letter case.
bool isScriptFileName(const std::string& name);

// Writes the package of every script file under scriptsDir as "scripts/" + its relative path;
// skipped gets the relative paths of the other files, which are left out.
bool writePackageFromFolder(const std::string& scriptsDir, const std::string& outputPath,
                            std::string& detail, std::vector<std::string>& skipped);
