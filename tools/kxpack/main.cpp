// kxpack SCRIPTS_DIR OUTPUT_FILE: writes the Kestrix script package of every file under
// SCRIPTS_DIR, stored as "scripts/" + its path relative to SCRIPTS_DIR.
#include "PackageWriter.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kxpack SCRIPTS_DIR OUTPUT_FILE\n";
        return 2;
    }
    std::string detail;
    if (!writePackageFromFolder(argv[1], argv[2], detail)) {
        std::cerr << "kxpack: " << detail << "\n";
        return 1;
    }
    return 0;
}
