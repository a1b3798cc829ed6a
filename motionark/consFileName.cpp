#include "consFileName.h"

#include "fileUtilities.h"

#include <CommandText.h>
#include <MFnDagNode.h>
#include <MGlobal.h>

#include <string>

namespace {

// A DAG path as a file name: no leading "|", "|" as "%", ":" as "@".
MString pathStem(const MString& path) {
    std::string out;
    for (const char* c = path.asChar(); *c; ++c) {
        if (*c == '|')
            out += out.empty() ? "" : "%";
        else
            out += *c == ':' ? '@' : *c;
    }
    return out.c_str();
}

// The shortest unique path of a DAG node, "" for other nodes.
MString partialPath(const MObject& node) {
    MStatus status;
    MFnDagNode dagFn(node, &status);
    return status ? dagFn.partialPathName() : MString();
}

bool contains(const MString& text, char c) {
    return std::string(text.asChar(), text.length()).find(c) != std::string::npos;
}

} // namespace

MString consFileStem(const MObject& node, const MString& name) {
    MString path = partialPath(node);
    if (contains(path, '|'))
        return pathStem(path);
    return replaceAll(name, ":", "@");
}

MString previousConsFileStem(const MObject& node, const MString& previousName) {
    int shared = 0;
    MGlobal::executeCommand("objExists " + quotedForCommand(previousName), shared);
    MString path = partialPath(node);
    if (shared == 0 || path.length() == 0)
        return replaceAll(previousName, ":", "@");
    // The same path with the old last part.
    std::string p(path.asChar(), path.length());
    std::string::size_type bar = p.rfind('|');
    std::string parent = bar == std::string::npos ? std::string() : p.substr(0, bar + 1);
    if (parent.empty()) {
        // The node's own path is unique now; the old one ran through its parent.
        MFnDagNode dagFn(node);
        MObject up = dagFn.parent(0);
        MString upPath = partialPath(up);
        parent = upPath.length() ? std::string(upPath.asChar()) + "|" : "|";
    }
    return pathStem((parent + previousName.asChar()).c_str());
}
