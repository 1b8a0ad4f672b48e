// The built-in shapes a mesh filter can show; stored in content as these numbers.
#pragma once

namespace deadeye {

enum class PrimitiveType : int {
    Box = 0,       // 1 x 1 x 1, centred
    Sphere = 1,    // diameter 1, centred
    Capsule = 2,   // 2 tall along Y, radius 0.5, centred
    Cylinder = 3,  // 2 tall along Y, radius 0.5, centred, capped
    Plane = 4,     // 10 x 10 on the XZ plane, facing +Y
    Quad = 5,      // 1 x 1 on the XY plane, facing -Z (towards a camera looking along +Z)
};

}  // namespace deadeye
