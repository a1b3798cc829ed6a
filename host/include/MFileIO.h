// State of the open scene file.
#pragma once
#include <MString.h>

class OPENMAYA_EXPORT MFileIO {
  public:
    // Full path of the open scene; a new scene is "untitled" in the host's scene folder.
    static MString currentFile();
    // "mayaAscii" or "mayaBinary".
    static MString fileType();
    // True while a scene file is being read.
    static bool isReadingFile();
};
