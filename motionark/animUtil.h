// Reads one animation curve at a time for the backup: which object and attribute it drives
// (through a pair blend that sits between the curve and the object), its types, infinities and
// one text line per key; and captureCurves, which turns the edited curves into ".anic" texts.
#pragma once
#include <MFnAnimCurve.h>
#include <MObject.h>
#include <MObjectArray.h>
#include <MPlug.h>
#include <MString.h>
#include <MStringArray.h>

class animUtil : public MFnAnimCurve {
  public:
    animUtil() = default;

    // Binds the reader to a curve and finds the plug it drives.
    MStatus setObj(const MObject& curve);

    const char* getCurveName() const { return curveName.asChar(); }
    MString getObjectName() const;
    const char* getAttributeName() const { return attributeName.asChar(); }

    // Reads the user's time, linear and angle units.
    void getUiUnits();

    const char* getInputType(MStatus* status = nullptr) const;
    const char* getOutputType(MStatus* status = nullptr) const;
    bool isWeighted(MStatus* status = nullptr) const;
    MString getPreInfinity(MStatus* status = nullptr) const;
    MString getPostInfinity(MStatus* status = nullptr) const;
    // Appends one key line per readable key to block, each followed by lineEnd: one text for the
    // whole key block instead of a string per key.
    MStatus appendKeyData(MString& block, const MString& lineEnd) const;

  private:
    // The steps of setObj: the plug the curve keys, its names, the path of a keyed DAG node, and
    // the object a pair blend between curve and object drives.
    MStatus findDrivenPlug(MPlug& plug);
    MStatus readDrivenNames(const MPlug& plug);
    MStatus readKeyedObjectPath(const MPlug& plug);
    MStatus followPairBlend(const MObject& pairBlend);
    // The steps of the key read: the unit factor of the curve's values, and one key's fields
    // (false, reported, when one of its reads fails).
    MStatus unitFactor(AnimCurveType type, double& factor) const;
    bool keyFields(unsigned int i, double factor, MString& line) const;
    bool fixedTangentFields(unsigned int i, TangentType inType, TangentType outType,
                            MString& line) const;

    MString drivenPlugName;
    MStringArray drivenPlugParts;
    MString attributeName;
    MString curveName;
    int timeUnit = 0;
    int angleUnit = 0;
    int linearUnit = 0;
};

// The keyword of a host tangent type ("spline" for the smooth tangent); "global" for any value
// it does not know.
const char* tangentTypeName(int type);

// Appends one (path, text) pair per readable curve to the pairs: the ".anic" text of the curve,
// with the line break given (newLine, or "\r\n" for the stored form), or "DELETED" for a curve
// that can no longer be read but whose node can still be named.
void captureCurves(const MObjectArray& curves, const MString& lineEnd, MStringArray& pairs);

// Captures the curves one at a time, appending each curve's pair: what captureCurves runs. The
// user's units and the point folder are read when the first curve is captured.
class curveCapture {
  public:
    curveCapture(const MObjectArray& curves, const MString& lineEnd);
    // Captures the next curve; false when none was left.
    bool next(MStringArray& pairs);

  private:
    // What a curve's ".anic" text is made of, besides its key block.
    struct curveFields {
        MString object;
        MString attribute;
        const char* input = nullptr;
        const char* output = nullptr;
        bool weighted = false;
        MString pre;
        MString post;
    };

    // Reads the curve, then makes its text; a curve that cannot be read is captured as deleted.
    void captureCurve(const MObject& curve, MStringArray& pairs);
    // A curve that can no longer be read but whose node can still be named: "DELETED".
    void appendDeleted(const MObject& curve, MStringArray& pairs);
    // Reads the fields and the key block; false when a read the text cannot do without fails.
    bool readCurve(curveFields& fields);
    // Makes the ".anic" text of the fields and the key block.
    void makeText(const curveFields& fields);

    const MObjectArray& curves_;
    MString lineEnd_;
    unsigned int at_ = 0;
    animUtil reader_;
    MString folder_, keyBlock_, text_;
};
