#include <MFileIO.h>
#include <hostsim/Host.h>

MString MFileIO::currentFile() {
    return MString(hostsim::Host::instance().currentFile());
}
MString MFileIO::fileType() {
    return MString(hostsim::Host::instance().fileType());
}
bool MFileIO::isReadingFile() {
    return hostsim::Host::instance().isReadingFile();
}
