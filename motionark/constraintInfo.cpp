#include "constraintInfo.h"

#include "consFileName.h"
#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkSession.h"

#include <MAngle.h>
#include <MDGContext.h>
#include <MFn.h>
#include <MFnDagNode.h>
#include <MFnDependencyNode.h>
#include <MGlobal.h>
#include <MIntArray.h>
#include <MObject.h>
#include <MObjectArray.h>
#include <MObjectHandle.h>
#include <MPlug.h>
#include <MPlugArray.h>

#include <cstring>
#include <vector>

namespace {

void report(const MString& message, int line) {
    reportError(message, kSourceConstraintRescue, line);
}

// The last part of a plug's long name without node name ("targetWeight" of
// "target[0].targetWeight"); false when the name has no ".".
bool lastNamePart(const MPlug& plug, MString& last) {
    MStringArray parts;
    plug.partialName(false, false, false, false, false, true).split('.', parts);
    if (parts.length() < 2)
        return false;
    last = parts[parts.length() - 1];
    return true;
}

// Follows a pair blend's second inputs back to the constraint that feeds them. Gives false when
// the capture has to end (a source whose type name is shorter than ten characters).
bool constraintOfPairBlend(MObject& node) {
    MFnDependencyNode blendFn;
    if (!blendFn.setObject(node))
        report("GetConstraintInfo:Error initialize MFnDependencyNode", 349);
    MStringArray inputs;
    if (!inputs.append("inTranslate2"))
        report("GetConstraintInfo:Error appending inTranslate2 to attrArray", 354);
    if (!inputs.append("inRotate2"))
        report("GetConstraintInfo:Error appending inRotate2 to attrArray", 356);
    MStatus status;
    for (unsigned int a = 0; a < inputs.length(); ++a) {
        MPlug input = blendFn.findPlug(inputs[a], true, &status);
        if (!status || input.isNull())
            continue;
        for (unsigned int i = 0; i < 3; ++i) {
            MPlug child = input.child(i, &status);
            if (!status)
                continue;
            child.name(&status);
            if (!status)
                continue;
            MPlugArray connected;
            child.connectedTo(connected, true, true, &status);
            if (!status || connected.length() == 0)
                continue;
            MObject source = connected[0].node(&status);
            if (!status)
                continue;
            const char* typeName = source.apiTypeStr();
            std::size_t length = std::strlen(typeName);
            if (length < 10)
                return false;
            if (std::strcmp(typeName + length - 10, "Constraint") == 0) {
                node = source;
                return true;
            }
        }
    }
    return true;
}

MString pathNameOf(const MObject& node) {
    MFnDagNode dagFn;
    dagFn.setObject(node);
    return dagFn.partialPathName();
}

// A list line ends with a blank after every item; an empty list reads "NULL".
MString orNull(const MString& list) {
    return list.length() ? list : MString("NULL");
}

// Line 1, the type: "kParentConstraint" gives "parentConstraint".
MString typeLine(const MObject& node) {
    MString typeText = MString(node.apiTypeStr() + 1);
    return typeText.substring(0, 0).toLowerCase() +
           typeText.substring(1, static_cast<int>(typeText.length()) - 1);
}

enum class Constrained { Found, NoPlug, Unconnected };

// Line 3, the constrained object: the node connected to "constraintParentInverseMatrix".
Constrained constrainedObjectLine(const MFnDependencyNode& nodeFn, MString& line) {
    MStatus status;
    MPlug inverse = nodeFn.findPlug("constraintParentInverseMatrix", false, &status);
    if (!status)
        return Constrained::NoPlug;
    MPlugArray connected;
    inverse.connectedTo(connected, true, true, &status);
    if (!status || connected.length() == 0)
        return Constrained::Unconnected;
    line = pathNameOf(connected[0].node());
    return Constrained::Found;
}

// The "target" elements, read once for lines 2, 5 and 8.
struct Targets {
    MPlug plug;
    MIntArray indices;
    MString names;   // line 2
    MString weights; // line 5
};

// Lines 2 and 5, the targets and their weights. False when a child of a target element has a
// name without "." (the capture ends).
bool targetLines(const MFnDependencyNode& nodeFn, Targets& targets) {
    MStatus status;
    targets.plug = nodeFn.findPlug("target", true, &status);
    if (status)
        targets.plug.getExistingArrayAttributeIndices(targets.indices);
    for (unsigned int t = 0; t < targets.indices.length(); ++t) {
        MPlug element = targets.plug.elementByLogicalIndex(targets.indices[t]);
        MPlugArray sources;
        element.child(0).connectedTo(sources, true, true);
        if (sources.length() > 0)
            targets.names += pathNameOf(sources[0].node()) + " ";
        MPlug weight;
        bool found = false;
        unsigned int count = element.numChildren();
        for (unsigned int c = 0; c < count && !found; ++c) {
            MPlug child = element.child(c);
            MString last;
            if (!lastNamePart(child, last))
                return false;
            if (last == "targetWeight") {
                weight = child;
                found = true;
            }
        }
        double value = 0;
        if (found && weight.getValue(value, MDGContext::fsNormal))
            targets.weights += MString() + value + " ";
    }
    return true;
}

// Line 4, the attributes the outputs drive directly, scanned up to the first output that feeds a
// pair blend. Gives that pair blend, or a null object.
MObject drivenAttributes(const MFnDependencyNode& nodeFn, MString& driven) {
    const char* outputs[] = {"constraintTranslateX", "constraintTranslateY", "constraintTranslateZ",
                             "constraintRotateX",    "constraintRotateY",    "constraintRotateZ",
                             "constraintScaleX",     "constraintScaleY",     "constraintScaleZ"};
    MStatus status;
    for (const char* output : outputs) {
        MPlug plug = nodeFn.findPlug(output, true, &status);
        if (!status)
            continue;
        MPlugArray destinations;
        plug.connectedTo(destinations, false, true, &status);
        if (!status || destinations.length() == 0)
            continue;
        MObject destination = destinations[0].node(&status);
        if (!status)
            continue;
        if (destination.apiType() == MFn::kPairBlend)
            return destination;
        driven += destinations[0].partialName() + " ";
    }
    return MObject();
}

// Line 6, the pair blend's use, weight, name and weight source; the attributes the pair blend
// drives are added to line 4.
MString pairBlendLine(const MObject& pairBlend, MString& driven) {
    if (pairBlend.isNull())
        return "0 1 NULL NULL";
    MStatus status;
    MFnDependencyNode blendFn(pairBlend);
    double blendWeight = 1;
    MString weightSource = "NULL";
    MPlug weight = blendFn.findPlug("weight", true, &status);
    if (status) {
        MPlugArray sources;
        weight.connectedTo(sources, true, true, &status);
        if (status) {
            if (sources.length() > 0)
                weightSource = sources[0].partialName(false, false, false, false, false, true);
            double value = 0;
            if (weight.getValue(value, MDGContext::fsNormal))
                blendWeight = value;
        }
    }
    MStatus tStatus, rStatus;
    MPlug outTranslate = blendFn.findPlug("outTranslate", true, &tStatus);
    MPlug outRotate = blendFn.findPlug("outRotate", true, &rStatus);
    if (tStatus && rStatus) {
        for (const MPlug& out : {outTranslate, outRotate}) {
            for (unsigned int i = 0; i < 3; ++i) {
                MPlugArray destinations;
                out.child(i).connectedTo(destinations, false, true, &status);
                if (status && destinations.length() > 0)
                    driven += destinations[0].partialName() + " ";
            }
        }
    }
    return MString() + 1.0 + " " + blendWeight + " " + blendFn.name() + " " + weightSource;
}

// Line 7, "nodeState".
MString nodeStateLine(const MFnDependencyNode& nodeFn) {
    int nodeState = 0;
    nodeFn.findPlug("nodeState", true).getValue(nodeState, MDGContext::fsNormal);
    return MString() + static_cast<double>(nodeState);
}

// Line 9, "interpType", or "NULL" for a constraint without one.
MString interpTypeLine(const MFnDependencyNode& nodeFn) {
    MStatus status;
    MPlug interp = nodeFn.findPlug("interpType", true, &status);
    int value = 0;
    if (!status || !interp.getValue(value, MDGContext::fsNormal) || value == -1)
        return "NULL";
    return MString() + static_cast<double>(value);
}

// The "targetOffsetTranslate" and "targetOffsetRotate" children of one target element.
void offsetPlugs(const MPlug& element, unsigned int count, MPlug& translate, MPlug& rotate) {
    for (unsigned int c = 0; c < count; ++c) {
        MPlug child = element.child(c);
        MString last;
        if (!lastNamePart(child, last))
            continue;
        if (last == "targetOffsetTranslate")
            translate = child;
        else if (last == "targetOffsetRotate")
            rotate = child;
    }
}

// One axis of an offset: its value (a rotation in degrees) and the axis its plug name ends with,
// 0 to 2, or -1 for a name ending in no axis letter. False when it cannot be read.
bool readOffsetAxis(const MPlug& offset, unsigned int axis, bool isRotate, double& value,
                    int& axisIndex) {
    MStatus status;
    MPlug child = offset.child(axis, &status);
    if (!status)
        return false;
    MString plugName = child.name(&status);
    if (!status || plugName.length() == 0)
        return false;
    value = 0;
    if (isRotate) {
#if MAYA_API_VERSION >= 201200
        MAngle angle = child.asMAngle(MDGContext::fsNormal, &status);
#else
        MAngle angle;
        status = child.getValue(angle);
#endif
        value = angle.asDegrees();
    } else {
        status = child.getValue(value, MDGContext::fsNormal);
    }
    if (!status)
        return false;
    // Plug names show short attribute names, so the axis letter may be lower case
    // ("tg[0].tot.totx").
    static const char axisLetters[] = "XYZxyz";
    const char* axisLetter = std::strchr(axisLetters, plugName.asChar()[plugName.length() - 1]);
    axisIndex = axisLetter ? static_cast<int>(axisLetter - axisLetters) % 3 : -1;
    return true;
}

// The offsets of one target element into its three translate and three rotate values; an axis
// whose translate cannot be read keeps both at 0.
void elementOffsets(const MPlug& element, double* translate, double* rotate) {
    MStatus status;
    unsigned int count = element.numChildren(&status);
    if (!status)
        return;
    MPlug translatePlug, rotatePlug;
    offsetPlugs(element, count, translatePlug, rotatePlug);
    for (unsigned int axis = 0; axis < 3; ++axis) {
        for (bool isRotate : {false, true}) {
            double value = 0;
            int axisIndex = -1;
            if (!readOffsetAxis(isRotate ? rotatePlug : translatePlug, axis, isRotate, value,
                                axisIndex))
                break;
            if (axisIndex >= 0)
                (isRotate ? rotate : translate)[axisIndex] = value;
        }
    }
}

// Line 8 of a parent constraint: per target translate X, Y, Z then rotate X, Y, Z in degrees.
MString parentOffsetsLine(const Targets& targets) {
    const unsigned int elements = targets.indices.length();
    std::vector<double> translate(3 * elements), rotate(3 * elements);
    for (unsigned int k = 0; k < elements; ++k) {
        MStatus status;
        MPlug element = targets.plug.elementByLogicalIndex(targets.indices[k], &status);
        if (status)
            elementOffsets(element, &translate[3 * k], &rotate[3 * k]);
    }
    MString offsets;
    for (unsigned int k = 0; k < elements; ++k) {
        for (unsigned int i = 0; i < 3; ++i)
            offsets += MString() + translate[3 * k + i] + " ";
        for (unsigned int i = 0; i < 3; ++i)
            offsets += MString() + rotate[3 * k + i] + " ";
    }
    return offsets;
}

// Line 8 of other constraints: the "offset" X, Y, Z values that could be read.
MString plainOffsetsLine(const MFnDependencyNode& nodeFn) {
    MStatus status;
    MString offsets;
    nodeFn.findPlug("offset", true, &status);
    if (status) {
        for (const char* axis : {"offsetX", "offsetY", "offsetZ"}) {
            MPlug plug = nodeFn.findPlug(axis, true, &status);
            double value = 0;
            if (status && plug.getValue(value, MDGContext::fsNormal))
                offsets += MString() + value + " ";
        }
    }
    return orNull(offsets);
}

void appendDeleted(MStringArray& pairs, const MString& path) {
    pairs.append(path);
    pairs.append(MString("DELETED") + newLine);
}

// One warning line for an entry the capture cannot read; the entries after it are still
// captured.
void warnSkipped(const MString& name, const char* reason) {
    MGlobal::displayWarning("[MotionArk] Constraint backup skipped " + name + ": " + reason);
}

// The nine lines of a ".cons" text.
struct consLines {
    MString type, targets, constrained, driven, weights, pairBlend, nodeState, offsets, interpType;
};

enum class ConsRead { Lines, Deleted, Skipped };

// Reads the lines of a constraint: Deleted for one that constrains nothing any more, Skipped
// (with a warning) for one that cannot be read.
ConsRead readConsLines(const MObject& node, const MFnDependencyNode& nodeFn, const MString& name,
                       consLines& lines) {
    lines.type = typeLine(node);
    switch (constrainedObjectLine(nodeFn, lines.constrained)) {
    case Constrained::NoPlug:
        warnSkipped(name, node.apiType() == MFn::kPairBlend ? "no constraint feeds it"
                                                            : "it constrains no object");
        return ConsRead::Skipped;
    case Constrained::Unconnected:
        return ConsRead::Deleted;
    case Constrained::Found:
        break;
    }
    Targets targets;
    if (!targetLines(nodeFn, targets)) {
        warnSkipped(name, "a target attribute has no readable name");
        return ConsRead::Skipped;
    }
    lines.targets = targets.names;
    lines.weights = orNull(targets.weights);
    MString driven;
    lines.pairBlend = pairBlendLine(drivenAttributes(nodeFn, driven), driven);
    lines.driven = orNull(driven);
    lines.nodeState = nodeStateLine(nodeFn);
    lines.interpType = interpTypeLine(nodeFn);
    lines.offsets =
        lines.type == "parentConstraint" ? parentOffsetsLine(targets) : plainOffsetsLine(nodeFn);
    return ConsRead::Lines;
}

MString consText(const consLines& lines) {
    MString text;
    for (const MString* line :
         {&lines.type, &lines.targets, &lines.constrained, &lines.driven, &lines.weights,
          &lines.pairBlend, &lines.nodeState, &lines.offsets, &lines.interpType}) {
        text += *line;
        text += newLine;
    }
    return text;
}

// The path of the node's ".cons" file in the current point folder, which is made on the way.
MString consFilePath(const MObject& node, const MString& name) {
    MString folder = session().rescueStore.pointFolderPath();
    if (!createFolder(folder))
        report("Error on create folder for constraint backup.", 408);
    return folder + consFileStem(node, name) + ".cons";
}

// Appends the pair of one pending node, or nothing when it cannot be read.
void captureConstraint(MObject node, MStringArray& pairs) {
    // A node removed before the idle moment had its "DELETED" marker written when it went.
    if (!MObjectHandle(node).isValid())
        return;
    if (node.apiType() == MFn::kPairBlend && !constraintOfPairBlend(node)) {
        warnSkipped(MFnDependencyNode(node).name(), "no constraint feeds it");
        return;
    }
    MFnDependencyNode nodeFn;
    if (!nodeFn.setObject(node)) {
        report("Error on initializing nodeFn.", 398);
        return;
    }
    MString name = nodeFn.name();
    MString path = consFilePath(node, name);
    consLines lines;
    switch (name.length() == 0 ? ConsRead::Deleted : readConsLines(node, nodeFn, name, lines)) {
    case ConsRead::Skipped:
        return;
    case ConsRead::Deleted:
        appendDeleted(pairs, path);
        return;
    case ConsRead::Lines:
        pairs.append(path);
        pairs.append(consText(lines));
    }
}

} // namespace

MStringArray GetConstraintInfo(const MObjectArray& nodes) {
    MStringArray pairs;
    for (unsigned int n = 0; n < nodes.length(); ++n)
        captureConstraint(nodes[n], pairs);
    return pairs;
}
