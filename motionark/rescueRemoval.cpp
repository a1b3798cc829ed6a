#include "rescueRemoval.h"

#include "motionArkGlobals.h"
#include "platformFiles.h"
#include "rescueBrowse.h"

#include <MStringArray.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Parts = std::vector<std::string>;

// The path made absolute against the working folder and split at "/"; empty and "." parts
// are dropped. False when the working folder cannot be told.
bool absoluteParts(const std::string& path, Parts& parts) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        std::vector<char> cwd(4096);
        if (!::getcwd(cwd.data(), cwd.size()))
            return false;
        full = std::string(cwd.data()) + "/" + full;
    }
    parts.clear();
    std::size_t start = 0;
    while (start <= full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos)
            end = full.size();
        std::string part = full.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return true;
}

// A root as the user set it: absolute, with ".." taken back lexically.
bool rootParts(const std::string& root, Parts& parts) {
    Parts raw;
    if (root.empty() || !absoluteParts(root, raw))
        return false;
    parts.clear();
    for (const std::string& p : raw) {
        if (p != "..")
            parts.push_back(p);
        else if (!parts.empty())
            parts.pop_back();
    }
    return true;
}

std::string joined(const Parts& parts, std::size_t count) {
    std::string out = "/";
    for (std::size_t i = 0; i < count; ++i)
        out += parts[i] + "/";
    return out;
}

// The roots removal may act in: the backup root and every browse folder.
std::vector<Parts> removalRoots() {
    std::vector<Parts> roots;
    Parts parts;
    if (rootParts(backupRoot.asChar(), parts))
        roots.push_back(parts);
    MStringArray browse;
    browseDirectory.split('>', browse);
    for (unsigned int i = 0; i < browse.length(); ++i)
        if (rootParts(browse[i].asChar(), parts))
            roots.push_back(parts);
    return roots;
}

bool startsWith(const Parts& path, const Parts& root) {
    if (root.size() >= path.size())
        return false;
    for (std::size_t i = 0; i < root.size(); ++i)
        if (path[i] != root[i])
            return false;
    return true;
}

} // namespace

MStatus deleteRescueFolder(const MString& path, MString& refusal) {
    refusal = MString();
    Parts parts;
    if (!absoluteParts(path.asChar(), parts)) {
        refusal = "the working folder cannot be told";
        return MS::kFailure;
    }
    for (const std::string& p : parts)
        if (p == "..") {
            refusal = "it has a \"..\" part";
            return MS::kFailure;
        }
    // The deepest root that holds the path.
    const Parts* root = nullptr;
    std::vector<Parts> roots = removalRoots();
    for (const Parts& r : roots)
        if (startsWith(parts, r) && (!root || r.size() > root->size()))
            root = &r;
    if (!root) {
        refusal = "not inside the backup root or a browse folder";
        return MS::kFailure;
    }
    Parts below(parts.begin() + static_cast<long>(root->size()), parts.end());
    // A scene folder directly under the root (2), or a point folder directly under one (1).
    int expected = below.size() == 1 ? 2 : below.size() == 2 ? 1 : 0;
    MString relative = ("root/" + below[0] + (below.size() > 1 ? "/" + below[1] : "")).c_str();
    if (expected == 0 || classifyRescuePath(relative) != expected) {
        refusal = "not a rescue point or scene folder";
        return MS::kFailure;
    }
    switch (platformFiles::removeBelow(joined(*root, root->size()), below)) {
    case platformFiles::RemoveOutcome::Removed:
        return MS::kSuccess;
    case platformFiles::RemoveOutcome::LinkOnTheWay:
        refusal = "its scene folder is a symbolic link";
        return MS::kFailure;
    default:
        return MS::kFailure;
    }
}
