// MFnPlugin takes an MObject&: no temporary object.
#include <MFnPlugin.h>
void probe() {
    MFnPlugin plugin{MObject()};
}
