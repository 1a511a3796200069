/*
 * Keeps a 2-D affine transform as a 3 x 3 matrix acting on row vectors (x, y, 1). init resets it
 * to identity. Each of scaling, translation and rotation multiplies the held matrix from the
 * right, so it acts after the steps already held. convert and convert2 map one point through it.
 */
#include "kit/Transfer.h"

#include <cmath>

void TTransfer::init()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            M[r][c] = r == c ? 1.0L : 0.0L;
}

void TTransfer::scaling(long double sx, long double sy)
{
    for (auto& row : M) {
        row[0] *= sx;
        row[1] *= sy;
    }
}

void TTransfer::translation(long double tx, long double ty)
{
    for (auto& row : M) {
        // No operation here changes column 2, so it stays 0, 0, 1 and only the last (offset) row
        // is moved.
        row[0] += tx * row[2];
        row[1] += ty * row[2];
    }
}

void TTransfer::rotation(long double a)
{
    const long double c = std::cos(a);
    const long double s = std::sin(a);
    for (auto& row : M) {
        const long double x = row[0];
        const long double y = row[1];
        row[0] = x * c - y * s;
        row[1] = x * s + y * c;
    }
}

void TTransfer::convert(long double& x, long double& y) const
{
    convert2(x, y, x, y);
}

void TTransfer::convert2(long double x, long double y, long double& ox, long double& oy) const
{
    // Both results are computed before either output is written, so convert can pass the same
    // variables as input and output.
    const long double nx = x * M[0][0] + y * M[1][0] + M[2][0];
    const long double ny = x * M[0][1] + y * M[1][1] + M[2][1];
    ox = nx;
    oy = ny;
}
