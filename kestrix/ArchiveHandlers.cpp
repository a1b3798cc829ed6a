#include "ArchiveHandlers.h"

#include "CommandError.h"
#include <files/FileSystem.h>

MStatus openArchive(ZipArchive& archive, const std::string& path, ZipArchive::Mode mode,
                    std::string& detail) {
    bool opened = mode == ZipArchive::Mode::Writing ? archive.openForWriting(path, detail)
                                                    : archive.openForReading(path, detail);
    if (opened)
        return MS::kSuccess;
    showFailureReason(detail);
    showCommandError("Error openning the package file.", 114);
    return MS::kFailure;
}

MStatus closeArchive(ZipArchive& archive, std::string& detail) {
    if (archive.close(detail))
        return MS::kSuccess;
    showCommandError("Error close the package file.", 124);
    return MS::kFailure;
}

MStatus listArchive(const MString& zipPath, MStringArray& names) {
    names.clear();
    if (zipPath.length() == 0) {
        showCommandError("The zip file string is empty .", 213);
        return MS::kFailure;
    }
    ZipArchive archive;
    std::string detail;
    MStatus status = openArchive(archive, files::fromHostText(zipPath.asChar()),
                                 ZipArchive::Mode::Reading, detail);
    if (!status)
        return status;
    std::vector<std::string> listed;
    if (!ZipArchive::listEntries(&archive, listed, detail)) {
        closeArchive(archive, detail);
        showCommandError("Error listing the files in the zip file.", 235);
        return MS::kFailure;
    }
    for (const auto& name : listed)
        names.append(MString(name.c_str()));
    return closeArchive(archive, detail);
}

MStatus unzipArchive(const MString& zipPath, const MString& folder,
                     const MStringArray& entryNames) {
    ZipArchive archive;
    std::string detail;
    MStatus status = openArchive(archive, files::fromHostText(zipPath.asChar()),
                                 ZipArchive::Mode::Reading, detail);
    if (!status)
        return status;
    std::string prefix = files::fromHostText(folder.asChar());
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    if (entryNames.length() == 0) {
        if (!archive.extractAll(prefix, detail)) {
            showFailureReason(detail);
            showCommandError("Error on unzipping multiple files.", 316);
            closeArchive(archive, detail);
            return MS::kFailure;
        }
    } else {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < entryNames.length(); ++i) {
            if (entryNames[i].length() == 0)
                continue;
            names.emplace_back(entryNames[i].asChar());
        }
        if (!archive.extractListed(names, prefix, detail)) {
            showFailureReason(detail);
            showCommandError("Error on unzipping multiple files.", 306);
            closeArchive(archive, detail);
            return MS::kFailure;
        }
    }
    return closeArchive(archive, detail);
}

MStatus archiveFiles(const MString& zipPath, const MStringArray& objects) {
    if (zipPath.length() == 0 || objects.length() < 2) {
        showCommandError("Either the zip file string is empty or the files array to zip is less "
                         "than 2 in item count.",
                         333);
        return MS::kFailure;
    }
    std::vector<std::string> fullPaths, inZipPaths;
    for (unsigned int i = 0; i + 1 < objects.length(); i += 2) {
        std::string inZip = objects[i + 1].asChar();
        if (inZip.size() >= 2 && inZip[1] == ':')
            continue; // a drive letter
        fullPaths.push_back(files::fromHostText(objects[i].asChar()));
        inZipPaths.push_back(std::move(inZip));
    }
    if (fullPaths.empty()) {
        showCommandError("The fileFolder list you passed in, should be one fileFullpath comes "
                         "with fileInZipPath.",
                         365);
        return MS::kFailure;
    }
    ZipArchive archive;
    std::string detail;
    MStatus status = openArchive(archive, files::fromHostText(zipPath.asChar()),
                                 ZipArchive::Mode::Writing, detail);
    if (!status)
        return status;
    if (!archive.addFiles(fullPaths, inZipPaths, detail)) {
        showFailureReason(detail);
        showCommandError("Error on zipping multiple files.", 381);
        // No half archive replaces the file at the zip path: it keeps what it held.
        archive.discard();
        return MS::kFailure;
    }
    return closeArchive(archive, detail);
}
