#include "fileUtilities.h"

#include "platformFiles.h"
#include "textPositions.h"

#include <CommandText.h>
#include <MGlobal.h>
#include <MIntArray.h>

#include <string>
#include <vector>

MString replaceAll(const MString& text, const MString& find, const MString& with) {
    if (text.length() == 0 || find.length() == 0 || with.length() == 0)
        return MString();
    int at = textIndex(text, find);
    if (at < 0)
        return text;
    if (text == find)
        return with;
    int n = charCount(text);
    int f = charCount(find);
    if (at == 0)
        return charRange(text, f, n - 1);
    if (textRindex(text, find) == n - f)
        return charRange(text, 0, n - f - 1);
    if (textIndex(with, find) >= 0) {
        // Searching again from the start would never end: replace in one pass instead.
        MString result;
        MString rest = text;
        while ((at = textIndex(rest, find)) >= 0) {
            result += charRange(rest, 0, at - 1) + with;
            rest = charRange(rest, at + f, charCount(rest) - 1);
        }
        return result + rest;
    }
    MString result = text;
    while ((at = textIndex(result, find)) >= 0) {
        int len = charCount(result);
        result = charRange(result, 0, at - 1) + with + charRange(result, at + f, len - 1);
    }
    return result;
}

MString withClosingSlash(const MString& path) {
    // Where "\\" separates folders (Windows), a closing "\\" closes the path as well.
    const std::string forward = platformFiles::withForwardSlashes(path.asChar());
    if (!forward.empty() && forward.back() == '/')
        return path;
    return path + "/";
}

MStatus createFolder(const MString& path) {
    if (path.length() == 0)
        return MS::kFailure;
    int made = 0;
    MGlobal::executeCommand("sysFile -md " + quotedForCommand(path), made);
    return made != 0 ? MS::kSuccess : MS::kFailure;
}

MStringArray listFolder(const MString& folder) {
    MStringArray names;
    MGlobal::executeCommand("getFileList -fld " + quotedForCommand(folder), names);
    return names;
}

bool isFolder(const MString& path) {
    int folder = 0;
    MGlobal::executeCommand("filetest -d " + quotedForCommand(path), folder);
    return folder != 0;
}

MStringArray listSubFolders(const MString& folder) {
    // One listing of the folder with the entries' types, not a host command per entry.
    MStringArray folders;
    std::vector<std::string> names;
    std::size_t unnamed = 0;
    platformFiles::listSubFolderNames(folder.asChar(), names, &unnamed);
    for (const auto& name : names)
        folders.append(MString(name.c_str(), static_cast<int>(name.size())));
    if (unnamed != 0) {
        // Such a folder stays on disk as it is; the user learns why it is not listed.
        MString count;
        count += static_cast<int>(unnamed);
        MGlobal::displayWarning("[MotionArk] Folders left out of the listing of " + folder + ": " +
                                count +
                                " whose names hold characters the system's code page lacks");
    }
    return folders;
}

MIntArray fileTimeParts(const MString& path) {
    MIntArray parts;
    int p[6];
    if (!platformFiles::lastWriteLocal(path.asChar(), p))
        return parts;
    for (int v : p)
        parts.append(v);
    return parts;
}

double fileDateNumber(const MString& path) {
    return dateNumberOf(fileTimeParts(path));
}

double dateNumberOf(const MIntArray& parts) {
    if (parts.length() < 6)
        return 0;
    MString text;
    text += parts[0];
    for (unsigned int i = 1; i < 6; ++i) {
        if (i == 3)
            text += ".";
        if (parts[i] < 10)
            text += "0";
        text += parts[i];
    }
    return text.asDouble();
}

bool hasFreeSpace(const MString& path) {
    unsigned long long bytes = 0;
    if (!platformFiles::freeDiskBytes(path.asChar(), bytes))
        return false;
    return platformFiles::isEnoughFreeSpace(bytes);
}
