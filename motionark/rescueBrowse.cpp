#include "rescueBrowse.h"

#include "fileUtilities.h"
#include "platformFiles.h"
#include "textPositions.h"

#include <CommandText.h>
#include <MGlobal.h>
#include <MIntArray.h>

#include <algorithm>
#include <cctype>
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

// The path's folder names: cut at every "/" (and, on Windows, "\\"), empty pieces dropped.
void folderParts(const MString& path, MStringArray& parts) {
    MString forward = platformFiles::withForwardSlashes(path.asChar()).c_str();
    forward.split('/', parts);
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

namespace {

// "shot010.ma  Save:00004" for the point folder 00004 of the scene folder shot010{ma}D$%....
MString pointLabelOf(const MString& sceneFolder, const MString& point) {
    MString base, tag;
    sceneNameParts(sceneFolder, base, tag);
    return base + "." + tag + "  Save:" + point;
}

// Appends the points of one scene folder under a root made since sinceDate.
void gatherScenePoints(const MString& root, const MString& scene, double sinceDate,
                       std::vector<rescueRecord>& points) {
    const MString sceneDir = root + scene + "/";
    MStringArray names = listSubFolders(sceneDir);
    for (unsigned int p = 0; p < names.length(); ++p) {
        const MString point = names[p];
        MString path = sceneDir + point;
        // One look at the folder's time gives both the date number and its text.
        MIntArray parts = fileTimeParts(path);
        double date = dateNumberOf(parts);
        if (date < sinceDate)
            continue;
        MString dateText = shortDateText(parts);
        points.push_back({path, pointLabelOf(scene, point) + "  @ " + dateText, date, dateText});
    }
}

// The ".anic" files of one point folder, each with its namespace.
void gatherUsedAnicFiles(const MString& folder, usedBackups& used, MStringArray& namespaces) {
    MStringArray names = fileListing(folder, "*.anic");
    for (unsigned int a = 0; a < names.length(); ++a) {
        const MString name = names[a];
        MString path = folder + "/" + name;
        if (!regularFileTest(path))
            continue;
        used.anicFiles.append(path);
        namespaces.append(namespaceOrNull(name));
    }
}

// The ".cons" files of one point folder, each with its namespace; a file name met in an
// earlier folder takes this folder's file in its place.
void gatherUsedConsFiles(const MString& folder, usedBackups& used, MStringArray& seenNames,
                         MStringArray& namespaces) {
    MStringArray names = fileListing(folder, "*.cons");
    for (unsigned int c = 0; c < names.length(); ++c) {
        const MString name = names[c];
        if (!regularFileTest(folder + "/" + name))
            continue;
        unsigned int seenAt = 0;
        while (seenAt < seenNames.length() && seenNames[seenAt] != name)
            ++seenAt;
        MString node = replaceAll(charRange(name, 0, charCount(name) - 6), "@", ":");
        namespaces.append(namespaceOrNull(name));
        MString path = folder + "/" + name;
        double date = fileDateNumber(path);
        MString text = rescuePointStore::dateToDisplay(date);
        rescueRecord record{path, node + "  @ " + text, date, text};
        if (seenAt < seenNames.length()) {
            used.constraints[seenAt] = record;
        } else {
            seenNames.append(name);
            used.constraints.push_back(record);
        }
    }
}

} // namespace

void initializeAllPoints(rescuePointStore& store, const MString& roots, const MString& prefix,
                         double sinceDate) {
    MStringArray rootList;
    roots.split('>', rootList);
    const int prefixLength = charCount(prefix);
    std::vector<rescueRecord> points;
    for (unsigned int r = 0; r < rootList.length(); ++r) {
        const MString root = rootList[r];
        MStringArray scenes = listSubFolders(root);
        for (unsigned int e = 0; e < scenes.length(); ++e) {
            const MString scene = scenes[e];
            if (prefixLength > 0 && charRange(scene, 0, prefixLength - 1) != prefix)
                continue;
            gatherScenePoints(root, scene, sinceDate, points);
        }
    }
    // Ties keep their gathering order.
    std::stable_sort(points.begin(), points.end(),
                     [](const rescueRecord& a, const rescueRecord& b) { return a.date < b.date; });
    store.replacePoints(std::move(points));
}

void initializeUsed(rescuePointStore& store, const MStringArray& folders) {
    usedBackups used;
    MStringArray seenCons;
    MStringArray namespaces;
    for (unsigned int f = 0; f < folders.length(); ++f) {
        gatherUsedAnicFiles(folders[f], used, namespaces);
        gatherUsedConsFiles(folders[f], used, seenCons, namespaces);
    }
    for (unsigned int i = 0; i < namespaces.length(); ++i)
        appendUnique(used.namespaces, namespaces[i]);
    store.replaceUsed(std::move(used));
}

int classifyRescuePath(const MString& path) {
    MStringArray parts;
    folderParts(path, parts);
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
    const MString folder = withClosingSlash(path);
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
    for (const rescueRecord& point : store.points())
        paths.insert(pathKey(point.path));
    return paths;
}

void insertPointOnce(rescuePointStore& store, const MString& path,
                     std::unordered_set<std::string>& known) {
    if (known.count(pathKey(path)) != 0)
        return;
    double date = fileDateNumber(path);
    MString text = pointDateText(date);
    store.insertPoint({path, pointLabel(path) + "  @ " + text, date, text});
    known.insert(pathKey(path));
}

} // namespace

MString pointLabel(const MString& path) {
    MStringArray parts;
    folderParts(path, parts);
    if (parts.length() < 2)
        return MString();
    return pointLabelOf(parts[parts.length() - 2], parts[parts.length() - 1]);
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
