#include "rescuePointStore.h"

#include "errorReport.h"
#include "fileUtilities.h"
#include "platformFiles.h"
#include "textPositions.h"

#include <MFileIO.h>

#include <string>

namespace {

// The decimal value of the digits a folder name begins with (after blanks and a "+"), without
// leading zeros; "" for a name that begins with no digit or only zeros.
std::string pointValue(const char* name) {
    while (*name == ' ' || *name == '\t')
        ++name;
    if (*name == '+')
        ++name;
    while (*name == '0')
        ++name;
    std::string digits;
    while (*name >= '0' && *name <= '9')
        digits += *name++;
    return digits;
}

// Whether the decimal value a is above b; both without leading zeros.
bool isLarger(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

std::string plusOne(std::string digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

// At least five digits.
std::string padded(std::string digits) {
    while (digits.size() < 5)
        digits.insert(digits.begin(), '0');
    return digits;
}

// The scene file's folder path as one folder name: a drive's ":" becomes "$" and every "/" a
// "%", so that the whole path fits in one name.
MStatus encodedFolderPath(const MString& file, MString& encoded) {
    MString workPath = file;
    MStringArray driveParts;
    MStatus status = file.split(':', driveParts);
    if (!status)
        return status;
    if (driveParts.length() > 1)
        workPath = driveParts[0] + "$" + driveParts[1];
    MStringArray parts;
    status = workPath.split('/', parts);
    if (!status)
        return status;
    if (parts.length() < 2)
        return MS::kFailure;
    encoded = MString();
    for (unsigned int i = 0; i + 1 < parts.length(); ++i) {
        if (i > 0)
            encoded += "%";
        encoded += parts[i];
    }
    return MS::kSuccess;
}

} // namespace

MStatus rescuePointStore::updateSceneFolder(bool newPoint) {
    currentFile_ = MFileIO::currentFile();
    // The folder name is made from the "/" form, so that a path given with the system's other
    // separator names the same scene folder, and no separator is left inside the name.
    const MString file = platformFiles::withForwardSlashes(currentFile_.asChar()).c_str();
    MString baseName, encoded;
    MStatus status = readFileName(file, baseName);
    if (status)
        status = encodedFolderPath(file, encoded);
    if (!status)
        return status;
    const char* typeTag = MFileIO::fileType() == "mayaAscii" ? "{ma}" : "{mb}";
    sceneFolderName_ = baseName + typeTag + encoded;
    return takePointOfScene(newPoint);
}

MStatus rescuePointStore::readFileName(const MString& file, MString& baseName) {
    MStringArray parts;
    MStatus status = file.split('/', parts);
    if (!status)
        return status;
    if (parts.length() < 2)
        return MS::kFailure;
    const MString& fileName = parts[parts.length() - 1];
    if (charCount(fileName) < 4)
        return MS::kFailure;
    isUntitled_ = fileName == "untitled";
    baseName = isUntitled_ ? fileName : charRange(fileName, 0, charCount(fileName) - 4);
    return MS::kSuccess;
}

MStatus rescuePointStore::takePointOfScene(bool newPoint) {
    const bool sameScene = pointFolder_ == sceneFolderName_ + "/" + pointNumber_;
    MStatus status = nextRescuePoint(newPoint);
    std::string reason;
    if (!status && !sameScene &&
        platformFiles::folderListState((root_ + sceneFolderName_ + "/").asChar(), reason) ==
            platformFiles::ListState::Unreadable) {
        // Another scene's number could name an earlier point of this one: no point is known
        // until the folder can be listed.
        pointNumber_ = MString();
        pointFolder_ = MString();
        return status;
    }
    usePointNumber();
    return status;
}

MStatus rescuePointStore::startNewPoint() {
    MStatus status = nextRescuePoint(true);
    if (status)
        usePointNumber();
    return status;
}

bool rescuePointStore::ensurePoint() {
    return pointNumber_.length() != 0 || startNewPoint();
}

MStatus rescuePointStore::nextRescuePoint(bool newPoint) {
    MStatus status = createFolder(root_);
    if (!status)
        return status;
    const MString sceneDir = root_ + sceneFolderName_ + "/";
    // A scene folder that cannot be listed is not one without points: no number is taken from
    // it, so that no earlier point is written over.
    std::string reason;
    if (platformFiles::folderListState(sceneDir.asChar(), reason) ==
        platformFiles::ListState::Unreadable) {
        reportError("Error on listing the rescue points, no new point is taken: " + sceneDir +
                        " (" + reason.c_str() + ")",
                    kSourceMotionArk, 310);
        return MS::kFailure;
    }
    MStringArray names = listSubFolders(sceneDir);
    // Point numbers are compared as whole decimal numbers: a folder named with more digits than
    // a machine integer holds still counts by its value, so a new point is always above it.
    std::string highest;
    for (unsigned int i = 0; i < names.length(); ++i) {
        std::string n = pointValue(names[i].asChar());
        if (isLarger(n, highest))
            highest = n;
    }
    if (highest.empty()) {
        pointNumber_ = "00001";
        return MS::kSuccess;
    }
    if (!isUntitled_ && !newPoint) {
        pointNumber_ = padded(highest).c_str();
        return MS::kSuccess;
    }
    // A new point is made at once, and only where nothing is yet: a number taken meanwhile (by
    // another session backing up the same scene) is stepped over.
    for (;;) {
        highest = plusOne(highest);
        std::string number = padded(highest);
        bool exists = false;
        if (platformFiles::makeNewFolder((sceneDir + number.c_str()).asChar(), exists) || !exists) {
            // Made, or it cannot be made: the writers report what then cannot be written.
            pointNumber_ = number.c_str();
            return MS::kSuccess;
        }
    }
}

double rescuePointStore::sceneFileDate() {
    MString file = platformFiles::withForwardSlashes(MFileIO::currentFile().asChar()).c_str();
    int n = charCount(file);
    if (n >= 9 && charRange(file, n - 9, n - 1) == "/untitled")
        return 0;
    double date = fileDateNumber(file);
    currentDateText_ = dateToDisplay(date);
    return date;
}

MString rescuePointStore::dateToDisplay(double date) {
    MString t;
    t.set(date);
    // The host's number text drops trailing zeros ("20170203.0905", "20170203"): pad it back to
    // YYYYMMDD.hhmmss so every date reads in the same form.
    const std::string s(t.asChar(), t.length());
    std::string::size_type dot = s.find('.');
    std::string whole = s.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    bool digitsOnly = !whole.empty() &&
                      whole.find_first_not_of("0123456789") == std::string::npos &&
                      fraction.find_first_not_of("0123456789") == std::string::npos;
    if (digitsOnly && whole.size() <= 8 && fraction.size() <= 6) {
        whole.insert(0, 8 - whole.size(), '0');
        fraction.append(6 - fraction.size(), '0');
        t = (whole + "." + fraction).c_str();
    }
    return t.substring(9, 10) + ":" + t.substring(11, 12) + ":" + t.substring(13, 14) + "  " +
           t.substring(4, 5) + "/" + t.substring(6, 7) + "/" + t.substring(0, 3);
}

MString rescuePointStore::savedNameNamespace(const MString& fileName) {
    MStringArray parts;
    fileName.split('@', parts);
    if (parts.length() < 2)
        return MString();
    MString ns;
    for (unsigned int i = 0; i + 1 < parts.length(); ++i) {
        if (i > 0)
            ns += ":";
        ns += parts[i];
    }
    return ns;
}

void rescuePointStore::insertPoint(rescueRecord point) {
    auto later = points_.begin();
    while (later != points_.end() && later->date <= point.date)
        ++later;
    points_.insert(later, std::move(point));
}
