#include "rescueBrowse.h"

#include "fileUtilities.h"
#include "motionArkGlobals.h"
#include "platformFiles.h"
#include "textPositions.h"

#include <CommandText.h>
#include <MGlobal.h>
#include <MIntArray.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The host commands the browse operations run besides the folder listing and test of the file
// utilities; every value goes in as a quoted literal.
MStringArray fileListing(const MString& folder, const char* pattern) {
    MStringArray names;
    MGlobal::executeCommand("getFileList -fld " + quotedForCommand(folder + "/") + " -fs " +
                                quotedForCommand(pattern),
                            names);
    return names;
}

// A regular file (or a link to one): what a backup file is; a folder named "x.anic" is none.
bool regularFileTest(const MString& path) {
    int isFile = 0;
    MGlobal::executeCommand("filetest -f " + quotedForCommand(path), isFile);
    return isFile != 0;
}

bool globTest(const MString& name, const char* pattern) {
    int matches = 0;
    MGlobal::executeCommand("gmatch " + quotedForCommand(name) + " " + quotedForCommand(pattern),
                            matches);
    return matches != 0;
}

// A scene folder: any text, "{", two characters, "}", one character, "$", "%", any text for a
// scene on a drive; any text, "{ma}" or "{mb}", then a first folder name (no "%" right after the
// tag) for a scene whose path has no drive letter, as written on systems without drives.
bool sceneNameTest(const MString& name) {
    static const char kDriveScenePattern[] = "*\\{??\\}?\\$%*";
    static const char kRootedScenePattern[] = "*\\{m[ab]\\}[!%]*";
    return globTest(name, kDriveScenePattern) || globTest(name, kRootedScenePattern);
}

bool digitTest(const MString& name) {
    MString run;
    MGlobal::executeCommand("match " + quotedForCommand("[0-9]{5,}") + " " + quotedForCommand(name),
                            run);
    return run.length() != 0;
}

// The part of a scene folder name before its first "{", and the two characters after it.
void sceneNameParts(const MString& sceneFolder, MString& base, MString& tag) {
    int brace = charIndex(sceneFolder, '{');
    base = charRange(sceneFolder, 0, brace - 1);
    tag = charRange(sceneFolder, brace + 1, brace + 2);
}

MString shortDateText(const MIntArray& parts) {
    if (parts.length() < 6)
        return MString();
    MString text;
    text += parts[3];
    text += ":";
    text += parts[4];
    text += ":";
    text += parts[5];
    text += "  ";
    text += parts[1];
    text += "/";
    text += parts[2];
    text += "/";
    text += parts[0];
    return text;
}

template <typename Array> void reorder(Array& list, const std::vector<unsigned int>& order) {
    Array sorted;
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted.append(list[order[i]]);
    list = sorted;
}

void appendUnique(MStringArray& list, const MString& value) {
    for (unsigned int i = 0; i < list.length(); ++i)
        if (list[i] == value)
            return;
    list.append(value);
}

// Every gathered point's path, and the insertion of a point that is not among them yet
// (which adds it to them).
std::unordered_set<std::string> gatheredPaths(const rescuePointStore& store);
void insertPointOnce(rescuePointStore& store, const MString& path,
                     std::unordered_set<std::string>& known);

MString namespaceOrNull(const MString& fileName) {
    MString ns = rescuePointStore::savedNameNamespace(fileName);
    return ns.length() ? ns : MString("NULL-NS");
}

} // namespace

void initializeAllPoints(rescuePointStore& store, const MString& prefix, double sinceDate) {
    if (browseDirectory.length() == 0)
        browseDirectory = backupRoot;
    MStringArray roots;
    browseDirectory.split('>', roots);
    store.clearAllPoints();
    int prefixLength = charCount(prefix);
    for (unsigned int r = 0; r < roots.length(); ++r) {
        const MString root = roots[r];
        MStringArray scenes = listSubFolders(root);
        for (unsigned int e = 0; e < scenes.length(); ++e) {
            const MString scene = scenes[e];
            if (prefixLength > 0 && charRange(scene, 0, prefixLength - 1) != prefix)
                continue;
            MString sceneDir = root + scene + "/";
            MString base, tag;
            sceneNameParts(scene, base, tag);
            MStringArray points = listSubFolders(sceneDir);
            for (unsigned int p = 0; p < points.length(); ++p) {
                const MString point = points[p];
                MString path = sceneDir + point;
                // One look at the folder's time gives both the date number and its text.
                MIntArray parts = fileTimeParts(path);
                double date = dateNumberOf(parts);
                if (date < sinceDate)
                    continue;
                MString dateText = shortDateText(parts);
                store.allPointDates.append(date);
                store.allPointDateTexts.append(dateText);
                store.allPoints.append(path);
                MString label = base;
                label += ".";
                label += tag;
                label += "  Save:";
                label += point;
                label += "  @ ";
                label += dateText;
                store.allPointLabels.append(label);
                ++store.allPointsCount;
            }
        }
    }
    std::vector<unsigned int> order(store.allPointDates.length());
    std::iota(order.begin(), order.end(), 0u);
    auto earlier = [&](unsigned int a, unsigned int b) {
        return store.allPointDates[a] < store.allPointDates[b];
    };
    // Points are mostly gathered in date order already; then there is nothing to move.
    if (std::is_sorted(order.begin(), order.end(), earlier))
        return;
    std::stable_sort(order.begin(), order.end(), earlier);
    reorder(store.allPointDates, order);
    reorder(store.allPointDateTexts, order);
    reorder(store.allPoints, order);
    reorder(store.allPointLabels, order);
}

void initializeUsed(rescuePointStore& store, const MStringArray& folders) {
    store.clearUsedLists();
    MStringArray seenCons;
    MStringArray namespaces;
    for (unsigned int f = 0; f < folders.length(); ++f) {
        const MString folder = folders[f];
        MStringArray anicNames = fileListing(folder, "*.anic");
        for (unsigned int a = 0; a < anicNames.length(); ++a) {
            const MString name = anicNames[a];
            MString path = folder + "/" + name;
            if (!regularFileTest(path))
                continue;
            store.usedAnicFiles.append(path);
            namespaces.append(namespaceOrNull(name));
            ++store.usedAnicCount;
            store.usedAnicDates.append(fileDateNumber(path));
        }
        MStringArray consNames = fileListing(folder, "*.cons");
        for (unsigned int c = 0; c < consNames.length(); ++c) {
            const MString name = consNames[c];
            if (!regularFileTest(folder + "/" + name))
                continue;
            int seenAt = -1;
            for (unsigned int k = 0; k < seenCons.length(); ++k)
                if (seenCons[k] == name) {
                    seenAt = static_cast<int>(k);
                    break;
                }
            int n = charCount(name);
            MString node = replaceAll(charRange(name, 0, n - 6), "@", ":");
            namespaces.append(namespaceOrNull(name));
            MString path = folder + "/" + name;
            double date = fileDateNumber(path);
            MString text = rescuePointStore::dateToDisplay(date);
            MString label = node + "  @ " + text;
            if (seenAt < 0) {
                seenCons.append(name);
                store.usedConsFiles.append(path);
                store.usedConsDates.append(date);
                store.usedConsDateTexts.append(text);
                store.usedConsLabels.append(label);
                ++store.usedConsCount;
            } else {
                unsigned int k = static_cast<unsigned int>(seenAt);
                seenCons.set(name, k);
                store.usedConsFiles.set(path, k);
                store.usedConsDates.set(date, k);
                store.usedConsDateTexts.set(text, k);
                store.usedConsLabels.set(label, k);
            }
        }
    }
    for (unsigned int i = 0; i < namespaces.length(); ++i)
        appendUnique(store.usedNamespaces, namespaces[i]);
}

int classifyRescuePath(const MString& path) {
    MStringArray parts;
    path.split('/', parts);
    if (parts.length() < 2)
        return 0;
    const MString last = parts[parts.length() - 1];
    const MString parent = parts[parts.length() - 2];
    if (sceneNameTest(parent) && digitTest(last))
        return 1;
    if (sceneNameTest(last))
        return 2;
    return 0;
}

bool addRescuePoints(rescuePointStore& store, const MString& path) {
    MString folder = path;
    int n = charCount(folder);
    if (n == 0 || charRange(folder, n - 1, n - 1) != "/")
        folder += "/";
    switch (classifyRescuePath(folder)) {
    case 1:
        insertRescuePoint(store, folder);
        return true;
    case 2:
        break;
    default:
        return false;
    }
    MStringArray entries = listFolder(folder);
    if (entries.length() == 0)
        return false;
    // The points gathered already are found through a hash, whatever their number.
    std::unordered_set<std::string> known = gatheredPaths(store);
    for (unsigned int i = 0; i < entries.length(); ++i) {
        MString point = folder + entries[i];
        if (isFolder(point) && classifyRescuePath(point) == 1)
            insertPointOnce(store, point, known);
    }
    return true;
}

void insertRescuePoint(rescuePointStore& store, const MString& path) {
    std::unordered_set<std::string> known = gatheredPaths(store);
    insertPointOnce(store, path, known);
}

namespace {

std::string pathKey(const MString& path) {
    return std::string(path.asChar(), path.length());
}

std::unordered_set<std::string> gatheredPaths(const rescuePointStore& store) {
    std::unordered_set<std::string> paths;
    for (unsigned int i = 0; i < store.allPoints.length(); ++i)
        paths.insert(pathKey(store.allPoints[i]));
    return paths;
}

void insertPointOnce(rescuePointStore& store, const MString& path,
                     std::unordered_set<std::string>& known) {
    if (known.count(pathKey(path)) != 0)
        return;
    unsigned int n = store.allPointDates.length();
    double date = fileDateNumber(path);
    unsigned int k = n;
    for (unsigned int i = 0; i < n; ++i)
        if (store.allPointDates[i] > date) {
            k = i;
            break;
        }
    MString text = pointDateText(date);
    MString label = pointLabel(path) + "  @ " + text;
    if (store.allPoints.length() != n)
        return;
    if (store.allPointLabels.length() != n || store.allPointDateTexts.length() != n)
        return;
    store.allPoints.insert(path, k);
    store.allPointLabels.insert(label, k);
    store.allPointDates.insert(date, k);
    store.allPointDateTexts.insert(text, k);
    ++store.allPointsCount;
    known.insert(pathKey(path));
}

} // namespace

MString pointLabel(const MString& path) {
    MStringArray parts;
    path.split('/', parts);
    if (parts.length() < 2)
        return MString();
    MString base, tag;
    sceneNameParts(parts[parts.length() - 2], base, tag);
    return base + "." + tag + "  Save:" + parts[parts.length() - 1];
}

MString pointDateText(double date) {
    return rescuePointStore::dateToDisplay(date);
}

bool isDeletedFile(const MString& path) {
    // Only a regular file is read: a folder, a device or a pipe counts as a file that cannot be
    // opened.
    std::string head;
    if (!platformFiles::readFileHead(path.asChar(), 7, head))
        return true;
    return head == "DELETED";
}

MStringArray readAnicHead(const MString& path) {
    MStringArray result;
    if (isDeletedFile(path))
        return result;
    // The six words sit in the first line and the start of the second; a file whose first
    // kAnicHeadLimit bytes do not hold them is no ".anic" text, and the read stops there.
    constexpr std::size_t kAnicHeadLimit = 64 * 1024;
    std::string bytes;
    if (!platformFiles::readFileHead(path.asChar(), kAnicHeadLimit + 1, bytes))
        return result;
    bool cut = bytes.size() > kAnicHeadLimit;
    if (cut)
        bytes.resize(kAnicHeadLimit);
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::string last, attribute;
    std::size_t at = 0;
    int words = 0;
    while (words <= 5) {
        while (at < bytes.size() && blank(bytes[at]))
            ++at;
        std::size_t start = at;
        while (at < bytes.size() && !blank(bytes[at]))
            ++at;
        if (start == at)
            break;
        if (cut && at == bytes.size())
            return MStringArray(); // the word runs on past the limit
        last = bytes.substr(start, at - start);
        if (words == 3)
            attribute = last;
        ++words;
    }
    if (cut && words <= 5)
        return result;
    result.append(MString(last.c_str()));
    result.append(MString(attribute.c_str()));
    return result;
}
