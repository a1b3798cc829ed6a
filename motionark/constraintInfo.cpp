#include "constraintInfo.h"

#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkGlobals.h"

#include <MAngle.h>
#include <MDGContext.h>
#include <MFnDagNode.h>
#include <MFnDependencyNode.h>

#include <cstring>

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

} // namespace

MStringArray GetConstraintInfo(const MObjectArray& nodes) {
    MStringArray pairs;
    for (unsigned int n = 0; n < nodes.length(); ++n) {
        MObject node = nodes[n];
        MStatus status;
        if (node.apiType() == MFn::kPairBlend && !constraintOfPairBlend(node))
            return pairs;

        MFnDependencyNode nodeFn;
        if (!nodeFn.setObject(node)) {
            report("Error on initializing nodeFn.", 398);
            return pairs;
        }
        MString name = nodeFn.name();
        MString folder = backupRoot + rescueStore.currentPointFolder() + "/";
        if (!createFolder(folder))
            report("Error on create folder for constraint backup.", 408);
        MString path = folder + replaceAll(name, ":", "@") + ".cons";
        if (name.length() == 0) {
            pairs.append(path);
            pairs.append("DELETED" + newLine);
            return pairs;
        }

        // "kParentConstraint" gives "parentConstraint".
        MString typeText = MString(node.apiTypeStr() + 1);
        MString type = typeText.substring(0, 0).toLowerCase() +
                       typeText.substring(1, static_cast<int>(typeText.length()) - 1);

        MPlug inverse = nodeFn.findPlug("constraintParentInverseMatrix", false, &status);
        if (!status)
            return pairs;
        MPlugArray connected;
        inverse.connectedTo(connected, true, true, &status);
        if (!status || connected.length() == 0) {
            pairs.append(path);
            pairs.append("DELETED" + newLine);
            return pairs;
        }
        MString constrained = pathNameOf(connected[0].node());

        // Targets and their weights.
        MString targets, weights;
        MPlug target = nodeFn.findPlug("target", true, &status);
        MIntArray indices;
        if (status)
            target.getExistingArrayAttributeIndices(indices);
        for (unsigned int t = 0; t < indices.length(); ++t) {
            MPlug element = target.elementByLogicalIndex(indices[t]);
            MPlugArray sources;
            element.child(0).connectedTo(sources, true, true);
            if (sources.length() > 0)
                targets += pathNameOf(sources[0].node()) + " ";
            MPlug weight;
            bool found = false;
            unsigned int count = element.numChildren();
            for (unsigned int c = 0; c < count && !found; ++c) {
                MPlug child = element.child(c);
                MString last;
                if (!lastNamePart(child, last))
                    return pairs;
                if (last == "targetWeight") {
                    weight = child;
                    found = true;
                }
            }
            double value = 0;
            if (found && weight.getValue(value, MDGContext::fsNormal))
                weights += MString() + value + " ";
        }

        // The attributes the constraint drives, directly or through a pair blend.
        MString driven;
        MObject pairBlend;
        const char* outputs[] = {
            "constraintTranslateX", "constraintTranslateY", "constraintTranslateZ",
            "constraintRotateX",    "constraintRotateY",    "constraintRotateZ",
            "constraintScaleX",     "constraintScaleY",     "constraintScaleZ"};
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
            if (destination.apiType() == MFn::kPairBlend) {
                pairBlend = destination;
                break;
            }
            driven += destinations[0].partialName() + " ";
        }

        MString blendLine = "0 1 NULL NULL";
        if (!pairBlend.isNull()) {
            MFnDependencyNode blendFn(pairBlend);
            double blendWeight = 1;
            MString weightSource = "NULL";
            MPlug weight = blendFn.findPlug("weight", true, &status);
            if (status) {
                MPlugArray sources;
                weight.connectedTo(sources, true, true, &status);
                if (status) {
                    if (sources.length() > 0)
                        weightSource =
                            sources[0].partialName(false, false, false, false, false, true);
                    double value = 0;
                    if (weight.getValue(value, MDGContext::fsNormal))
                        blendWeight = value;
                }
            }
            blendLine =
                MString() + 1.0 + " " + blendWeight + " " + blendFn.name() + " " + weightSource;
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
        }

        int nodeState = 0;
        nodeFn.findPlug("nodeState", true).getValue(nodeState, MDGContext::fsNormal);
        int interpType = -1;
        MPlug interp = nodeFn.findPlug("interpType", true, &status);
        if (status) {
            int value = 0;
            if (interp.getValue(value, MDGContext::fsNormal))
                interpType = value;
        }

        // Offsets: per target translate X, Y, Z then rotate X, Y, Z in degrees for a parent
        // constraint; "offset" X, Y, Z for the others.
        MString offsets;
        if (type == "parentConstraint") {
            std::vector<double> translate(3 * indices.length()), rotate(3 * indices.length());
            for (unsigned int k = 0; k < indices.length(); ++k) {
                MPlug element = target.elementByLogicalIndex(indices[k], &status);
                if (!status)
                    continue;
                unsigned int count = element.numChildren(&status);
                if (!status)
                    continue;
                MPlug translatePlug, rotatePlug;
                for (unsigned int c = 0; c < count; ++c) {
                    MPlug child = element.child(c);
                    MString last;
                    if (!lastNamePart(child, last))
                        continue;
                    if (last == "targetOffsetTranslate")
                        translatePlug = child;
                    else if (last == "targetOffsetRotate")
                        rotatePlug = child;
                }
                for (unsigned int axis = 0; axis < 3; ++axis) {
                    for (bool isRotate : {false, true}) {
                        MPlug child = (isRotate ? rotatePlug : translatePlug).child(axis, &status);
                        if (!status)
                            break;
                        MString plugName = child.name(&status);
                        if (!status || plugName.length() == 0)
                            break;
                        double value = 0;
                        if (isRotate) {
                            MAngle angle = child.asMAngle(&status);
                            value = angle.asDegrees();
                        } else {
                            status = child.getValue(value, MDGContext::fsNormal);
                        }
                        if (!status)
                            break;
                        // Plug names show short attribute names, so the axis letter may be
                        // lower case ("tg[0].tot.totx").
                        int slot =
                            std::string("XYZxyz").find(plugName.asChar()[plugName.length() - 1]);
                        if (slot < 0)
                            continue;
                        (isRotate ? rotate : translate)[3 * k + slot % 3] = value;
                    }
                }
            }
            for (unsigned int k = 0; k < indices.length(); ++k) {
                for (unsigned int i = 0; i < 3; ++i)
                    offsets += MString() + translate[3 * k + i] + " ";
                for (unsigned int i = 0; i < 3; ++i)
                    offsets += MString() + rotate[3 * k + i] + " ";
            }
        } else {
            nodeFn.findPlug("offset", true, &status);
            if (status) {
                for (const char* axis : {"offsetX", "offsetY", "offsetZ"}) {
                    MPlug plug = nodeFn.findPlug(axis, true, &status);
                    double value = 0;
                    if (status && plug.getValue(value, MDGContext::fsNormal))
                        offsets += MString() + value + " ";
                }
            }
            if (offsets.length() == 0)
                offsets = "NULL";
        }

        pairs.append(path);
        MString text = type + newLine;
        text += targets + newLine;
        text += constrained + newLine;
        text += (driven.length() ? driven : MString("NULL")) + newLine;
        text += (weights.length() ? weights : MString("NULL")) + newLine;
        text += blendLine + newLine;
        text += MString() + static_cast<double>(nodeState) + newLine;
        text += offsets + newLine;
        text += (interpType == -1 ? MString("NULL") : MString() + static_cast<double>(interpType)) +
                newLine;
        pairs.append(text);
    }
    return pairs;
}
