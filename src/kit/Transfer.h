#pragma once
// TTransfer: a 2-D affine transform as a 3 x 3 matrix of extended reals. Points
// are row vectors (x, y, 1) multiplied from the left; each operation composes
// onto the transform held, so scaling then translation maps a point by scaling
// it first and translating it after.

class TTransfer {
public:
    TTransfer() { init(); }

    long double M[3][3];

    void init();
    void scaling(long double sx, long double sy);
    void translation(long double tx, long double ty);
    // Angle in radians.
    void rotation(long double a);
    void convert(long double& x, long double& y) const;
    void convert2(long double x, long double y, long double& ox, long double& oy) const;
};
