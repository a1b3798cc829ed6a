#include "rescueBrowse.h"

#include "fileUtilities.h"
#include "motionArkGlobals.h"

#include <CommandText.h>
#include <MGlobal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The host commands the browse operations run; every value goes in as a quoted literal.
MStringArray listing(const MString& folder) {
    MStringArray names;
    MGlobal::executeCommand("getFileList -fld " + quotedForCommand(folder), names);
    return names;
}

MStringArray fileListing(const MString& folder, const char* pattern) {
    MStringArray names;
    MGlobal::executeCommand("getFileList -fld " + quotedForCommand(folder + "/") + " -fs " +
                                quotedForCommand(pattern),
                            names);
    return names;
}

bool folderTest(const MString& path) {
    int isFolder = 0;
    MGlobal::executeCommand("filetest -d " + quotedForCommand(path), isFolder);
    return isFolder != 0;
}

// A scene folder of a scene on a drive: any text, "{", two characters, "}", one character,
// "$", "%", any text.
bool sceneNameTest(const MString& name) {
    static const char kScenePattern[] = "*\\{??\\}?\\$%*";
    int matches = 0;
    MGlobal::executeCommand(
        "gmatch " + quotedForCommand(name) + " " + quotedForCommand(kScenePattern), matches);
    return matches != 0;
}

bool digitTest(const MString& name) {
    MString run;
    MGlobal::executeCommand("match " + quotedForCommand("[0-9]{5,}") + " " + quotedForCommand(name),
                            run);
    return run.length() != 0;
}

// The part of a scene folder name before its first "{", and the two characters after it.
void sceneNameParts(const MString& sceneFolder, MString& base, MString& tag) {
    int brace = sceneFolder.indexW('{');
    base = sceneFolder.substringW(0, brace - 1);
    tag = sceneFolder.substringW(brace + 1, brace + 2);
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
    for (unsigned int i : order)
        sorted.append(list[i]);
    list = sorted;
}

void appendUnique(MStringArray& list, const MString& value) {
    for (const MString& v : list)
        if (v == value)
            return;
    list.append(value);
}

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
    int prefixLength = static_cast<int>(prefix.numChars());
    for (const MString& root : roots) {
        MStringArray scenes = listing(root);
        for (const MString& scene : scenes) {
            if (!folderTest(root + scene))
                continue;
            if (prefixLength > 0 && scene.substringW(0, prefixLength - 1) != prefix)
                continue;
            MString sceneDir = root + scene + "/";
            MString base, tag;
            sceneNameParts(scene, base, tag);
            MStringArray points = listing(sceneDir);
            for (const MString& point : points) {
                MString path = sceneDir + point;
                if (!folderTest(path))
                    continue;
                double date = fileDateNumber(path);
                if (date < sinceDate)
                    continue;
                MString dateText = shortDateText(fileTimeParts(path));
                store.allPointDates.append(date);
                store.allPointDateTexts.append(dateText);
                store.allPoints.append(path);
                store.allPointLabels.append(base + "." + tag + "  Save:" + point + "  @ " +
                                            dateText);
                ++store.allPointsCount;
            }
        }
    }
    std::vector<unsigned int> order(store.allPointDates.length());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](unsigned int a, unsigned int b) {
        return store.allPointDates[a] < store.allPointDates[b];
    });
    reorder(store.allPointDates, order);
    reorder(store.allPointDateTexts, order);
    reorder(store.allPoints, order);
    reorder(store.allPointLabels, order);
}

void initializeUsed(rescuePointStore& store, const MStringArray& folders) {
    store.clearUsedLists();
    MStringArray seenCons;
    MStringArray namespaces;
    for (const MString& folder : folders) {
        for (const MString& name : fileListing(folder, "*.anic")) {
            MString path = folder + "/" + name;
            store.usedAnicFiles.append(path);
            namespaces.append(namespaceOrNull(name));
            ++store.usedAnicCount;
            store.usedAnicDates.append(fileDateNumber(path));
        }
        for (const MString& name : fileListing(folder, "*.cons")) {
            int seenAt = -1;
            for (unsigned int k = 0; k < seenCons.length(); ++k)
                if (seenCons[k] == name) {
                    seenAt = static_cast<int>(k);
                    break;
                }
            int n = static_cast<int>(name.numChars());
            MString node = replaceAll(name.substringW(0, n - 6), "@", ":");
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
    for (const MString& ns : namespaces)
        appendUnique(store.usedNamespaces, ns);
}

int classifyRescuePath(const MString& path) {
    MStringArray parts;
    path.split('/', parts);
    if (parts.length() < 2)
        return 0;
    const MString& last = parts[parts.length() - 1];
    const MString& parent = parts[parts.length() - 2];
    if (sceneNameTest(parent) && digitTest(last))
        return 1;
    if (sceneNameTest(last))
        return 2;
    return 0;
}

bool addRescuePoints(rescuePointStore& store, const MString& path) {
    MString folder = path;
    int n = static_cast<int>(folder.numChars());
    if (n == 0 || folder.substringW(n - 1, n - 1) != "/")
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
    MStringArray entries = listing(folder);
    if (entries.length() == 0)
        return false;
    for (const MString& entry : entries) {
        MString point = folder + entry;
        if (folderTest(point) && classifyRescuePath(point) == 1)
            insertRescuePoint(store, point);
    }
    return true;
}

void insertRescuePoint(rescuePointStore& store, const MString& path) {
    for (const MString& listed : store.allPoints)
        if (listed == path)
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
}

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
    std::error_code ec;
    if (std::filesystem::is_directory(path.asChar(), ec))
        return true; // a folder is no file
    std::ifstream in(path.asChar());
    if (!in.is_open())
        return true;
    char head[7];
    in.read(head, sizeof head);
    return in.gcount() == 7 && std::string(head, 7) == "DELETED";
}

MStringArray readAnicHead(const MString& path) {
    MStringArray result;
    if (isDeletedFile(path))
        return result;
    std::ifstream in(path.asChar());
    if (!in.is_open())
        return result;
    std::string word, last, attribute;
    for (int i = 0; i <= 5 && in >> word; ++i) {
        last = word;
        if (i == 3)
            attribute = word;
    }
    result.append(MString(last));
    result.append(MString(attribute));
    return result;
}
