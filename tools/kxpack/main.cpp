// kxpack SCRIPTS_DIR OUTPUT_FILE: writes the Kestrix script package of every script (".mel"
// file) under SCRIPTS_DIR, stored as "scripts/" + its path relative to SCRIPTS_DIR. Other files
// (notes, an editor's backups) are left out, each named on standard error.
#include "PackageWriter.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kxpack SCRIPTS_DIR OUTPUT_FILE\n";
        return 2;
    }
    std::string detail;
    std::vector<std::string> skipped;
    bool ok = writePackageFromFolder(argv[1], argv[2], detail, skipped);
    for (const auto& name : skipped)
        std::cerr << "kxpack: left out \"" << name << "\": not a script (.mel)\n";
    if (!ok) {
        std::cerr << "kxpack: " << detail << "\n";
        return 1;
    }
    return 0;
}
