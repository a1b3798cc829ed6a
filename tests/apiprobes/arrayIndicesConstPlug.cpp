// getExistingArrayAttributeIndices is not const.
#include <MIntArray.h>
#include <MPlug.h>
unsigned int probe(const MPlug& plug, MIntArray& indices) {
    return plug.getExistingArrayAttributeIndices(indices);
}
