#include "animUtil.h"

#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkSession.h"

#include <MAngle.h>
#include <MDistance.h>
#include <MFn.h>
#include <MFnAnimCurve.h>
#include <MFnDagNode.h>
#include <MFnDependencyNode.h>
#include <MObject.h>
#include <MObjectArray.h>
#include <MPlug.h>
#include <MPlugArray.h>
#include <MTime.h>

namespace {

void report(const MString& message, int line) {
    reportError(message, kSourceAnimUtil, line);
}

const char* infinityName(MFnAnimCurve::InfinityType type) {
    switch (type) {
    case MFnAnimCurve::kLinear:
        return "linear";
    case MFnAnimCurve::kCycle:
        return "cycle";
    case MFnAnimCurve::kCycleRelative:
        return "cycleRelative";
    case MFnAnimCurve::kOscillate:
        return "oscillate";
    default:
        return "constant";
    }
}

// Pair-blend inputs name the channel they stand for: inTranslateX1 is translateX and
// inRotateY2 is rotateY.
MString channelName(const MString& name) {
    unsigned int length = name.length();
    if (length > 12) {
        if (name.substring(0, 10) == "inTranslate")
            return MString("t") + name.substring(3, 11);
    } else if (length > 9 && name.substring(0, 7) == "inRotate") {
        return MString("r") + name.substring(3, 8);
    }
    return name;
}

// The on/off fields of a key, in the order a key's line holds them.
struct KeyFlag {
    bool (MFnAnimCurve::*read)(unsigned int, MStatus*) const;
    const char* error;
    int line;
};
// Host-visible texts users' scripts match on ("Errror", the letter i, the line numbers).
const KeyFlag kKeyFlags[] = {
    {&MFnAnimCurve::tangentsLocked, "Errror on animUtil::getKeyData get tangentsLocked i", 504},
    {&MFnAnimCurve::weightsLocked, "Errror on animUtil::getKeyData get weightsLocked i", 510},
    {&MFnAnimCurve::isBreakdown, "Errror on animUtil::getKeyData get isBreakdown i", 516},
};

// The keyword of an infinity type read by read; a failed read is reported.
MString infinityKeyword(const MFnAnimCurve& curve,
                        MFnAnimCurve::InfinityType (MFnAnimCurve::*read)(MStatus*) const,
                        const char* error, int line, MStatus* status) {
    MStatus own;
    MStatus& s = status ? *status : own;
    MString keyword = infinityName((curve.*read)(&s));
    if (!s)
        report(error, line);
    return keyword;
}

} // namespace

const char* tangentTypeName(int type) {
    static const char* const names[] = {"global", "fixed", "linear",  "flat",    "spline",  "step",
                                        "slow",   "fast",  "clamped", "plateau", "stepnext"};
    return type >= 0 && type <= 10 ? names[type] : "global";
}

MString animUtil::getObjectName() const {
    return drivenPlugParts.length() > 0 ? drivenPlugParts[0] : MString();
}

MStatus animUtil::setObj(const MObject& curve) {
    MStatus status = setObject(curve);
    if (!status) {
        report("Errror on animUtil::setObj @ MFnAnimCurve.setObject", 91);
        return status;
    }
    if (curve.isNull())
        return status;
    MPlug plug;
    status = findDrivenPlug(plug);
    if (!status)
        return status;
    status = readDrivenNames(plug);
    if (!status)
        return status;
    attributeName = channelName(attributeName);

    MObject node = plug.node(&status);
    if (!status) {
        report("Errror on animUtil:: get MObject of pairBlendNode", 165);
        return status;
    }
    if (node.apiType() == MFn::kPairBlend)
        return followPairBlend(node);
    return MS::kSuccess;
}

// The keyed plug: the first plug fed by one of the curve's plugs. The host lists a node's
// connections in no promised order, and a driven-key curve has its input connected too. The
// curve's name is read on the way.
MStatus animUtil::findDrivenPlug(MPlug& plug) {
    MPlugArray connections;
    MStatus status = getConnections(connections);
    if (!status)
        return status;
    // A curve that drives nothing cannot be read (a removed curve has lost its connections).
    if (connections.length() == 0)
        return MS::kFailure;
    curveName = name(&status);
    if (!status)
        return status;
    MPlugArray driven;
    for (unsigned int i = 0; i < connections.length() && driven.length() == 0; ++i) {
        connections[i].connectedTo(driven, false, true, &status);
        if (!status)
            return status;
    }
    if (driven.length() == 0)
        return MS::kFailure;
    plug = driven[0];
    return MS::kSuccess;
}

// The keyed plug's name, split into object and attribute, and its attribute's partial name.
MStatus animUtil::readDrivenNames(const MPlug& plug) {
    MStatus status;
    drivenPlugName = plug.name(&status);
    if (!status) {
        report("Errror on animUtil:: get Obj_Attr", 116);
        return status;
    }
    drivenPlugParts.clear();
    status = drivenPlugName.split('.', drivenPlugParts);
    if (!status || drivenPlugParts.length() == 0) {
        report("Errror on animUtil:: split Obj_Attr", 119);
        return status ? MStatus(MS::kFailure) : status;
    }
    attributeName = plug.partialName(false, false, false, false, false, true, &status);
    if (!status) {
        report("Errror on animUtil:: get partialName", 124);
        return status;
    }
    return readKeyedObjectPath(plug);
}

// A keyed DAG node is named by its shortest unique path.
MStatus animUtil::readKeyedObjectPath(const MPlug& plug) {
    MStatus status;
    MObject keyed = plug.node(&status);
    if (!status) {
        report("Errror on animUtil:: get keyedObj MObject", 130);
        return status;
    }
    if (!keyed.hasFn(MFn::kDagNode))
        return status;
    MFnDagNode dagFn;
    status = dagFn.setObject(keyed);
    if (!status) {
        report("Errror on animUtil:: initial tempFn", 135);
        return status;
    }
    MString path = dagFn.partialPathName(&status);
    if (!status) {
        report("Errror on animUtil:: get partialPathName of keydObj", 138);
        return status;
    }
    drivenPlugParts[0] = path;
    return status;
}

// The object a pair blend drives: the first plain transform fed by a child of "outTranslate"
// or "outRotate". Without one, the object name stays the pair blend's own.
MStatus animUtil::followPairBlend(const MObject& pairBlend) {
    MFnDependencyNode blendFn;
    MStatus status = blendFn.setObject(pairBlend);
    if (!status) {
        report("Errror on setObject MFnDependencyNode for pairBlendNode", 174);
        return status;
    }
    MStringArray outputs;
    status = outputs.append("outTranslate");
    if (!status) {
        report("Errror on apending attrArray", 178);
        return status;
    }
    status = outputs.append("outRotate");
    if (!status) {
        report("Errror on apending attrArray", 181);
        return status;
    }
    for (unsigned int a = 0; a < outputs.length(); ++a) {
        MPlug output = blendFn.findPlug(outputs[a], true, &status);
        if (!status) {
            report("Errror on findPlug for pairBlendNode", 189);
            return status;
        }
        for (unsigned int i = 0; i < 3; ++i) {
            MPlug child = output.child(i, &status);
            if (!status) {
                report(MString("Errror on get child ") + static_cast<int>(i) + " for pairBlendNode",
                       197);
                return status;
            }
            MPlugArray connected;
            child.connectedTo(connected, true, true, &status);
            if (!status) {
                report("Errror on get connections of child of pairBlendNode", 204);
                return status;
            }
            if (connected.length() == 0)
                continue;
            MObject target = connected[0].node(&status);
            if (!status) {
                report("Errror on get node of transformNodeObj", 209);
                return status;
            }
            if (target.apiType() != MFn::kTransform)
                continue; // a joint is a transform too, but not a plain one
            MFnDagNode targetFn;
            targetFn.setObject(target);
            MString path = targetFn.partialPathName(&status);
            if (!status) {
                report("Errror on get partialPathName of transformNodeObj", 217);
                return status;
            }
            drivenPlugParts[0] = path;
            return MS::kSuccess;
        }
    }
    return MS::kSuccess;
}

void animUtil::getUiUnits() {
    timeUnit = MTime::uiUnit();
    linearUnit = MDistance::uiUnit();
    angleUnit = MAngle::uiUnit();
}

const char* animUtil::getInputType(MStatus* status) const {
    MStatus own;
    MStatus& s = status ? *status : own;
    bool unitless = isUnitlessInput(&s);
    if (!s) {
        report("Errror on get isUnitlessInput", 245);
        return "unknown";
    }
    return unitless ? "unitless" : "time";
}

const char* animUtil::getOutputType(MStatus* status) const {
    MStatus own;
    MStatus& s = status ? *status : own;
    AnimCurveType type = animCurveType(&s);
    if (!s) {
        report("Errror on get animCurveType", 271);
        return "unknown";
    }
    switch (type) {
    case kAnimCurveTA:
    case kAnimCurveUA:
        return "angular";
    case kAnimCurveTL:
    case kAnimCurveUL:
        return "linear";
    case kAnimCurveTT:
    case kAnimCurveUT:
        return "time";
    case kAnimCurveTU:
    case kAnimCurveUU:
    case kAnimCurveUnknown:
        return "unitless";
    }
    return "unknown";
}

bool animUtil::isWeighted(MStatus* status) const {
    MStatus own;
    MStatus& s = status ? *status : own;
    bool weighted = MFnAnimCurve::isWeighted(&s);
    if (!s)
        report("Errror on get isWeighted", 317);
    return weighted;
}

MString animUtil::getPreInfinity(MStatus* status) const {
    return infinityKeyword(*this, &MFnAnimCurve::preInfinityType, "Errror on get PreInfi", 329,
                           status);
}

MString animUtil::getPostInfinity(MStatus* status) const {
    return infinityKeyword(*this, &MFnAnimCurve::postInfinityType, "Errror on get PostInfi", 342,
                           status);
}

// Key values are kept in radians and centimetres; the text holds the user's units.
MStatus animUtil::unitFactor(AnimCurveType type, double& factor) const {
    MStatus status;
    factor = 1.0;
    if (type == kAnimCurveTA || type == kAnimCurveUA)
        factor = MAngle(1.0, MAngle::kRadians).as(static_cast<MAngle::Unit>(angleUnit), &status);
    else if (type == kAnimCurveTL || type == kAnimCurveUL)
        factor = MDistance(1.0, MDistance::kCentimeters)
                     .as(static_cast<MDistance::Unit>(linearUnit), &status);
    return status;
}

// The fields of one key: time, value in the user's unit (a value within 1e-10 of zero is written
// as 0), the tangent keywords, the three flags and the fixed tangents, each followed by a blank.
bool animUtil::keyFields(unsigned int i, double factor, MString& line) const {
    MStatus s;
    MTime time = this->time(i, &s);
    if (!s) {
        report("Errror on animUtil::getKeyData get time i", 478);
        return false;
    }
    line += time.value();
    line += " ";
    double value = this->value(i, &s);
    if (!s) {
        report("Errror on animUtil::getKeyData get value i", 484);
        return false;
    }
    value *= factor;
    if ((value > 0 && value <= 1e-10) || (value <= 0 && value >= -1e-10))
        value = 0.0;
    line += value;
    TangentType inType = inTangentType(i, &s);
    if (!s) {
        report("Errror on animUtil::getKeyData get inTangentType i", 492);
        return false;
    }
    TangentType outType = outTangentType(i, &s);
    if (!s) {
        report("Errror on animUtil::getKeyData get outTangentType i", 498);
        return false;
    }
    // The words between the value and the fixed tangents are gathered first and added to the
    // line at once: " in out f f f ", each flag as the host's text of the double 1 or 0.
    char words[48];
    char* end = words;
    auto put = [&end](const char* word) {
        *end++ = ' ';
        while (*word)
            *end++ = *word++;
    };
    put(tangentTypeName(inType));
    put(tangentTypeName(outType));
    for (const KeyFlag& f : kKeyFlags) {
        bool flag = (this->*f.read)(i, &s);
        if (!s) {
            report(f.error, f.line);
            return false;
        }
        put(flag ? "1" : "0");
    }
    *end++ = ' ';
    *end = '\0';
    line += words;
    return fixedTangentFields(i, inType, outType, line);
}

// The angle in degrees and the weight of each fixed tangent, the in-tangent first.
bool animUtil::fixedTangentFields(unsigned int i, TangentType inType, TangentType outType,
                                  MString& line) const {
    for (bool in : {true, false}) {
        if ((in ? inType : outType) != kTangentFixed)
            continue;
        MAngle angle;
        double weight = 0;
        MStatus s = getTangent(i, angle, weight, in);
        if (!s) {
            report("Errror on animUtil::getKeyData getTangent i", in ? 528 : 544);
            return false;
        }
        double degrees = angle.as(MAngle::kDegrees, &s);
        if (!s) {
            report("Errror on animUtil::getKeyData asAngle i", in ? 531 : 547);
            return false;
        }
        line += degrees;
        line += " ";
        line += weight;
        line += " ";
    }
    return true;
}

MStatus animUtil::appendKeyData(MString& block, const MString& lineEnd) const {
    MStatus status;
    AnimCurveType type = animCurveType(&status);
    if (!status) {
        report("Errror on animUtil::getKeyData get animCurveType", 434);
        return status;
    }
    double factor = 1.0;
    status = unitFactor(type, factor);
    if (!status)
        return status;
    unsigned int count = numKeyframes(&status);
    if (!status) {
        report("Errror on animUtil::getKeyData get numKeyframes", 471);
        return status;
    }
    // Each key's fields go straight onto the block. A key that cannot be read is left out (the
    // rare key whose read fails is cut off again, so the block holds whole lines only); the keys
    // after it are still read.
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int kept = block.length();
        block += "    ";
        if (!keyFields(i, factor, block)) {
            const MString whole(block.asChar(), static_cast<int>(kept));
            block = whole;
            continue;
        }
        block += ";";
        block += lineEnd;
    }
    return MS::kSuccess;
}

void captureCurves(const MObjectArray& curves, const MString& lineEnd, MStringArray& pairs) {
    curveCapture capture(curves, lineEnd);
    while (capture.next(pairs)) {
    }
}

curveCapture::curveCapture(const MObjectArray& curves, const MString& lineEnd)
    : curves_(curves), lineEnd_(lineEnd) {}

bool curveCapture::next(MStringArray& pairs) {
    if (at_ >= curves_.length())
        return false;
    if (at_ == 0) {
        reader_.getUiUnits();
        folder_ = session().rescueStore.pointFolderPath();
    }
    captureCurve(curves_[at_++], pairs);
    return true;
}

void curveCapture::captureCurve(const MObject& curve, MStringArray& pairs) {
    if (!reader_.setObj(curve)) {
        appendDeleted(curve, pairs);
        return;
    }
    MString stem = replaceAll(reader_.getCurveName(), ":", "@");
    if (stem.length() == 0)
        return;
    curveFields fields;
    if (!readCurve(fields))
        return;
    pairs.append(folder_ + stem + ".anic");
    makeText(fields);
    // The list gets a copy of its own, made from the characters: it may be handed to the writing
    // task while this text is rebuilt for the next curve.
    pairs.append(MString(text_.asChar(), static_cast<int>(text_.length())));
}

void curveCapture::appendDeleted(const MObject& curve, MStringArray& pairs) {
    if (curve.isNull())
        return;
    MFnDependencyNode nodeFn;
    if (!nodeFn.setObject(curve))
        return;
    MStatus named;
    MString name = nodeFn.name(&named);
    if (!named)
        return;
    pairs.append(folder_ + replaceAll(name, ":", "@") + ".anic");
    pairs.append("DELETED");
}

bool curveCapture::readCurve(curveFields& fields) {
    const animUtil& reader = reader_;
    fields.object = reader.getObjectName();
    fields.attribute = reader.getAttributeName();
    MStatus status;
    fields.weighted = reader.isWeighted(&status);
    if (!status)
        return false;
    fields.pre = reader.getPreInfinity(&status);
    if (!status)
        return false;
    fields.post = reader.getPostInfinity(&status);
    if (!status)
        return false;
    keyBlock_ = "";
    if (!reader.appendKeyData(keyBlock_, lineEnd_))
        return false;
    // The types are written whether or not they could be read.
    fields.input = reader.getInputType(&status);
    fields.output = reader.getOutputType(&status);
    return true;
}

void curveCapture::makeText(const curveFields& fields) {
    const MString& lineEnd = lineEnd_;
    // One text per curve, built by appending only; it is reused from curve to curve, so its
    // storage grows to the longest text once.
    MString& text = text_;
    text = "animVersion 1.1;";
    text += lineEnd;
    text += "anim ";
    text += fields.attribute;
    text += " ";
    text += fields.attribute;
    text += " ";
    text += fields.object;
    text += " 0 0 0;";
    text += lineEnd;
    text += "animData {";
    text += lineEnd;
    text += "  input ";
    text += fields.input;
    text += ";";
    text += lineEnd;
    text += "  output ";
    text += fields.output;
    text += ";";
    text += lineEnd;
    text += fields.weighted ? "  weighted 1;" : "  weighted 0;";
    text += lineEnd;
    text += "  preInfinity ";
    text += fields.pre;
    text += ";";
    text += lineEnd;
    text += "  postInfinity ";
    text += fields.post;
    text += ";";
    text += lineEnd;
    text += "  keys {";
    text += lineEnd;
    text += keyBlock_;
    text += "  }";
    text += lineEnd;
    text += "}";
    text += lineEnd;
}
