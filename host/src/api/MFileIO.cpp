#include <MFileIO.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

MString MFileIO::currentFile() {
    return hostsim::toMString(hostsim::Host::instance().currentFile());
}
MString MFileIO::fileType() {
    return hostsim::toMString(hostsim::Host::instance().fileType());
}
bool MFileIO::isReadingFile() {
    return hostsim::Host::instance().isReadingFile();
}
