#include "rescueRemoval.h"

#include "absolutePath.h"
#include "motionArkSession.h"
#include "platformFiles.h"
#include "rescueBrowse.h"

#include <MStringArray.h>

#include <string>
#include <vector>

namespace {

using Parts = std::vector<std::string>;

// A root in the two forms a path inside it may take: as the user wrote it (made absolute), and
// with its ".." parts taken back lexically (never past the root itself).
void addRoot(const std::string& root, std::vector<Parts>& roots) {
    std::string reason;
    Parts raw;
    if (root.empty() || !platformFiles::absoluteParts(root, raw, reason))
        return;
    Parts resolved{raw[0]};
    for (std::size_t i = 1; i < raw.size(); ++i) {
        if (raw[i] != "..")
            resolved.push_back(raw[i]);
        else if (resolved.size() > 1)
            resolved.pop_back();
    }
    roots.push_back(raw);
    if (resolved != raw)
        roots.push_back(resolved);
}

bool hasParentPart(Parts::const_iterator first, Parts::const_iterator last) {
    for (; first != last; ++first)
        if (*first == "..")
            return true;
    return false;
}

// The roots removal may act in: the backup root and every browse folder.
std::vector<Parts> removalRoots() {
    const motionArkSession& s = session();
    std::vector<Parts> roots;
    addRoot(s.backupRoot.asChar(), roots);
    MStringArray browse;
    s.browseDirectory.split('>', browse);
    for (unsigned int i = 0; i < browse.length(); ++i)
        addRoot(browse[i].asChar(), roots);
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
    std::string reason;
    Parts parts;
    if (!platformFiles::absoluteParts(path.asChar(), parts, reason)) {
        refusal = reason.c_str();
        return MS::kFailure;
    }
    // The deepest root that holds the path; a ".." the root's own text has counts as the root's.
    const Parts* root = nullptr;
    std::vector<Parts> roots = removalRoots();
    for (const Parts& r : roots)
        if (startsWith(parts, r) && (!root || r.size() > root->size()))
            root = &r;
    const auto belowRoot = parts.begin() + static_cast<long>(root ? root->size() : 0);
    if (hasParentPart(belowRoot, parts.end())) {
        refusal = "it has a \"..\" part";
        return MS::kFailure;
    }
    if (!root) {
        refusal = "not inside the backup root or a browse folder";
        return MS::kFailure;
    }
    Parts below(belowRoot, parts.end());
    // A scene folder directly under the root (2), or a point folder directly under one (1).
    int expected = below.size() == 1 ? 2 : below.size() == 2 ? 1 : 0;
    MString relative = ("root/" + below[0] + (below.size() > 1 ? "/" + below[1] : "")).c_str();
    if (expected == 0 || classifyRescuePath(relative) != expected) {
        refusal = "not a rescue point or scene folder";
        return MS::kFailure;
    }
    switch (platformFiles::removeBelow(absolutePath::folderOf(*root, root->size()), below)) {
    case platformFiles::RemoveOutcome::Removed:
        return MS::kSuccess;
    case platformFiles::RemoveOutcome::LinkOnTheWay:
        refusal = "its scene folder is a symbolic link";
        return MS::kFailure;
    default:
        return MS::kFailure;
    }
}
