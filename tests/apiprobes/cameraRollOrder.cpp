// The film roll order type is MFnCamera::RollOrder.
#include <MFnCamera.h>
MStatus probe(MFnCamera& camera) {
    MFnCamera::RollOrder order = camera.filmRollOrder();
    return camera.setFilmRollOrder(
        order == MFnCamera::kRotateTranslate ? MFnCamera::kTranslateRotate : order);
}
